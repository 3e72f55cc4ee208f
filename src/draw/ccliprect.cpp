#include "ccliprect.h"

#include <algorithm>
#include <cmath>

bool cClipRect::Touches(const wxPoint2DDouble& a, const wxPoint2DDouble& b) const
{
    return Intersects(std::min(a.m_x, b.m_x), std::min(a.m_y, b.m_y), std::max(a.m_x, b.m_x),
                      std::max(a.m_y, b.m_y));
}

bool cClipRect::ClipSegment(wxPoint2DDouble& a, wxPoint2DDouble& b) const
{
    if (!std::isfinite(a.m_x) || !std::isfinite(a.m_y) || !std::isfinite(b.m_x) ||
        !std::isfinite(b.m_y))
        return false;
    // The segment is a + t (b - a) for t in [t0, t1]; each edge narrows that range.
    const double dx = b.m_x - a.m_x;
    const double dy = b.m_y - a.m_y;
    double t0 = 0.0;
    double t1 = 1.0;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {a.m_x - m_Left, m_Right - a.m_x, a.m_y - m_Top, m_Bottom - a.m_y};
    for (int k = 0; k < 4; ++k)
    {
        if (p[k] == 0.0)
        {
            if (q[k] < 0.0)
                return false; // parallel to this edge and outside it
            continue;
        }
        const double t = q[k] / p[k];
        if (p[k] < 0.0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1)
            return false;
    }
    const wxPoint2DDouble start = a;
    if (t0 > 0.0)
        a = wxPoint2DDouble(start.m_x + t0 * dx, start.m_y + t0 * dy);
    if (t1 < 1.0)
        b = wxPoint2DDouble(start.m_x + t1 * dx, start.m_y + t1 * dy);
    return true;
}

namespace
{
// One edge of the rectangle: which side of it is inside, and where a segment crosses it.
struct sEdge
{
    int axis;     // 0: x, 1: y
    double bound; // the edge's coordinate
    bool keepAbove;

    bool Inside(const wxPoint2DDouble& p) const
    {
        const double v = axis == 0 ? p.m_x : p.m_y;
        return keepAbove ? v >= bound : v <= bound;
    }
    wxPoint2DDouble Cross(const wxPoint2DDouble& a, const wxPoint2DDouble& b) const
    {
        if (axis == 0)
        {
            const double t = (bound - a.m_x) / (b.m_x - a.m_x);
            return wxPoint2DDouble(bound, a.m_y + t * (b.m_y - a.m_y));
        }
        const double t = (bound - a.m_y) / (b.m_y - a.m_y);
        return wxPoint2DDouble(a.m_x + t * (b.m_x - a.m_x), bound);
    }
};
} // namespace

void cClipRect::ClipPolygon(const std::vector<wxPoint2DDouble>& in,
                            std::vector<wxPoint2DDouble>& out) const
{
    // Each edge in turn cuts away what lies beyond it.
    const sEdge edges[4] = {
        {0, m_Left, true}, {0, m_Right, false}, {1, m_Top, true}, {1, m_Bottom, false}};
    out = in;
    std::vector<wxPoint2DDouble> next;
    for (const sEdge& edge : edges)
    {
        next.clear();
        for (std::size_t i = 0; i < out.size(); ++i)
        {
            const wxPoint2DDouble& cur = out[i];
            const wxPoint2DDouble& prev = out[(i + out.size() - 1) % out.size()];
            const bool curIn = edge.Inside(cur);
            if (curIn != edge.Inside(prev))
                next.push_back(edge.Cross(prev, cur));
            if (curIn)
                next.push_back(cur);
        }
        out.swap(next);
        if (out.empty())
            return;
    }
}
