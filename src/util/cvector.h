#pragma once

#include <cmath>

// A position or direction in metres, in the simulator's world axes (x and y span the track
// plane, z is up).
class cVector
{
public:
    cVector() = default;
    cVector(float x, float y, float z) : x(x), y(y), z(z) {}

    cVector operator+(const cVector& o) const { return {x + o.x, y + o.y, z + o.z}; }
    cVector operator-(const cVector& o) const { return {x - o.x, y - o.y, z - o.z}; }
    cVector operator*(float f) const { return {x * f, y * f, z * f}; }

    // Sums in double, rounded to float once. Inline because a lap's load calls them several times
    // for every sample. The dot product stays out of line: inlined into the derived values, the
    // code the compiler made for them changed the last bit of some lateral accelerations, and a
    // lap's values must not depend on how this program was built.
    float Length() const { return static_cast<float>(std::sqrt(SumOfSquares())); }
    float SquaredLength() const { return static_cast<float>(SumOfSquares()); }
    float Dot(const cVector& o) const;
    cVector Cross(const cVector& o) const
    {
        return {y * o.z - z * o.y, z * o.x - x * o.z, x * o.y - y * o.x};
    }
    // Divides by the length; a vector shorter than 2e-6 is left as it is.
    void Normalise() { Normalise(Length()); }
    // The same with the length already at hand, saving its square root.
    void Normalise(float length)
    {
        if (length >= 2.0e-6f)
        {
            x /= length;
            y /= length;
            z /= length;
        }
    }

    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

private:
    double SumOfSquares() const
    {
        return static_cast<double>(x) * x + static_cast<double>(y) * y + static_cast<double>(z) * z;
    }
};

// Centre of the circle through three points; false when they are (nearly) on a line.
bool Circumcentre(const cVector& p1, const cVector& p2, const cVector& p3, cVector& centre);
