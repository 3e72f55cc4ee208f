/*
 * The spread and the slope take their means from MeanOf, then sum deviations from them in a second
 * pass.
 */
#include "seriesstats.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numeric>

double MeanOf(const std::vector<double>& values)
{
    if (values.empty())
        return 0.0;
    return std::accumulate(values.begin(), values.end(), 0.0) / static_cast<double>(values.size());
}

double SpreadOf(const std::vector<double>& values)
{
    if (values.size() < 2)
        return 0.0;
    const double mean = MeanOf(values);
    double squares = 0.0;
    for (double v : values)
        squares += (v - mean) * (v - mean);
    // Divided by the full count: 2 and 4 have squares 2, so the spread is 1.
    return std::sqrt(squares / static_cast<double>(values.size()));
}

double SlopeOf(const std::vector<double>& x, const std::vector<double>& y)
{
    const std::size_t n = std::min(x.size(), y.size());
    if (n < 2)
        return 0.0;
    // Surplus figures of the longer list are left out, so both means cover just the paired points.
    const double mx = MeanOf({x.begin(), x.begin() + static_cast<std::ptrdiff_t>(n)});
    const double my = MeanOf({y.begin(), y.begin() + static_cast<std::ptrdiff_t>(n)});
    double sxy = 0.0, sxx = 0.0;
    for (std::size_t i = 0; i < n; ++i)
    {
        sxy += (x[i] - mx) * (y[i] - my);
        sxx += (x[i] - mx) * (x[i] - mx);
    }
    // Points (1,2), (2,4), (3,6) give sxy 4 and sxx 2, so slope 2.
    return sxx > 0.0 ? sxy / sxx : 0.0;
}
