#pragma once

#include "lapdata/clapclock.h"

#include <cstddef>
#include <vector>

class cLap;

// Where each lap's time goes. Sectors are the stretches between the lap's splits, timed by the
// splits themselves (milliseconds), and compared only among laps whose splits are laid out alike:
// a lap with another number of splits has sectors that end elsewhere. Mini-sectors cut the track
// into stretches of equal length, each timed by the lap's clock at its two ends (seconds).
// The bests of every column, the theoretical best lap and each lap's losses against the bests come
// with them.
class cSectorTimes
{
public:
    static constexpr int kMinMiniSectors = 5;
    static constexpr int kMaxMiniSectors = 50;
    static constexpr int kDefaultMiniSectors = 10;
    // A sector or lap time the lap does not give.
    static constexpr int kNoTime = cLapClock::kNoTime;
    // A mini-sector time the lap does not give.
    static constexpr double kNoMiniTime = -1.0;
    // The longest lap time believed (cLapClock::LapTime): a longer one would make sectors and
    // stretches longer than the lap.
    static constexpr int kMaxLapTime = cLapClock::kMaxLapTime;
    // A stretch is timed for a lap only when at least this many of the lap's samples lie in it:
    // with fewer, its time would be made up by interpolation between samples outside it.
    static constexpr int kMinSamplesInStretch = 2;

    struct sLap
    {
        const cLap* m_Lap = nullptr;
        // The lap's splits are laid out as those compared; otherwise it has no sector times and
        // takes no part in the bests of the sector table.
        bool m_Compared = false;
        // Milliseconds, kNoTime where the splits give none.
        int m_LapTime = kNoTime;
        std::vector<int> m_Sectors;
        // Seconds, one per mini-sector, kNoMiniTime where the lap has too few samples.
        std::vector<double> m_MiniSectors;
    };

    // The sectors the first count splits time, in milliseconds: from the start to the first split,
    // then from each split to the next, the last one ending at the lap time (cLapClock::LapTime).
    // A lap with an invalid lap time has no sector time at all. A split is damaged when it is not
    // between the start and the lap time, or is out of order with another split between them;
    // both sectors next to a damaged split get no time (kNoTime), since either end of them may be
    // wrong. Every time given is positive and no longer than the lap, whatever ints the splits
    // hold. A count below 1 gives no sectors.
    static std::vector<int> Sectors(const int* splits, int count);
    static std::vector<int> Sectors(const cLap& lap);

    // The laps in the order of the tables; miniCount is held to the limits above; the last
    // mini-sector ends at trackLength. The sectors compared are those of the split count most
    // laps have; of two counts as common, the larger, which cuts the lap finer.
    void Compute(const std::vector<const cLap*>& laps, float trackLength, int miniCount);

    const std::vector<sLap>& GetLaps() const { return m_Laps; }
    int GetSectorCount() const { return static_cast<int>(m_BestSectors.size()); }
    int GetMiniCount() const { return static_cast<int>(m_BestMinis.size()); }

    // The laps whose splits are laid out otherwise than those compared, in the order of the
    // tables.
    std::vector<const cLap*> GetLeftOut() const;

    // kNoTime when no lap compared gives that time.
    int GetBestSector(int sector) const { return m_BestSectors[Index(sector)]; }
    int GetBestLapTime() const { return m_BestLapTime; }
    // The sum of the best sectors, but never slower than the fastest lap compared (whose own
    // sectors may be unknown where a split is damaged): that lap is itself a way round. kNoTime
    // unless every sector has a best.
    int GetTheoreticalBest() const { return m_TheoreticalBest; }

    // kNoMiniTime when no lap gives a time for the stretch.
    double GetBestMini(int mini) const { return m_BestMinis[Index(mini)]; }
    bool HasMiniTime(std::size_t lap, int mini) const;
    // What the lap lost through the stretch against the best lap there; 0 where it has no time.
    double GetMiniLoss(std::size_t lap, int mini) const;
    // The lap's time and loss over all stretches; kNoMiniTime unless it has a time in each.
    double GetMiniTotal(std::size_t lap) const;
    double GetTotalMiniLoss(std::size_t lap) const;
    // The sum of the best mini-sectors; kNoMiniTime unless every stretch has a best.
    double GetBestMiniTotal() const;
    float GetMiniStart(int mini) const;
    float GetMiniEnd(int mini) const;

private:
    static std::size_t Index(int i) { return static_cast<std::size_t>(i); }
    static int ComparedSplitCount(const std::vector<const cLap*>& laps);
    void ComputeSectors(sLap& row, const cLap& lap) const;
    void ComputeMinis(sLap& row, const cLap& lap) const;
    // How many of the lap's samples lie in each stretch.
    std::vector<int> CountSamples(const cLap& lap) const;

    std::vector<sLap> m_Laps;
    std::vector<int> m_BestSectors;
    std::vector<double> m_BestMinis;
    int m_BestLapTime = kNoTime;
    int m_TheoreticalBest = kNoTime;
    float m_TrackLength = 0.0f;
};
