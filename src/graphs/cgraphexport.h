#pragma once

#include <wx/colour.h>
#include <wx/gdicmn.h>
#include <wx/image.h>
#include <wx/string.h>

#include <functional>
#include <vector>

class cGraph;
class cGraphView;
class wxDC;

// A graph view's picture as the user sees it: the graph with the rulers that are shown, laid out
// as on the screen, without the crosshair, below a legend that names the channel with its unit
// and each shown lap in its colour. As a PNG image at the size on the screen or at any
// other, the drawing then scaled to it; or as an SVG drawing, in which every curve is one path.
class cGraphExport
{
public:
    // Room left free right of the graph and below the rulers, so that a label at the end of a
    // ruler lies inside the picture with a margin, not against its edge.
    static constexpr int kMarginRight = 8;
    static constexpr int kMarginBottom = 4;

    explicit cGraphExport(cGraphView* view);

    // The picture's size on the screen.
    wxSize GetNaturalSize() const { return m_Bounds.GetSize(); }
    // A file name without folder or extension, from the track, the channel and the laps shown;
    // with either extension it stays within the file system's limit.
    wxString SuggestName() const;

    wxImage Render(const wxSize& size) const;
    // Both throw cException naming the file when it cannot be written; a file of that name is
    // then left as it was.
    void SavePng(const wxString& path, const wxSize& size) const;
    void SaveSvg(const wxString& path) const;

private:
    // A window of the view whose drawing goes into the picture: its client area's place in the
    // picture, and how it draws itself.
    struct sPart
    {
        wxRect m_Rect;
        std::function<void(wxDC&)> m_Draw;
        // A ruler's labels may reach past its window where the picture's reader sets text wider
        // than it was measured: an SVG drawing lets them.
        bool m_Clip = true;
    };

    struct sLegendItem
    {
        wxString m_Text;
        wxColour m_Colour;
        wxPoint m_Pos;
    };

    // The legend, a part width wide at the picture's top.
    static sPart MakeLegend(const cGraph& graph, int width);
    // The graph's frame, as its border shows on the screen.
    void DrawBorder(wxDC& dc) const;
    // One part as an SVG fragment of its own, placed at its rectangle.
    static wxString SvgPart(const sPart& part, int index);

    cGraphView* m_View;
    std::vector<sPart> m_Parts;
    wxRect m_Bounds;
    // The graph window with its border, in picture coordinates.
    wxRect m_GraphRect;
    bool m_HasBorder = false;
};
