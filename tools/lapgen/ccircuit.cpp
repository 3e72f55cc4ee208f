#include "ccircuit.h"

#include "closedloop.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace
{
constexpr double kDenseStep = 0.25; // metres between the points of the rounded outline
constexpr double kStep = 1.0;       // metres between the centreline's points, roughly

// Points along the straights between the arcs as well, as closely spaced as on the arcs: a
// smooth curve through points spaced unevenly bulges out where the spacing changes.
void Densify(std::vector<double>& x, std::vector<double>& y)
{
    std::vector<double> dx, dy;
    for (std::size_t i = 0; i < x.size(); ++i)
    {
        const std::size_t j = WrapIndex(static_cast<long long>(i) + 1, x.size());
        const int parts =
            std::max(1, static_cast<int>(std::hypot(x[j] - x[i], y[j] - y[i]) / kDenseStep));
        for (int k = 0; k < parts; ++k)
        {
            dx.push_back(x[i] + (x[j] - x[i]) * k / parts);
            dy.push_back(y[i] + (y[j] - y[i]) * k / parts);
        }
    }
    x.swap(dx);
    y.swap(dy);
}
} // namespace

cCircuit::cCircuit(const std::vector<sCorner>& corners, double startX, double startY,
                   std::size_t pointMultiple)
{
    RoundCorners(corners, m_X, m_Y);
    Densify(m_X, m_Y);
    ResampleClosed(m_X, m_Y, static_cast<std::size_t>(ClosedLength(m_X, m_Y) / kStep));
    // The rounded polygon jumps from straight to full curvature; real roads ease into their
    // bends, and so does the steering. A few smoothing passes give each bend a transition.
    SmoothClosed(m_X, 4, 3);
    SmoothClosed(m_Y, 4, 3);
    StartAt(startX, startY);

    m_Length = ClosedLength(m_X, m_Y);
    const std::size_t count =
        pointMultiple * static_cast<std::size_t>(std::lround(m_Length / kStep / pointMultiple));
    ResampleClosed(m_X, m_Y, count);
    m_Step = m_Length / static_cast<double>(count);
    ComputeShape();
}

void cCircuit::RoundCorners(const std::vector<sCorner>& corners, std::vector<double>& x,
                            std::vector<double>& y)
{
    const std::size_t n = corners.size();
    for (std::size_t i = 0; i < n; ++i)
    {
        const sCorner& prev = corners[WrapIndex(static_cast<long long>(i) - 1, n)];
        const sCorner& c = corners[i];
        const sCorner& next = corners[WrapIndex(static_cast<long long>(i) + 1, n)];
        // Neighbouring corners must not coincide, since both side lengths are divisors below.
        const double inLen = std::hypot(c.x - prev.x, c.y - prev.y);
        const double outLen = std::hypot(next.x - c.x, next.y - c.y);
        const double inX = (c.x - prev.x) / inLen, inY = (c.y - prev.y) / inLen;
        const double outX = (next.x - c.x) / outLen, outY = (next.y - c.y) / outLen;
        // Signed angle between the two sides, positive for a left turn. A right-angled bend has a
        // tangent length equal to its radius.
        const double turn = std::atan2(inX * outY - inY * outX, inX * outX + inY * outY);
        const double tangent = c.radius * std::tan(std::fabs(turn) / 2.0);
        // Each corner may use up to half of either side, so the arcs at the two ends of a side
        // can't overlap. A corner that doubles straight back has a huge tangent length and is
        // refused here too.
        if (tangent > 0.5 * std::min(inLen, outLen))
            throw std::logic_error("circuit corner too tight for its neighbours");

        // The arc runs from where the incoming side meets it to where the outgoing side leaves;
        // the straight to the next corner is the segment between two arcs.
        const double side = turn > 0.0 ? 1.0 : -1.0;
        const double ax = c.x - inX * tangent, ay = c.y - inY * tangent;
        // (-inY, inX) points left of the incoming side, and the sign moves the centre to the
        // inside of the bend.
        const double cx = ax - inY * c.radius * side, cy = ay + inX * c.radius * side;
        const double a0 = std::atan2(ay - cy, ax - cx);
        const int steps = std::max(2, static_cast<int>(std::fabs(turn) * c.radius / kDenseStep));
        // Both ends are included, because the straights exist only as the gaps between arcs. A
        // corner without a turn adds its own position three times.
        for (int k = 0; k <= steps; ++k)
        {
            const double a = a0 + turn * k / steps;
            x.push_back(cx + c.radius * std::cos(a));
            y.push_back(cy + c.radius * std::sin(a));
        }
    }
}

