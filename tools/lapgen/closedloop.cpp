/*
 * Averages, takes minima of, measures and resamples values held round a loop, keeping no state
 * between calls. Neighbours are reached through WrapIndex, so the seam between last and first
 * point is treated like any other place. Results are built in separate vectors and swapped in when
 * complete, so no value is worked out from one already replaced.
 */
#include "closedloop.h"

#include <algorithm>
#include <cmath>

void SmoothClosed(std::vector<double>& values, int halfWindow, int passes)
{
    const std::size_t n = values.size();
    if (n == 0 || halfWindow <= 0)
        return;
    std::vector<double> out(n);
    for (int pass = 0; pass < passes; ++pass)
    {
        // A running sum keeps a pass linear in the number of points.
        double sum = 0.0;
        // The window starts centred on point 0, so half of it lies before the seam.
        for (int k = -halfWindow; k <= halfWindow; ++k)
            sum += values[WrapIndex(k, n)];
        for (std::size_t i = 0; i < n; ++i)
        {
            out[i] = sum / (2 * halfWindow + 1);
            const long long at = static_cast<long long>(i);
            // Slides the window on by one: with halfWindow 2 at point 0, value 3 enters and value
            // n-2 leaves.
            sum +=
                values[WrapIndex(at + halfWindow + 1, n)] - values[WrapIndex(at - halfWindow, n)];
        }
        values.swap(out);
    }
}

void MinimumClosed(std::vector<double>& values, int halfWindow)
{
    const std::size_t n = values.size();
    std::vector<double> out(n);
    for (std::size_t i = 0; i < n; ++i)
    {
        double least = values[i];
        for (int k = -halfWindow; k <= halfWindow; ++k)
            least = std::min(least, values[WrapIndex(static_cast<long long>(i) + k, n)]);
        out[i] = least;
    }
    values.swap(out);
}

double ClosedLength(const std::vector<double>& x, const std::vector<double>& y)
{
    double length = 0.0;
    for (std::size_t i = 0; i < x.size(); ++i)
    {
        const std::size_t j = WrapIndex(static_cast<long long>(i) + 1, x.size());
        length += std::hypot(x[j] - x[i], y[j] - y[i]);
    }
    return length;
}

// Spacing is measured along the straight chords, while the points themselves lie on the curve. On
// a square of side 10 with count 8 the step is 5; point 3, at 15, falls in segment 1 with f = 0.5.
void ResampleClosed(std::vector<double>& x, std::vector<double>& y, std::size_t count)
{
    const std::size_t n = x.size();
    const double step = ClosedLength(x, y) / static_cast<double>(count);
    std::vector<double> rx, ry;
    rx.reserve(count);
    ry.reserve(count);
    std::size_t seg = 0;   // current segment: point seg to point seg+1
    double segStart = 0.0; // length along the loop at point seg
    for (std::size_t k = 0; k < count; ++k)
    {
        const double at = step * static_cast<double>(k);
        for (;;)
        {
            const std::size_t next = WrapIndex(static_cast<long long>(seg) + 1, n);
            const double segLength = std::hypot(x[next] - x[seg], y[next] - y[seg]);
            // The closing segment takes whatever remains, so rounding in the summed lengths cannot
            // carry seg past the last point.
            if (at <= segStart + segLength || seg + 1 >= n)
            {
                // Coinciding points give a segment of no length, which must not be divided by.
                const double f = segLength > 0.0 ? (at - segStart) / segLength : 0.0;
                const long long at0 = static_cast<long long>(seg);
                const std::size_t before = WrapIndex(at0 - 1, n), after = WrapIndex(at0 + 2, n);
                rx.push_back(CatmullRom(x[before], x[seg], x[next], x[after], f));
                ry.push_back(CatmullRom(y[before], y[seg], y[next], y[after], f));
                break;
            }
            segStart += segLength;
            ++seg;
        }
    }
    x.swap(rx);
    y.swap(ry);
}
