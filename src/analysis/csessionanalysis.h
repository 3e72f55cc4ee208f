#pragma once

#include "ccornerreport.h"
#include "cideallap.h"
#include "csetupgroups.h"
#include "lapdata/lapvalidity.h"

#include <wx/string.h>

#include <cstddef>
#include <functional>
#include <vector>

class cLap;

// A racer's session: the laps in the order they were driven (loaded), and what they say together.
// Window-free, so that the Session pane, trackscope-export and a printed report read the same
// figures. Compute reads the laps' headers and samples only (never a name, a colour or whether a
// lap is shown), so it may run away from the window's thread while nothing changes those laps'
// samples or closes them.
//
// The laps that count (IsCounted) are the timed laps; with "legal laps only", only those the
// simulator judged legal. Every figure is made of those: the fastest lap and the gaps to it, the
// mean of the best five, the spread and the trend of the lap times, the set-up groups' figures,
// the consistency corner by corner, the coach and the ideal lap. A lap that does not count still
// has its row, its validity and its set-up group.
//
// Corners and segments are those of the corner report (cCornerReport) over the counted laps
// against the reference: the corners are found on the reference, whose own times count only when
// the reference itself does.
class cSessionAnalysis
{
public:
    // The summary's mean is of the best this many counted laps, a group's of its best three.
    static constexpr std::size_t kBestOfSession = 5;
    static constexpr std::size_t kBestOfGroup = 3;
    // The chart's rolling mean is over this many counted laps.
    static constexpr std::size_t kRollingLaps = 5;
    // A spread needs at least this many figures.
    static constexpr std::size_t kMinForSpread = 2;
    // The coach names this many corners at most, and no corner losing less than kMinCoachLoss on
    // average (it shows as 0.00 s).
    static constexpr std::size_t kCoachCorners = 3;
    static constexpr double kMinCoachLoss = 0.005;
    // The coach's evidence: a braking point at least this many metres earlier than the best
    // lap's, a speed at least one unit lower once rounded; anything less is a lap's own noise.
    static constexpr double kMinBrakeShift = 5.0;
    static constexpr double kMinSpeedShift = 1.0;

    struct sOptions
    {
        bool m_LegalOnly = false;
        // The lap whose corners the consistency and the ideal lap are cut by; null, or a lap not
        // among those given or without samples: the fastest lap that counts (else the fastest
        // timed lap, else the first lap with samples).
        const cLap* m_Reference = nullptr;
        bool m_Mph = false; // for the coach's speeds
    };

    // One lap of the session, in the order given.
    struct sLap
    {
        const cLap* m_Lap = nullptr;
        int m_Number = 0;           // 1 for the first lap given
        int m_LapTime = -1;         // ms; cLapClock::kNoTime when the splits give none
        std::vector<int> m_Sectors; // ms, cSectorTimes::Sectors; kNoTime where damaged
        eLapValidity m_Validity = VALIDITY_UNKNOWN;
        bool m_Counted = false;
        // Seconds behind the fastest lap; for counted laps only.
        bool m_HasGap = false;
        double m_Gap = 0.0;
        std::size_t m_Group = 0;
        // The counted lap's column in the corner report; -1 when not measured there.
        int m_Column = -1;
    };

    struct sSummary
    {
        std::size_t m_LapCount = 0;
        std::size_t m_LegalCount = 0;
        std::size_t m_CountedCount = 0;
        // The fastest counted lap (FindFastestLap), -1 for none.
        int m_Fastest = -1;
        bool m_HasIdeal = false;
        double m_IdealTime = 0.0; // s
        double m_IdealGap = 0.0;  // s, never above 0: the ideal lap less the fastest
        // The mean of the best kBestOfSession counted laps (or of as many as there are).
        bool m_HasBestMean = false;
        double m_BestMean = 0.0;
        std::size_t m_BestMeanCount = 0;
        // Of the counted laps' times, kMinForSpread at least.
        bool m_HasSpread = false;
        double m_Spread = 0.0;
        // The least-squares line of the counted laps' times (s) against their numbers: seconds a
        // lap, negative while getting faster; time = intercept + slope × number.
        bool m_HasTrend = false;
        double m_Trend = 0.0;
        double m_TrendIntercept = 0.0;
    };

