#pragma once

#include <wx/gdicmn.h>

// How a lap's line, seen from above, fits a window: metres to pixels with x growing to the right
// and y upward, centred, with a margin all round and a line of text's room below. The arithmetic
// alone, without a window, so that any coordinate a lap file can hold maps to a defined pixel.
class cTrackFit
{
public:
    // Pixels left free on every side.
    static constexpr int kMargin = 8;

    // No lap: the world origin (0, 1) at the margin, one pixel a metre.
    void Reset();
    // Fits the box [minX, maxX] × [minY, maxY] into a client area of the given size, keeping
    // textHeight + 4 pixels below the map for a line of text, and topHeight pixels above it. A
    // box without width or height (a straight run, a car that never moved) is fitted by the
    // other side alone, or centred as a point.
    void Fit(const wxSize& client, int textHeight, float minX, float maxX, float minY, float maxY,
             int topHeight = 0);

    wxPoint ToScreen(float x, float y) const;

    float GetScale() const { return m_Scale; }
    int GetOffsetX() const { return m_OffsetX; }
    int GetOffsetY() const { return m_OffsetY; }
    float GetOriginX() const { return m_OriginX; }
    float GetOriginY() const { return m_OriginY; }

private:
    float m_Scale = 1.0f;
    int m_OffsetX = kMargin;
    int m_OffsetY = kMargin;
    float m_OriginX = 0.0f;
    float m_OriginY = 1.0f;
};
