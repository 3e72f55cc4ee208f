#pragma once

#include <cstddef>
#include <vector>

// Helpers for values sampled round a closed loop: index n follows index n-1 and wraps to 0.

inline std::size_t WrapIndex(long long i, std::size_t n)
{
    const long long m = static_cast<long long>(n);
    return static_cast<std::size_t>(((i % m) + m) % m);
}

// The curve through p1 and p2 that also passes through their neighbours p0 and p3 (Catmull-Rom),
// at the fraction f (0 ... 1) of the way from p1 to p2, and its slope there per unit of f. Points
// sampled off a smooth curve come back off it to far less than a straight line between them
// would give: a polyline's kinks show as jitter in anything worked out of its curvature.
inline double CatmullRom(double p0, double p1, double p2, double p3, double f)
{
    return p1 + 0.5 * f *
                    ((p2 - p0) +
                     f * ((2.0 * p0 - 5.0 * p1 + 4.0 * p2 - p3) + f * (3.0 * (p1 - p2) + p3 - p0)));
}

inline double CatmullRomSlope(double p0, double p1, double p2, double p3, double f)
{
    return 0.5 * ((p2 - p0) + f * (2.0 * (2.0 * p0 - 5.0 * p1 + 4.0 * p2 - p3) +
                                   3.0 * f * (3.0 * (p1 - p2) + p3 - p0)));
}

// Moving average over 2·halfWindow+1 neighbours, repeated; each pass turns a corner of the
// curve into a ramp one window wide.
void SmoothClosed(std::vector<double>& values, int halfWindow, int passes);

// Points spaced evenly by length along the closed curve through the points (x, y), beginning at
// its point 0; between the points the curve is the Catmull-Rom one.
void ResampleClosed(std::vector<double>& x, std::vector<double>& y, std::size_t count);

// The smallest of the 2·halfWindow+1 neighbours of each value, round the loop.
void MinimumClosed(std::vector<double>& values, int halfWindow);

// Length of the closed polyline, the segment from the last point back to the first included.
double ClosedLength(const std::vector<double>& x, const std::vector<double>& y);
