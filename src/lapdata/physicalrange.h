#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

class cCarState;

// The reader takes any float a lap file holds, including infinities, NaN and 1e38. Such a lap is
// kept as it is, so that what the program shows and exports is what the file says; the views
// leave the values out of their scales instead, and the user is told once when the lap comes in.

// No stored quantity of a car on a track comes near this in SI units (or in the display units
// of any channel): not a distance, a speed, a force or a rate.
constexpr float kPhysicalLimit = 1.0e6f;

inline bool IsPhysical(float value)
{
    return std::isfinite(value) && std::fabs(value) <= kPhysicalLimit;
}

// Those of one sample.
int CountUnphysicalValues(const cCarState& state);

// Those of kCount floats stored one after another from bytes, of any alignment, as a lap file
// holds them: what the load counts of each data block as it reads it. Inline, four side by side
// on their bits: the load counts every value of every block.
template <std::size_t kCount> int CountUnphysicalFloats(const void* bytes);


namespace physicalbits
{
// IsPhysical on a float's bits alone: out of range exactly when the bits without the sign lie
// above those of the limit, where the larger numbers, the infinities and every NaN lie.
constexpr std::int32_t kLimitBits = 0x49742400;
static_assert(sizeof(float) == sizeof(std::int32_t), "a float is four bytes");

inline int Unphysical(const char* bytes)
{
    std::int32_t bits = 0;
    std::memcpy(&bits, bytes, sizeof bits);
    return (bits & 0x7FFFFFFF) > kLimitBits ? 1 : 0;
}

// Four values' bits, compared as signed numbers, which the bits without the sign are.
using tLanes = std::int32_t __attribute__((vector_size(16)));

// -1 in each lane out of range, else 0.
inline tLanes UnphysicalLanes(const char* bytes)
{
    tLanes bits;
    std::memcpy(&bits, bytes, sizeof bits);
    return (bits & 0x7FFFFFFF) > kLimitBits;
}
} // namespace physicalbits

template <std::size_t kCount> int CountUnphysicalFloats(const void* bytes)
{
    using namespace physicalbits;
    const char* const p = static_cast<const char*>(bytes);
    if constexpr (kCount < 4)
    {
        int n = 0;
        for (std::size_t i = 0; i < kCount; ++i)
            n += Unphysical(p + 4 * i);
        return n;
    }
    else
    {
        tLanes out = {0, 0, 0, 0};
        for (std::size_t i = 0; i + 4 <= kCount; i += 4)
            out += UnphysicalLanes(p + 4 * i);
        // The last step ends at the last value; the lanes it shares with the step before are
        // left out.
        constexpr std::size_t kRest = kCount % 4;
        if constexpr (kRest != 0)
        {
            constexpr std::int32_t kShared = 4 - kRest;
            const tLanes lane = {0, 1, 2, 3};
            out += UnphysicalLanes(p + 4 * (kCount - 4)) & (lane >= kShared);
        }
        return -(out[0] + out[1] + out[2] + out[3]);
    }
}