void cCircuit::StartAt(double startX, double startY)
{
    // On a tie the earlier point wins. Only x and y need rotating, as the other arrays are filled
    // later from the new order.
    std::size_t best = 0;
    double bestDist = std::numeric_limits<double>::infinity();
    for (std::size_t i = 0; i < m_X.size(); ++i)
    {
        const double d = std::hypot(m_X[i] - startX, m_Y[i] - startY);
        if (d < bestDist)
        {
            bestDist = d;
            best = i;
        }
    }
    std::rotate(m_X.begin(), m_X.begin() + static_cast<long>(best), m_X.end());
    std::rotate(m_Y.begin(), m_Y.begin() + static_cast<long>(best), m_Y.end());
}

void cCircuit::ComputeShape()
{
    const std::size_t n = m_X.size();
    m_Z.resize(n);
    m_DirX.resize(n);
    m_DirY.resize(n);
    m_Curvature.resize(n);
    m_HalfWidth.resize(n);
    for (std::size_t i = 0; i < n; ++i)
    {
        const long long at = static_cast<long long>(i);
        // Central difference across both neighbours; at point 0 the one before is the last point
        // of the loop.
        const double dx = X(at + 1) - X(at - 1), dy = Y(at + 1) - Y(at - 1);
        const double len = std::hypot(dx, dy);
        m_DirX[i] = dx / len;
        m_DirY[i] = dy / len;

        // Gentle hills and a road that narrows and widens a little; both join at the line.
        const double phase = 2.0 * M_PI * m_Step * static_cast<double>(i) / m_Length;
        // Whole-number multiples of the phase make the waves close after one lap. The half width
        // stays between 5.2 and 6.8 m.
        m_Z[i] = 4.0 * std::sin(phase + 0.4) + 1.5 * std::sin(3.0 * phase + 1.1);
        m_HalfWidth[i] = 6.0 + 0.8 * std::sin(2.0 * phase + 0.7);
    }
    // A separate pass, because each curvature needs the directions on both sides to be ready.
    for (std::size_t i = 0; i < n; ++i)
    {
        const long long at = static_cast<long long>(i);
        const double hPrev = std::atan2(DirY(at - 1), DirX(at - 1));
        const double hNext = std::atan2(DirY(at + 1), DirX(at + 1));
        // The remainder takes the short way round where the heading jumps at ±π: from 3.1 to -3.1
        // is a left turn of 0.083 rad, not -6.2, which over 2 m is a radius of about 24 m.
        m_Curvature[i] = std::remainder(hNext - hPrev, 2.0 * M_PI) / (2.0 * m_Step);
    }
    SmoothClosed(m_Curvature, 1, 2);
}

double cCircuit::X(long long i) const
{
    return m_X[WrapIndex(i, m_X.size())];
}

double cCircuit::Y(long long i) const
{
    return m_Y[WrapIndex(i, m_Y.size())];
}

double cCircuit::Z(long long i) const
{
    return m_Z[WrapIndex(i, m_Z.size())];
}

double cCircuit::DirX(long long i) const
{
    return m_DirX[WrapIndex(i, m_DirX.size())];
}

double cCircuit::DirY(long long i) const
{
    return m_DirY[WrapIndex(i, m_DirY.size())];
}

double cCircuit::Curvature(long long i) const
{
    return m_Curvature[WrapIndex(i, m_Curvature.size())];
}

double cCircuit::HalfWidth(long long i) const
{
    return m_HalfWidth[WrapIndex(i, m_HalfWidth.size())];
}
