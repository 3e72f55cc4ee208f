#include "ccornerreport.h"

#include "lapdata/ccarstate.h"
#include "lapdata/clap.h"
#include "lapdata/findsampleindex.h"
#include "clapmatch.h"
#include "lapdata/lapranges.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace
{
// The reasons name a braking point that moved by at least this many metres, and a speed that
// differs by at least one unit once rounded: anything less is the lap's own noise.
constexpr double kMinBrakeShift = 2.0;
constexpr double kMinSpeedShift = 1.0;
// A loss below half a hundredth shows as 0.00 s: no loss to name.
constexpr double kMinCoachLoss = 0.005;
// Two samples this far apart, 10 ms after each other, leave the stretch between them uncovered:
// 1000 m/s is no car's pace, and a time read there would be made up. A lap's first sample lies
// this close to the line at most, and so does its last, for the lap to cover the stretch from
// or to it: a car covers half a metre or so a sample.
constexpr float kMaxSampleGap = 10.0f;

// Whether the lap's samples cover the stretch from..to of a lap whose line lies at line: no
// interval between neighbouring samples over it spans more than kMaxSampleGap, and it reaches
// no further than the samples do, or than the line where the first or last sample lies that
// close to it.
bool Covers(const cLap& lap, float from, float to, float line)
{
    const std::vector<float>& d = lap.GetDistances();
    if (d.empty())
        return false;
    if (from < d.front() && !(from <= 0.0f && d.front() <= kMaxSampleGap))
        return false;
    if (to > d.back() && !(to >= line && line - d.back() <= kMaxSampleGap))
        return false;
    // From the interval that holds from to the one that holds to, each looked at, in a loop
    // without a branch.
    const std::size_t begin = FindSampleIndex(d.data(), d.size(), from);
    const std::size_t end = std::min(FindSampleIndex(d.data(), d.size(), to) + 1, d.size() - 1);
    bool close = true;
    for (std::size_t i = begin; i < end; ++i)
        close &= std::fabs(d[i + 1] - d[i]) <= kMaxSampleGap;
    return close;
}

// The lap's time in lap at a distance in whole milliseconds: the segments are cut from these,
// so that their deltas add up to the lap's without a rounding's difference.
long long MilliAt(const cLap& lap, float distance)
{
    return std::llround(lap.TimeAt(distance) * 1000.0);
}

// The first distance in (from, to] where the pedal (a fraction of full) reaches the threshold,
// between the samples where it crosses; false when it stays below. The search begins at sample
// first, which lies at or before from.
bool FirstPress(const cLap& lap, std::size_t first, float cCarState::*pedal, float threshold,
                float from, float to, float& where)
{
    const std::size_t count = lap.GetStateCount();
    for (std::size_t i = first; i < count; ++i)
    {
        const cCarState& s = *lap.GetState(i);
        if (s.m_Distance > to)
            return false;
        if (s.m_Distance <= from || s.*pedal < threshold)
            continue;
        where = s.m_Distance;
        if (i == 0)
            return true;
        const cCarState& before = *lap.GetState(i - 1);
        const double rise = static_cast<double>(s.*pedal) - before.*pedal;
        if (before.m_Distance > from && rise > 0.0)
            where = static_cast<float>(before.m_Distance + (s.m_Distance - before.m_Distance) *
                                                               (threshold - before.*pedal) / rise);
        return true;
    }
    return false;
}

// The population standard deviation: the spread of the laps shown, not an estimate of others.
double Spread(const std::vector<double>& values)
{
    const double n = static_cast<double>(values.size());
    const double mean = std::accumulate(values.begin(), values.end(), 0.0) / n;
    double squares = 0.0;
    for (double v : values)
        squares += (v - mean) * (v - mean);
    return std::sqrt(squares / n);
}

wxString Seconds(double seconds)
{
    return wxString::Format("%.2f s", std::fabs(seconds));
}
} // namespace

