/*
 * Finds a circle's centre as a weighted sum of its three points, the weights coming from squared
 * side lengths and dot products taken in double.
 */
#include "cvector.h"

#include <cmath>

float cVector::Dot(const cVector& o) const
{
    return static_cast<float>(static_cast<double>(x) * o.x + static_cast<double>(y) * o.y +
                              static_cast<double>(z) * o.z);
}

bool Circumcentre(const cVector& p1, const cVector& p2, const cVector& p3, cVector& centre)
{
    const cVector n = (p1 - p2).Cross(p2 - p3);
    const float d = static_cast<float>(2.0 * n.SquaredLength());
    // The cross product vanishes for collinear or coinciding points; returning here avoids
    // dividing by nearly zero and leaves centre untouched.
    if (d < 2.0e-6f)
        return false;
    // For (0,0), (2,0), (0,2), d is 32 and the weights are 0, 0.5 and 0.5: centre (1,1).
    const float alpha = static_cast<float>(static_cast<double>((p2 - p3).SquaredLength()) *
                                           (p1 - p2).Dot(p1 - p3) / d);
    const float beta = static_cast<float>(static_cast<double>((p1 - p3).SquaredLength()) *
                                          (p2 - p1).Dot(p2 - p3) / d);
    const float gamma = static_cast<float>(static_cast<double>((p1 - p2).SquaredLength()) *
                                           (p3 - p1).Dot(p3 - p2) / d);
    centre = p1 * alpha + p2 * beta + p3 * gamma;
    return true;
}
