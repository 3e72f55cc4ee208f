#pragma once

#include <cstddef>

// The arithmetic of a lap's one clock. The file gives no times: the simulator records a sample
// every 10 ms, so sample m is timed from the first sample, whose time is its distance over its
// speed. The load times every sample by it, and every reader of a time in lap takes it from the
// samples' kept times or from cLap::TimeAt: the time channel, the time axis, the math channels'
// t and ddt, the statistics, the sector table, the corner report and the time differences. It
// reads no lap, so that the lap can stand on it.
class cLapClock
{
public:
    static constexpr double kSampleInterval = 0.01;

    // A lap time the splits do not give.
    static constexpr int kNoTime = -1;
    // The longest lap time believed, in milliseconds: a day. A longer one is damage (the largest
    // int of milliseconds is 24 days).
    static constexpr int kMaxLapTime = 24 * 60 * 60 * 1000;

    // The time of the first sample, in seconds, of a lap of the given lap time (in milliseconds,
    // or kNoTime): its distance over its speed where that is a time the lap can begin at, else
    // 0. A car standing at the line (no speed) starts at 0 too.
    static float FirstTime(float distance, float speed, int lapTime);
    // Whether the first sample's distance over its speed is a time the lap can begin at: not
    // before the line, and not after the lap's end (its lap time, or kMaxLapTime for a lap
    // without one). Any other (NaN, years, a speed below zero) would move every sample of the
    // lap by as much: it is a value out of any physical range, and the clock starts at 0
    // instead. No speed at all is a car standing, not damage.
    static bool IsPhysicalFirstTime(float distance, float speed, int lapTime);
    // The time of sample index of a lap whose first sample is at firstTime: counted from the
    // index in double, so that a long lap does not drift the way 10 ms added up in a float
    // would, and kept as a float.
    static float SampleTime(float firstTime, std::size_t index);

    // The lap time the first count splits give: the last split, in milliseconds. It is invalid
    // (kNoTime) when it is not positive, is longer than kMaxLapTime, or is not later than every
    // split before it (then either it or that split is damaged, and neither can be told apart).
    static int LapTime(const int* splits, int count);
};
