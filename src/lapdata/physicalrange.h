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

// How many of the lap's values lie outside any physical range: the header's track length, every
// float field of every sample, and the time its first sample gives the lap's clock
// (cLapClock::IsPhysicalFirstTime), which then starts at 0.
int CountUnphysicalValues(const cLap& lap);
// Those of one sample, which the load counts as it reads them.
int CountUnphysicalValues(const cCarState& state);
// Those of the lap itself: its track length, and its first sample's time.
int CountUnphysicalLapValues(const cLap& lap);

// A lap ends at the line, a little past the track length at most: the length the simulator
// gives a layout and the distances it measures along it differ by half a percent at most, and
// by a metre on a track of next to no length.
constexpr double kPastLineShare = 0.005;
constexpr double kPastLineMetres = 1.0;

// The furthest from the start line a sample of the lap may lie; a distance beyond it is out of
// the lap. Infinite when the track length is out of any physical range or not above 0: it then
// says nothing of where the lap ends.
float GetDistanceLimit(const cLap& lap);

// The distance the views lay the lap out on: the track length, or, when that is out of any
// physical range, the furthest physical distance of a sample, or 1 when there is none.
float GetViewLength(const cLap& lap);
