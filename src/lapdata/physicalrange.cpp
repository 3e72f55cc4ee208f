#include "physicalrange.h"

#include "ccarstate.h"
#include "clap.h"
#include "clapclock.h"

#include <algorithm>
#include <iterator>
#include <limits>

namespace
{
int CountUnphysical(const float* values, std::size_t count)
{
    return static_cast<int>(
        std::count_if(values, values + count, [](float v) { return !IsPhysical(v); }));
}

int CountUnphysical(const cCarState& s)
{
    const float scalars[] = {s.m_Speed, s.m_EngineSpeed, s.m_Steer,   s.m_Throttle,
                             s.m_Brake, s.m_Clutch,      s.m_Distance};
    int n = CountUnphysical(scalars, std::size(scalars));
    for (const float* wheel : {s.m_SuspDeflection, s.m_LatForce, s.m_LongForce, s.m_TyreLoad,
                               s.m_AngularSpeed, s.m_Camber, s.m_WheelAngle})
        n += CountUnphysical(wheel, 4);
    return n;
}
} // namespace

int CountUnphysicalValues(const cLap& lap)
{
    int n = IsPhysical(lap.GetTrackLength()) ? 0 : 1;
    for (std::size_t i = 0; i < lap.GetStateCount(); ++i)
        n += CountUnphysical(*lap.GetState(i));
    return cLapClock::IsPhysicalFirstTime(lap) ? n : n + 1;
}

float GetDistanceLimit(const cLap& lap)
{
    const float length = lap.GetTrackLength();
    if (!IsPhysical(length) || length <= 0.0f)
        return std::numeric_limits<float>::infinity();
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
    return furthest > 0.0f ? furthest : 1.0f;
}
