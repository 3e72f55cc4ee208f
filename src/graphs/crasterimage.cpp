/*
 * Draws into a plain array of packed colours in memory and copies it to a bitmap once, at the end.
 * Begin sizes and fills the array and opens the picture, the drawing methods write the current
 * colour into it, and End converts it, draws it and closes it. Drawing before a Begin that
 * returned true, or after End, changes nothing. SetColour works at any time and holds until the
 * next call.
 */
#include "crasterimage.h"

#include "clitmask.h"
#include "crasterline.h"

#include <wx/dc.h>
#include <wx/rawbmp.h>

#include <algorithm>

namespace
{
// Red lies in bits 16 to 23, green in 8 to 15, blue in 0 to 7: (255, 128, 0) becomes 0xFF8000.
// Alpha is dropped.
std::uint32_t Pack(const wxColour& colour)
{
    return (static_cast<std::uint32_t>(colour.Red()) << 16) |
           (static_cast<std::uint32_t>(colour.Green()) << 8) | colour.Blue();
}
} // namespace

bool cRasterImage::Begin(const wxSize& size, const wxColour& background)
{
    m_Drawing = size.x > 0 && size.y > 0;
    m_Size = m_Drawing ? size : wxSize();
    if (!m_Drawing)
        return false;
    m_Background = Pack(background);
    m_Pixels.assign(static_cast<std::size_t>(size.x) * size.y, m_Background);
    // Taken anew after each assign, which may move the storage.
    m_Data = m_Pixels.data();
    return true;
}

void cRasterImage::PlotLit(const cLitMask& mask)
{
    // The mask's bit positions serve as pixel indices without a further check, so both sizes must
    // agree.
    if (!m_Drawing || mask.GetSize() != m_Size)
        return;
    std::uint32_t* const data = m_Data;
    const std::uint32_t colour = m_Colour;
    // Inside a lap's lines most words are whole: they are filled at once.
    mask.ForEachWord(
        [data, colour](std::size_t first, std::uint64_t bits)
        {
            std::uint32_t* const pixels = data + first;
            // Bit k stands for pixel first + k. Each round clears the lowest set bit, so 0b1010
            // lights pixels 1 and 3.
            if (bits == ~0ULL)
                std::fill(pixels, pixels + 64, colour);
            else
                for (; bits != 0; bits &= bits - 1)
                    pixels[__builtin_ctzll(bits)] = colour;
        });
}

void cRasterImage::End(wxDC& dc)
{
    if (!m_Drawing)
        return;
    // Cleared before the copy, so that the picture is ended even if the bitmap's pixels cannot be
    // reached.
    m_Drawing = false;
    if (!m_Bitmap.IsOk() || m_Bitmap.GetSize() != m_Size)
        m_Bitmap.Create(m_Size, 24);
    {
        // The block ends this access to the pixels before the bitmap is drawn.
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
    m_Red = colour.Red();
    m_Green = colour.Green();
    m_Blue = colour.Blue();
}

void cRasterImage::Mix(std::uint32_t& pixel, int cover) const
{
    const auto channel = [cover](std::uint32_t was, int to)
    {
        const int from = static_cast<int>(was & 0xFF);
        // The 128 rounds to nearest: from 100 to 200 at cover 64 gives 125. Cover 256 gives
        // exactly the target.
        return static_cast<std::uint32_t>(from + (((to - from) * cover + 128) >> 8));
    };
    pixel = (channel(pixel >> 16, m_Red) << 16) | (channel(pixel >> 8, m_Green) << 8) |
            channel(pixel, m_Blue);
}

void cRasterImage::Span(int x, double top, double bottom)
{
    // Written as a negation so that a NaN end is turned away too.
    if (!m_Drawing || x < 0 || x >= m_Size.x || !(top <= bottom))
        return;
    // Moved half a row, so that row r covers r to r + 1; held to the picture, which also keeps
    // the numbers within an int.
    const double height = m_Size.y;
    const double from = std::clamp(top + 0.5, 0.0, height);
    const double to = std::clamp(bottom + 0.5, 0.0, height);
    if (!(to > from))
        return;
    std::uint32_t* const column = m_Data + x;
    const std::size_t stride = static_cast<std::size_t>(m_Size.x);
    const auto cover = [](double part) { return static_cast<int>(part * 256.0 + 0.5); };
    const int first = static_cast<int>(from);
    // A part reaching the bottom edge has to equal to the height, one past the last row. From 2.5
    // to 4.75, row 2 gets cover 128, row 3 the plain colour and row 4 cover 192.
    const int last = std::min(static_cast<int>(to), m_Size.y - 1);
    if (first == last)
    {
        Mix(column[first * stride], cover(to - from));
        return;
    }
    // The first and the last row covered in part, every row between them whole.
    Mix(column[first * stride], cover(first + 1 - from));
    for (int y = first + 1; y < last; ++y)
        column[y * stride] = m_Colour;
    if (to > last)
        Mix(column[last * stride], cover(to - last));
}

void cRasterImage::Plot(int x, int y)
{
    if (y >= 0 && y < m_Size.y)
        PlotInside(x, y);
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
    std::uint32_t* const data = m_Data;
    const std::uint32_t colour = m_Colour;
    // Draw may hand over an index twice; storing the same colour again does no harm.
    cRasterLine::Draw(x0, y0, x1, y1, 0, m_Size.x, m_Size.y,
                      [data, colour](std::ptrdiff_t i) { data[i] = colour; });
}

void cRasterImage::Polyline(const std::vector<wxPoint>& points)
{
    // Fewer than two points draw nothing.
    for (std::size_t i = 1; i < points.size(); ++i)
        Line(points[i - 1].x, points[i - 1].y, points[i].x, points[i].y);
}
