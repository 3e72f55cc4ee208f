#pragma once

#include "util/cvector.h"

#include <cstdint>

// A direction as a lap file stores it: three int16 in units of 1/32767, of whatever length the
// file gave. A sample keeps these six bytes instead of a unit vector's twelve, and every reader
// gets the unit vector from Unit, so that all of them see the same one.
class cFileDirection
{
public:
    cFileDirection() = default;
    cFileDirection(std::int16_t x, std::int16_t y, std::int16_t z) : m_X(x), m_Y(y), m_Z(z) {}

    // The components divided by 32767, then the vector divided by its length. Three zeros are
    // too short to normalise and give the zero vector. Inline: the load derives values from
    // both directions of every sample.
    cVector Unit() const
    {
        cVector v(Component(m_X), Component(m_Y), Component(m_Z));
        v.Normalise();
        return v;
    }

    // False only for three zeros: the file gave no direction. Every other triplet is at least
    // 1/32767 long, far above the length cVector::Normalise needs, so Unit gives a unit vector
    // exactly when this is true.
    bool IsGiven() const { return m_X != 0 || m_Y != 0 || m_Z != 0; }

private:
    // Multiplied in double by the reciprocal and rounded to float once, as the values were
    // always read.
    static float Component(std::int16_t v) { return static_cast<float>(v * (1.0 / 32767)); }

    std::int16_t m_X = 0;
    std::int16_t m_Y = 0;
    std::int16_t m_Z = 0;
};
