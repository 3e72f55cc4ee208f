#include "crasterimage.h"

#include <wx/dc.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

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
} // namespace

cRasterImage::cRasterImage() = default;

cRasterImage::~cRasterImage() = default;

bool cRasterImage::Begin(const wxSize& size, const wxColour& background)
{
    m_Data.reset();
    m_Size = size;
    if (size.x <= 0 || size.y <= 0)
        return false;
    if (!m_Bitmap.IsOk() || m_Bitmap.GetSize() != size)
        m_Bitmap.Create(size, 24);
    m_Data = std::make_unique<wxNativePixelData>(m_Bitmap);
    if (!*m_Data)
    {
        m_Data.reset();
        return false;
    }
    m_Pixels = reinterpret_cast<unsigned char*>(m_Data->GetPixels().m_ptr);
    m_Stride = m_Data->GetRowStride();
    SetColour(background);
    for (int x = 0; x < size.x; ++x)
        PlotInside(x, 0);
    const std::size_t row = static_cast<std::size_t>(size.x) * wxNativePixelFormat::SizePixel;
    for (int y = 1; y < size.y; ++y)
        std::memcpy(m_Pixels + static_cast<long>(y) * m_Stride, m_Pixels, row);
    return true;
}

void cRasterImage::End(wxDC& dc)
{
    if (!m_Data)
        return;
    // The pixels reach the bitmap when the raw access ends.
    m_Data.reset();
    m_Pixels = nullptr;
    dc.DrawBitmap(m_Bitmap, 0, 0, false);
}

void cRasterImage::SetColour(const wxColour& colour)
{
    m_Red = colour.Red();
    m_Green = colour.Green();
    m_Blue = colour.Blue();
}

void cRasterImage::Plot(int x, int y)
{
    if (m_Pixels != nullptr && x >= 0 && y >= 0 && x < m_Size.x && y < m_Size.y)
        PlotInside(x, y);
}

void cRasterImage::Column(int x)
{
    for (int y = 0; y < m_Size.y; ++y)
        Plot(x, y);
}

void cRasterImage::Row(int y)
{
    for (int x = 0; x < m_Size.x; ++x)
        Plot(x, y);
}

void cRasterImage::Line(int x0, int y0, int x1, int y1)
{
    if (m_Pixels == nullptr)
        return;
    const long long ax = HoldCoord(x0);
    const long long ay = HoldCoord(y0);
    const long long bx = HoldCoord(x1);
    const long long by = HoldCoord(y1);
    if (ax == bx && ay == by)
        Plot(x0, y0);
    else if (std::llabs(bx - ax) >= std::llabs(by - ay))
        Span(ax, ay, bx, by, false);
    else
        Span(ay, ax, by, bx, true);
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
    if (std::max(v0, v1) < 0 || std::min(v0, v1) >= limitV)
        return;
    const long long first = std::max(u0, 0LL);
    const long long last = std::min(u1, limitU - 1);
    if (first > last)
        return;
    const long long du = u1 - u0;
    const long long dv = v1 - v0;
    const long long length2 = du * du + dv * dv;
    // At u the line crosses v = num / du. j is the nearest whole v, and e twice the distance
    // along v from the line to j, times du: within (-du, du]. The nearest pixel is always lit;
    // the one on the line's other side is lit when it lies closer than half a pixel, that is
    // when its e squared is below the squared length (the distance across the line is |e| / 2
    // over the length).
    const long long num = v0 * du + (first - u0) * dv;
    long long j = FloorDiv(2 * num + du, 2 * du);
    long long e = 2 * (j * du - num);
    for (long long u = first; u <= last; ++u)
    {
        const auto plot = [&](long long v)
        {
            if (v < 0 || v >= limitV)
                return;
            if (steep)
                PlotInside(static_cast<int>(v), static_cast<int>(u));
            else
                PlotInside(static_cast<int>(u), static_cast<int>(v));
        };
        plot(j);
        if (e > 0)
        {
            const long long other = e - 2 * du;
            if (other * other < length2)
                plot(j - 1);
        }
        else if (e < 0)
        {
            const long long other = e + 2 * du;
            if (other * other < length2)
                plot(j + 1);
        }
        e -= 2 * dv;
        if (e <= -du)
        {
            ++j;
            e += 2 * du;
        }
        else if (e > du)
        {
            --j;
            e -= 2 * du;
        }
    }
}
