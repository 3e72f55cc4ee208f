#include "ccarmodel.h"

#include "crafwriter.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr double kPeakPower = 82000.0; // W, at kPeakPowerRpm
constexpr double kPeakPowerRpm = 6500.0;
constexpr double kDrivelineEfficiency = 0.9;
constexpr double kDragArea = 0.62; // drag coefficient × frontal area, m²
constexpr double kAirDensity = 1.2;
constexpr double kRollingCoefficient = 0.013;
constexpr double kLateralTransferFront = 0.55; // roll stiffness share of the front axle
// The ratio of front to rear anti-roll stiffness at which the car is as good in slow bends as in
// fast ones, and the grip each step of the ratio away from it gives or takes.
constexpr double kNeutralBarRatio = 1.4;
constexpr double kBarGrip = 0.08;
// Bends tighter than the first radius are slow, wider than the second fast; straights are
// neither.
constexpr double kSlowRadius = 25.0;
constexpr double kFastRadius = 100.0;
constexpr double kStraightRadius = 400.0;
} // namespace

double cCarModel::EngineSpeed(double speed, int gear) const
{
    // The gear is not range-checked and must be 1 to kGearCount. With the default set-up, 20 m/s
    // in third gives 20 / 0.28 × 1.45 × 4.15, about 430 rad/s or 4100 rpm.
    return speed / kTyreRadius * m_Setup.gearRatio[gear - 1] * m_Setup.finalDrive;
}

double cCarModel::Rpm(double engineSpeed)
{
    return engineSpeed * 60.0 / (2.0 * M_PI);
}

double cCarModel::DriveForce(double speed, int gear) const
{
    // Power rises almost linearly with revs and tails off past its peak; below walking pace the
    // force is that of the torque at low revs.
    const double x = std::max(Rpm(EngineSpeed(speed, gear)), 1500.0) / kPeakPowerRpm;
    // The curve gives 1.0 at kPeakPowerRpm and about 0.43 at the 1500 rpm floor. The 0.2 takes
    // over only beyond some 11,700 rpm, where the parabola falls towards zero and then below it.
    const double power = kPeakPower * std::max(0.2, x * (2.1 - 1.1 * x));
    return power * kDrivelineEfficiency / std::max(speed, 2.0);
}

double cCarModel::BestDriveForce(double speed) const
{
    // First gear is exempt from the rev limit, so a candidate remains even at speeds where each
    // gear is over it.
    double best = 0.0;
    for (int gear = 1; gear <= kGearCount; ++gear)
        if (gear == 1 || Rpm(EngineSpeed(speed, gear)) <= kUpshiftRpm)
            best = std::max(best, DriveForce(speed, gear));
    return best;
}

double cCarModel::Resistance(double speed)
{
    return 0.5 * kAirDensity * kDragArea * speed * speed + RollingResistance(kMass * kGravity);
}

double cCarModel::RollingResistance(double load)
{
    return kRollingCoefficient * load;
}

void cCarModel::WheelLoads(double longAccel, double latAccelRight, double loads[4])
{
    const double weight = kMass * kGravity;
    // Accelerating at 2 m/s² moves 1000 × 2 × 0.48 / 2.40 = 400 N from the front axle to the rear;
    // braking moves load forwards.
    const double front = weight * kFrontShare - kMass * longAccel * kCgHeight / kWheelbase;
    const double rear = weight - front;
    // Cornering to the right leans the car on its left wheels.
    const double transfer = kMass * latAccelRight * kCgHeight / kTrack;
    const double frontTransfer = transfer * kLateralTransferFront;
    const double rearTransfer = transfer - frontTransfer;
    loads[0] = 0.5 * front + 0.5 * frontTransfer;
    loads[1] = 0.5 * front - 0.5 * frontTransfer;
    loads[2] = 0.5 * rear + 0.5 * rearTransfer;
    loads[3] = 0.5 * rear - 0.5 * rearTransfer;
    // A lifted wheel keeps a token load, because the simulator divides by these values.
    for (int w = 0; w < 4; ++w)
        loads[w] = std::max(loads[w], 80.0);
}

double cCarModel::BalanceGrip(double curvature) const
{
    // +1 in a slow bend, -1 in a fast one, in between by the radius, and back to 0 towards a
    // straight.
    const double radius = 1.0 / std::max(std::fabs(curvature), 1e-6);
    const double mid = 0.5 * (kSlowRadius + kFastRadius);
    const double slowness =
        radius <= kFastRadius
            ? std::clamp((mid - radius) / (mid - kSlowRadius), -1.0, 1.0)
            : -std::max(0.0, (kStraightRadius - radius) / (kStraightRadius - kFastRadius));
    const double ratio = m_Setup.frontAntiRoll / m_Setup.rearAntiRoll;
    return 1.0 + kBarGrip * (kNeutralBarRatio - ratio) * slowness;
}

double cCarModel::SpringRate(int wheel) const
{
    return wheel < 2 ? m_Setup.frontSpring : m_Setup.rearSpring;
}

void cCarModel::WriteSetup(cRafWriter& raf) const
{
    raf.car = "XF GTI";
    raf.frontAntiRoll = m_Setup.frontAntiRoll;
    raf.rearAntiRoll = m_Setup.rearAntiRoll;
    raf.finalDrive = m_Setup.finalDrive;
    raf.gearCount = kGearCount;
    // The header has six ratio slots but the set-up only five, so the test also keeps the read
    // inside the array.
    for (int g = 0; g < 6; ++g)
        raf.gearRatio[g] = g < kGearCount ? m_Setup.gearRatio[g] : 0.0f;
    for (int w = 0; w < 4; ++w)
    {
        const bool front = w < 2;
        sRafWheelHeader& h = raf.wheelHeaders[w];
        h.latPos = static_cast<float>(WheelLatPos(w));
        h.longPos = static_cast<float>(WheelLongPos(w));
        h.tyreRadius = static_cast<float>(kTyreRadius);
        h.suspRefLength = front ? 0.13f : 0.14f;
        h.tyreType = 4; // road super
        h.springStiffness = front ? m_Setup.frontSpring : m_Setup.rearSpring;
        h.bumpDamping = front ? m_Setup.frontBump : m_Setup.rearBump;
        h.reboundDamping = front ? m_Setup.frontRebound : m_Setup.rearRebound;
        h.brakeStrength = front ? m_Setup.frontBrake : m_Setup.rearBrake;
    }
}
