#pragma once

#include <wx/bitmap.h>
#include <wx/colour.h>
#include <wx/gdicmn.h>

#include <cstdint>
#include <vector>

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

    const wxSize& GetSize() const { return m_Size; }

private:
    // The line along its longer axis u, with v across it; steep swaps the roles of x and y.
    void Span(long long u0, long long v0, long long u1, long long v1, bool steep);
    std::uint32_t* At(int x, int y)
    {
        return &m_Pixels[static_cast<std::size_t>(y) * m_Size.x + x];
    }

    std::vector<std::uint32_t> m_Pixels;
    wxSize m_Size;
    bool m_Drawing = false;
    std::uint32_t m_Colour = 0;
    wxBitmap m_Bitmap;
};
