#pragma once

#include <cstddef>

// The look-up of a sample by its distance (or by any other X that grows with the sample, such as
// its time in lap), in the count values of x in sample order: 0 for a value at or before the
// first, the last index for one at or beyond the last, and otherwise the sample lo with
// x[lo] < value <= x[lo + 1]. A binary search, so it ends whatever the values are (NaN among
// them, or values out of order).
inline std::size_t FindSampleIndex(const float* x, std::size_t count, float value)
{
    if (count == 0)
        return 0;
    std::size_t lo = 0;
    std::size_t hi = count - 1;
    if (x[lo] >= value)
        return 0;
    if (x[hi] <= value)
        return hi;
    while (hi - lo >= 2)
    {
        const std::size_t mid = (lo + hi) / 2;
        if (x[mid] >= value)
            hi = mid;
        else
            lo = mid;
    }
    return lo;
}
