#pragma once

#include <vector>

// The few statistics the session reads of a list of figures (lap times, a corner's segment times,
// braking points). Every one is finite for finite figures; the caller says what too few
// figures mean.

// The arithmetic mean; 0 for no figure.
double MeanOf(const std::vector<double>& values);
// The population standard deviation: the spread of the laps driven, not an estimate of others;
// 0 for fewer than two figures.
double SpreadOf(const std::vector<double>& values);
// The slope of the least-squares line through the points (x[i], y[i]); 0 when the x do not
// differ (fewer than two points, or all at one x).
double SlopeOf(const std::vector<double>& x, const std::vector<double>& y);
