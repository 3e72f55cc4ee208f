#pragma once

#include "ccarmodel.h"
#include "cperiodicnoise.h"

#include <cstdint>
#include <vector>

class cCircuit;
class cRafWriter;
class cRacingLine;
class cSpeedProfile;
struct sLinePoint;
struct sRafSample;

// A stretch of the lap by distance from the start line along the centreline, metres.
struct sStretch
{
    double from = 0.0;
    double to = 0.0;

    bool Holds(double distance) const { return distance >= from && distance < to; }
};

// How one lap is driven; the seed makes each lap's small differences.
struct sLapStyle
{
    double gripUse = 1.0;      // share of the tyres' grip used in the bends
    double brakeUse = 0.9;     // share of the grip used when braking
    double edgeMargin = 1.0;   // metres kept from the road's edges
    double lineWobble = 0.3;   // metres the line strays from the ideal one
    double startPhase = 0.005; // seconds from crossing the line to the first sample
    double tyreTemp = 75.0;    // °C at the start line
    // Where the driver brakes more gently than his habit, and so earlier: his braking there is
    // this share of what it is elsewhere.
    sStretch cautious;
    double cautiousBraking = 1.0;
    // Where the line may cut across the inside of a bend, this many metres past the road's edge.
    sStretch cut;
    double cutDepth = 0.0;
    std::uint64_t seed = 1;
};

// Drives one flying lap of the circuit and records it the way the simulator does: a sample
// every 0.01 s from the start line to the start line, and the split times.
class cLapSimulator
{
public:
    cLapSimulator(const cCircuit& circuit, const cCarModel& car, const sLapStyle& style);

    // Fills the samples and split times of the lap file.
    void Drive(cRafWriter& raf) const;

    static constexpr double kSampleTime = 0.01; // seconds, as the reader assumes

private:
    // One sample's worth of the car's motion before the details are worked out.
    struct sTick
    {
        double time = 0.0;
        double pathLength = 0.0;
        double speed = 0.0;
        double longAccel = 0.0; // m/s², smoothed
        int gear = 1;           // 1 is first
        double engineSpeed = 0.0;
        double clutch = 0.0;
        double throttle = 0.0;
        double brake = 0.0;
        double shiftThrottle = -1.0; // while a shift asks for a throttle position; else -1
    };

    cRacingLine FindLine() const;
    std::vector<sTick> Timeline(const cRacingLine& line, const cSpeedProfile& profile,
                                double& lapTime) const;
    void ChangeGears(std::vector<sTick>& ticks) const;
    void SetPedals(std::vector<sTick>& ticks) const;
    void WriteSamples(const cRacingLine& line, const std::vector<sTick>& ticks,
                      cRafWriter& raf) const;
    // k: the curvature the car follows, 1/m, positive bending left.
    void WriteWheels(const sLinePoint& pt, double k, const sTick& t, double extraLock,
                     double tyreTemp[4], sRafSample& out) const;
    void LongitudinalForces(const sTick& t, const double loads[4], double force[4]) const;
    void WriteSplits(const cRacingLine& line, const std::vector<sTick>& ticks, double lapTime,
                     cRafWriter& raf) const;

    const cCircuit& m_Circuit;
    const cCarModel& m_Car;
    sLapStyle m_Style;
    cPeriodicNoise m_Wobble;     // the line's stray, metres by distance
    cPeriodicNoise m_Hands;      // the small corrections the hands make to it, metres by time
    cPeriodicNoise m_PaceNoise;  // relative speed, by distance: a foot is never quite even
    cPeriodicNoise m_GripNoise;  // relative, by distance: braver in some bends
    cPeriodicNoise m_BrakeNoise; // relative, by distance: braking points move
    cPeriodicNoise m_BlendNoise; // of sGripUse::blend, by distance
    cPeriodicNoise m_SteerNoise; // radians at the wheels: small corrections
    cPeriodicNoise m_PedalNoise; // share of full throttle: a foot is never quite still
    cPeriodicNoise m_RoadLeft;   // bumps, metres, under the left and the right wheels
    cPeriodicNoise m_RoadRight;
};
