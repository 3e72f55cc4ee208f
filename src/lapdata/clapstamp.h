#pragma once

#include <cstdint>

class cLap;

// What a reader can read of a lap, as of now: which lap it is, by its checker's serial, which no
// other lap of the run gets (a lap opened at the address of one closed is told from it), and how
// often its values have changed since it was read (its math values, today). Two stamps of a lap
// are equal exactly when a reader would read the same of it both times.
class cLapStamp
{
public:
    // No lap.
    cLapStamp() = default;
    cLapStamp(std::uint64_t serial, unsigned changes) : m_Serial(serial), m_Changes(changes) {}

    bool operator==(const cLapStamp& other) const
    {
        return m_Serial == other.m_Serial && m_Changes == other.m_Changes;
    }
    bool operator!=(const cLapStamp& other) const { return !(*this == other); }

private:
    std::uint64_t m_Serial = 0;
    unsigned m_Changes = 0;
};
