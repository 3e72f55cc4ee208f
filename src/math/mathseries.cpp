#include "mathseries.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// Samples closer than this are one place, as the lap's own look-ups take them.
constexpr double kMinSpan = 2.0e-6;
} // namespace

namespace mathseries
{
std::vector<double> Derivative(const std::vector<double>& x, const std::vector<double>& by)
{
    const std::size_t n = x.size();
    std::vector<double> out(n, kNaN);
    if (n < 2 || by.size() != n)
        return out;
    const auto slope = [&](std::size_t a, std::size_t b)
    { return (x[b] - x[a]) / (by[b] - by[a]); };
    out[0] = slope(0, 1);
    for (std::size_t i = 1; i + 1 < n; ++i)
        out[i] = slope(i - 1, i + 1);
    out[n - 1] = slope(n - 2, n - 1);
    return out;
}

std::vector<double> Smooth(const std::vector<double>& x, const std::vector<double>& dist,
                           double metres)
{
    const std::size_t n = x.size();
    if (!(metres > 0.0) || dist.size() != n)
        return x;
    // Sums and counts of the finite values before each sample, so that each window costs two
    // look-ups whatever its width.
    std::vector<double> sum(n + 1, 0.0);
    std::vector<std::size_t> count(n + 1, 0);
    for (std::size_t i = 0; i < n; ++i)
    {
        const bool finite = std::isfinite(x[i]);
        sum[i + 1] = sum[i] + (finite ? x[i] : 0.0);
        count[i + 1] = count[i] + (finite ? 1 : 0);
    }
    const double half = metres / 2.0;
    std::vector<double> out(n, kNaN);
    std::size_t lo = 0, hi = 0; // the window is [lo, hi]
    for (std::size_t i = 0; i < n; ++i)
    {
        if (hi < i)
            hi = i;
        while (lo < i && dist[lo] < dist[i] - half)
            ++lo;
        while (hi + 1 < n && dist[hi + 1] <= dist[i] + half)
            ++hi;
        const std::size_t used = count[hi + 1] - count[lo];
        if (used > 0)
            out[i] = (sum[hi + 1] - sum[lo]) / static_cast<double>(used);
    }
    return out;
}

std::vector<double> AtDistances(const std::vector<double>& refDist,
                                const std::vector<double>& refValues,
                                const std::vector<double>& dist)
{
    std::vector<double> out(dist.size(), kNaN);
    const std::size_t m = std::min(refDist.size(), refValues.size());
    if (m == 0)
        return out;
    for (std::size_t k = 0; k < dist.size(); ++k)
    {
        const double d = dist[k];
        // The last reference sample at or before d (the first when none is), by bisection.
        std::size_t lo = 0, hi = m;
        while (hi - lo > 1)
        {
            const std::size_t mid = lo + (hi - lo) / 2;
            if (refDist[mid] <= d)
                lo = mid;
            else
                hi = mid;
        }
        if (lo + 1 >= m || !(d > refDist[lo]))
        {
            out[k] = refValues[lo];
            continue;
        }
        const double span = refDist[lo + 1] - refDist[lo];
        const double f = span > kMinSpan ? (d - refDist[lo]) / span : 0.0;
        out[k] = refValues[lo] * (1.0 - f) + refValues[lo + 1] * f;
    }
    return out;
}
} // namespace mathseries