void cCornerReport::Compute(const cLap& reference, const std::vector<const cLap*>& laps)
{
    m_Corners.clear();
    m_Laps.clear();
    m_LeftOut.clear();
    m_Cells.clear();
    m_Finish.clear();
    const cCornerFinder finder(reference);
    m_Status = finder.GetStatus();
    m_Corners = finder.GetCorners();

    // Measured lap by lap, then laid out corner by corner.
    std::vector<std::vector<sCornerLap>> rows;
    const auto add = [&](const cLap* lap)
    {
        std::vector<sCornerLap> row;
        sFinish finish;
        if (!Measure(*lap, rows.empty() ? nullptr : &rows.front(),
                     m_Finish.empty() ? nullptr : &m_Finish.front(), row, finish))
            return false;
        m_Laps.push_back(lap);
        rows.push_back(std::move(row));
        m_Finish.push_back(finish);
        return true;
    };
    add(&reference);
    for (const cLap* lap : laps)
    {
        // The reference or a lap given again, even read from another copy of its file.
        const auto same = [lap](const cLap* other)
        {
            return other == lap ||
                   (other->IsLoaded() && lap->IsLoaded() && cLapMatch::IsSameLap(*other, *lap));
        };
        if (std::any_of(m_Laps.begin(), m_Laps.end(), same) ||
            std::find(m_LeftOut.begin(), m_LeftOut.end(), lap) != m_LeftOut.end())
            continue;
        const bool measurable = lap->IsLoaded() && lap->GetStateCount() > 0 &&
                                cLapMatch::OtherTrackRefusal(*lap, reference).empty();
        if (!measurable || !add(lap))
            m_LeftOut.push_back(lap);
    }
    for (std::size_t c = 0; c < m_Corners.size(); ++c)
        for (const std::vector<sCornerLap>& row : rows)
            m_Cells.push_back(row[c]);
}

bool cCornerReport::Measure(const cLap& lap, const std::vector<sCornerLap>* reference,
                            const sFinish* referenceFinish, std::vector<sCornerLap>& row,
                            sFinish& finish) const
{
    if (m_Corners.empty())
        return true;
    // The finish line of the reference (the first lap measured): its laps are of its layout.
    const float length = GetViewLength(reference ? *m_Laps.front() : lap);
    long long previous = MilliAt(lap, 0.0f);
    const long long start = previous;
    // The segments cover the lap from the line to the line: it has a lap time when it has a time
    // in each.
    bool whole = true;
    // The corners lie in track order: each search goes on from where the last one ended, and
    // the samples read are checked while they are at hand.
    std::size_t at = 0;
    for (std::size_t c = 0; c < m_Corners.size(); ++c)
    {
        const sTrackCorner& corner = m_Corners[c];
        sCornerLap cell;
        cell.m_Start = corner.m_Start;
        cell.m_End = corner.m_End;
        const float after = c == 0 ? 0.0f : m_Corners[c - 1].m_End;
        at = cCornerFinder::IndexAt(lap, at, after);
        const std::size_t atStart = cCornerFinder::IndexAt(lap, at, corner.m_Start);
        const std::size_t atEnd = cCornerFinder::IndexAt(lap, atStart, corner.m_End);
        if (!cCornerFinder::HasPhysicalSamples(lap, at, atEnd + 2))
            return false;
        cCornerFinder::FindSlowest(lap, atStart, corner.m_Start, corner.m_End, cell.m_Apex,
                                   cell.m_MinSpeed);
        cell.m_EntrySpeed = cCornerFinder::SpeedAt(lap, atStart, corner.m_Start);
        cell.m_ExitSpeed = cCornerFinder::SpeedAt(lap, atEnd, corner.m_End);
        cell.m_HasBrake = FirstPress(lap, at, &cCarState::m_Brake, kBrakeThreshold, after,
                                     cell.m_Apex, cell.m_Brake);
        const float before = c + 1 < m_Corners.size() ? m_Corners[c + 1].m_Start : length;
        if (c + 1 == m_Corners.size() &&
            !cCornerFinder::HasPhysicalSamples(lap, atEnd,
                                               cCornerFinder::IndexAt(lap, atEnd, before) + 2))
            return false;
        // The pedal may already be down at the apex itself.
        cell.m_HasThrottle =
            FirstPress(lap, atStart, &cCarState::m_Throttle, kThrottleThreshold,
                       std::nextafter(cell.m_Apex, -1.0f), before, cell.m_Throttle);
        const long long end = MilliAt(lap, corner.m_End);
        if (Covers(lap, after, corner.m_End, length))
        {
            cell.m_HasTime = true;
            cell.m_Time = static_cast<double>(end - previous) / 1000.0;
            if (reference && (*reference)[c].m_HasTime)
                cell.m_Delta = static_cast<double>((end - previous) -
                                                   std::llround((*reference)[c].m_Time * 1000.0)) /
                               1000.0;
        }
        else
        {
            whole = false;
            cell = sCornerLap();
            cell.m_Start = corner.m_Start;
            cell.m_End = corner.m_End;
        }
        previous = end;
        row.push_back(cell);
    }
    const long long line = MilliAt(lap, length);
    finish.m_Start = m_Corners.back().m_End;
    finish.m_End = length;
    if (!whole || !Covers(lap, finish.m_Start, length, length))
        return true;
    finish.m_HasTime = true;
    finish.m_Time = static_cast<double>(line - previous) / 1000.0;
    if (referenceFinish && referenceFinish->m_HasTime)
        finish.m_Delta = static_cast<double>((line - previous) -
                                             std::llround(referenceFinish->m_Time * 1000.0)) /
                         1000.0;
    finish.m_LapTime = static_cast<double>(line - start) / 1000.0;
    return true;
}

