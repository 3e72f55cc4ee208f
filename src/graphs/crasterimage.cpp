#include "crasterimage.h"

#include <wx/dc.h>
#include <wx/rawbmp.h>

#include <algorithm>
#include <cstdlib>

namespace
{
// Pixel positions are held to this range before a line is drawn, so that the products of the
// line arithmetic fit 64 bits. Only damaged values reach it: a graph zoomed as far as it goes
// puts its values within a few hundred thousand pixels.
constexpr long long kMaxCoord = 1LL << 24;

long long HoldCoord(int v)
{
    return std::clamp(static_cast<long long>(v), -kMaxCoord, kMaxCoord);
}

// Division rounding toward minus infinity; the divisor is positive.
long long FloorDiv(long long a, long long b)
{
    const long long q = a / b;
    return (a % b != 0 && a < 0) ? q - 1 : q;
}

std::uint32_t Pack(const wxColour& colour)
{
    return (static_cast<std::uint32_t>(colour.Red()) << 16) |
           (static_cast<std::uint32_t>(colour.Green()) << 8) | colour.Blue();
}
} // namespace

cRasterImage::cRasterImage(cRasterImage& whole, int top, int bottom)
{
    top = std::clamp(top, 0, whole.m_Size.y);
    bottom = std::clamp(bottom, top, whole.m_Size.y);
    m_Drawing = whole.m_Drawing && bottom > top;
    m_Size = m_Drawing ? wxSize(whole.m_Size.x, bottom - top) : wxSize();
    m_Top = top;
    m_Data = m_Drawing ? whole.m_Data + static_cast<std::size_t>(top) * whole.m_Size.x : nullptr;
    m_Colour = whole.m_Colour;
}

bool cRasterImage::Begin(const wxSize& size, const wxColour& background)
{
    m_Drawing = size.x > 0 && size.y > 0;
    m_Size = m_Drawing ? size : wxSize();
    m_Top = 0;
    if (!m_Drawing)
        return false;
    m_Background = Pack(background);
    m_Pixels.assign(static_cast<std::size_t>(size.x) * size.y, m_Background);
    m_Data = m_Pixels.data();
    return true;
}

void cRasterImage::GetLit(std::vector<std::uint32_t>& indices) const
{
    indices.clear();
    const std::size_t count = static_cast<std::size_t>(m_Size.x) * m_Size.y;
    for (std::size_t i = 0; m_Drawing && i < count; ++i)
        if (m_Data[i] != m_Background)
            indices.push_back(static_cast<std::uint32_t>(i));
}

void cRasterImage::PlotIndices(const std::vector<std::uint32_t>& indices)
{
    const std::size_t count = static_cast<std::size_t>(m_Size.x) * m_Size.y;
    for (const std::uint32_t i : indices)
        if (m_Drawing && i < count)
            m_Data[i] = m_Colour;
}

void cRasterImage::End(wxDC& dc)
{
    if (!m_Drawing)
        return;
    m_Drawing = false;
    if (!m_Bitmap.IsOk() || m_Bitmap.GetSize() != m_Size)
        m_Bitmap.Create(m_Size, 24);
    {
        wxNativePixelData data(m_Bitmap);
        if (!data)
            return;
        wxNativePixelData::Iterator row(data);
        const std::uint32_t* pixel = m_Pixels.data();
        for (int y = 0; y < m_Size.y; ++y)
        {
            wxNativePixelData::Iterator p = row;
            for (int x = 0; x < m_Size.x; ++x, ++p, ++pixel)
            {
                p.Red() = static_cast<unsigned char>(*pixel >> 16);
                p.Green() = static_cast<unsigned char>(*pixel >> 8);
                p.Blue() = static_cast<unsigned char>(*pixel);
            }
            row.OffsetY(data, 1);
        }
    }
    dc.DrawBitmap(m_Bitmap, 0, 0, false);
}

void cRasterImage::SetColour(const wxColour& colour)
{
    m_Colour = Pack(colour);
}

