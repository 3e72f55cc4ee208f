#pragma once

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

    float Length() const;
    float SquaredLength() const;
    float Dot(const cVector& o) const;
    cVector Cross(const cVector& o) const;
    // Divides by the length; a vector shorter than 2e-6 is left as it is.
    void Normalise();
    // The same with the length already at hand, saving its square root.
    void Normalise(float length);

    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};

// Centre of the circle through three points; false when they are (nearly) on a line.
bool Circumcentre(const cVector& p1, const cVector& p2, const cVector& p3, cVector& centre);
