#include "clapsimulator.h"

#include "ccircuit.h"
#include "cracingline.h"
#include "crafwriter.h"
#include "crandom.h"
#include "cspeedprofile.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr double kBaseGrip = 1.05;         // road tyres on dry tarmac
constexpr double kBodySlip = 0.0025;       // radians of yaw into the bend per m/s² sideways
constexpr double kUndersteer = 0.005;      // radians of extra lock per m/s² sideways
constexpr double kRollPerAccel = 0.003;    // radians of body roll per m/s² sideways
constexpr double kCamberGain = 0.7;        // camber change per radian of roll
constexpr double kSlipStiffness = 18.0;    // longitudinal force ÷ (load × slip ratio)
constexpr double kTyreStiffness = 25000.0; // N/m: what a bump adds to the load
constexpr double kEngineBraking = 400.0;   // N at the road with the throttle shut
constexpr double kPedalLag = 0.04;         // seconds: feet are not instantaneous
constexpr double kTyreHeatTime = 15.0;     // seconds for a tyre to approach its working heat
constexpr int kUpshiftTicks = 14;
constexpr int kDownshiftTicks = 16;
constexpr int kTicksBetweenShifts = 30;
constexpr double kStaticCamber[4] = {-0.035, -0.035, -0.021, -0.021}; // radians
constexpr double kSplitShares[3] = {0.27, 0.55, 0.78};                // of the track length
constexpr double kHands = 0.05;         // metres at most: the hands' corrections to the line
constexpr double kHandsPeriod = 100.0;  // seconds after which the corrections would repeat
constexpr double kPaceNoise = 0.025;    // of the speed at most: the foot's
constexpr double kFullPaceNoiseG = 0.5; // lateral G from which the foot varies the pace fully
// How the driver mixes braking and speeding up with cornering (sGripUse::blend), and by how much
// that changes from bend to bend and lap to lap.
constexpr double kBlend = 1.6;
constexpr double kBlendNoise = 0.4;

double Ramp(double x)
{
    x = std::clamp(x, 0.0, 1.0);
    return x * x * (3.0 - 2.0 * x);
}
} // namespace

cLapSimulator::cLapSimulator(const cCircuit& circuit, const cCarModel& car, const sLapStyle& style)
    : m_Circuit(circuit), m_Car(car), m_Style(style)
{
    const double length = circuit.GetLength();
    cRandom rng(style.seed);
    const int waves = static_cast<int>(length);
    m_Wobble = cPeriodicNoise(rng, length, style.lineWobble, 8, 40);
    // Waves of 0.4 to 1.5 Hz: a correction takes a second or so.
    m_Hands = cPeriodicNoise(rng, kHandsPeriod, kHands, 40, 150, 5);
    m_PaceNoise = cPeriodicNoise(rng, length, kPaceNoise, waves / 100, waves / 30, 2);
    m_GripNoise = cPeriodicNoise(rng, length, 0.03, 5, 30);
    m_BrakeNoise = cPeriodicNoise(rng, length, 0.06, 10, 40);
    m_BlendNoise = cPeriodicNoise(rng, length, kBlendNoise, 5, 30);
    m_SteerNoise = cPeriodicNoise(rng, length, 0.002, 60, 160, 5);
    m_PedalNoise = cPeriodicNoise(rng, length, 0.03, 80, 200, 6);
    // The road is the same for every lap.
    cRandom road(0x52A7D);
    m_RoadLeft = cPeriodicNoise(road, length, 0.02, waves / 12, waves / 4, 13);
    m_RoadRight = cPeriodicNoise(road, length, 0.02, waves / 12, waves / 4, 13);
}

