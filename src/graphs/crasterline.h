#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <utility>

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

    // The pixels Draw lights, handed over a run at a time in a picture whose first row is row 0:
    // row(y, xFirst, xLast) for the pixels xFirst to xLast of row y, column(x, yFirst, yLast)
    // for those of column x. A line lights one run in each row it crosses when it is wider than
    // high, one in each column when higher than wide: far fewer runs than pixels. Every run lies
    // inside the picture and holds a pixel at least; no pixel is handed over twice.
    template <class tRow, class tColumn>
    static void Runs(int x0, int y0, int x1, int y1, int width, int height, tRow row,
                     tColumn column)
    {
        const long long ax = HoldCoord(x0);
        const long long ay = HoldCoord(y0);
        const long long bx = HoldCoord(x1);
        const long long by = HoldCoord(y1);
        if (ax == bx && ay == by)
        {
            if (ax >= 0 && ay >= 0 && ax < width && ay < height)
                row(ay, ax, ax);
        }
        else if (std::llabs(bx - ax) >= std::llabs(by - ay))
            RunSpan(ax, ay, bx, by, width, height, row);
        else
            RunSpan(ay, ax, by, bx, height, width, column);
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

    static long long CeilDiv(long long a, long long b) { return -FloorDiv(-a, b); }

    // The largest whole number whose square is below square, which is positive.
    static long long RootBelow(long long square)
    {
        long long root = static_cast<long long>(std::sqrt(static_cast<double>(square - 1)));
        while (root > 0 && root * root >= square)
            --root;
        while ((root + 1) * (root + 1) < square)
            ++root;
        return root;
    }

    // Puts the ends of a line along its longer axis u in the order of u, and gives the part of
    // u inside the picture, first to last; false when the line lights no pixel of the picture.
    // Every lit pixel lies between the two ends across the line as well, since they are pixel
    // centres and the line is thinner than a pixel.
    static bool Order(long long& u0, long long& v0, long long& u1, long long& v1, long long limitU,
                      long long limitV, long long& first, long long& last)
    {
        if (u1 < u0)
        {
            std::swap(u0, u1);
            std::swap(v0, v1);
        }
        if (std::max(v0, v1) < 0 || std::min(v0, v1) >= limitV)
            return false;
        first = std::max(u0, 0LL);
        last = std::min(u1, limitU - 1);
        return first <= last;
    }

    // The runs of a line along its longer axis u, one for each v it crosses: emit(v, uFirst,
    // uLast).
    template <class tEmit>
    static void RunSpan(long long u0, long long v0, long long u1, long long v1, long long limitU,
                        long long limitV, tEmit emit)
    {
        long long first = 0;
        long long last = 0;
        if (!Order(u0, v0, u1, v1, limitU, limitV, first, last))
            return;
        const long long lowV = std::min(v0, v1);
        const long long highV = std::max(v0, v1);
        const long long du = u1 - u0;
        const long long dv = v1 - v0;
        if (dv == 0)
        {
            emit(v0, first, last);
            return;
        }
        // Seen with v growing (a mirror changes no distance): the w-th row from the first end is
        // v0 + w, or v0 - w. The pixel t along and w across from the first end's centre lies
        // |2 du w - 2 rise t| / (2 length) from the line: lit when below half a pixel, which for
        // whole numbers is |2 du w - 2 rise t| <= reach, the largest whole number below the
        // length. Draw lights the same: the nearest pixel of each u, and the one beside it when
        // it is that close. So with n = 2 du w - reach, the run of row w is t from
        // ceil(n / (2 rise)) to floor((n + 2 reach) / (2 rise)). n / (2 rise) is kept as a whole
        // part q and a remainder r within [0, 2 rise); it grows du / rise a row. Held positions
        // keep du, rise and reach below 2^26, so that divisions of those alone fit 32 bits.
        const long long rise = dv > 0 ? dv : -dv;
        const long long reach = RootBelow(du * du + rise * rise);
        const long long across = 2 * rise;
        const long long tFirst = first - u0;
        const long long tLast = last - u0;
        // Only the rows between the two ends have lit pixels: a pixel of a row beyond an end, t
        // from 0 to du, lies du / length or more from the line, over 0.7 of a pixel.
        long long wFirst = 0;
        long long wLast = rise;
        const auto half = static_cast<long long>(static_cast<std::uint32_t>(reach) /
                                                 static_cast<std::uint32_t>(across));
        const long long halfRest = reach - half * across;
        long long q = 0;
        long long r = 0;
        if (lowV >= 0 && highV < limitV && tFirst == 0 && tLast == du)
        {
            // The whole line is inside: its runs start at row 0, where n = -reach.
            q = halfRest == 0 ? -half : -half - 1;
            r = halfRest == 0 ? 0 : across - halfRest;
        }
        else
        {
            // The rows in the picture whose run reaches the columns first to last.
            const long long along = 2 * du;
            wFirst = dv > 0 ? std::max(0LL, -v0) : std::max(0LL, v0 - limitV + 1);
            wLast = dv > 0 ? std::min(rise, limitV - 1 - v0) : std::min(rise, v0);
            if (tFirst > 0)
                wFirst = std::max(wFirst, CeilDiv(across * tFirst - reach, along));
            if (tLast < du)
                wLast = std::min(wLast, FloorDiv(across * tLast + reach, along));
            if (wFirst > wLast)
                return;
            const long long n = along * wFirst - reach;
            q = FloorDiv(n, across);
            r = n - q * across;
        }
        // 2 reach / (2 rise) as a whole part and a remainder: the run's far end is q + width,
        // and one more when r and that remainder together reach 2 rise.
        const long long twiceRest = 2 * halfRest;
        const long long width = 2 * half + (twiceRest >= across ? 1 : 0);
        const long long widthRest = twiceRest >= across ? twiceRest - across : twiceRest;
        const auto stepWhole = static_cast<long long>(static_cast<std::uint32_t>(du) /
                                                      static_cast<std::uint32_t>(rise));
        const long long stepRest = 2 * (du - stepWhole * rise);
        const long long vStep = dv > 0 ? 1 : -1;
        long long v = v0 + vStep * wFirst;
        // The carry is a mask of all ones or none: a compiler turns a choice between two values
        // into a branch as it likes, and this one is taken at random.
        for (long long w = wFirst; w <= wLast; ++w, v += vStep)
        {
            const long long a = std::max(q + static_cast<long long>(r != 0), tFirst);
            const long long b =
                std::min(q + width + static_cast<long long>(r + widthRest >= across), tLast);
            if (a <= b)
                emit(v, u0 + a, u0 + b);
            r += stepRest;
            const long long carry = -static_cast<long long>(r >= across);
            r -= across & carry;
            q += stepWhole - carry;
        }
    }

    // The line along its longer axis u, with v across it; steep swaps the roles of x and y.
    template <class tSet>
    static void Span(long long u0, long long v0, long long u1, long long v1, bool steep, int width,
                     int height, tSet& set)
    {
        const long long limitU = steep ? height : width;
        const long long limitV = steep ? width : height;
        long long first = 0;
        long long last = 0;
        if (!Order(u0, v0, u1, v1, limitU, limitV, first, last))
            return;
        const long long lowV = std::min(v0, v1);
        const long long highV = std::max(v0, v1);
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
