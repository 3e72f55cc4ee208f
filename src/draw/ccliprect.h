#pragma once

#include <wx/geometry.h>

#include <vector>

// An axis-aligned rectangle in window pixels kept as doubles, for deciding what to hand to a
// device context before anything becomes an int: a point far outside the window, at a high zoom,
// does not fit in one.
class cClipRect
{
public:
    cClipRect(double left, double top, double right, double bottom)
        : m_Left(left), m_Top(top), m_Right(right), m_Bottom(bottom)
    {
    }

    bool Contains(const wxPoint2DDouble& p) const
    {
        return p.m_x >= m_Left && p.m_x <= m_Right && p.m_y >= m_Top && p.m_y <= m_Bottom;
    }
    // False also when a bound is NaN, so that damaged coordinates are never drawn.
    bool Intersects(double left, double top, double right, double bottom) const
    {
        return left <= m_Right && right >= m_Left && top <= m_Bottom && bottom >= m_Top;
    }
    // Whether the box around the segment reaches the rectangle: a cheap first test.
    bool Touches(const wxPoint2DDouble& a, const wxPoint2DDouble& b) const;

    // Cuts the segment to the part inside; false when no part is inside.
    bool ClipSegment(wxPoint2DDouble& a, wxPoint2DDouble& b) const;
    // Cuts the polygon to the part inside, keeping its orientation; empty when nothing is inside.
    void ClipPolygon(const std::vector<wxPoint2DDouble>& in,
                     std::vector<wxPoint2DDouble>& out) const;

    double GetLeft() const { return m_Left; }
    double GetTop() const { return m_Top; }
    double GetRight() const { return m_Right; }
    double GetBottom() const { return m_Bottom; }

private:
    double m_Left;
    double m_Top;
    double m_Right;
    double m_Bottom;
};