cRacingLine cLapSimulator::FindLine() const
{
    const std::size_t n = m_Circuit.GetPointCount();
    const double step = m_Circuit.GetStep();
    // A cut goes across the inside of the bend it is in, the line taken straighter over the
    // stretch by as much as a smooth bump of the cut's depth, past the edge.
    double bend = 0.0;
    for (std::size_t i = 0; i < n; ++i)
        if (m_Style.cut.Holds(step * static_cast<double>(i)))
            bend += m_Circuit.Curvature(static_cast<long long>(i));
    const double inside = bend > 0.0 ? 1.0 : -1.0;
    const double cutLength = m_Style.cut.to - m_Style.cut.from;

    std::vector<sLaneLimits> limits(n);
    std::vector<double> stray(n);
    for (std::size_t i = 0; i < n; ++i)
    {
        const double s = step * static_cast<double>(i);
        limits[i].left = m_Circuit.HalfWidth(static_cast<long long>(i)) - m_Style.edgeMargin;
        limits[i].right = -limits[i].left;
        stray[i] = m_Wobble(s);
    }
    std::vector<sLaneLimits> reach = limits;
    for (std::size_t i = 0; i < n; ++i)
    {
        const double s = step * static_cast<double>(i);
        if (!m_Style.cut.Holds(s))
            continue;
        const double past = m_Circuit.HalfWidth(static_cast<long long>(i)) + m_Style.cutDepth;
        if (inside > 0.0)
            reach[i].left = past;
        else
            reach[i].right = -past;
        const double phase = 2.0 * M_PI * (s - m_Style.cut.from) / cutLength;
        stray[i] += inside * m_Style.cutDepth * 0.5 * (1.0 - std::cos(phase));
    }
    return cRacingLine(m_Circuit, limits, stray, reach);
}

void cLapSimulator::Drive(cRafWriter& raf) const
{
    const cRacingLine line = FindLine();
    std::vector<sGripUse> use(line.GetPointCount());
    for (std::size_t i = 0; i < use.size(); ++i)
    {
        const double s = m_Circuit.GetStep() * static_cast<double>(i);
        const double balance = m_Car.BalanceGrip(line.GetCurvature(i));
        use[i].grip = kBaseGrip * m_Style.gripUse * balance * (1.0 + m_GripNoise(s));
        // The balance of the car changes how fast it goes round a bend, not how hard it brakes.
        use[i].braking = m_Style.brakeUse * (1.0 + m_BrakeNoise(s)) / balance;
        if (m_Style.cautious.Holds(s))
            use[i].braking *= m_Style.cautiousBraking;
        use[i].blend = kBlend + m_BlendNoise(s);
    }
    const cSpeedProfile profile(line, m_Car, use);

    double lapTime = 0.0;
    std::vector<sTick> ticks = Timeline(line, profile, lapTime);
    ChangeGears(ticks);
    SetPedals(ticks);
    WriteSamples(line, ticks, raf);
    WriteSplits(line, ticks, lapTime, raf);
}

std::vector<cLapSimulator::sTick> cLapSimulator::Timeline(const cRacingLine& line,
                                                          const cSpeedProfile& profile,
                                                          double& lapTime) const
{
    std::vector<sTick> ticks;
    const double length = line.GetLength();
    // In a bend the foot holds the car on its line with the throttle, never quite evenly; on a
    // straight it is flat on the floor or on the brake. The noise is periodic round the
    // centreline, and the line is a little shorter or longer.
    const double toDistance = m_Circuit.GetLength() / length;
    const auto speedAt = [&](double pathLength)
    {
        const double v = profile.At(pathLength);
        const double cornering = v * v * std::fabs(line.At(pathLength).curvature);
        const double share = std::min(1.0, cornering / (kFullPaceNoiseG * cCarModel::kGravity));
        return v * (1.0 + share * m_PaceNoise(pathLength * toDistance));
    };
    double p = speedAt(0.0) * m_Style.startPhase;
    // Sample times are counted, not summed, so that they stay exactly 0.01 s apart.
    for (long long k = 0; p < length; ++k)
    {
        sTick t;
        t.time = m_Style.startPhase + kSampleTime * static_cast<double>(k);
        t.pathLength = p;
        t.speed = speedAt(p);
        ticks.push_back(t);
        const double mid = p + 0.5 * kSampleTime * t.speed;
        p += kSampleTime * speedAt(mid);
    }
    const sTick& last = ticks.back();
    lapTime = last.time + (length - last.pathLength) / last.speed;

    // Acceleration from the speeds a few samples either side: the profile's own slope steps
    // from point to point.
    const std::size_t n = ticks.size();
    constexpr std::size_t kSpan = 5;
    for (std::size_t i = 0; i < n; ++i)
    {
        const std::size_t a = i >= kSpan ? i - kSpan : 0;
        const std::size_t b = std::min(i + kSpan, n - 1);
        ticks[i].longAccel = (ticks[b].speed - ticks[a].speed) / (ticks[b].time - ticks[a].time);
    }
    return ticks;
}

