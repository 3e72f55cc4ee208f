#include "cdistanceseries.h"

#include "cpixelmap.h"
#include "cplotbounds.h"
#include "cplotmath.h"
#include "analysis/cideallap.h"
#include "lapdata/ccarstate.h"
#include "lapdata/clap.h"
#include "lapdata/findsampleindex.h"
#include "lapdata/lapranges.h"

#include <wx/debug.h>

#include <algorithm>
#include <cmath>

namespace
{
// How many columns ahead of the one worked out their samples are fetched from memory.
constexpr std::size_t kPrefetchColumns = 4;
// Half a block of the extremes' values: what lies either side of a column's end.
constexpr std::size_t kPrefetchSpan = 8;
} // namespace

cDistanceSeries::cDistanceSeries(const cLap* lap) : cDistanceSeries(lap, 0, 0, nullptr, false) {}

cDistanceSeries::cDistanceSeries(const cLap* lap, int log, int wheel, const cLap* deltaLap,
                                 bool timeAxis, std::shared_ptr<const cIdealLap> deltaIdeal)
    : m_Lap(lap), m_DeltaLap(deltaIdeal ? nullptr : deltaLap), m_DeltaIdeal(std::move(deltaIdeal)),
      m_Length(GetViewLength(*lap)), m_LogType(log), m_WheelType(wheel)
{
    Read();
    SetTimeAxis(timeAxis);
}

void cDistanceSeries::SetChannel(int log, int wheel)
{
    if (log == m_LogType && wheel == m_WheelType)
        return;
    m_LogType = log;
    m_WheelType = wheel;
    Read();
}

void cDistanceSeries::SetDelta(const cLap* lap, std::shared_ptr<const cIdealLap> ideal)
{
    if (ideal)
        lap = nullptr;
    if (lap == m_DeltaLap && ideal == m_DeltaIdeal)
        return;
    m_DeltaLap = lap;
    m_DeltaIdeal = std::move(ideal);
    Read();
}

cReadKey cDistanceSeries::InputKey() const
{
    cReadKey key({m_Lap, m_DeltaLap});
    if (m_DeltaIdeal)
        for (const cIdealLap::sSegment& segment : m_DeltaIdeal->GetSegments())
            key.Add(segment.m_Owner);
    return key;
}

void cDistanceSeries::Read()
{
    m_ReadKey = InputKey();
    const std::size_t count = m_Lap->GetStateCount();
    if (m_DeltaIdeal && m_LogType == LOGTYPE_TIME)
    {
        ReadIdealDelta(count);
        return;
    }
    m_Values.ReadAll(count,
                     [this, count](float* values)
                     {
                         if (m_DeltaLap == m_Lap)
                         {
                             std::fill(values, values + count, 0.0f);
                             return;
                         }
                         m_Lap->GetSampleValues(0, count, m_LogType, m_WheelType, values);
                         if (m_DeltaLap == nullptr)
                             return;
                         const std::vector<float>& distances = m_Lap->GetDistances();
                         for (std::size_t i = 0; i < count; ++i)
                             values[i] -= ReferenceValueAt(*m_DeltaLap, distances[i], m_LogType,
                                                           m_WheelType);
                     });
}

void cDistanceSeries::ReadIdealDelta(std::size_t count)
{
    // At a sample's distance the lap's time is the sample's own (cIdealLap::DeltaAt there), as a
    // difference from a lap takes it: one search for the ideal lap's time, none in the lap.
    const std::vector<float>& distances = m_Lap->GetDistances();
    m_Values.ReadAll(count,
                     [this, count, &distances](float* values)
                     {
                         m_Lap->GetSampleValues(0, count, LOGTYPE_TIME, 0, values);
                         for (std::size_t i = 0; i < count; ++i)
                             values[i] -= static_cast<float>(m_DeltaIdeal->TimeAt(distances[i]));
                     });
}

float cDistanceSeries::ReferenceValueAt(const cLap& reference, float dist, int log, int wheel)
{
    if (log == LOGTYPE_TIME)
        return static_cast<float>(reference.TimeAt(dist));
    return reference.GetValueAt(dist, log, wheel);
}

void cDistanceSeries::SetTimeAxis(bool time)
{
    if (time == m_TimeAxis)
        return;
    m_TimeAxis = time;
    if (time)
    {
        m_Times.resize(m_Lap->GetStateCount());
        m_Lap->GetSampleValues(0, m_Times.size(), LOGTYPE_TIME, 0, m_Times.data());
    }
    else
        // The distances are the lap's: the times' memory goes back, not only their count.
        std::vector<float>().swap(m_Times);
}

const float* cDistanceSeries::X() const
{
    return m_TimeAxis ? m_Times.data() : m_Lap->GetDistances().data();
}

std::size_t cDistanceSeries::XCount() const
{
    return m_TimeAxis ? m_Times.size() : m_Lap->GetDistances().size();
}

float cDistanceSeries::GetLength() const
{
    return ToAxis(m_Length);
}

float cDistanceSeries::ToAxis(float dist) const
{
    if (!m_TimeAxis || m_Times.empty())
        return dist;
    // The axis ends where the samples do, not at a lap time they may fall far short of.
    if (!(dist < m_Lap->GetDistances().back()))
        return m_Times.back();
    return static_cast<float>(m_Lap->TimeAt(dist));
}

