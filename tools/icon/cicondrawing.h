#pragma once

#include <wx/colour.h>
#include <wx/geometry.h>
#include <wx/string.h>

#include <vector>

class wxGraphicsContext;

// The program's icon: two lap traces on a dark tile crossed by the grid and the red cursor, the
// drawing of the window icon (src/resources/tsc.xpm) at any size. The drawing is held as a few
// shapes, which become an SVG document for the scalable icon and are painted through a graphics
// context for the PNG sizes, so that every size comes from the one drawing. Neither needs a
// display.
class cIconDrawing
{
public:
    // The drawing's own square, in which every coordinate is given.
    static constexpr int kDesignSize = 256;

    cIconDrawing();

    wxString ToSvg() const;
    // Paints the icon filling a square of the given side from the context's origin; what lies
    // outside the tile's rounded corners is left untouched.
    void Paint(wxGraphicsContext& gc, int size) const;

private:
    struct sLine
    {
        wxColour m_Colour;
        double m_Width = 1.0;
        std::vector<wxPoint2DDouble> m_Points;
    };

    wxColour m_Tile;
    double m_Corner = 0.0;
    // Drawn in order, each over the ones before, with round ends and joins.
    std::vector<sLine> m_Lines;
};
