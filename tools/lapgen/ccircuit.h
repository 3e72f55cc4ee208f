#pragma once

#include <cstddef>
#include <vector>

// A corner of the circuit's outline polygon, rounded off with the given radius.
struct sCorner
{
    double x = 0.0, y = 0.0; // metres
    double radius = 0.0;     // metres
};

// The centreline of a closed circuit, sampled evenly by distance from the start line. Angles
// follow the plane's anticlockwise sense: a positive curvature bends left.
class cCircuit
{
public:
    // The polygon's corners are listed in driving order; the start line is the centreline point
    // nearest to (startX, startY). The point count is a multiple of pointMultiple.
    cCircuit(const std::vector<sCorner>& corners, double startX, double startY,
             std::size_t pointMultiple);

    double GetLength() const { return m_Length; }
    double GetStep() const { return m_Step; }
    std::size_t GetPointCount() const { return m_X.size(); }

    // Index i is wrapped round the loop.
    double X(long long i) const;
    double Y(long long i) const;
    double Z(long long i) const;
    // Unit tangent.
    double DirX(long long i) const;
    double DirY(long long i) const;
    double Curvature(long long i) const;
    double HalfWidth(long long i) const;

private:
    static void RoundCorners(const std::vector<sCorner>& corners, std::vector<double>& x,
                             std::vector<double>& y);
    void StartAt(double startX, double startY);
    void ComputeShape();

    double m_Length = 0.0;
    double m_Step = 0.0;
    std::vector<double> m_X, m_Y, m_Z;
    std::vector<double> m_DirX, m_DirY;
    std::vector<double> m_Curvature;
    std::vector<double> m_HalfWidth;
};
