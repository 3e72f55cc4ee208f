#include "ccurve_xy.h"

#include "clitmask.h"
#include "cpixelmap.h"
#include "crasterimage.h"
#include "lapdata/clap.h"
#include "lapdata/physicalrange.h"

#include <algorithm>
#include <cmath>

cCurveXY::cCurveXY(cLap* lap) : cCurveXY(lap, 0, 0, 0) {}

cCurveXY::cCurveXY(cLap* lap, int logX, int logY, int wheel)
    : cCurve(lap), m_LogTypeX(logX), m_LogTypeY(logY), m_WheelType(wheel)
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
    if (m_Done || m_Index >= m_X.size())
        return false;
    const std::size_t i = m_Index++;
    // The first sample beyond the end is still given, so that a line reaches it.
    if (m_Lap->GetDistances()[i] > m_End)
        m_Done = true;
    x = m_X[i];
    y = m_Y[i];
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
    m_X.resize(count);
    m_Y.resize(count);
    // Both channels of a run of samples, while the run's samples are still in the cache: a
    // sample is far larger than the two values read of it.
    constexpr std::size_t kRun = 1024;
    for (std::size_t first = 0; first < count; first += kRun)
    {
        const std::size_t n = std::min(kRun, count - first);
        m_Lap->GetSampleValues(first, n, m_LogTypeX, m_WheelType, m_X.data() + first);
        m_Lap->GetSampleValues(first, n, m_LogTypeY, m_WheelType, m_Y.data() + first);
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
    const float* const distances = m_Lap->GetDistances().data();
    const std::size_t count = m_X.size();
    for (std::size_t i = m_Lap->FindStateIndex(start); i < count; ++i)
    {
        const float valueX = m_X[i];
        const float valueY = m_Y[i];
        if (!IsPhysical(valueX) || !IsPhysical(valueY))
            // A value of a damaged lap out of any physical range breaks the line: it has no
            // place on the graph's scales.
            flush();
        else
        {
            // Two plain numbers, not a point built in memory: reading a point back whole just
            // after writing its halves stalls the processor, at every one of millions of samples.
            const int x = map.X(valueX);
            const int y = map.Y(valueY);
            const bool moved = points.empty() || x != points.back().x || y != points.back().y;
            // Every dot but the first point's, the one on the first point's pixel included.
            if (!m_Connect && given > 0 && (moved || given == 1))
                image.Plot(x, y);
            if (moved)
                points.emplace_back(x, y);
            ++given;
        }
        if (distances[i] > end)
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
    const float* const distances = m_Lap->GetDistances().data();
    const std::size_t count = m_X.size();
    for (std::size_t i = 0; i < count; ++i)
    {
        if (distances[i] < selStart)
            continue;
        if (distances[i] > selEnd)
            break;
        if (!IsPhysical(m_X[i]) || !IsPhysical(m_Y[i]))
            continue;
        const double dx = static_cast<double>(map.X(m_X[i])) - x;
        const double dy = static_cast<double>(map.Y(m_Y[i])) - y;
        const double d = dx * dx + dy * dy;
        if (d < best)
        {
            best = d;
            dist = distances[i];
        }
    }
}
