#include "clapclock.h"

#include "ccarstate.h"
#include "clap.h"
#include "craffields.h"
#include "physicalrange.h"

#include <wx/debug.h>

#include <algorithm>
#include <cmath>

namespace
{
// Past the last sample the car goes on at its last speed, but at no less than walking pace, so
// that a car recorded nearly standing does not take days to reach the line.
constexpr double kMinFinishSpeed = 1.0;
} // namespace

float cLapClock::FirstTime(float distance, float speed, int lapTime)
{
    return speed != 0.0f && IsPhysicalFirstTime(distance, speed, lapTime) ? distance / speed : 0.0f;
}

bool cLapClock::IsPhysicalFirstTime(float distance, float speed, int lapTime)
{
    if (speed == 0.0f)
        return true;
    // In float, as the clock keeps it.
    const float time = distance / speed;
    const int latest = lapTime == kNoTime ? kMaxLapTime : lapTime;
    // NaN fails both comparisons.
    return time >= 0.0f && static_cast<double>(time) * 1000.0 <= latest;
}

bool cLapClock::IsPhysicalFirstTime(const cLap& lap)
{
    if (lap.GetStateCount() == 0)
        return true;
    const cCarState& first = *lap.GetState(0);
    return IsPhysicalFirstTime(first.m_Distance, first.m_Speed, LapTime(lap));
}

float cLapClock::SampleTime(float firstTime, std::size_t index)
{
    return static_cast<float>(static_cast<double>(firstTime) +
                              kSampleInterval * static_cast<double>(index));
}

int cLapClock::LapTime(const int* splits, int count)
{
    if (count < 1)
        return kNoTime;
    const int lapTime = splits[count - 1];
    if (lapTime <= 0 || lapTime > kMaxLapTime)
        return kNoTime;
    for (int s = 0; s + 1 < count; ++s)
        if (splits[s] >= lapTime)
            return kNoTime;
    return lapTime;
}

int cLapClock::LapTime(const cLap& lap)
{
    int splits[cRafFields::kMaxSplits] = {};
    const int count = cRafFields::IsValidSplitCount(lap.GetSplitCount()) ? lap.GetSplitCount() : 0;
    for (int s = 0; s < count; ++s)
        splits[s] = lap.GetSplitTime(s);
    return LapTime(splits, count);
}

double cLapClock::TimeAt(const cLap& lap, float distance)
{
    const std::size_t count = lap.GetStateCount();
    wxASSERT(count > 0);
    if (count == 0)
        return 0.0;
    const cCarState& first = *lap.GetState(0);
    const double t0 = first.m_TimeInLap;
    const double d0 = first.m_Distance;
    if (distance <= d0)
        return d0 > 0.0 ? t0 * std::max(0.0, static_cast<double>(distance)) / d0 : t0;

    const cCarState& last = *lap.GetState(count - 1);
    const double dLast = last.m_Distance;
    const double tLast = last.m_TimeInLap;
    if (distance >= dLast)
    {
        const double length = lap.GetTrackLength();
        const int ms = LapTime(lap);
        const double lapTime = ms == kNoTime ? 0.0 : ms / 1000.0;
        if (length > dLast && lapTime > tLast)
            return tLast + (lapTime - tLast) * (std::min<double>(distance, length) - dLast) /
                               (length - dLast);
        const float speed = last.m_Speed;
        if (!IsPhysical(speed) || speed <= 0.0f || !IsPhysical(last.m_Distance))
            return tLast;
        return tLast + (distance - dLast) / std::max<double>(speed, kMinFinishSpeed);
    }

    const std::size_t i = lap.FindStateIndex(distance);
    const cCarState& a = *lap.GetState(i);
    const cCarState& b = *lap.GetState(i + 1);
    const double da = a.m_Distance;
    const double db = b.m_Distance;
    // Samples at infinite distances give no fraction (inf / inf); the time is the sample's own.
    const double f = db > da ? (distance - da) / (db - da) : 0.0;
    const double ta = a.m_TimeInLap;
    return ta + (static_cast<double>(b.m_TimeInLap) - ta) *
                    (std::isfinite(f) ? std::clamp(f, 0.0, 1.0) : 0.0);
}
