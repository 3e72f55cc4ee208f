#include "croadsurface.h"

#include "draw/cworldview.h"
#include "lapdata/ctrackpath.h"

#include <wx/dc.h>

#include <cmath>
#include <limits>

namespace
{
const wxColour kRoadColour(220, 220, 220);
// How far beyond the area a shape may reach and still be handed over whole: a line of one pixel
// drawn just outside can touch its edge.
constexpr double kCullMargin = 2.0;
// Within this many pixels around the window a device context takes coordinates as they are;
// beyond it a shape is cut first.
constexpr double kSafeMargin = 16384.0;

bool IsFinite(const wxPoint2DDouble& p)
{
    return std::isfinite(p.m_x) && std::isfinite(p.m_y);
}

cClipRect SafeRect(const cWorldView& view)
{
    return view.ToOffsets(wxRect(wxPoint(0, 0), view.GetClientSize()), kSafeMargin);
}
} // namespace

void cRoadSurface::Clear()
{
    m_Source = cObjRef<cTrackPath>();
    m_Corners.clear();
    m_HasFinishLine = false;
}

void cRoadSurface::Build(const cTrackPath& path, const cWorldView& view)
{
    Clear();
    m_Source = cObjRef<cTrackPath>::Of(const_cast<cTrackPath*>(&path));
    m_BuiltOrigin = view.ToOffset(0.0, 0.0);
    m_BuiltSize = view.GetClientSize();
    const int n = path.GetNodeCount();
    const float* lx = path.GetLeftX();
    const float* ly = path.GetLeftY();
    const float* rx = path.GetRightX();
    const float* ry = path.GetRightY();
    m_Corners.reserve(4 * static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
    {
        const int j = (i + 1) % n;
        const wxPoint2DDouble corners[4] = {
            view.ToOffset(lx[i], ly[i]), view.ToOffset(rx[i], ry[i]), view.ToOffset(rx[j], ry[j]),
            view.ToOffset(lx[j], ly[j])};
        const bool finite = IsFinite(corners[0]) && IsFinite(corners[1]) && IsFinite(corners[2]) &&
                            IsFinite(corners[3]);
        for (const wxPoint2DDouble& c : corners)
        {
            const double nan = std::numeric_limits<double>::quiet_NaN();
            m_Corners.push_back(finite ? c : wxPoint2DDouble(nan, nan));
        }
    }
    // A finish index that names no node draws no line.
    m_HasFinishLine = path.HasFinishLine();
    if (m_HasFinishLine)
    {
        const int f = path.GetFinishIndex();
        m_FinishX[0] = lx[f];
        m_FinishY[0] = ly[f];
        m_FinishX[1] = rx[f];
        m_FinishY[1] = ry[f];
    }
}

bool cRoadSurface::IsBuiltFrom(const cTrackPath* path) const
{
    return path == nullptr ? m_Source.IsNull() : m_Source.Is(path);
}

wxPoint cRoadSurface::GetCorner(int polygon, int corner) const
{
    const wxPoint2DDouble& c = m_Corners.at(4 * static_cast<std::size_t>(polygon) + corner);
    return wxPoint(m_BuiltSize.x / 2 + static_cast<int>(std::floor(c.m_x)),
                   m_BuiltSize.y / 2 + static_cast<int>(std::floor(c.m_y)));
}

void cRoadSurface::Draw(wxDC& dc, const cWorldView& view, const wxRect& area) const
{
    DrawPolygons(dc, view, area);
    DrawFinishLine(dc, view, area);
}

void cRoadSurface::DrawPolygons(wxDC& dc, const cWorldView& view, const wxRect& area) const
{
    if (m_Corners.empty())
        return;
    // The corners were placed as the view was then; a pan since moves the origin with them.
    const wxPoint2DDouble origin = view.ToOffset(0.0, 0.0);
    const double shiftX = origin.m_x - m_BuiltOrigin.m_x;
    const double shiftY = origin.m_y - m_BuiltOrigin.m_y;
    const cClipRect cull = view.ToOffsets(area, kCullMargin);
    const cClipRect safe = SafeRect(view);

    std::vector<wxPoint> points;
    std::vector<int> sizes;
    std::vector<wxPoint2DDouble> quad(4);
    std::vector<wxPoint2DDouble> clipped;
    for (std::size_t p = 0; p < m_Corners.size(); p += 4)
    {
        double left = HUGE_VAL, top = HUGE_VAL, right = -HUGE_VAL, bottom = -HUGE_VAL;
        bool safeAll = true;
        for (int k = 0; k < 4; ++k)
        {
            quad[k] = wxPoint2DDouble(m_Corners[p + k].m_x + shiftX, m_Corners[p + k].m_y + shiftY);
            left = std::fmin(left, quad[k].m_x);
            right = std::fmax(right, quad[k].m_x);
            top = std::fmin(top, quad[k].m_y);
            bottom = std::fmax(bottom, quad[k].m_y);
            safeAll = safeAll && safe.Contains(quad[k]);
        }
        if (!std::isfinite(quad[0].m_x) || !cull.Intersects(left, top, right, bottom))
            continue;
        const std::vector<wxPoint2DDouble>* shape = &quad;
        if (!safeAll)
        {
            safe.ClipPolygon(quad, clipped);
            if (clipped.size() < 3)
                continue;
            shape = &clipped;
        }
        for (const wxPoint2DDouble& c : *shape)
            points.push_back(view.ToPixel(c));
        sizes.push_back(static_cast<int>(shape->size()));
    }
    if (sizes.empty())
        return;
    dc.SetPen(wxPen(kRoadColour, 1, wxPENSTYLE_SOLID));
    dc.SetBrush(wxBrush(kRoadColour, wxBRUSHSTYLE_SOLID));
    // Where a bend folds neighbouring quadrilaterals over each other, both turn the same way:
    // counting windings keeps the overlap filled, where odd-even would punch a hole in the road.
    dc.DrawPolyPolygon(static_cast<int>(sizes.size()), sizes.data(), points.data(), 0, 0,
                       wxWINDING_RULE);
}

void cRoadSurface::DrawFinishLine(wxDC& dc, const cWorldView& view, const wxRect& area) const
{
    if (!m_HasFinishLine)
        return;
    wxPoint2DDouble a = view.ToOffset(m_FinishX[0], m_FinishY[0]);
    wxPoint2DDouble b = view.ToOffset(m_FinishX[1], m_FinishY[1]);
    if (!view.ToOffsets(area, kCullMargin).Touches(a, b) || !SafeRect(view).ClipSegment(a, b))
        return;
    dc.SetPen(*wxBLACK_PEN);
    dc.DrawLine(view.ToPixel(a), view.ToPixel(b));
}
