#pragma once

#include <wx/gdicmn.h>

#include <cstddef>
#include <cstdint>
#include <vector>

// Which pixels of a picture a drawing lights: what one lap draws on the XY plot, kept for the
// paints that follow and laid onto the picture in the lap's colour. Lines light the pixels
// cRasterImage's lines do. While it is drawn it holds a byte a pixel, which a line sets with
// plain stores, several times faster than setting bits in words one after another; End packs
// them into a bit a pixel, the size it is kept at.
class cLitMask
{
public:
    // Starts an empty mask of the size; false for an empty size, and then nothing is drawn.
    bool Begin(const wxSize& size);
    // Packs what was drawn; the mask draws no more until the next Begin.
    void End();

    void Plot(int x, int y);
    void Line(int x0, int y0, int x1, int y1);
    // A line from every point to the next.
    void Polyline(const std::vector<wxPoint>& points);

    const wxSize& GetSize() const { return m_Size; }

    // Hands the index (row by row) of every pixel lit by the drawing that ended, in that order,
    // to lit.
    template <class tLit> void ForEachLit(tLit lit) const
    {
        for (std::size_t w = 0; w < m_Words.size(); ++w)
            for (std::uint64_t bits = m_Words[w]; bits != 0; bits &= bits - 1)
                lit(w * 64 + static_cast<std::size_t>(__builtin_ctzll(bits)));
    }

private:
    std::vector<std::uint8_t> m_Bytes;
    std::vector<std::uint64_t> m_Words;
    wxSize m_Size;
};