const cCornerReport::sCornerLap& cCornerReport::Get(std::size_t corner, std::size_t lap) const
{
    return m_Cells[corner * m_Laps.size() + lap];
}

cCornerReport::sZone cCornerReport::GetZone(std::size_t corner) const
{
    sZone zone{m_Corners[corner].m_Start, m_Corners[corner].m_End};
    for (std::size_t lap = 0; lap < m_Laps.size(); ++lap)
        if (const sCornerLap& cell = Get(corner, lap); cell.m_HasBrake)
            zone.m_Start = std::min(zone.m_Start, cell.m_Brake);
    return zone;
}

bool cCornerReport::HasDelta(std::size_t corner, std::size_t lap) const
{
    return HasTime(corner, lap) && HasTime(corner, 0);
}

bool cCornerReport::HasLapDelta(std::size_t lap) const
{
    return HasLapTime(lap) && HasLapTime(0);
}

double cCornerReport::GetLapTime(std::size_t lap) const
{
    return m_Finish[lap].m_LapTime;
}

double cCornerReport::GetLapDelta(std::size_t lap) const
{
    if (!HasLapDelta(lap))
        return 0.0;
    // Summed in milliseconds, as the segments were cut.
    long long ms = std::llround(m_Finish[lap].m_Delta * 1000.0);
    for (std::size_t c = 0; c < m_Corners.size(); ++c)
        ms += std::llround(Get(c, lap).m_Delta * 1000.0);
    return static_cast<double>(ms) / 1000.0;
}

bool cCornerReport::GetBrakeSpread(std::size_t corner, double& spread) const
{
    std::vector<double> points;
    for (std::size_t lap = 0; lap < m_Laps.size(); ++lap)
        if (HasTime(corner, lap) && Get(corner, lap).m_HasBrake)
            points.push_back(Get(corner, lap).m_Brake);
    spread = points.size() >= kMinLapsForSpread ? Spread(points) : 0.0;
    return points.size() >= kMinLapsForSpread;
}

bool cCornerReport::GetMinSpeedSpread(std::size_t corner, double& spread) const
{
    std::vector<double> speeds;
    for (std::size_t lap = 0; lap < m_Laps.size(); ++lap)
        if (HasTime(corner, lap))
            speeds.push_back(Get(corner, lap).m_MinSpeed);
    spread = speeds.size() >= kMinLapsForSpread ? Spread(speeds) : 0.0;
    return speeds.size() >= kMinLapsForSpread;
}

std::vector<std::size_t> cCornerReport::CornersByLoss(std::size_t lap) const
{
    std::vector<std::size_t> order(m_Corners.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(),
                     [this, lap](std::size_t a, std::size_t b)
                     {
                         if (HasDelta(a, lap) != HasDelta(b, lap))
                             return HasDelta(a, lap);
                         return Get(a, lap).m_Delta > Get(b, lap).m_Delta;
                     });
    return order;
}

