#pragma once

#include <vector>

class cCarModel;
class cRacingLine;

// The fastest speed at every point of a line that the car can reach and still slow down in
// time: limited in the bends by the tyres' sideways grip, on the straights by the engine, and
// before the bends by the brakes. Grip and braking effort come per point, so that a driver can
// be braver in one bend than in the next.
class cSpeedProfile
{
public:
    // grip: friction coefficient per line point; braking: share of the grip used in braking.
    cSpeedProfile(const cRacingLine& line, const cCarModel& car, const std::vector<double>& grip,
                  const std::vector<double>& braking);

    // m/s at the given length along the line.
    double At(double pathLength) const;

private:
    void Accelerate(const cCarModel& car, const std::vector<double>& grip);
    void Brake(const std::vector<double>& grip, const std::vector<double>& braking);
    // The share of the grip still free for speeding up or slowing down at point i.
    double FreeGrip(std::size_t i, double speed, double grip) const;

    const cRacingLine& m_Line;
    std::vector<double> m_Speed; // per line point
};
