#include "cracingline.h"

#include "ccircuit.h"
#include "closedloop.h"

#include <algorithm>
#include <cmath>

namespace
{
// Spans (in centre points) over which the line is straightened, long ones first: a span of a
// few points alone would take thousands of passes to pull a long bend tight.
constexpr int kSpans[] = {48, 24, 12, 6, 3, 1};
constexpr int kPassesPerSpan = 120;
// Centre points either side over which the line's stray is eased off towards an edge.
constexpr int kStrayEase = 24;
} // namespace

cRacingLine::cRacingLine(const cCircuit& circuit, const std::vector<sLaneLimits>& limits,
                         const std::vector<double>& stray, const std::vector<sLaneLimits>& reach)
    : m_Circuit(circuit), m_Limits(limits), m_Offset(circuit.GetPointCount(), 0.0)
{
    FindLine();
    Stray(stray, reach);
    ComputeShape();
}

void cRacingLine::Stray(const std::vector<double>& stray, const std::vector<sLaneLimits>& reach)
{
    // As much of the stray as there is room for, the share eased in and out over a few tens
    // of metres: cut off at the edge, the line would meet it at an angle and at speed swing the
    // car sideways. The share at a point is the least of the room shares around it, averaged over
    // the same span, and so never more than the room at the point itself.
    const std::size_t n = m_Offset.size();
    std::vector<double> share(n, 1.0);
    for (std::size_t i = 0; i < n; ++i)
    {
        const double room =
            stray[i] > 0.0 ? reach[i].left - m_Offset[i] : m_Offset[i] - reach[i].right;
        if (std::fabs(stray[i]) > 1e-9)
            share[i] = std::clamp(room / std::fabs(stray[i]), 0.0, 1.0);
    }
    MinimumClosed(share, kStrayEase);
    SmoothClosed(share, kStrayEase / 3, 3);
    for (std::size_t i = 0; i < n; ++i)
        m_Offset[i] += share[i] * stray[i];
}

double cRacingLine::Clamp(std::size_t i, double offset) const
{
    return std::clamp(offset, m_Limits[i].right, std::max(m_Limits[i].right, m_Limits[i].left));
}

void cRacingLine::FindLine()
{
    const std::size_t n = m_Offset.size();
    const auto pointX = [&](long long i)
    { return m_Circuit.X(i) - m_Circuit.DirY(i) * m_Offset[WrapIndex(i, n)]; };
    const auto pointY = [&](long long i)
    { return m_Circuit.Y(i) + m_Circuit.DirX(i) * m_Offset[WrapIndex(i, n)]; };
    // Spread each bend's curvature as evenly as the road allows: every point moves sideways to
    // where the bending energy of its neighbourhood is least (the least-squares fit of a smooth
    // curve through its neighbours), and never off the road. Pulling each point onto the chord
    // of its neighbours instead would give the shortest way round, hugging every inside edge.
    for (const int span : kSpans)
    {
        for (int pass = 0; pass < kPassesPerSpan; ++pass)
        {
            for (std::size_t i = 0; i < n; ++i)
            {
                const long long at = static_cast<long long>(i);
                const double fitX = (4.0 * (pointX(at - span) + pointX(at + span)) -
                                     (pointX(at - 2 * span) + pointX(at + 2 * span))) /
                                    6.0;
                const double fitY = (4.0 * (pointY(at - span) + pointY(at + span)) -
                                     (pointY(at - 2 * span) + pointY(at + 2 * span))) /
                                    6.0;
                const double target = -(fitX - m_Circuit.X(at)) * m_Circuit.DirY(at) +
                                      (fitY - m_Circuit.Y(at)) * m_Circuit.DirX(at);
                m_Offset[i] = Clamp(i, m_Offset[i] + 0.5 * (target - m_Offset[i]));
            }
        }
    }
}

void cRacingLine::ComputeShape()
{
    const std::size_t n = m_Offset.size();
    m_X.resize(n + 1);
    m_Y.resize(n + 1);
    for (std::size_t i = 0; i <= n; ++i)
    {
        const long long at = static_cast<long long>(i);
        const double o = m_Offset[WrapIndex(at, n)];
        m_X[i] = m_Circuit.X(at) - m_Circuit.DirY(at) * o;
        m_Y[i] = m_Circuit.Y(at) + m_Circuit.DirX(at) * o;
    }
    m_PathLength.assign(n + 1, 0.0);
    for (std::size_t i = 1; i <= n; ++i)
        m_PathLength[i] =
            m_PathLength[i - 1] + std::hypot(m_X[i] - m_X[i - 1], m_Y[i] - m_Y[i - 1]);

    // Headings from the neighbours on either side, unwrapped along the lap.
    m_Heading.resize(n + 1);
    for (std::size_t i = 0; i <= n; ++i)
    {
        const std::size_t prev = WrapIndex(static_cast<long long>(i) - 1, n);
        const std::size_t next = WrapIndex(static_cast<long long>(i) + 1, n);
        const double h = std::atan2(m_Y[next] - m_Y[prev], m_X[next] - m_X[prev]);
        m_Heading[i] =
            i == 0 ? h : m_Heading[i - 1] + std::remainder(h - m_Heading[i - 1], 2 * M_PI);
    }
    m_Curvature.resize(n);
    for (std::size_t i = 0; i < n; ++i)
    {
        const std::size_t prev = WrapIndex(static_cast<long long>(i) - 1, n);
        const std::size_t next = i + 1;
        // The remainder also bridges the start line, where the unwrapped headings jump.
        const double turn = std::remainder(m_Heading[next] - m_Heading[prev], 2 * M_PI);
        const double span = std::hypot(m_X[next] - m_X[prev], m_Y[next] - m_Y[prev]);
        m_Curvature[i] = turn / span;
    }
    SmoothClosed(m_Curvature, 2, 2);
}

sLinePoint cRacingLine::At(double pathLength) const
{
    const std::size_t n = m_Offset.size();
    const double p = std::clamp(pathLength, 0.0, GetLength());
    std::size_t i = static_cast<std::size_t>(
        std::upper_bound(m_PathLength.begin(), m_PathLength.end(), p) - m_PathLength.begin());
    i = std::clamp<std::size_t>(i, 1, n) - 1;
    const double step = m_PathLength[i + 1] - m_PathLength[i];
    const double f = step > 0.0 ? (p - m_PathLength[i]) / step : 0.0;
    const auto lerp = [f](double a, double b) { return a + (b - a) * f; };
    const long long at = static_cast<long long>(i);

    // The position on the smooth curve through the line's points: where the lap's positions
    // follow straight lines between them, the curvature read from three samples jumps at every
    // point passed, and the lateral acceleration with it.
    const auto curve =
        [&](const std::vector<double>& v, double (*fn)(double, double, double, double, double))
    { return fn(v[WrapIndex(at - 1, n)], v[i], v[i + 1], v[WrapIndex(at + 2, n)], f); };
    sLinePoint pt;
    pt.distance = m_Circuit.GetStep() * (static_cast<double>(i) + f);
    pt.x = curve(m_X, CatmullRom);
    pt.y = curve(m_Y, CatmullRom);
    pt.z = lerp(m_Circuit.Z(at), m_Circuit.Z(at + 1));
    const double tangent = std::atan2(curve(m_Y, CatmullRomSlope), curve(m_X, CatmullRomSlope));
    pt.heading = m_Heading[i] + std::remainder(tangent - m_Heading[i], 2 * M_PI);
    pt.curvature = lerp(m_Curvature[i], m_Curvature[WrapIndex(at + 1, n)]);
    return pt;
}
