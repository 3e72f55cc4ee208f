#pragma once

#include <wx/dcclient.h>

class wxWindow;

// Draws shapes that move often (crosshair, rubber band) straight onto a window by inverting the
// pixels under them, so that drawing the same shape a second time puts the original pixels back
// and the window never has to repaint to remove them. Lives for one drawing step.
class cInvertOverlay
{
public:
    explicit cInvertOverlay(wxWindow* window);

    // A horizontal and a vertical line through the point, each spanning the window. A point
    // outside the window leaves only the line that still crosses it.
    void CrossHair(const wxPoint& pos);
    // The outline of the rectangle whose opposite corners are the two points.
    void Rectangle(const wxPoint& corner, const wxPoint& opposite);

private:
    wxClientDC m_Dc;
    wxSize m_Size;
};
