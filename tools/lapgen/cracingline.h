#pragma once

#include <cstddef>
#include <vector>

class cCircuit;

// How far the line may stray from the centreline at one of its points: metres to the left
// (positive) and to the right (negative), the road's edges less what the driver keeps free of
// them, or more where he cuts across.
struct sLaneLimits
{
    double left = 0.0;
    double right = 0.0;
};

// Where the car is at a point of its line.
struct sLinePoint
{
    double distance = 0.0; // along the centreline from the start line: the lap's distance
    double x = 0.0, y = 0.0, z = 0.0;
    double heading = 0.0;   // radians, anticlockwise from +x
    double curvature = 0.0; // 1/m, positive bending left
};

// The line one lap follows: the centreline pushed sideways, point for point, towards the
// inside of the bends as far as the road allows (the shortest, least curved way round), then
// wobbled a little, as no two laps take quite the same line.
class cRacingLine
{
public:
    // limits: per centre point, where the ideal line may go; stray: per centre point, the
    // sideways metres this lap wanders off it, as far as reach allows (at least the limits).
    cRacingLine(const cCircuit& circuit, const std::vector<sLaneLimits>& limits,
                const std::vector<double>& stray, const std::vector<sLaneLimits>& reach);

    // Length of the line itself, start line to start line.
    double GetLength() const { return m_PathLength.back(); }
    std::size_t GetPointCount() const { return m_Offset.size(); }
    // Length along the line from the start line to point i, and the step to point i+1.
    double GetPathLength(std::size_t i) const { return m_PathLength[i]; }
    double GetStepLength(std::size_t i) const { return m_PathLength[i + 1] - m_PathLength[i]; }
    double GetCurvature(std::size_t i) const { return m_Curvature[i]; }

    // The point at the given length along the line (0 ... GetLength()).
    sLinePoint At(double pathLength) const;

private:
    void FindLine();
    void Stray(const std::vector<double>& stray, const std::vector<sLaneLimits>& reach);
    void ComputeShape();
    double Clamp(std::size_t i, double offset) const;

    const cCircuit& m_Circuit;
    std::vector<sLaneLimits> m_Limits;
    std::vector<double> m_Offset;     // metres to the left of the centreline, per centre point
    std::vector<double> m_X, m_Y;     // the line's points; one more than the centre, closing it
    std::vector<double> m_Heading;    // unwrapped, so that interpolation never jumps
    std::vector<double> m_Curvature;  // per centre point
    std::vector<double> m_PathLength; // from the start line; the last entry is the full length
};
