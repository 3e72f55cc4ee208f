#pragma once

#include <wx/colour.h>
#include <wx/gdicmn.h>
#include <wx/string.h>

#include <vector>

// What the program's pictures draw on: a window's device context, or an SVG drawing written
// without a display. Positions are pixels of the picture, y downwards; text is placed by the
// top left corner of its box, as the device contexts place it, and measured by the canvas that
// draws it.
class cCanvas
{
public:
    enum eDash
    {
        DASH_NONE,
        DASH_SHORT,
        DASH_LONG
    };

    struct sPen
    {
        wxColour m_Colour{0, 0, 0};
        int m_Width = 1;
        eDash m_Dash = DASH_NONE;
    };

    virtual ~cCanvas() = default;

    virtual wxSize GetSize() const = 0;
    // The whole picture in one colour.
    virtual void Clear(const wxColour& background) = 0;

    virtual void SetPen(const sPen& pen) = 0;
    // The fill of circles and rectangles; an invalid colour (wxNullColour) fills nothing.
    virtual void SetFill(const wxColour& fill) = 0;
    virtual void SetTextColour(const wxColour& colour) = 0;
    virtual void SetBold(bool bold) = 0;

    virtual void DrawLine(const wxPoint& from, const wxPoint& to) = 0;
    virtual void DrawLines(const std::vector<wxPoint>& points) = 0;
    virtual void DrawCircle(const wxPoint& centre, int radius) = 0;
    virtual void DrawRectangle(const wxRect& rect) = 0;
    virtual void DrawText(const wxString& text, const wxPoint& topLeft) = 0;
    virtual wxSize GetTextExtent(const wxString& text) const = 0;
    int GetCharHeight() const { return GetTextExtent("Xg").y; }
};
