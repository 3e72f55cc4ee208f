#include "claptrace.h"

#include "draw/cworldview.h"
#include "lapdata/clap.h"

#include <wx/dc.h>

#include <algorithm>
#include <cmath>

namespace
{
// How far beyond the area a segment may reach and still be handed over: a line of one pixel
// drawn just outside can touch its edge.
constexpr double kCullMargin = 2.0;
// Within this many pixels around the window a device context takes coordinates as they are;
// beyond it a segment is cut first.
constexpr double kSafeMargin = 16384.0;

// Collects the pixels of one connected stretch of line and hands it over in one call: a
// polyline costs far less than a line per segment. A sample in the same pixel as the one before
// adds nothing to what is drawn and is left out.
class cPolyline
{
public:
    explicit cPolyline(wxDC& dc) : m_Dc(dc) {}
    ~cPolyline() { Flush(); }

    bool IsEmpty() const { return m_Points.empty(); }
    const wxPoint& Last() const { return m_Points.back(); }
    void Add(const wxPoint& p)
    {
        if (m_Points.empty() || m_Points.back() != p)
            m_Points.push_back(p);
    }
    void Flush()
    {
        if (m_Points.size() > 1)
            m_Dc.DrawLines(static_cast<int>(m_Points.size()), m_Points.data());
        else if (m_Points.size() == 1)
            // Every sample of the stretch fell in one pixel.
            m_Dc.DrawPoint(m_Points[0]);
        m_Points.clear();
    }

private:
    wxDC& m_Dc;
    std::vector<wxPoint> m_Points;
};
} // namespace

cLapTrace::cLapTrace(const cLap& lap) : m_Lap(cObjRef<cLap>::Of(const_cast<cLap*>(&lap)))
{
    const std::size_t count = lap.GetStateCount();
    m_X.resize(count);
    m_Y.resize(count);
    for (std::size_t i = 0; i < count; ++i)
    {
        const cCarState* state = lap.GetState(i);
        m_X[i] = state->GetX();
        m_Y[i] = state->GetY();
    }
    for (std::size_t first = 0; first < count; first += kRun)
    {
        const std::size_t end = std::min(first + kRun + 1, count);
        const auto [minX, maxX] = std::minmax_element(m_X.begin() + first, m_X.begin() + end);
        const auto [minY, maxY] = std::minmax_element(m_Y.begin() + first, m_Y.begin() + end);
        m_Bounds.push_back({*minX, *maxX, *minY, *maxY});
    }
}

void cLapTrace::Draw(wxDC& dc, const cWorldView& view, const wxRect& area) const
{
    const cClipRect cull = view.ToOffsets(area, kCullMargin);
    const cClipRect safe = view.ToOffsets(wxRect(wxPoint(0, 0), view.GetClientSize()), kSafeMargin);
    const std::size_t count = m_X.size();
    cPolyline line(dc);
    for (std::size_t run = 0; run < m_Bounds.size(); ++run)
    {
        // y grows upward in the world and downward in the window.
        const sBounds& b = m_Bounds[run];
        const wxPoint2DDouble topLeft = view.ToOffset(b.minX, b.maxY);
        const wxPoint2DDouble bottomRight = view.ToOffset(b.maxX, b.minY);
        if (!cull.Intersects(topLeft.m_x, topLeft.m_y, bottomRight.m_x, bottomRight.m_y))
        {
            line.Flush();
            continue;
        }
        const std::size_t first = run * kRun;
        const std::size_t end = std::min(first + kRun, count - 1);
        if (cull.Contains(topLeft) && cull.Contains(bottomRight))
        {
            // The whole run is inside: nothing to test sample by sample.
            for (std::size_t i = first; i <= end; ++i)
                line.Add(view.ToNearPixel(view.ToOffset(m_X[i], m_Y[i])));
            continue;
        }
        wxPoint2DDouble a = view.ToOffset(m_X[first], m_Y[first]);
        for (std::size_t i = first; i < end; ++i)
        {
            const wxPoint2DDouble b2 = view.ToOffset(m_X[i + 1], m_Y[i + 1]);
            if (!cull.Touches(a, b2))
                line.Flush();
            else if (safe.Contains(a) && safe.Contains(b2))
            {
                line.Add(view.ToPixel(a));
                line.Add(view.ToPixel(b2));
            }
            else
            {
                // Too far out for the device context: only the part near the window is drawn.
                wxPoint2DDouble ca = a;
                wxPoint2DDouble cb = b2;
                if (!safe.ClipSegment(ca, cb))
                    line.Flush();
                else
                {
                    const wxPoint start = view.ToPixel(ca);
                    if (!line.IsEmpty() && line.Last() != start)
                        line.Flush();
                    line.Add(start);
                    line.Add(view.ToPixel(cb));
                    if (cb.m_x != b2.m_x || cb.m_y != b2.m_y)
                        line.Flush();
                }
            }
            a = b2;
        }
    }
    if (count == 1 && cull.Contains(view.ToOffset(m_X[0], m_Y[0])))
        line.Add(view.ToWindow(m_X[0], m_Y[0]));
}

void cLapTrace::FindNearest(const cWorldView& view, const wxPoint& point, double limit,
                            double& best, std::size_t& index) const
{
    const double limit2 = limit * limit;
    const std::size_t count = m_X.size();
    for (std::size_t run = 0; run < m_Bounds.size(); ++run)
    {
        // Every sample of the run lies in the pixel box of its bounds: a box farther away than
        // the limit, or than the best so far, holds no sample that could win.
        const sBounds& b = m_Bounds[run];
        const wxPoint topLeft = view.ToWindow(b.minX, b.maxY);
        const wxPoint bottomRight = view.ToWindow(b.maxX, b.minY);
        const double gapX = std::max({0, topLeft.x - point.x, point.x - bottomRight.x});
        const double gapY = std::max({0, topLeft.y - point.y, point.y - bottomRight.y});
        const double gap2 = gapX * gapX + gapY * gapY;
        if (gap2 > limit2 || gap2 >= best)
            continue;
        const std::size_t end = std::min((run + 1) * kRun, count);
        for (std::size_t i = run * kRun; i < end; ++i)
        {
            const wxPoint p = view.ToWindow(m_X[i], m_Y[i]);
            const double dx = static_cast<double>(p.x) - point.x;
            const double dy = static_cast<double>(p.y) - point.y;
            const double d2 = dx * dx + dy * dy;
            if (d2 < best)
            {
                best = d2;
                index = i;
            }
        }
    }
}
