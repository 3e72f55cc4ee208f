#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdlib>

// The pixels a one pixel wide line lights in a picture of width × height pixels, stored row by
// row: a pixel is lit when its centre lies closer than half a pixel to the segment between the
// two pixel centres. The picture is whatever stores them: a colour a pixel or a bit a pixel; Draw
// hands the index of each lit pixel (row × width + column) to set, which may be handed a pixel
// twice, and never one outside the picture. The picture's first row is row top of the line's
// coordinates, so that a band of a larger picture draws only its own rows.
class cRasterLine
{
public:
    template <class tSet>
    static void Draw(int x0, int y0, int x1, int y1, int top, int width, int height, tSet set)
    {
        const long long ax = HoldCoord(x0);
        const long long ay = HoldCoord(y0) - top;
        const long long bx = HoldCoord(x1);
        const long long by = HoldCoord(y1) - top;
        if (ax == bx && ay == by)
        {
            if (ax >= 0 && ay >= 0 && ax < width && ay < height)
                set(static_cast<std::ptrdiff_t>(ay * width + ax));
        }
        else if (std::llabs(bx - ax) >= std::llabs(by - ay))
            Span(ax, ay, bx, by, false, width, height, set);
        else
            Span(ay, ax, by, bx, true, width, height, set);
    }

private:
    // Pixel positions are held to this range before a line is drawn, so that the products of
    // the line arithmetic fit 64 bits. Only damaged values reach it: a graph zoomed as far as
    // it goes puts its values within a few hundred thousand pixels.
    static constexpr long long kMaxCoord = 1LL << 24;

    static long long HoldCoord(int v)
    {
        return std::clamp(static_cast<long long>(v), -kMaxCoord, kMaxCoord);
    }

    // Division rounding toward minus infinity; the divisor is positive.
    static long long FloorDiv(long long a, long long b)
    {
        const long long q = a / b;
        return (a % b != 0 && a < 0) ? q - 1 : q;
    }

    // The line along its longer axis u, with v across it; steep swaps the roles of x and y.
    template <class tSet>
    static void Span(long long u0, long long v0, long long u1, long long v1, bool steep, int width,
                     int height, tSet& set)
    {
        if (u1 < u0)
        {
            std::swap(u0, u1);
            std::swap(v0, v1);
        }
        const long long limitU = steep ? height : width;
        const long long limitV = steep ? width : height;
        // Every lit pixel lies between the two ends across the line as well, since they are
        // pixel centres and the line is thinner than a pixel.
        const long long lowV = std::min(v0, v1);
        const long long highV = std::max(v0, v1);
        if (highV < 0 || lowV >= limitV)
            return;
        const long long first = std::max(u0, 0LL);
        const long long last = std::min(u1, limitU - 1);
        if (first > last)
            return;
        const long long du = u1 - u0;
        const long long dv = v1 - v0;
        // At u the line crosses v = num / du. j is the nearest whole v, and e twice the distance
        // along v from the line to j, times du: within (-du, du]. The nearest pixel is always
        // lit. The one on the line's other side lies other / 2 / length across the line, other
        // being 2 du - |e|: it is lit when other squared is below the squared length. A line
        // that starts inside starts on its first pixel's centre, and needs no division.
        const long long length2 = du * du + dv * dv;
        long long j = v0;
        long long e = 0;
        if (first != u0)
        {
            const long long num = v0 * du + (first - u0) * dv;
            j = FloorDiv(2 * num + du, 2 * du);
            e = 2 * (j * du - num);
        }
        const std::ptrdiff_t stepU = steep ? width : 1;
        const std::ptrdiff_t stepV = steep ? 1 : width;
        if (lowV >= 0 && highV < limitV)
        {
            // Every row the line touches is inside: no pixel needs a check of its own. Seen with
            // v growing (a mirror changes no distance), j only ever steps forward. The pixel
            // beyond is set where it is lit, and the nearest once more where it is not, so that
            // nothing waits for a branch the processor cannot foresee.
            const std::ptrdiff_t forward = dv >= 0 ? stepV : -stepV;
            const long long rise = 2 * (dv >= 0 ? dv : -dv);
            long long f = dv >= 0 ? e : -e;
            std::ptrdiff_t p = first * stepU + j * stepV;
            // Halfway between two rows both are lit, so either may be the nearest.
            if (f <= -du)
            {
                f += 2 * du;
                p += forward;
            }
            // The choices are masks of all ones or none: a compiler turns a choice between two
            // values into a branch as it likes, and these are taken at random.
            for (long long u = first; u <= last; ++u)
            {
                set(p);
                const long long other = 2 * du - (f < 0 ? -f : f);
                const std::ptrdiff_t side = f > 0 ? -forward : forward;
                const std::ptrdiff_t lit = -static_cast<std::ptrdiff_t>(other * other < length2);
                set(p + (side & lit));
                f -= rise;
                const long long step = -static_cast<long long>(f <= -du);
                f += (2 * du) & step;
                p += stepU + (forward & step);
            }
            return;
        }
        for (long long u = first; u <= last; ++u)
        {
            const auto plot = [&](long long v)
            {
                if (v >= 0 && v < limitV)
                    set(static_cast<std::ptrdiff_t>(u * stepU + v * stepV));
            };
            plot(j);
            const long long other = 2 * du - (e < 0 ? -e : e);
            if (e != 0 && other * other < length2)
                plot(e > 0 ? j - 1 : j + 1);
            e -= 2 * dv;
            const long long move = (e <= -du) - (e > du);
            e += 2 * du * move;
            j += move;
        }
    }
};
