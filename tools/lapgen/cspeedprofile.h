#pragma once

#include <vector>

class cCarModel;
class cRacingLine;

// What the driver asks of the tyres at one point of the line.
struct sGripUse
{
    double grip = 1.0;    // friction coefficient
    double braking = 1.0; // share of the grip used in braking
    // How he mixes cornering with braking or speeding up: of the grip a bend leaves free, the
    // share (1 - used^blend)^(1/blend). 2 follows the friction circle to its edge; lower values
    // keep inside it, as a driver does who eases off one pedal before he turns in.
    double blend = 2.0;
};

// The fastest speed at every point of a line that the car can reach and still slow down in
// time: limited in the bends by the tyres' sideways grip, on the straights by the engine, and
// before the bends by the brakes. The grip used comes per point, so that a driver can be braver
// in one bend than in the next.
class cSpeedProfile
{
public:
    // use: per line point.
    cSpeedProfile(const cRacingLine& line, const cCarModel& car, const std::vector<sGripUse>& use);

    // m/s at the given length along the line.
    double At(double pathLength) const;

private:
    void Accelerate(const cCarModel& car, const std::vector<sGripUse>& use);
    void Brake(const std::vector<sGripUse>& use);
    void Round();
    // The share of the grip still free for speeding up or slowing down at point i.
    double FreeGrip(std::size_t i, double speed, const sGripUse& use) const;

    const cRacingLine& m_Line;
    std::vector<double> m_Speed; // per line point
};