void cLapSimulator::ChangeGears(std::vector<sTick>& ticks) const
{
    const auto rpm = [&](double speed, int gear)
    { return cCarModel::Rpm(m_Car.EngineSpeed(speed, gear)); };
    int gear = 1;
    while (gear < cCarModel::kGearCount && rpm(ticks[0].speed, gear + 1) > 3800.0)
        ++gear;

    std::size_t next = 0; // first sample at which another shift may begin
    for (std::size_t i = 0; i < ticks.size(); ++i)
    {
        sTick& t = ticks[i];
        const double now = rpm(t.speed, gear);
        int to = gear;
        if (i >= next && t.longAccel > 0.3 && now > cCarModel::kUpshiftRpm &&
            gear < cCarModel::kGearCount)
            to = gear + 1;
        else if (i >= next && gear > 1 && rpm(t.speed, gear - 1) < 6300.0 &&
                 (now < 2200.0 || (t.longAccel < -0.5 && now < 4300.0)))
            to = gear - 1;

        if (to == gear)
        {
            t.gear = gear;
            t.engineSpeed = m_Car.EngineSpeed(t.speed, gear);
            continue;
        }
        // The clutch goes in, the lever moves half-way through, the revs meet the new gear.
        const int len = to > gear ? kUpshiftTicks : kDownshiftTicks;
        for (int k = 0; k < len && i + k < ticks.size(); ++k)
        {
            sTick& s = ticks[i + k];
            const double f = static_cast<double>(k) / len;
            s.gear = f < 0.5 ? gear : to;
            s.clutch = f < 0.3 ? f / 0.3 : (f < 0.6 ? 1.0 : (1.0 - f) / 0.4);
            const double from = m_Car.EngineSpeed(s.speed, gear);
            s.engineSpeed =
                from + (m_Car.EngineSpeed(s.speed, to) - from) * Ramp((f - 0.25) / 0.65);
            // The foot lifts for an upshift and blips the throttle for a downshift.
            s.shiftThrottle = to < gear && f > 0.3 && f < 0.7 ? 0.35 : 0.0;
        }
        i += static_cast<std::size_t>(len) - 1;
        next = i + kTicksBetweenShifts;
        gear = to;
    }
}

void cLapSimulator::SetPedals(std::vector<sTick>& ticks) const
{
    const double lag = kSampleTime / (kPedalLag + kSampleTime);
    double throttle = 0.0, brake = 0.0;
    for (std::size_t i = 0; i < ticks.size(); ++i)
    {
        sTick& t = ticks[i];
        const double force = cCarModel::kMass * t.longAccel + cCarModel::Resistance(t.speed);
        double wantThrottle = 0.0, wantBrake = 0.0;
        if (force >= 0.0)
            wantThrottle = std::min(1.0, force / m_Car.DriveForce(t.speed, t.gear));
        else
            wantBrake =
                std::clamp(-(force + kEngineBraking) / cCarModel::MaxBrakeForce(), 0.0, 1.0);
        if (wantThrottle > 0.02 && wantThrottle < 0.98)
            wantThrottle = std::clamp(wantThrottle + m_PedalNoise(t.pathLength), 0.0, 1.0);
        if (t.shiftThrottle >= 0.0)
            wantThrottle = t.shiftThrottle;
        if (i == 0)
        {
            throttle = wantThrottle;
            brake = wantBrake;
        }
        throttle += (wantThrottle - throttle) * lag;
        brake += (wantBrake - brake) * lag;
        // A foot that has left the pedal leaves it at rest, not at a vanishing fraction.
        t.throttle = throttle < 1e-3 ? 0.0 : throttle;
        t.brake = brake < 1e-3 ? 0.0 : brake;
    }
}