float cDistanceSeries::ToDistance(float x) const
{
    if (!m_TimeAxis || m_Times.empty())
        return x;
    const std::vector<float>& distances = m_Lap->GetDistances();
    const std::size_t i = FindIndex(x);
    const float d0 = distances[i];
    if (i + 1 >= m_Times.size())
        return d0;
    const double span = static_cast<double>(m_Times[i + 1]) - m_Times[i];
    const double f = span > 0.0 ? std::clamp((x - m_Times[i]) / span, 0.0, 1.0) : 0.0;
    const float d1 = distances[i + 1];
    return static_cast<float>(d0 + (static_cast<double>(d1) - d0) * f);
}

std::size_t cDistanceSeries::FindIndex(float x) const
{
    // The lap's own search by distance, over X so that a time is found the same way.
    return FindSampleIndex(X(), XCount(), x);
}

void cDistanceSeries::Begin(float start, float end, int count)
{
    wxASSERT(end > start);
    m_Index = FindIndex(start);
    m_End = end;
    m_Done = m_Values.empty();
    m_Stride = cPlotMath::Stride(m_Values.size(), start, end, GetLength(), count);
}

bool cDistanceSeries::Next(float& x, float& y)
{
    if (m_Done)
        return false;
    const std::size_t count = m_Values.size();
    if (m_Index >= count)
    {
        m_Index = count - 1;
        m_Done = true;
    }
    x = X()[m_Index];
    if (x > m_End)
        m_Done = true;
    y = m_Values[m_Index];
    m_Index += m_Stride;
    return true;
}

void cDistanceSeries::AddBounds(float start, float end, cPlotBounds& bounds) const
{
    if (m_Values.empty() || !(end > start))
        return;
    const float* const x = X();
    const std::size_t last = FindLastIndex(end);
    for (std::size_t i = FindIndex(start); i <= last; ++i)
        bounds.Add(x[i], m_Values[i]);
}

std::size_t cDistanceSeries::FindLastIndex(float end) const
{
    const float* const x = X();
    const std::size_t count = m_Values.size();
    std::size_t last = FindIndex(end);
    while (last + 1 < count && !(x[last] > end))
        ++last;
    return last;
}

std::size_t cDistanceSeries::FindColumnEnd(const cPixelMap& map, std::size_t from, std::size_t last,
                                           std::size_t guess) const
{
    const float* const x = X();
    const int column = map.X(x[from]);
    const auto inColumn = [&](std::size_t i) { return map.X(x[i]) <= column; };
    // in is known to lie in the column; out is the first sample known not to, or last + 1.
    std::size_t in = from;
    std::size_t out = last + 1;
    bool below = false;
    if (guess > 1 && from + guess - 1 <= last)
    {
        if (inColumn(from + guess - 1))
            in = from + guess - 1;
        else
        {
            out = from + guess - 1;
            below = true;
        }
    }
    // From the guess outward in widening steps: a column holds one sample more or less than
    // its neighbour far more often than any other number, up or down.
    if (below)
        for (std::size_t step = 1; step < out - in; step *= 2)
        {
            if (inColumn(out - step))
            {
                in = out - step;
                break;
            }
            out -= step;
        }
    else
        for (std::size_t step = 1; in + step < out; step *= 2)
        {
            if (!inColumn(in + step))
            {
                out = in + step;
                break;
            }
            in += step;
        }
    while (out - in > 1)
    {
        const std::size_t mid = in + (out - in) / 2;
        if (inColumn(mid))
            in = mid;
        else
            out = mid;
    }
    return out;
}

void cDistanceSeries::Columns(const cPixelMap& map, float start, float end,
                              std::vector<wxPoint>& points, std::vector<std::size_t>* breaks) const
{
    points.clear();
    if (breaks != nullptr)
        breaks->clear();
    if (m_Values.empty() || !(end > start))
        return;
    // Where the line drawn now began, and whether a sample that is no number broke it since.
    std::size_t run = 0;
    bool broken = false;
    // Within a column, a point between the one before and the new one on the same vertical
    // adds no pixel: the new one takes its place. Each line joint costs a device context more
    // than its pixels do.
    const auto add = [&](int x, float value)
    {
        if (std::isnan(value))
        {
            broken = true;
            return;
        }
        const int y = map.Y(value);
        std::size_t n = points.size();
        if (broken && n > run)
        {
            run = n;
            if (breaks != nullptr)
                breaks->push_back(n);
        }
        broken = false;
        if (n > run && points[n - 1] == wxPoint(x, y))
            return;
        if (n > run + 1 && points[n - 1].x == x && points[n - 2].x == x &&
            (points[n - 1].y - points[n - 2].y > 0) == (y - points[n - 1].y > 0))
        {
            points[n - 1].y = y;
            return;
        }
        points.emplace_back(x, y);
    };
    const float* const axis = X();
    const std::size_t last = FindLastIndex(end);
    std::size_t i = FindIndex(start);
    std::size_t guess = 1;
    while (i <= last)
    {
        // The columns of a pass lie far apart in memory and each reads little of it: what the
        // column a few ahead reads is fetched while this one is worked out.
        // A column's first and last samples come with up to a block of values either side.
        const std::size_t ahead = std::min(i + kPrefetchColumns * guess, last);
        __builtin_prefetch(axis + ahead);
        m_Values.Prefetch(ahead - std::min(ahead, kPrefetchSpan));
        m_Values.Prefetch(std::min(ahead + kPrefetchSpan, last));
        const std::size_t next = FindColumnEnd(map, i, last, guess);
        guess = next - i;
        const int x = map.X(axis[i]);
        // A value that is no number has no place between the others, and the first or the last
        // of a column that is none breaks the line there.
        float low = 0.0f;
        float high = 0.0f;
        m_Values.Find(i, next, low, high);
        add(x, m_Values[i]);
        if (low <= high)
        {
            add(x, low);
            add(x, high);
        }
        add(x, m_Values[next - 1]);
        i = next;
    }
}
