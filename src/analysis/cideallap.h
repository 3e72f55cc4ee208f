#pragma once

#include <wx/string.h>

#include <cstddef>
#include <vector>

class cCornerReport;
class cLap;

// The lap the session could have driven: each segment of the corner report (from one corner's
// end to the next's, the last to the line) taken from the lap that drove it fastest. Since a
// lap's segments add up to its time to the millisecond, the ideal lap is never slower than any
// lap it was made from.
//
// Its time at a distance follows, inside each segment, the time profile of the segment's owner:
// the owner's own time in lap from the segment's start, scaled so that the segment takes exactly
// its time, and so continuous at every segment's end. A time difference against the ideal lap
// is thus the lap's time there less this.
class cIdealLap
{
public:
    struct sSegment
    {
        wxString m_Name;      // the corner's ("T1"), or "Finish" for the stretch to the line
        float m_Start = 0.0f; // metres from the line
        float m_End = 0.0f;
        double m_Time = 0.0; // seconds, to the millisecond, as the report cut it
        // The lap that drove it fastest, and its column in the report.
        const cLap* m_Owner = nullptr;
        std::size_t m_Column = 0;
    };

    // The segments' bests among the report's laps of the columns given; of equal times the one
    // given first wins. No segment (IsEmpty) for a report without corners or no column. The laps
    // must outlive the ideal lap.
    void Compute(const cCornerReport& report, const std::vector<std::size_t>& columns);

    bool IsEmpty() const { return m_Segments.empty(); }
    const std::vector<sSegment>& GetSegments() const { return m_Segments; }
    // The sum of the segments, in seconds (to the millisecond); 0 when empty.
    double GetTime() const { return static_cast<double>(m_TotalMs) / 1000.0; }

    // The ideal lap's time at a distance, in seconds; finite for any finite distance. Before the
    // line and past the last segment it goes on at the first and last owner's own pace. 0 when
    // empty.
    double TimeAt(float distance) const;
    // The lap's time in lap at the distance less the ideal lap's, in seconds.
    double DeltaAt(const cLap& lap, float distance) const;

private:
    // Where a segment begins in the ideal lap's time, and its owner's times at its two ends.
    struct sSpan
    {
        double m_Base = 0.0;
        double m_OwnerStart = 0.0;
        double m_OwnerEnd = 0.0;
    };
    std::vector<sSegment> m_Segments;
    std::vector<sSpan> m_Spans;
    long long m_TotalMs = 0;
};