void cLapSimulator::WriteSamples(const cRacingLine& line, const std::vector<sTick>& ticks,
                                 cRafWriter& raf) const
{
    double tyreTemp[4];
    std::fill(std::begin(tyreTemp), std::end(tyreTemp), m_Style.tyreTemp);
    raf.samples.clear();
    raf.samples.reserve(ticks.size());
    for (const sTick& t : ticks)
    {
        const sLinePoint pt = line.At(t.pathLength);
        const double v = t.speed;
        // The hands keep correcting the line by a centimetre or so, a second or so at a time:
        // the car moves sideways that much more than the bend asks, as much at any speed.
        const double side = m_Hands(t.time);
        const double k = pt.curvature + m_Hands.Bend(t.time) / std::max(v * v, 1.0);
        const double latLeft = v * v * k; // centripetal, m/s² to the left

        sRafSample out;
        out.throttle = static_cast<float>(t.throttle);
        out.brake = static_cast<float>(t.brake);
        out.clutch = static_cast<float>(t.clutch);
        out.gear = static_cast<signed char>(t.gear + 1); // the file counts reverse and neutral
        out.speed = static_cast<float>(v);
        out.engineSpeed = static_cast<float>(t.engineSpeed);
        out.distance = static_cast<float>(pt.distance);
        out.x = static_cast<float>(pt.x - std::sin(pt.heading) * side);
        out.y = static_cast<float>(pt.y + std::cos(pt.heading) * side);
        out.z = static_cast<float>(pt.z);

        // The body points a little further into the bend than it travels.
        const double yaw = pt.heading + kBodySlip * latLeft;
        out.fwd[0] = static_cast<float>(std::cos(yaw));
        out.fwd[1] = static_cast<float>(std::sin(yaw));
        out.fwd[2] = 0.0f;
        out.right[0] = static_cast<float>(std::sin(yaw));
        out.right[1] = static_cast<float>(-std::cos(yaw));
        out.right[2] = 0.0f;

        // Bicycle model: the lock the bend needs, plus understeer and the driver's corrections.
        // The file records the steering input as the lock it asks of the front wheels, not as
        // the turn of the steering wheel. Angles are anticlockwise: steering left is positive.
        const double geometric = std::atan(cCarModel::kWheelbase * k);
        const double extra = kUndersteer * latLeft + m_SteerNoise(pt.distance);
        out.steer = static_cast<float>(geometric + extra);

        WriteWheels(pt, k, t, extra, tyreTemp, out);
        raf.samples.push_back(out);
    }
}

