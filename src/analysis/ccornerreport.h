#pragma once

#include "ccornerfinder.h"

#include <wx/string.h>

#include <cstddef>
#include <vector>

class cLap;

// Where each lap gains or loses time against a reference lap, corner by corner. The corners are
// found on the reference (cCornerFinder) and measured at the same distances on every lap. The
// lap is cut into segments at the corners' ends: each corner's segment runs from the previous
// corner's end (the start line for the first) to its own end, and a last "finish" segment runs
// to the line, so that the segments' deltas add up exactly to the lap-time difference. Times are
// taken at whole milliseconds of each lap's time in lap at the segment ends for that reason.
// A lap has figures only where its samples cover the segment: a lap that stops short of a
// corner, starts after it or has a hole in its distances there has no time there, rather than
// one made up from the line or its last speed. Speeds are in m/s; the texts give them in the
// unit asked for.
class cCornerReport
{
public:
    // One corner on one lap. Distances in metres from the start line; times in seconds.
    struct sCornerLap
    {
        // Whether the lap's samples cover the corner's segment; without that the cell holds the
        // corner's start and end alone, and none of the lap's figures.
        bool m_HasTime = false;
        float m_Start = 0.0f; // the corner's start and end, the same on every lap
        float m_Apex = 0.0f;  // where this lap is slowest between them
        float m_End = 0.0f;
        // The first distance after the previous corner's end (the line for the first corner)
        // and before the apex where the brake passes kBrakeThreshold; none when the car did not
        // brake.
        bool m_HasBrake = false;
        float m_Brake = 0.0f;
        // The first distance after the apex, before the next corner's start (or the line), where
        // the throttle passes kThrottleThreshold; none when the car did not open it.
        bool m_HasThrottle = false;
        float m_Throttle = 0.0f;
        float m_EntrySpeed = 0.0f; // at the start, m/s
        float m_MinSpeed = 0.0f;   // at the apex
        float m_ExitSpeed = 0.0f;  // at the end
        double m_Time = 0.0;       // through the corner's segment
        // m_Time less the reference's; 0 for the reference itself, and where the reference has
        // no time (HasDelta).
        double m_Delta = 0.0;
    };

    // The finish segment of one lap: from the last corner's end to the line. Its time and the lap
    // time are the lap's only where its samples cover the whole lap (m_HasTime): the time at
    // the line is the lap time the file gives, which a clock started late, or counted on over a
    // hole, does not meet.
    struct sFinish
    {
        bool m_HasTime = false;
        float m_Start = 0.0f;
        float m_End = 0.0f; // the reference's track length
        double m_Time = 0.0;
        double m_Delta = 0.0;
        // From the line to the line: the sum of the lap's segments.
        double m_LapTime = 0.0;
    };

    // Fractions of full pedal.
    static constexpr float kBrakeThreshold = 0.1f;
    static constexpr float kThrottleThreshold = 0.2f;
    // The spreads need at least this many laps.
    static constexpr std::size_t kMinLapsForSpread = 3;
    // The coach's line names this many corners at most.
    static constexpr std::size_t kCoachCorners = 3;

    // The reference first, then every other lap in the order given (the reference again and a
    // lap given twice, even from a copy of its file, are passed over; a lap of another track, or
    // one without samples or with values out of any physical range, is left out). The laps must be
    // loaded with their samples and outlive the report. Never throws; with no corner the report is
    // empty and GetStatus says why.
    void Compute(const cLap& reference, const std::vector<const cLap*>& laps);

    // Empty when the report has corners; "No corners found: ..." otherwise.
    const wxString& GetStatus() const { return m_Status; }
    bool IsEmpty() const { return m_Corners.empty(); }

    const std::vector<sTrackCorner>& GetCorners() const { return m_Corners; }
    std::size_t GetCornerCount() const { return m_Corners.size(); }
    // The reference at 0, then the other laps compared.
    const std::vector<const cLap*>& GetLaps() const { return m_Laps; }
    std::size_t GetLapCount() const { return m_Laps.size(); }
    // The laps left out: of another track than the reference, or not measurable.
    const std::vector<const cLap*>& GetLeftOut() const { return m_LeftOut; }

