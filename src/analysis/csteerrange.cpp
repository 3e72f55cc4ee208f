#include "csteerrange.h"

#include "lapdata/ccarstate.h"
#include "lapdata/clap.h"
#include "lapdata/physicalrange.h"

#include <algorithm>
#include <cmath>

namespace
{
// A steering input read from a float misses a round number by a rounding error: it counts as
// reaching it.
constexpr double kSlack = 1e-6;
// Samples read at once, small enough to stay in the cache.
constexpr std::size_t kRun = 1024;
} // namespace

float cSteerRange::Largest(const cLap& lap)
{
    float largest = 0.0f;
    float values[kRun];
    const std::size_t count = lap.GetStateCount();
    for (std::size_t first = 0; first < count; first += kRun)
    {
        const std::size_t n = std::min(kRun, count - first);
        lap.GetSampleValues(first, n, LOGTYPE_STEER, 0, values);
        for (std::size_t i = 0; i < n; ++i)
            if (IsPhysical(values[i]))
                largest = std::max(largest, std::fabs(values[i]));
    }
    return largest;
}

float cSteerRange::RoundUp(float largest)
{
    if (!(largest > kLeast))
        return kLeast;
    if (largest >= kMost)
        return kMost;
    const double step = std::pow(10.0, std::floor(std::log10(largest))) / 2.0;
    const double steps = std::ceil(largest / step - kSlack);
    return static_cast<float>(std::clamp(steps * step, static_cast<double>(kLeast),
                                         static_cast<double>(kMost)));
}
