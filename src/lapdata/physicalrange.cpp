#include "physicalrange.h"

#include "ccarstate.h"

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
