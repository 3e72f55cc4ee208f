#pragma once

#include "util/cobjref.h"

#include <wx/gdicmn.h>
#include <wx/geometry.h>

#include <vector>

class cTrackPath;
class cWorldView;
class wxDC;

// The road seen from above: one quadrilateral per track path node, from its left and right edge
// points to the next node's, the last joining back to the first, and the start/finish line.
// The corners are placed once, when built at a zoom, and carried along by later pans and
// resizes, so a paint does not map the whole track again.
class cRoadSurface
{
public:
    void Clear();
    // Places the path's polygons as the view shows them now.
    void Build(const cTrackPath& path, const cWorldView& view);
    // Whether the polygons are those of this path (null: built without one).
    bool IsBuiltFrom(const cTrackPath* path) const;

    int GetPolygonCount() const { return static_cast<int>(m_Corners.size() / 4); }
    // Corner 0..3 of a polygon (left edge of its node, right edge, right edge of the next node,
    // left edge of the next node) in window pixels of the moment the polygons were built.
    wxPoint GetCorner(int polygon, int corner) const;

    // Fills the polygons that reach the area, then draws the start/finish line.
    void Draw(wxDC& dc, const cWorldView& view, const wxRect& area) const;

private:
    void DrawPolygons(wxDC& dc, const cWorldView& view, const wxRect& area) const;
    void DrawFinishLine(wxDC& dc, const cWorldView& view, const wxRect& area) const;

    cObjRef<cTrackPath> m_Source;
    // Four per polygon, as offsets from the window's centre at build time; a polygon with a
    // corner that is not a number has all four set to NaN and is never drawn.
    std::vector<wxPoint2DDouble> m_Corners;
    // Where the world's origin was then: how far it has moved since carries the corners along.
    wxPoint2DDouble m_BuiltOrigin;
    wxSize m_BuiltSize;
    bool m_HasFinishLine = false;
    double m_FinishX[2] = {};
    double m_FinishY[2] = {};
};