void cRasterImage::Plot(int x, int y)
{
    // Widened first: a row far outside must not wrap round into the band.
    const long long row = static_cast<long long>(y) - m_Top;
    if (row >= 0 && row < m_Size.y)
        PlotInside(x, static_cast<int>(row));
}

void cRasterImage::Column(int x)
{
    for (int y = 0; y < m_Size.y; ++y)
        PlotInside(x, y);
}

void cRasterImage::Row(int y)
{
    for (int x = 0; x < m_Size.x; ++x)
        Plot(x, y);
}

void cRasterImage::Line(int x0, int y0, int x1, int y1)
{
    if (!m_Drawing)
        return;
    const long long ax = HoldCoord(x0);
    const long long ay = HoldCoord(y0) - m_Top;
    const long long bx = HoldCoord(x1);
    const long long by = HoldCoord(y1) - m_Top;
    if (ax == bx && ay == by)
        Plot(x0, y0);
    else if (std::llabs(bx - ax) >= std::llabs(by - ay))
        Span(ax, ay, bx, by, false);
    else
        Span(ay, ax, by, bx, true);
}

void cRasterImage::Polyline(const std::vector<wxPoint>& points)
{
    for (std::size_t i = 1; i < points.size(); ++i)
        Line(points[i - 1].x, points[i - 1].y, points[i].x, points[i].y);
}

void cRasterImage::Span(long long u0, long long v0, long long u1, long long v1, bool steep)
{
    if (u1 < u0)
    {
        std::swap(u0, u1);
        std::swap(v0, v1);
    }
    const long long limitU = steep ? m_Size.y : m_Size.x;
    const long long limitV = steep ? m_Size.x : m_Size.y;
    // Every lit pixel lies between the two ends across the line as well, since they are pixel
    // centres and the line is thinner than a pixel.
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
    // along v from the line to j, times du: within (-du, du]. The nearest pixel is always lit.
    // The one on the line's other side lies other / 2 / length across the line, other being
    // 2 du - |e|: it is lit when other squared is below the squared length. A line that starts
    // inside starts on its first pixel's centre, and needs no division.
    const long long length2 = du * du + dv * dv;
    long long j = v0;
    long long e = 0;
    if (first != u0)
    {
        const long long num = v0 * du + (first - u0) * dv;
        j = FloorDiv(2 * num + du, 2 * du);
        e = 2 * (j * du - num);
    }
    const std::ptrdiff_t stepU = steep ? m_Size.x : 1;
    const std::ptrdiff_t stepV = steep ? 1 : m_Size.x;
    const std::uint32_t colour = m_Colour;
    if (lowV >= 0 && highV < limitV)
    {
        // Every row the line touches is inside: no pixel needs a check of its own. Seen with v
        // growing (a mirror changes no distance), j only ever steps forward. The pixel beyond
        // is written where it is lit, and the nearest once more where it is not, so that
        // nothing waits for a branch the processor cannot foresee.
        const std::ptrdiff_t forward = dv >= 0 ? stepV : -stepV;
        const long long rise = 2 * (dv >= 0 ? dv : -dv);
        long long f = dv >= 0 ? e : -e;
        std::uint32_t* p = m_Data + first * stepU + j * stepV;
        // Halfway between two rows both are lit, so either may be the nearest.
        if (f <= -du)
        {
            f += 2 * du;
            p += forward;
        }
        for (long long u = first; u <= last; ++u)
        {
            *p = colour;
            const long long other = 2 * du - (f < 0 ? -f : f);
            const std::ptrdiff_t side = f > 0 ? -forward : forward;
            p[other * other < length2 ? side : 0] = colour;
            f -= rise;
            const bool step = f <= -du;
            f += step ? 2 * du : 0;
            p += stepU + (step ? forward : 0);
        }
        return;
    }
    for (long long u = first; u <= last; ++u)
    {
        const auto plot = [&](long long v)
        {
            if (v >= 0 && v < limitV)
                m_Data[u * stepU + v * stepV] = colour;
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