wxString cCornerReport::GetReason(std::size_t corner, std::size_t lap, bool mph) const
{
    if (!HasDelta(corner, lap))
        return wxString();
    const sCornerLap& mine = Get(corner, lap);
    const sCornerLap& ref = Get(corner, 0);
    wxArrayString parts;
    if (mine.m_HasBrake && ref.m_HasBrake)
    {
        const double shift = std::round(static_cast<double>(mine.m_Brake) - ref.m_Brake);
        if (std::fabs(shift) >= kMinBrakeShift)
            parts.push_back(wxString::Format("braked %.0f m %s", std::fabs(shift),
                                             shift < 0.0 ? "earlier" : "later"));
    }
    else if (mine.m_HasBrake != ref.m_HasBrake)
        parts.push_back(mine.m_HasBrake ? "braked where the reference did not"
                                        : "did not brake where the reference did");
    const wxString unit = mph ? "mph" : "km/h";
    const auto speed = [&](float a, float b, const char* where)
    {
        const double diff =
            std::round(cCarState::ToSpeedUnit(a, mph) - cCarState::ToSpeedUnit(b, mph));
        if (std::fabs(diff) >= kMinSpeedShift)
            parts.push_back(wxString::Format("%.0f %s %s %s", std::fabs(diff), unit,
                                             diff < 0.0 ? "less" : "more", where));
    };
    speed(mine.m_MinSpeed, ref.m_MinSpeed, "at the apex");
    speed(mine.m_ExitSpeed, ref.m_ExitSpeed, "at the exit");
    wxString reason;
    for (const wxString& part : parts)
        reason += (reason.empty() ? "" : ", ") + part;
    return reason;
}

wxString cCornerReport::GetCoachLine(std::size_t lap, bool mph) const
{
    if (IsEmpty())
        return m_Status;
    if (lap == 0)
        return "The reference lap: the others are measured against it.";
    std::size_t timed = 0, compared = 0;
    for (std::size_t corner = 0; corner < m_Corners.size(); ++corner)
    {
        timed += HasTime(corner, lap) ? 1 : 0;
        compared += HasDelta(corner, lap) ? 1 : 0;
    }
    if (timed == 0)
        return "This lap's samples cover none of the corners.";
    if (compared == 0)
        return "The reference's samples cover none of the corners this lap's do.";
    wxArrayString lines;
    for (std::size_t corner : CornersByLoss(lap))
    {
        const double loss = Get(corner, lap).m_Delta;
        if (lines.size() == kCoachCorners || !HasDelta(corner, lap) || loss < kMinCoachLoss)
            break;
        // Said in words: the table writes a loss as a positive time, and a sign here would read as
        // the opposite of it.
        wxString line = m_Corners[corner].m_Name + " loses " + Seconds(loss);
        const wxString reason = GetReason(corner, lap, mph);
        if (!reason.empty())
            line += ": " + reason;
        lines.push_back(line);
    }
    if (lines.empty())
        return compared == m_Corners.size()
                   ? "This lap loses no time against the reference in any corner."
                   : "This lap loses no time against the reference in the corners both laps cover.";
    wxString text;
    for (const wxString& line : lines)
        text += (text.empty() ? "" : "; ") + line;
    return text;
}

std::size_t cCornerReport::GetSlowestLap() const
{
    std::size_t slowest = 0;
    for (std::size_t lap = 1; lap < m_Laps.size(); ++lap)
        if (slowest == 0 || (HasLapDelta(lap) &&
                             (!HasLapDelta(slowest) || GetLapDelta(lap) > GetLapDelta(slowest))))
            slowest = lap;
    return slowest;
}

double cCornerReport::DeltaAt(const cLap& lap, const cLap& reference, float distance)
{
    if (lap.GetStateCount() == 0 || reference.GetStateCount() == 0)
        return 0.0;
    return lap.TimeAt(distance) - reference.TimeAt(distance);
}

double cCornerReport::ToSpeedUnit(double metresPerSecond, bool mph)
{
    return cCarState::ToSpeedUnit(metresPerSecond, mph);
}
