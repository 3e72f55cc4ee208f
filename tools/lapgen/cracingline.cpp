#include "cracingline.h"

#include "ccircuit.h"
#include "closedloop.h"
#include "cperiodicnoise.h"

#include <algorithm>
#include <cmath>

namespace
{
// Spans (in centre points) over which the line is straightened, long ones first: a span of a
// few points alone would take thousands of passes to pull a long bend tight.
constexpr int kSpans[] = {48, 24, 12, 6, 3, 1};
constexpr int kPassesPerSpan = 120;
} // namespace

cRacingLine::cRacingLine(const cCircuit& circuit, double edgeMargin, const cPeriodicNoise& wobble)
    : m_Circuit(circuit), m_Offset(circuit.GetPointCount(), 0.0)
{
    FindLine(edgeMargin);
    for (std::size_t i = 0; i < m_Offset.size(); ++i)
    {
        const double lim = Limit(i, edgeMargin);
        m_Offset[i] = std::clamp(m_Offset[i] + wobble(circuit.GetStep() * i), -lim, lim);
    }
    // Clamping at the edges leaves kinks no driver would steer.
    SmoothClosed(m_Offset, 3, 2);
    ComputeShape();
}

double cRacingLine::Limit(std::size_t i, double edgeMargin) const
{
    return std::max(0.0, m_Circuit.HalfWidth(static_cast<long long>(i)) - edgeMargin);
}

void cRacingLine::FindLine(double edgeMargin)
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
                const double lim = Limit(i, edgeMargin);
                m_Offset[i] = std::clamp(m_Offset[i] + 0.5 * (target - m_Offset[i]), -lim, lim);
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

    sLinePoint pt;
    pt.distance = m_Circuit.GetStep() * (static_cast<double>(i) + f);
    pt.x = lerp(m_X[i], m_X[i + 1]);
    pt.y = lerp(m_Y[i], m_Y[i + 1]);
    pt.z = lerp(m_Circuit.Z(at), m_Circuit.Z(at + 1));
    pt.heading = lerp(m_Heading[i], m_Heading[i + 1]);
    pt.curvature = lerp(m_Curvature[i], m_Curvature[WrapIndex(at + 1, n)]);
    return pt;
}
