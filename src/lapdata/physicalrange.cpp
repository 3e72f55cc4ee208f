#include "physicalrange.h"

#include "ccarstate.h"
#include "clap.h"
#include "clapclock.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>

namespace
{
// 1 for a value out of range, else 0.
int Unphysical(float value)
{
    return CountUnphysicalFloats<1>(&value);
}

// The four wheels of one quantity, side by side.
int Unphysical(const float (&wheels)[4])
{
    return CountUnphysicalFloats<4>(wheels);
}
} // namespace

int CountUnphysicalValues(const cCarState& s)
{
    return Unphysical(s.m_Speed) + Unphysical(s.m_EngineSpeed) + Unphysical(s.m_Steer) +
           Unphysical(s.m_Throttle) + Unphysical(s.m_Brake) + Unphysical(s.m_Clutch) +
           Unphysical(s.m_Distance) + Unphysical(s.m_SuspDeflection) + Unphysical(s.m_LatForce) +
           Unphysical(s.m_LongForce) + Unphysical(s.m_TyreLoad) + Unphysical(s.m_AngularSpeed) +
           Unphysical(s.m_Camber) + Unphysical(s.m_WheelAngle);
}

int CountUnphysicalValues(const cLap& lap)
{
    int n = CountUnphysicalLapValues(lap);
    for (std::size_t i = 0; i < lap.GetStateCount(); ++i)
        n += CountUnphysicalValues(*lap.GetState(i));
    return n;
}

int CountUnphysicalLapValues(const cLap& lap)
{
    return (IsPhysical(lap.GetTrackLength()) ? 0 : 1) + (cLapClock::IsPhysicalFirstTime(lap) ? 0 : 1);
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
