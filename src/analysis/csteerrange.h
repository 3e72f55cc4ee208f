#pragma once

#include <vector>

class cLap;

// How far either way the dashboard's steering gauge reaches: the largest steering input of the
// laps shown, rounded up to a round step, so that the marker is inside the gauge through every
// corner whatever the car's steering lock. In degrees of steering input, as the Steer channel.
class cSteerRange
{
public:
    // The gauge never spans less than this: a lap that barely steers shows no noise at full
    // scale.
    static constexpr float kLeast = 1.0f;
    // Nor more: an input past any wheel's lock is damage, and the header says the range in four
    // digits at most.
    static constexpr float kMost = 1000.0f;

    // The largest steering input either way over every sample of the lap (values out of any
    // physical range left out); 0 for a lap without samples.
    static float Largest(const cLap& lap);
    // Up to a whole multiple of half its power of ten (19 gives 20, 218 gives 250, 7.3 gives
    // 7.5), held within kLeast and kMost; anything that is not a number gives kLeast.
    static float RoundUp(float largest);
};
