#pragma once

#include <wx/bitmap.h>
#include <wx/colour.h>
#include <wx/gdicmn.h>

#include <cstdint>
#include <vector>

class cLitMask;
class wxDC;

// A picture a graph draws millions of points into itself and then hands to a device context in
// one piece: a device context takes about a microsecond for every line or point it draws, which
// for 20 laps of 180000 samples is seconds. Lines are one pixel wide, not smoothed: a pixel is
// lit when its centre lies closer than half a pixel to the segment, which is what a one pixel
// wide line covers. The pixels are drawn into memory of its own, one word each, and copied into
// a bitmap (kept from one picture to the next) when the picture is handed over.
class cRasterImage
{
public:
    cRasterImage() = default;
    cRasterImage(const cRasterImage&) = delete;
    cRasterImage& operator=(const cRasterImage&) = delete;

    // Starts a picture of the given size filled with the colour; false for an empty size, and
    // then nothing is drawn.
    bool Begin(const wxSize& size, const wxColour& background);
    // Draws the picture onto the device context, its top left corner at (0, 0), and ends it.
    void End(wxDC& dc);

    void SetColour(const wxColour& colour);
    void Plot(int x, int y);
    // Every pixel whose centre lies closer than half a pixel to the segment between the two
    // pixel centres; a segment of no length lights its one pixel.
    void Line(int x0, int y0, int x1, int y1);
    // A line from every point to the next.
    void Polyline(const std::vector<wxPoint>& points);
    // A whole column or a whole row.
    void Column(int x);
    void Row(int y);
    // The part of column x from top to bottom, in rows of the whole picture that may fall
    // between pixels: row r covers r - 0.5 to r + 0.5. A pixel the part covers whole takes the
    // colour; one it covers in part is mixed with what it holds by how much is covered, which
    // is what smooths a line's ends.
    void Span(int x, double top, double bottom);

    const wxSize& GetSize() const { return m_Size; }

    // Lights the pixels the mask holds in the current colour; nothing for a mask of another
    // size.
    void PlotLit(const cLitMask& mask);

private:
    // x and y within the picture.
    void PlotInside(int x, int y)
    {
        if (m_Drawing && x >= 0 && y >= 0 && x < m_Size.x && y < m_Size.y)
            m_Data[static_cast<std::size_t>(y) * m_Size.x + x] = m_Colour;
    }
    // The pixel mixed with the colour, cover of 256 being the colour alone.
    void Mix(std::uint32_t& pixel, int cover) const;

    std::vector<std::uint32_t> m_Pixels;
    // The first pixel of the picture under way.
    std::uint32_t* m_Data = nullptr;
    wxSize m_Size;
    bool m_Drawing = false;
    std::uint32_t m_Colour = 0;
    // The colour's channels, for mixing.
    int m_Red = 0;
    int m_Green = 0;
    int m_Blue = 0;
    std::uint32_t m_Background = 0;
    wxBitmap m_Bitmap;
};
