#pragma once

#include <cstddef>
#include <vector>

// Helpers for values sampled round a closed loop: index n follows index n-1 and wraps to 0.

inline std::size_t WrapIndex(long long i, std::size_t n)
{
    const long long m = static_cast<long long>(n);
    return static_cast<std::size_t>(((i % m) + m) % m);
}

// Moving average over 2·halfWindow+1 neighbours, repeated; each pass turns a corner of the
// curve into a ramp one window wide.
void SmoothClosed(std::vector<double>& values, int halfWindow, int passes);

// Points spaced evenly by length along the closed polyline (x, y), beginning at its point 0.
void ResampleClosed(std::vector<double>& x, std::vector<double>& y, std::size_t count);

// Length of the closed polyline, the segment from the last point back to the first included.
double ClosedLength(const std::vector<double>& x, const std::vector<double>& y);
