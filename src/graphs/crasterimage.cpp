/*
 * Keeps a picture as one 32-bit word a pixel, row by row, and turns it into a bitmap only when it
 * is handed over. Begin fills the memory and points m_Data at it, the drawing calls write the
 * current colour through m_Data, and End copies the words out. A band shares the whole picture's
 * memory, so it is of use only until the next Begin of that picture.
 */
#include "crasterimage.h"

#include "clitmask.h"
#include "crasterline.h"

#include <wx/dc.h>
#include <wx/rawbmp.h>

#include <algorithm>

namespace
{
// Red ends up in bits 16 to 23, green in 8 to 15, blue in 0 to 7: (255, 128, 0) gives 0xFF8000.
// End takes the word apart with the same shifts, so the two must agree.
std::uint32_t Pack(const wxColour& colour)
{
    return (static_cast<std::uint32_t>(colour.Red()) << 16) |
           (static_cast<std::uint32_t>(colour.Green()) << 8) | colour.Blue();
}
} // namespace

cRasterImage::cRasterImage(cRasterImage& whole, int top, int bottom)
{
    // Top is clamped first because it is the lower bound for bottom: of 100 rows, 90 to 120
    // becomes 90 to 100, and 50 to 20 an empty band.
    top = std::clamp(top, 0, whole.m_Size.y);
    bottom = std::clamp(bottom, top, whole.m_Size.y);
    m_Drawing = whole.m_Drawing && bottom > top;
    m_Size = m_Drawing ? wxSize(whole.m_Size.x, bottom - top) : wxSize();
    m_Top = top;
    // A band's own m_Pixels stays empty, which is why End, reading m_Pixels, belongs to the whole
    // picture.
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
    // Taken after assign, which may move the memory.
    m_Data = m_Pixels.data();
    return true;
}

void cRasterImage::PlotLit(const cLitMask& mask)
{
    if (!m_Drawing || mask.GetSize() != m_Size)
        return;
    std::uint32_t* const data = m_Data;
    const std::uint32_t colour = m_Colour;
    // Inside a lap's lines most words are whole: they are filled at once.
    mask.ForEachWord(
        [data, colour](std::size_t first, std::uint64_t bits)
        {
            std::uint32_t* const pixels = data + first;
            // Clearing the lowest set bit each time visits only lit pixels: bits 1010 light first
            // + 1, then first + 3.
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
    // Cleared before the copy, so that a failed pixel access ends the picture too.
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
    // Here y counts the band's own rows, whereas Row takes a row of the whole picture and so goes
    // through Plot.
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
    cRasterLine::Draw(x0, y0, x1, y1, m_Top, m_Size.x, m_Size.y,
                      [data, colour](std::ptrdiff_t i) { data[i] = colour; });
}

void cRasterImage::Polyline(const std::vector<wxPoint>& points)
{
    for (std::size_t i = 1; i < points.size(); ++i)
        Line(points[i - 1].x, points[i - 1].y, points[i].x, points[i].y);
}
