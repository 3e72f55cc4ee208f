#include "cspeedprofile.h"

#include "ccarmodel.h"
#include "closedloop.h"
#include "cracingline.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr double kTopSpeedCap = 80.0; // m/s; the engine limits long before
// The driven front wheels carry about this share of the weight when the car speeds up.
constexpr double kTractionShare = 0.55;
// Line points (about a metre each) over which the speed's changes of slope are spread.
constexpr int kRoundSpan = 6;
// Line points either side of a point whose bend still limits the speed there.
constexpr int kApexSpan = 5;
constexpr int kRoundPasses = 3;
} // namespace

cSpeedProfile::cSpeedProfile(const cRacingLine& line, const cCarModel& car,
                             const std::vector<sGripUse>& use)
    : m_Line(line), m_Speed(line.GetPointCount())
{
    // Each point may go no faster than the tightest bend near it allows: the car reaches its
    // slowest a little before the apex and holds it a little past, as driven laps do, instead of
    // touching it at one point.
    std::vector<double> bend(m_Speed.size());
    for (std::size_t i = 0; i < bend.size(); ++i)
        bend[i] = -std::fabs(line.GetCurvature(i));
    MinimumClosed(bend, kApexSpan);
    for (std::size_t i = 0; i < m_Speed.size(); ++i)
    {
        const double k = -bend[i];
        const double cornering = k > 1e-9 ? std::sqrt(use[i].grip * cCarModel::kGravity / k) : 1e9;
        m_Speed[i] = std::min(cornering, kTopSpeedCap);
    }
    Accelerate(car, use);
    Brake(use);
    Round();
}

void cSpeedProfile::Round()
{
    // A driver does not go from full throttle to full braking, or from braking to throttle at
    // the apex, in an instant: the pedals move over a fraction of a second and the car rolls at
    // its slowest for a stretch. Each speed becomes the least within kRoundSpan, then the
    // average of those over the same span: never faster than the limit anywhere, since every
    // value averaged is at most the limit here, and with the corners of the curve rounded off.
    MinimumClosed(m_Speed, kRoundSpan);
    SmoothClosed(m_Speed, kRoundSpan / kRoundPasses, kRoundPasses);
}

double cSpeedProfile::FreeGrip(std::size_t i, double speed, const sGripUse& use) const
{
    const double lateral = speed * speed * std::fabs(m_Line.GetCurvature(i));
    const double used = std::min(1.0, lateral / (use.grip * cCarModel::kGravity));
    return std::pow(1.0 - std::pow(used, use.blend), 1.0 / use.blend);
}

// Two rounds of the loop: the first settles the speed at the start line, which depends on the
// end of the lap; the second then holds for a flying lap.
void cSpeedProfile::Accelerate(const cCarModel& car, const std::vector<sGripUse>& use)
{
    const std::size_t n = m_Speed.size();
    for (std::size_t j = 1; j <= 2 * n; ++j)
    {
        const std::size_t prev = (j - 1) % n, i = j % n;
        const double v = m_Speed[prev];
        const double traction = use[prev].grip * cCarModel::kGravity * cCarModel::kMass *
                                kTractionShare * FreeGrip(prev, v, use[prev]);
        const double force = std::min(traction, car.BestDriveForce(v)) - cCarModel::Resistance(v);
        const double reachable = std::sqrt(
            std::max(0.0, v * v + 2.0 * force / cCarModel::kMass * m_Line.GetStepLength(prev)));
        m_Speed[i] = std::min(m_Speed[i], reachable);
    }
}

void cSpeedProfile::Brake(const std::vector<sGripUse>& use)
{
    const std::size_t n = m_Speed.size();
    for (std::size_t j = 2 * n; j >= 1; --j)
    {
        const std::size_t i = (j - 1) % n, next = j % n;
        const double v = m_Speed[next];
        const double decel =
            use[i].grip * use[i].braking * cCarModel::kGravity * FreeGrip(next, v, use[i]) +
            cCarModel::Resistance(v) / cCarModel::kMass;
        const double reachable = std::sqrt(v * v + 2.0 * decel * m_Line.GetStepLength(i));
        m_Speed[i] = std::min(m_Speed[i], reachable);
    }
}

double cSpeedProfile::At(double pathLength) const
{
    const std::size_t n = m_Speed.size();
    // Points are about a metre apart: a short search from the estimate finds the step.
    std::size_t i = static_cast<std::size_t>(std::clamp(
        pathLength / m_Line.GetLength() * static_cast<double>(n), 0.0, static_cast<double>(n - 1)));
    while (i > 0 && m_Line.GetPathLength(i) > pathLength)
        --i;
    while (i + 1 < n && m_Line.GetPathLength(i + 1) <= pathLength)
        ++i;
    const double step = m_Line.GetStepLength(i);
    const double f = std::clamp((pathLength - m_Line.GetPathLength(i)) / step, 0.0, 1.0);
    return m_Speed[i] + (m_Speed[WrapIndex(static_cast<long long>(i) + 1, n)] - m_Speed[i]) * f;
}
