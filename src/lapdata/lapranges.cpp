/*
 * Sums up a lap's out-of-range values and derives two lengths from its track length, each with a
 * fallback for when that length is unusable.
 */
#include "lapranges.h"

#include "ccarstate.h"
#include "clap.h"
#include "physicalrange.h"

#include <algorithm>
#include <limits>

int CountUnphysicalValues(const cLap& lap)
{
    int n = lap.CountUnphysicalOwnValues();
    for (std::size_t i = 0; i < lap.GetStateCount(); ++i)
        n += CountUnphysicalValues(*lap.GetState(i));
    return n;
}

float GetDistanceLimit(const cLap& lap)
{
    const float length = lap.GetTrackLength();
    if (!IsPhysical(length) || length <= 0.0f)
        return std::numeric_limits<float>::infinity();
    // A track of 5000 m gives 5000 * 1.005 + 1 = 5026 m.
    return static_cast<float>(length * (1.0 + kPastLineShare) + kPastLineMetres);
}

float GetViewLength(const cLap& lap)
{
    const float length = lap.GetTrackLength();
    if (IsPhysical(length) && length > 0.0f)
        return length;
    float furthest = 0.0f;
    for (std::size_t i = 0; i < lap.GetStateCount(); ++i)
    {
        const float d = lap.GetState(i)->GetDistance();
        if (IsPhysical(d))
            furthest = std::max(furthest, d);
    }
    // The result is above 0 on every path, so a caller can divide by it.
    return furthest > 0.0f ? furthest : 1.0f;
}
