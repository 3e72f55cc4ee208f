#pragma once

#include <vector>

// The math channels' functions that need a whole lap: each takes series of one lap's samples,
// in sample order, and gives one value per sample. Values that cannot be computed are NaN or
// infinite, as the views expect of bad values; nothing here throws or asserts on data.
namespace mathseries
{
// dx/dby by central difference, one-sided at either end; NaN for a lap of one sample.
std::vector<double> Derivative(const std::vector<double>& x, const std::vector<double>& by);

// The mean of the finite values of x whose distance lies within metres / 2 of the sample's
// (ascending distances assumed; others give a mean over fewer samples, never a fault); x itself
// for a window of 0 metres, NaN where no finite value lies in the window.
std::vector<double> Smooth(const std::vector<double>& x, const std::vector<double>& dist,
                           double metres);

// Another lap's values (refValues at refDist) at the given distances, interpolated linearly
// between its samples and held at its first and last sample beyond its ends; NaN when the other
// lap has no samples.
std::vector<double> AtDistances(const std::vector<double>& refDist,
                                const std::vector<double>& refValues,
                                const std::vector<double>& dist);
} // namespace mathseries
