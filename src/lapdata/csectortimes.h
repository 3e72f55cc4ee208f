#pragma once

#include <cstddef>
#include <vector>

class cLap;

// Where each lap's time goes. Sectors are the stretches between the lap's splits, timed by the
// splits themselves (milliseconds); mini-sectors cut the track into stretches of equal length,
// each timed by the lap's time in lap at its two ends (seconds). The bests of every column, the
// theoretical best lap and each lap's losses against the bests come with them.
class cSectorTimes
{
public:
    static constexpr int kMinMiniSectors = 5;
    static constexpr int kMaxMiniSectors = 50;
    static constexpr int kDefaultMiniSectors = 10;
    // A sector or lap time the lap does not give.
    static constexpr int kNoTime = -1;

    struct sLap
    {
        const cLap* m_Lap = nullptr;
        // Milliseconds, kNoTime where the splits give none.
        int m_LapTime = kNoTime;
        std::vector<int> m_Sectors;
        // Seconds, one per mini-sector.
        std::vector<double> m_MiniSectors;
    };

    // The sectors the first count splits time, in milliseconds: from the start to the first split,
    // then from each split to the next. A split that does not come after every one before it is
    // damaged, and so is the sector it ends (kNoTime); the sector after it is timed from the
    // latest split before. Every time given is positive and fits an int, whatever ints the
    // splits hold. A count below 1 gives no sectors.
    static std::vector<int> Sectors(const int* splits, int count);
    static std::vector<int> Sectors(const cLap& lap);

    // The laps in the order of the tables; miniCount is held to the limits above; the last
    // mini-sector ends at trackLength.
    void Compute(const std::vector<const cLap*>& laps, float trackLength, int miniCount);

    const std::vector<sLap>& GetLaps() const { return m_Laps; }
    int GetSectorCount() const { return static_cast<int>(m_BestSectors.size()); }
    int GetMiniCount() const { return static_cast<int>(m_BestMinis.size()); }

    // kNoTime when no lap gives that time.
    int GetBestSector(int sector) const { return m_BestSectors[Index(sector)]; }
    int GetBestLapTime() const { return m_BestLapTime; }
    // The sum of the best sectors; kNoTime unless every sector has a best.
    int GetTheoreticalBest() const { return m_TheoreticalBest; }

    double GetBestMini(int mini) const { return m_BestMinis[Index(mini)]; }
    // What the lap lost through the stretch against the best lap there, and over all stretches.
    double GetMiniLoss(std::size_t lap, int mini) const;
    double GetTotalMiniLoss(std::size_t lap) const;
    // The sum of the best mini-sectors.
    double GetBestMiniTotal() const;
    float GetMiniStart(int mini) const;
    float GetMiniEnd(int mini) const;

    // The lap's time in lap at a distance, in seconds. Sample times come from the sample's place
    // in the lap, 10 ms apart from the first sample's time, and are interpolated by distance in
    // between; before the first sample the car is taken to come from the line at an even pace,
    // and after the last one to reach the end of the track at the lap time (or, when the lap time
    // is no later than the last sample, at the last speed). Finite for any finite distance,
    // whatever values the lap holds.
    static double TimeAt(const cLap& lap, float distance);
    // The time in lap of sample i, in seconds.
    static double SampleTime(const cLap& lap, std::size_t i);
    // The time in lap of the first sample, in seconds; 0 when the lap's is out of any range.
    static double StartTime(const cLap& lap);

private:
    static std::size_t Index(int i) { return static_cast<std::size_t>(i); }
    void ComputeSectors(sLap& row, const cLap& lap) const;

    std::vector<sLap> m_Laps;
    std::vector<int> m_BestSectors;
    std::vector<double> m_BestMinis;
    int m_BestLapTime = kNoTime;
    int m_TheoreticalBest = kNoTime;
    float m_TrackLength = 0.0f;
};
