#pragma once

class cLap;

// What a loaded lap's values say of the lap as a whole: how many lie out of any physical range,
// where its distances may end, and the length the views lay it out on. They read the lap, which
// stands on the value checks of physicalrange.h.

// How many of the lap's values lie outside any physical range: the header's track length, every
// float field of every sample, and the time its first sample gives the lap's clock
// (cLapClock::IsPhysicalFirstTime), which then starts at 0.
int CountUnphysicalValues(const cLap& lap);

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
