#pragma once

#include "ccliprect.h"

#include <wx/gdicmn.h>
#include <wx/geometry.h>

#include <algorithm>
#include <cmath>

// Places the world (metres, x to the right and y upward) in a window seen from above: a world
// point at the window's centre, a number of pixels per metre, and the whole pixels the view was
// panned by since that centre was set. Pans are kept apart from the centre so that pixels
// scrolled by n show exactly what a fresh drawing would put there.
class cWorldView
{
public:
    // From a whole circuit in a small pane to about a metre across a large one; beyond these,
    // window coordinates lose their meaning.
    static constexpr float kMinZoom = 0.01f;
    static constexpr float kMaxZoom = 1000.0f;

    // The zoom within the limits; anything that is not a number is zoom 1.
    static float ClampZoom(double zoom);
    // Pixels per metre that fit a box of width by height metres into room: the tighter of its
    // two sides; a box without width or height is fitted by its other side, a point at 1. A room
    // squeezed to nothing counts as one pixel, so that the scale stays positive.
    static double FitScale(const wxSize& room, double width, double height);

    void SetClientSize(const wxSize& size) { m_Size = size; }
    const wxSize& GetClientSize() const { return m_Size; }

    // Shows the world point at the window's centre.
    void SetCentre(double x, double y);
    // The world point at the window's centre now.
    double GetCentreX() const { return m_CentreX - m_PanX / GetPixelsPerMetre(); }
    double GetCentreY() const { return m_CentreY + m_PanY / GetPixelsPerMetre(); }

    float GetZoom() const { return m_Zoom; }
    // Clamped; keeps the world point at the centre. False when the zoom stays as it was.
    bool SetZoom(double zoom);
    // Clamped; keeps the world point under the pixel where it is. False when the zoom stays.
    bool SetZoomAt(double zoom, const wxPoint& pixel);
    // Shows the box [minX, maxX] x [minY, maxY] whole, centred, with margin pixels free around
    // it, at the zoom within the limits nearest the one that fits it.
    void FitTo(double minX, double maxX, double minY, double maxY, int margin);
    double GetPixelsPerMetre() const { return static_cast<double>(m_Scale) * m_Zoom; }

    // Moves what the window shows by whole pixels, right and down.
    void Pan(int dx, int dy);
    wxPoint GetPan() const { return wxPoint(m_PanX, m_PanY); }

    // Pixels right of and below the window's centre, not yet rounded.
    wxPoint2DDouble ToOffset(double x, double y) const
    {
        const double s = GetPixelsPerMetre();
        return wxPoint2DDouble((x - m_CentreX) * s + m_PanX, (m_CentreY - y) * s + m_PanY);
    }
    // The pixel an offset falls in. Rounded down rather than toward zero, so that a point moves
    // by exactly the pixels of a pan; far-away points stop at a bound an int holds.
    wxPoint ToPixel(const wxPoint2DDouble& offset) const
    {
        return wxPoint(m_Size.x / 2 + Floor(offset.m_x), m_Size.y / 2 + Floor(offset.m_y));
    }
    wxPoint ToWindow(double x, double y) const { return ToPixel(ToOffset(x, y)); }
    // ToPixel for an offset already known to lie near the window, where no bound is needed.
    wxPoint ToNearPixel(const wxPoint2DDouble& offset) const
    {
        return wxPoint(m_Size.x / 2 + FloorNear(offset.m_x), m_Size.y / 2 + FloorNear(offset.m_y));
    }

    // A window rectangle, grown by the margin, in offsets.
    cClipRect ToOffsets(const wxRect& rect, double margin) const;

private:
    // The library's floor is a function call on many machines; this is the same for values an
    // int holds, and the driving line takes it millions of times a paint.
    static int FloorNear(double v)
    {
        const int i = static_cast<int>(v);
        return i - (v < i ? 1 : 0);
    }
    static int Floor(double v)
    {
        if (std::isnan(v))
            return 0;
        return FloorNear(std::clamp(v, -1.0e9, 1.0e9));
    }
    // Pixels per metre at zoom 1.
    float m_Scale = 1.0f;
    float m_Zoom = 1.0f;
    double m_CentreX = 0.0;
    double m_CentreY = 0.0;
    int m_PanX = 0;
    int m_PanY = 0;
    wxSize m_Size;
};
