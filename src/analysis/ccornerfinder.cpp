#include "ccornerfinder.h"

#include "lapdata/ccarstate.h"
#include "lapdata/clap.h"
#include "lapdata/lapranges.h"
#include "lapdata/physicalrange.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
// The path is read every 2 m: fine enough for a hairpin of 15 m radius, coarse enough that a
// 20 km lap makes only ten thousand points.
constexpr double kStep = 2.0;
// Curvature is the turn between the chords 16 m either side of a point, so it is smoothed over
// 32 m: float positions far from the origin jitter by millimetres, which over a chord that long
// turns the heading by less than a thousandth of a radian (a radius of kilometres).
constexpr std::size_t kChordPoints = 8;
constexpr double kChord = kStep * kChordPoints;
// A path bending tighter than this is a bend. A car that slows by 10 km/h for a bend does so
// because the bend is too tight for its speed; at 250 km/h with the grip of road tyres (about
// 1.2 g) that is a radius below 400 m, and a racing line through any corner a car brakes for
// stays below 250 m over its middle. Straights, and a driver's weaving on them, stay above
// a kilometre.
constexpr double kMaxRadius = 250.0;
// Bends closer than this are one: the two halves of a quick chicane, whose curvature passes
// through zero only for the car's own length.
constexpr double kMergeGap = 20.0;
// A speed minimum counts when the car slows by this much before it and speeds up by as much
// after: 3 km/h. A flat-out kink costs less than 1 km/h of scrub; the lift into the demo
// circuit's final corner costs 4 to 5 km/h, and a bend where the car slows by 10 km/h is far
// above it.
constexpr double kMinSlowdown = 3.0 / 3.6;
// Fewer samples than this make no path to read a bend from.
constexpr std::size_t kMinSamples = 20;

const char* const kNoCorners = "No corners found: ";
} // namespace

cCornerFinder::cCornerFinder(const cLap& lap)
{
    Find(lap);
    if (m_Corners.empty() && m_Status.empty())
        m_Status = wxString(kNoCorners) + "the car slows in no bend of the reference lap";
}

void cCornerFinder::Find(const cLap& lap)
{
    if (!lap.IsLoaded() || lap.GetStateCount() < kMinSamples)
    {
        m_Status = wxString(kNoCorners) + "the reference lap has too few samples";
        return;
    }
    if (!HasPhysicalSamples(lap))
    {
        m_Status =
            wxString(kNoCorners) + "the reference lap holds values out of any physical range";
        return;
    }
    const sGrid grid = Resample(lap);
    const std::vector<double> curvature = Curvature(grid);
    const auto bends = Bends(curvature);
    if (bends.empty())
    {
        m_Status = wxString(kNoCorners) + "the path of the reference lap does not bend";
        return;
    }

    // The speed's peaks and valleys that differ by kMinSlowdown, alternating, a peak first.
    std::vector<std::size_t> peaks, valleys;
    const std::vector<double>& v = grid.m_Speed;
    double high = v[0], low = v[0];
    std::size_t highAt = 0, lowAt = 0;
    bool seekingPeak = true;
    for (std::size_t i = 0; i < v.size(); ++i)
    {
        if (v[i] > high)
            high = v[i], highAt = i;
        if (v[i] < low)
            low = v[i], lowAt = i;
        if (seekingPeak && v[i] < high - kMinSlowdown)
        {
            peaks.push_back(highAt);
            low = v[i], lowAt = i;
            seekingPeak = false;
        }
        else if (!seekingPeak && v[i] > low + kMinSlowdown)
        {
            valleys.push_back(lowAt);
            high = v[i], highAt = i;
            seekingPeak = true;
        }
    }

    // Each valley in a bend is a corner, cut from the bend at the peaks on either side: a run of
    // linked bends the car slows for twice is two corners.
    const auto at = [&grid](std::size_t i)
    { return static_cast<float>(grid.m_First + kStep * static_cast<double>(i)); };
    for (std::size_t n = 0; n < valleys.size(); ++n)
    {
        const std::size_t valley = valleys[n];
        const auto bend = std::find_if(bends.begin(), bends.end(),
                                       [valley](const auto& b)
                                       { return b.first <= valley && valley <= b.second; });
        if (bend == bends.end())
            continue;
        const std::size_t after = n + 1 < peaks.size() ? peaks[n + 1] : v.size() - 1;
        sTrackCorner corner;
        corner.m_Start = at(std::max(bend->first, peaks[n]));
        corner.m_End = at(std::min(bend->second, after));
        float speed = 0.0f;
        FindSlowest(lap, corner.m_Start, corner.m_End, corner.m_Apex, speed);
        corner.m_Name = wxString::Format("T%zu", m_Corners.size() + 1);
        m_Corners.push_back(corner);
    }
}

bool cCornerFinder::HasPhysicalSamples(const cLap& lap)
{
    return HasPhysicalSamples(lap, 0, lap.GetStateCount());
}

bool cCornerFinder::HasPhysicalSamples(const cLap& lap, std::size_t first, std::size_t end)
{
    // IsPhysical, in one comparison a value: NaN fails it as well as the infinities.
    const auto physical = [](float value) { return std::fabs(value) <= kPhysicalLimit; };
    const float limit = GetDistanceLimit(lap);
    end = std::min(end, lap.GetStateCount());
    for (std::size_t i = first; i < end; ++i)
    {
        const cCarState& s = *lap.GetState(i);
        if (!(physical(s.m_Distance) && s.m_Distance <= limit && physical(s.m_Position.x) &&
              physical(s.m_Position.y) && physical(s.m_Speed) && physical(s.m_Brake) &&
              physical(s.m_Throttle)))
            return false;
    }
    return true;
}

