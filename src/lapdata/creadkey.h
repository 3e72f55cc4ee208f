#pragma once

#include "clapstamp.h"

#include <initializer_list>
#include <vector>

class cLap;

// Everything a piece of derived state (a kept series, a picture, a report) was made from: the
// stamps of every lap it read, the reference included, and the units the values were read in.
// The state keeps the key it was made with and is made again when the key of its inputs now
// differs; since the key names every input, no input can be forgotten by a special case.
class cReadKey
{
public:
    // No lap, the units in force now.
    cReadKey();
    // The laps in the order given, the units in force now; a null lap (no reference) counts as
    // none, in its place.
    cReadKey(std::initializer_list<const cLap*> laps);
    explicit cReadKey(const std::vector<const cLap*>& laps);

    // One more lap read, after those already named.
    void Add(const cLap* lap);

    bool operator==(const cReadKey& other) const;
    bool operator!=(const cReadKey& other) const { return !(*this == other); }

private:
    bool m_SpeedInMph;
    std::vector<cLapStamp> m_Laps;
};
