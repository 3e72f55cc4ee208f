/*
 * Stateless time arithmetic for one lap, from a distance and speed, a sample index or a split
 * list.
 */
#include "clapclock.h"

#include "physicalrange.h"

float cLapClock::FirstTime(float distance, float speed, int lapTime)
{
    // The zero test must come first: IsPhysicalFirstTime accepts a speed of 0, and the division
    // would then give infinity or NaN.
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
    // Equality fails too: splits 30000, 62000, 61000 give kNoTime because 62000 >= 61000, while a
    // lone split has nothing to compare with.
    for (int s = 0; s + 1 < count; ++s)
        if (splits[s] >= lapTime)
            return kNoTime;
    return lapTime;
}
