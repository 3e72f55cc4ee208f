/*
 * Builds two solid one-pixel grey pens, each on its getter's first call.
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