cCornerFinder::sGrid cCornerFinder::Resample(const cLap& lap)
{
    sGrid grid;
    const std::size_t count = lap.GetStateCount();
    const double first = lap.GetState(0)->m_Distance;
    const double last = lap.GetState(count - 1)->m_Distance;
    grid.m_First = static_cast<float>(first);
    if (!(last > first))
        return grid;
    const std::size_t points = static_cast<std::size_t>((last - first) / kStep) + 1;
    grid.m_X.reserve(points);
    grid.m_Y.reserve(points);
    grid.m_Speed.reserve(points);
    // One walk along the samples; a sample behind the one before it (the car reversing, or
    // damage) is passed over.
    std::size_t i = 0;
    for (std::size_t p = 0; p < points; ++p)
    {
        const double d = first + kStep * static_cast<double>(p);
        while (i + 1 < count && lap.GetState(i + 1)->m_Distance < d)
            ++i;
        const cCarState& a = *lap.GetState(i);
        const cCarState& b = *lap.GetState(std::min(i + 1, count - 1));
        const double span = static_cast<double>(b.m_Distance) - a.m_Distance;
        const double f = span > 1e-6 ? std::clamp((d - a.m_Distance) / span, 0.0, 1.0) : 0.0;
        grid.m_X.push_back(a.m_Position.x + (b.m_Position.x - a.m_Position.x) * f);
        grid.m_Y.push_back(a.m_Position.y + (b.m_Position.y - a.m_Position.y) * f);
        grid.m_Speed.push_back(a.m_Speed + (b.m_Speed - a.m_Speed) * f);
    }
    return grid;
}

std::vector<double> cCornerFinder::Curvature(const sGrid& grid)
{
    const std::size_t n = grid.m_X.size();
    std::vector<double> k(n, 0.0);
    for (std::size_t i = kChordPoints; i + kChordPoints < n; ++i)
    {
        const double bx = grid.m_X[i] - grid.m_X[i - kChordPoints];
        const double by = grid.m_Y[i] - grid.m_Y[i - kChordPoints];
        const double ax = grid.m_X[i + kChordPoints] - grid.m_X[i];
        const double ay = grid.m_Y[i + kChordPoints] - grid.m_Y[i];
        // A car standing still, or positions that do not move, give no heading at all.
        if (std::hypot(bx, by) < kChord / 2.0 || std::hypot(ax, ay) < kChord / 2.0)
            continue;
        const double turn = std::atan2(bx * ay - by * ax, bx * ax + by * ay);
        k[i] = turn / kChord;
    }
    return k;
}

std::vector<std::pair<std::size_t, std::size_t>> cCornerFinder::Bends(const std::vector<double>& k)
{
    std::vector<std::pair<std::size_t, std::size_t>> bends;
    const std::size_t gap = static_cast<std::size_t>(kMergeGap / kStep);
    for (std::size_t i = 0; i < k.size(); ++i)
    {
        if (!(std::fabs(k[i]) * kMaxRadius > 1.0))
            continue;
        if (!bends.empty() && i - bends.back().second <= gap)
            bends.back().second = i;
        else
            bends.emplace_back(i, i);
    }
    return bends;
}

void cCornerFinder::FindSlowest(const cLap& lap, float start, float end, float& distance,
                                float& speed)
{
    FindSlowest(lap, lap.FindStateIndex(start), start, end, distance, speed);
}

void cCornerFinder::FindSlowest(const cLap& lap, std::size_t from, float start, float end,
                                float& distance, float& speed)
{
    const std::size_t first = IndexAt(lap, from, start);
    distance = start;
    speed = SpeedAt(lap, first, start);
    const std::size_t count = lap.GetStateCount();
    std::size_t i = first;
    for (; i < count; ++i)
    {
        const cCarState& s = *lap.GetState(i);
        if (s.m_Distance > end)
            break;
        if (s.m_Distance > start && s.m_Speed < speed)
            distance = s.m_Distance, speed = s.m_Speed;
    }
    const float atEnd = SpeedAt(lap, i > first ? i - 1 : first, end);
    if (atEnd < speed)
        distance = end, speed = atEnd;
}

float cCornerFinder::SpeedAt(const cLap& lap, float distance)
{
    return SpeedAt(lap, lap.FindStateIndex(distance), distance);
}

float cCornerFinder::SpeedAt(const cLap& lap, std::size_t from, float distance)
{
    const std::size_t count = lap.GetStateCount();
    const std::size_t i = IndexAt(lap, from, distance);
    const cCarState& a = *lap.GetState(i);
    if (i + 1 >= count)
        return a.m_Speed;
    const cCarState& b = *lap.GetState(i + 1);
    const double span = static_cast<double>(b.m_Distance) - a.m_Distance;
    const double f = span > 1e-6 ? std::clamp((distance - a.m_Distance) / span, 0.0, 1.0) : 0.0;
    return static_cast<float>(a.m_Speed + (b.m_Speed - a.m_Speed) * f);
}

std::size_t cCornerFinder::IndexAt(const cLap& lap, std::size_t from, float distance)
{
    const std::size_t count = lap.GetStateCount();
    if (from >= count || !(lap.GetState(from)->m_Distance < distance))
        return lap.FindStateIndex(distance);
    std::size_t i = from;
    while (i + 1 < count && lap.GetState(i + 1)->m_Distance < distance)
        ++i;
    return i;
}
