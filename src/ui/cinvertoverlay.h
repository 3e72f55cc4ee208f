#pragma once

#include <wx/dc.h>

#include <memory>

class wxClientDC;
class wxWindow;

// Draws shapes that move often (crosshair, rubber band, cursor disc) by inverting the pixels under
// them, so that drawing the same shape a second time puts the original pixels back and the window
// never has to repaint to remove them. Lives for one drawing step.
class cInvertOverlay
{
public:
    // Straight onto the window as it is on the screen.
    explicit cInvertOverlay(wxWindow* window);
    // Onto a device context being painted, of the given size: an overlay that is on the screen
    // is put back over the fresh pixels, so that removing it later restores exactly those.
    cInvertOverlay(wxDC& dc, const wxSize& size);
    ~cInvertOverlay();

    cInvertOverlay(const cInvertOverlay&) = delete;
    cInvertOverlay& operator=(const cInvertOverlay&) = delete;

    // A horizontal and a vertical line through the point, each spanning the window. A point
    // outside the window leaves only the line that still crosses it.
    void CrossHair(const wxPoint& pos);
    // The outline of the rectangle whose opposite corners are the two points.
    void Rectangle(const wxPoint& corner, const wxPoint& opposite);
    // A filled disc of the given radius around the point: the pixels of a circle of that radius
    // drawn with a one-pixel outline, each inverted once.
    void Disc(const wxPoint& centre, int radius);

private:
    void Prepare();

    std::unique_ptr<wxClientDC> m_ClientDc;
    wxDC& m_Dc;
    wxSize m_Size;
    wxRasterOperationMode m_OldFunction;
};
