#pragma once

#include <cmath>

class cCarState;
class cLap;

// The reader takes any float a lap file holds, including infinities, NaN and 1e38. Such a lap is
// kept as it is, so that what the program shows and exports is what the file says; the views
// leave the values out of their scales instead, and the user is told once when the lap comes in.

// No stored quantity of a car on a track comes near this in SI units (or in the display units
// of any channel): not a distance, a speed, a force or a rate.
constexpr float kPhysicalLimit = 1.0e6f;

inline bool IsPhysical(float value)
{
    return std::isfinite(value) && std::fabs(value) <= kPhysicalLimit;
}

// How many of the lap's stored values lie outside any physical range: the header's track length
// and every float field of every sample.
int CountUnphysicalValues(const cLap& lap);
// Those of one sample, which the load counts as it reads them.
int CountUnphysicalValues(const cCarState& state);

// The distance the views lay the lap out on: the track length, or, when that is out of any
// physical range, the furthest physical distance of a sample, or 1 when there is none.
float GetViewLength(const cLap& lap);
