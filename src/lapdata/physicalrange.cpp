#include "physicalrange.h"

#include "ccarstate.h"
#include "clap.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>

namespace
{
// IsPhysical on a float's bits alone: out of range exactly when the bits without the sign lie
// above those of the limit, where the larger numbers, the infinities and every NaN lie. So the
// values of a sample are tested side by side, which the load, counting every one, relies on.
constexpr std::uint32_t kLimitBits = 0x49742400u;
static_assert(sizeof(float) == sizeof(std::uint32_t), "a float is four bytes");

int CountUnphysical(const float* values, std::size_t count)
{
    int n = 0;
    for (std::size_t i = 0; i < count; ++i)
    {
        std::uint32_t bits = 0;
        std::memcpy(&bits, values + i, sizeof bits);
        n += (bits & 0x7FFFFFFFu) > kLimitBits ? 1 : 0;
    }
    return n;
}
} // namespace

int CountUnphysicalValues(const cCarState& s)
{
    const float scalars[] = {s.m_Speed, s.m_EngineSpeed, s.m_Steer,   s.m_Throttle,
                             s.m_Brake, s.m_Clutch,      s.m_Distance};
    int n = CountUnphysical(scalars, std::size(scalars));
    for (const float* wheel : {s.m_SuspDeflection, s.m_LatForce, s.m_LongForce, s.m_TyreLoad,
                               s.m_AngularSpeed, s.m_Camber, s.m_WheelAngle})
        n += CountUnphysical(wheel, 4);
    return n;
}

int CountUnphysicalValues(const cLap& lap)
{
    int n = IsPhysical(lap.GetTrackLength()) ? 0 : 1;
    for (std::size_t i = 0; i < lap.GetStateCount(); ++i)
        n += CountUnphysicalValues(*lap.GetState(i));
    return n;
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
