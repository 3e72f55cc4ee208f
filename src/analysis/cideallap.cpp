/*
 * Builds a composite lap from the quickest stretches of several laps and tells what its clock
 * reads at a distance. Compute walks the report's corners and then the finish, filling two
 * parallel vectors, so that one index in m_Segments and m_Spans means the same stretch. TimeAt
 * finds the stretch by its start and rescales the owner's clock to it, and DeltaAt builds on that.
 * Compute has to run first, and TimeAt still reads the owners' laps through the stored pointers.
 */
#include "cideallap.h"

#include "ccornerreport.h"
#include "lapdata/clap.h"

#include <algorithm>
#include <cmath>

namespace
{
long long Millis(double seconds)
{
    return std::llround(seconds * 1000.0);
}
} // namespace

void cIdealLap::Compute(const cCornerReport& report, const std::vector<std::size_t>& columns)
{
    m_Segments.clear();
    m_Spans.clear();
    m_TotalMs = 0;
    if (report.IsEmpty() || columns.empty())
        return;
    const std::size_t corners = report.GetCornerCount();
    // Segment c for c < corners, the finish for c == corners.
    const auto timeOf = [&](std::size_t segment, std::size_t column)
    {
        return segment < corners ? report.Get(segment, column).m_Time
                                 : report.GetFinish(column).m_Time;
    };
    for (std::size_t segment = 0; segment <= corners; ++segment)
    {
        // Times are compared in whole milliseconds with a strict less-than: 12.3001 s and 12.3004
        // s tie at 12300, and the column listed first keeps the segment.
        std::size_t best = columns.front();
        for (std::size_t column : columns)
            if (Millis(timeOf(segment, column)) < Millis(timeOf(segment, best)))
                best = column;
        sSegment s;
        if (segment < corners)
        {
            s.m_Name = report.GetCorners()[segment].m_Name;
            s.m_Start = segment == 0 ? 0.0f : report.GetCorners()[segment - 1].m_End;
            s.m_End = report.GetCorners()[segment].m_End;
        }
        else
        {
            s.m_Name = "Finish";
            s.m_Start = report.GetFinish(best).m_Start;
            s.m_End = report.GetFinish(best).m_End;
        }
        s.m_Time = static_cast<double>(Millis(timeOf(segment, best))) / 1000.0;
        s.m_Owner = report.GetLaps()[best];
        s.m_Column = best;
        sSpan span;
        // The base is read before this segment is added. Summing whole milliseconds keeps rounding
        // errors from building up: after segments of 31.204 s and 28.517 s the third begins at
        // 59721 ms.
        span.m_Base = static_cast<double>(m_TotalMs) / 1000.0;
        span.m_OwnerStart = s.m_Owner->TimeAt(s.m_Start);
        span.m_OwnerEnd = s.m_Owner->TimeAt(s.m_End);
        m_TotalMs += Millis(s.m_Time);
        m_Segments.push_back(s);
        m_Spans.push_back(span);
    }
}

double cIdealLap::TimeAt(float distance) const
{
    if (m_Segments.empty() || !std::isfinite(distance))
        return 0.0;
    // The segment that holds the distance: the last one that starts at or before it.
    const auto after = std::upper_bound(m_Segments.begin(), m_Segments.end(), distance,
                                        [](float d, const sSegment& s) { return d < s.m_Start; });
    // A distance before the first start falls to segment 0 instead of wrapping below zero.
    const std::size_t k =
        after == m_Segments.begin() ? 0 : static_cast<std::size_t>(after - m_Segments.begin()) - 1;
    const sSegment& segment = m_Segments[k];
    const sSpan& span = m_Spans[k];
    const double owner = segment.m_Owner->TimeAt(distance);
    // Outside the segments the owner's own pace goes on.
    if (distance < segment.m_Start)
        return span.m_Base + (owner - span.m_OwnerStart);
    if (distance > segment.m_End)
        return span.m_Base + segment.m_Time + (owner - span.m_OwnerEnd);
    const double ownerTime = span.m_OwnerEnd - span.m_OwnerStart;
    const double length = static_cast<double>(segment.m_End) - segment.m_Start;
    // The share of the owner's time used so far: an owner at 44 s between 40 s and 50 s gives 0.4.
    // Where the owner's clock does not advance, the distance gives the share.
    double f = 0.0;
    if (ownerTime > 0.0)
        f = (owner - span.m_OwnerStart) / ownerTime;
    else if (length > 0.0)
        f = (distance - segment.m_Start) / length;
    // The finite test comes first because std::clamp would hand a NaN straight back.
    return span.m_Base + segment.m_Time * std::clamp(std::isfinite(f) ? f : 0.0, 0.0, 1.0);
}

double cIdealLap::DeltaAt(const cLap& lap, float distance) const
{
    return lap.TimeAt(distance) - TimeAt(distance);
}