    // One corner over the counted laps measured.
    struct sCorner
    {
        wxString m_Name;
        std::size_t m_Laps = 0;    // how many laps give its figures
        double m_Best = 0.0;       // s, the best segment time
        std::size_t m_BestLap = 0; // the session's lap (index into GetLaps) that drove it
        double m_Mean = 0.0;
        bool m_HasSpread = false;
        double m_Spread = 0.0;
        double m_MeanLoss = 0.0; // the mean less the best
        bool m_HasBrakeSpread = false;
        double m_BrakeSpread = 0.0; // m, over the laps that braked
        bool m_HasMinSpeedSpread = false;
        double m_MinSpeedSpread = 0.0; // m/s
    };

    struct sGroup
    {
        wxString m_Name;                 // "A", "B", …
        std::vector<std::size_t> m_Laps; // every lap of the set-up, counted or not
        int m_Fastest = -1;              // its fastest counted lap
        bool m_HasBestMean = false;
        double m_BestMean = 0.0; // of its best kBestOfGroup counted laps (or as many as it has)
        std::size_t m_BestMeanCount = 0;
        bool m_HasSpread = false;
        double m_Spread = 0.0;
    };

    // Two set-ups side by side: what changed from the first to the second, and where on the
    // track their fastest laps differ, segment by segment (the second's time less the first's).
    struct sSegmentDelta
    {
        wxString m_Name;
        float m_Start = 0.0f;
        float m_End = 0.0f;
        double m_From = 0.0;
        double m_To = 0.0;
        double m_Delta = 0.0;
    };
    struct sComparison
    {
        std::size_t m_From = 0;
        std::size_t m_To = 0;
        std::vector<cSetupGroups::sChange> m_Changes;
        // Empty when either set-up has no counted lap measured in the report.
        std::vector<sSegmentDelta> m_Segments;
    };

    // keepGoing is asked between the parts of the work; once it says no, Compute returns false
    // and the analysis is incomplete. Never throws.
    bool Compute(const std::vector<const cLap*>& laps, const sOptions& options,
                 const std::function<bool()>& keepGoing = {});

    // Empty when there are figures; otherwise why not, for the user.
    const wxString& GetStatus() const { return m_Status; }
    const std::vector<sLap>& GetLaps() const { return m_Laps; }
    const sSummary& GetSummary() const { return m_Summary; }
    // The lap whose corners cut the segments; null without one.
    const cLap* GetReference() const { return m_Reference; }
    const cCornerReport& GetReport() const { return m_Report; }
    const std::vector<sCorner>& GetCorners() const { return m_Corners; }
    // Why there are no corners to show; empty when there are.
    const wxString& GetCornerStatus() const { return m_CornerStatus; }
    const std::vector<sGroup>& GetGroups() const { return m_Groups; }
    const cIdealLap& GetIdeal() const { return m_Ideal; }
    // The mean of the counted laps' times up to and including this one, over kRollingLaps at
    // most, in seconds; for counted laps only (false otherwise).
    bool GetRollingMean(std::size_t lap, double& mean) const;

    // The two fastest set-ups (by their fastest laps), the one driven first as from; false with
    // fewer than two set-ups that have a counted lap.
    bool GetDefaultComparison(std::size_t& from, std::size_t& to) const;
    sComparison Compare(std::size_t from, std::size_t to) const;

    // The coach over the session: up to kCoachCorners lines, the corners that lose most on
    // average first, each with its evidence from the table, e.g. "T2: in 6 of 8 laps you braked
    // 10–24 m earlier than in your best T2 (lap 5), losing 0.31 s on average". One line saying
    // why when there is nothing to say.
    std::vector<wxString> GetCoach() const;

private:
    void ComputeLaps(const std::vector<const cLap*>& laps, bool legalOnly);
    void ComputeSummary();
    void ComputeGroups();
    const cLap* ChooseReference(const cLap* asked) const;
    void ComputeCorners();
    wxString CoachLine(std::size_t corner) const;

    std::vector<sLap> m_Laps;
    sSummary m_Summary;
    std::vector<sGroup> m_Groups;
    const cLap* m_Reference = nullptr;
    cCornerReport m_Report;
    std::vector<sCorner> m_Corners;
    cIdealLap m_Ideal;
    wxString m_Status;
    wxString m_CornerStatus;
    bool m_Mph = false;
};