void cLapSimulator::WriteWheels(const sLinePoint& pt, double k, const sTick& t, double extraLock,
                                double tyreTemp[4], sRafSample& out) const
{
    const double v = t.speed;
    const double latRight = -v * v * k;
    double loads[4];
    cCarModel::WheelLoads(t.longAccel, latRight, loads);
    for (int w = 0; w < 4; ++w)
    {
        // The rear wheels meet each bump a wheelbase after the front ones.
        const double along = pt.distance + cCarModel::WheelLongPos(w);
        const double bump = w % 2 == 0 ? m_RoadLeft(along) : m_RoadRight(along);
        loads[w] = std::max(80.0, loads[w] + kTyreStiffness * bump);
    }

    double longForce[4];
    LongitudinalForces(t, loads, longForce);
    const double roll = kRollPerAccel * latRight;
    for (int w = 0; w < 4; ++w)
    {
        const bool front = w < 2;
        const double lat = cCarModel::WheelLatPos(w);
        const int partner = w ^ 1;
        const double axleShare = front ? cCarModel::kFrontShare : 1.0 - cCarModel::kFrontShare;
        const double latForce =
            cCarModel::kMass * latRight * axleShare * loads[w] / (loads[w] + loads[partner]);
        const double slip = std::clamp(longForce[w] / (kSlipStiffness * loads[w]), -0.12, 0.12);

        sRafWheelSample& ws = out.wheels[w];
        ws.load = static_cast<float>(loads[w]);
        ws.latForce = static_cast<float>(latForce);
        ws.longForce = static_cast<float>(longForce[w]);
        ws.suspDeflection = static_cast<float>(loads[w] / m_Car.SpringRate(w));
        // Outer wheels of a bend travel further; a driven or braked wheel slips a little.
        ws.angularSpeed =
            static_cast<float>(v * (1.0 + lat * k) * (1.0 + slip) / cCarModel::kTyreRadius);
        // Each front wheel points at the turn's centre (the inner one steers more).
        ws.wheelAngle =
            front ? static_cast<float>(std::atan(cCarModel::kWheelbase * k / (1.0 + lat * k)) +
                                       extraLock)
                  : 0.0f;
        // The body leans out of the bend and tilts the outer wheels out with it.
        ws.camber = static_cast<float>(kStaticCamber[w] + kCamberGain * (lat < 0 ? roll : -roll));

        // Tyres warm towards a heat set by how hard they work, and cool on the straights.
        const double work = (std::fabs(latForce) + 0.6 * std::fabs(longForce[w])) /
                            std::max(loads[w], 500.0) * v / 30.0;
        const double target = 58.0 + 30.0 * std::min(work, 1.2);
        tyreTemp[w] += (target - tyreTemp[w]) * kSampleTime / kTyreHeatTime;
        ws.tyreTemp = static_cast<signed char>(std::lround(std::clamp(tyreTemp[w], 60.0, 95.0)));
    }
}

void cLapSimulator::LongitudinalForces(const sTick& t, const double loads[4], double force[4]) const
{
    // The tyres together push the car as hard as it accelerates plus the air's drag; each also
    // rolls against its own load. The engine drives the front wheels; the brakes act on all four.
    double rolling = 0.0;
    for (int w = 0; w < 4; ++w)
        rolling += cCarModel::RollingResistance(loads[w]);
    const double air = cCarModel::Resistance(t.speed) -
                       cCarModel::RollingResistance(cCarModel::kMass * cCarModel::kGravity);
    const double atTyres = cCarModel::kMass * t.longAccel + air + rolling;
    const bool braking = t.brake > 0.05 && atTyres < 0.0;
    for (int w = 0; w < 4; ++w)
    {
        const bool front = w < 2;
        double share = 0.0;
        if (braking)
            share = 0.5 * (front ? cCarModel::kBrakeShareFront : 1.0 - cCarModel::kBrakeShareFront);
        else if (front)
            share = 0.5;
        force[w] = atTyres * share - cCarModel::RollingResistance(loads[w]);
    }
}

void cLapSimulator::WriteSplits(const cRacingLine& line, const std::vector<sTick>& ticks,
                                double lapTime, cRafWriter& raf) const
{
    // A split is taken where the car crosses its line: between two samples, found by distance.
    const double length = m_Circuit.GetLength();
    std::size_t i = 0;
    for (int k = 0; k < 3; ++k)
    {
        const double at = kSplitShares[k] * length;
        while (i + 1 < ticks.size() && line.At(ticks[i + 1].pathLength).distance < at)
            ++i;
        const double d0 = line.At(ticks[i].pathLength).distance;
        const double d1 = line.At(ticks[i + 1].pathLength).distance;
        const double time =
            ticks[i].time + (ticks[i + 1].time - ticks[i].time) * (at - d0) / (d1 - d0);
        raf.splits[k] = static_cast<std::int32_t>(std::lround(time * 1000.0));
    }
    raf.splits[3] = static_cast<std::int32_t>(std::lround(lapTime * 1000.0));
    raf.splitCount = 4;
}