    // Where a corner is driven, braking zone included: from the earliest braking point of the
    // laps compared (the corner's start when none brakes before it) to the corner's end.
    struct sZone
    {
        float m_Start = 0.0f;
        float m_End = 0.0f;
    };
    sZone GetZone(std::size_t corner) const;

    const sCornerLap& Get(std::size_t corner, std::size_t lap) const;
    const sFinish& GetFinish(std::size_t lap) const { return m_Finish[lap]; }
    // Whether the lap has a time in the corner's segment, and whether it and the reference both
    // have one there, which its delta needs.
    bool HasTime(std::size_t corner, std::size_t lap) const { return Get(corner, lap).m_HasTime; }
    bool HasDelta(std::size_t corner, std::size_t lap) const;
    // Whether the lap has a finish and a lap time (its samples cover the whole lap), and whether
    // it and the reference both have them, which their deltas need.
    bool HasLapTime(std::size_t lap) const { return m_Finish[lap].m_HasTime; }
    bool HasLapDelta(std::size_t lap) const;
    // The lap's time from the line to the line through the segments (seconds), and its
    // difference to the reference's: the sum of the segments' deltas and the finish's. 0 where
    // HasLapTime, or HasLapDelta, says there is none.
    double GetLapTime(std::size_t lap) const;
    double GetLapDelta(std::size_t lap) const;

    // The standard deviation over all laps of the report that have a time in the corner of the
    // braking point (metres, over the laps that braked) and of the minimum speed (m/s); false
    // when fewer than kMinLapsForSpread laps give the figure.
    bool GetBrakeSpread(std::size_t corner, double& spread) const;
    bool GetMinSpeedSpread(std::size_t corner, double& spread) const;

    // The corners in order of the time the lap loses there against the reference, the most
    // first; ties, and then the corners without a delta, in track order.
    std::vector<std::size_t> CornersByLoss(std::size_t lap) const;
    // Why the lap differs from the reference in the corner, from the numbers: e.g.
    // "braked 14 m earlier, 6 km/h less at the apex"; empty when nothing differs enough to name,
    // or the corner has no delta.
    wxString GetReason(std::size_t corner, std::size_t lap, bool mph) const;
    // The lap's kCoachCorners corners where it loses most, each with its reason, e.g.
    // "T3 loses 0.41 s: braked 14 m earlier, 6 km/h less at the apex"; corners where it loses
    // nothing, and those without a delta, are left out. The status for an empty report; for the
    // reference, a line saying it is the reference.
    wxString GetCoachLine(std::size_t lap, bool mph) const;
    // The slowest lap against the reference (the coach's default) of those with a lap delta, else
    // the first other lap; 0 when there is only the reference.
    std::size_t GetSlowestLap() const;

    // The lap's time in lap less the reference's at a distance, in seconds; finite for any
    // finite distance. Its slope says where the lap gains or loses.
    static double DeltaAt(const cLap& lap, const cLap& reference, float distance);
    // A speed in m/s in km/h or mph.
    static double ToSpeedUnit(double metresPerSecond, bool mph);

private:
    // The lap at every corner and its finish, against the reference's row and finish (none
    // when the lap is the reference); false when a sample it reads is out of any physical range.
    // A segment its samples do not cover gets no figure.
    bool Measure(const cLap& lap, const std::vector<sCornerLap>* reference,
                 const sFinish* referenceFinish, std::vector<sCornerLap>& row,
                 sFinish& finish) const;

    std::vector<sTrackCorner> m_Corners;
    std::vector<const cLap*> m_Laps;
    std::vector<const cLap*> m_LeftOut;
    // Corner-major: m_Cells[corner * lap count + lap].
    std::vector<sCornerLap> m_Cells;
    std::vector<sFinish> m_Finish;
    wxString m_Status;
};
