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
} // namespace

cSpeedProfile::cSpeedProfile(const cRacingLine& line, const cCarModel& car,
                             const std::vector<double>& grip, const std::vector<double>& braking)
    : m_Line(line), m_Speed(line.GetPointCount())
{
    for (std::size_t i = 0; i < m_Speed.size(); ++i)
    {
        const double k = std::fabs(line.GetCurvature(i));
        const double cornering = k > 1e-9 ? std::sqrt(grip[i] * cCarModel::kGravity / k) : 1e9;
        m_Speed[i] = std::min(cornering, kTopSpeedCap);
    }
    Accelerate(car, grip);
    Brake(grip, braking);
}

double cSpeedProfile::FreeGrip(std::size_t i, double speed, double grip) const
{
    const double lateral = speed * speed * std::fabs(m_Line.GetCurvature(i));
    const double used = lateral / (grip * cCarModel::kGravity);
    return std::sqrt(std::max(0.0, 1.0 - used * used));
}

// Two rounds of the loop: the first settles the speed at the start line, which depends on the
// end of the lap; the second then holds for a flying lap.
void cSpeedProfile::Accelerate(const cCarModel& car, const std::vector<double>& grip)
{
    const std::size_t n = m_Speed.size();
    for (std::size_t j = 1; j <= 2 * n; ++j)
    {
        const std::size_t prev = (j - 1) % n, i = j % n;
        const double v = m_Speed[prev];
        const double traction = grip[prev] * cCarModel::kGravity * cCarModel::kMass *
                                kTractionShare * FreeGrip(prev, v, grip[prev]);
        const double force = std::min(traction, car.BestDriveForce(v)) - cCarModel::Resistance(v);
        const double reachable = std::sqrt(
            std::max(0.0, v * v + 2.0 * force / cCarModel::kMass * m_Line.GetStepLength(prev)));
        m_Speed[i] = std::min(m_Speed[i], reachable);
    }
}

void cSpeedProfile::Brake(const std::vector<double>& grip, const std::vector<double>& braking)
{
    const std::size_t n = m_Speed.size();
    for (std::size_t j = 2 * n; j >= 1; --j)
    {
        const std::size_t i = (j - 1) % n, next = j % n;
        const double v = m_Speed[next];
        const double decel =
            grip[i] * braking[i] * cCarModel::kGravity * FreeGrip(next, v, grip[i]) +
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
