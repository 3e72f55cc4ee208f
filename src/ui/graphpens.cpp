/*
 * Each getter returns a reference to its own static pen, so a colour or width changed here changes
 * wherever that pen is used.
 */
#include "graphpens.h"

const wxPen& GetLightGridPen()
{
    static const wxPen pen(wxColour(200, 200, 200), 1, wxPENSTYLE_SOLID);
    return pen;
}

const wxPen& GetDarkGridPen()
{
    static const wxPen pen(wxColour(150, 150, 150), 1, wxPENSTYLE_SOLID);
    return pen;
}

const wxPen& GetLegendPen()
{
    static const wxPen pen(wxColour(200, 200, 200), 1, wxPENSTYLE_SOLID);
    return pen;
}

const wxPen& GetMapSelectedPen()
{
    // Darker than the unselected pen's 220, so the selected stretch stands out at the same width.
    static const wxPen pen(wxColour(150, 150, 150), 2, wxPENSTYLE_SOLID);
    return pen;
}

const wxPen& GetMapUnselectedPen()
{
    static const wxPen pen(wxColour(220, 220, 220), 2, wxPENSTYLE_SOLID);
    return pen;
}
