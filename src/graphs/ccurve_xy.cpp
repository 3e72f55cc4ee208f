#include "ccurve_xy.h"

#include "clitmask.h"
#include "cpixelmap.h"
#include "crasterimage.h"
#include "lapdata/ccarstate.h"
#include "lapdata/clap.h"
#include "lapdata/physicalrange.h"

#include <cmath>

cCurveXY::cCurveXY(cLap* lap) : cCurve(lap)
{
    UpdateBounds();
}

void cCurveXY::Begin(float start, float end, int /*count*/)
{
    wxASSERT(end > start);
    m_Index = m_Lap->FindStateIndex(start);
    m_End = end;
    m_Done = false;
}

bool cCurveXY::Next(float& x, float& y)
{
    if (m_Done || m_Index >= m_Points.size())
        return false;
    const sPoint& point = m_Points[m_Index++];
    // The first sample beyond the end is still given, so that a line reaches it.
    if (point.dist > m_End)
        m_Done = true;
    x = point.x;
    y = point.y;
    return true;
}

bool cCurveXY::GetPointAt(float dist, float& x, float& y)
{
    x = m_Lap->GetValueAt(dist, m_LogTypeX, m_WheelType);
    y = m_Lap->GetValueAt(dist, m_LogTypeY, m_WheelType);
    return true;
}

void cCurveXY::UpdateBounds()
{
    const std::size_t count = m_Lap->GetStateCount();
    m_Points.resize(count);
    for (std::size_t i = 0; i < count; ++i)
    {
        const cCarState* state = m_Lap->GetState(i);
        m_Points[i] = {m_Lap->GetSampleValue(i, m_LogTypeX, m_WheelType),
                       m_Lap->GetSampleValue(i, m_LogTypeY, m_WheelType), state->GetDistance()};
    }
    cCurve::UpdateBounds();
}

void cCurveXY::SetChannels(int logX, int logY, int wheel)
{
    m_LogTypeX = logX;
    m_LogTypeY = logY;
    m_WheelType = wheel;
    UpdateBounds();
}

template <class tPicture>
void cCurveXY::Draw(tPicture& image, const cPixelMap& map, float start, float end,
                    std::vector<wxPoint>& points) const
{
    wxASSERT(m_Lap->m_PtrChecker.IsValid());
    wxASSERT(end > start);
    if (!IsShown())
        return;
    // The pixels of the line drawn so far; how many points reached it.
    points.clear();
    std::size_t given = 0;
    const auto flush = [&]
    {
        // Two points on one pixel make a line of no length, which lights that pixel.
        if (given > 1 && points.size() == 1)
            points.push_back(points.front());
        if (m_Connect)
            image.Polyline(points);
        points.clear();
        given = 0;
    };
    for (std::size_t i = m_Lap->FindStateIndex(start); i < m_Points.size(); ++i)
    {
        const sPoint& point = m_Points[i];
        if (!IsPhysical(point.x) || !IsPhysical(point.y))
            // A value of a damaged lap out of any physical range breaks the line: it has no
            // place on the graph's scales.
            flush();
        else
        {
            // Two plain numbers, not a point built in memory: reading a point back whole just
            // after writing its halves stalls the processor, at every one of millions of samples.
            const int x = map.X(point.x);
            const int y = map.Y(point.y);
            const bool moved = points.empty() || x != points.back().x || y != points.back().y;
            // Every dot but the first point's, the one on the first point's pixel included.
            if (!m_Connect && given > 0 && (moved || given == 1))
                image.Plot(x, y);
            if (moved)
                points.emplace_back(x, y);
            ++given;
        }
        if (point.dist > end)
            break;
    }
    flush();
}

template void cCurveXY::Draw(cRasterImage&, const cPixelMap&, float, float,
                             std::vector<wxPoint>&) const;
template void cCurveXY::Draw(cLitMask&, const cPixelMap&, float, float,
                             std::vector<wxPoint>&) const;

void cCurveXY::FindNearest(const cPixelMap& map, float selStart, float selEnd, int x, int y,
                           double& best, float& dist) const
{
    for (const sPoint& point : m_Points)
    {
        if (point.dist < selStart)
            continue;
        if (point.dist > selEnd)
            break;
        if (!IsPhysical(point.x) || !IsPhysical(point.y))
            continue;
        const double dx = static_cast<double>(map.X(point.x)) - x;
        const double dy = static_cast<double>(map.Y(point.y)) - y;
        const double d = dx * dx + dy * dy;
        if (d < best)
        {
            best = d;
            dist = point.dist;
        }
    }
}
