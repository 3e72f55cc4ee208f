#pragma once

#include "coursefixture.h"

#include <wx/string.h>

#include <cstdint>
#include <vector>

// A driven session on the three-corner course (coursefixture.h), written with the project's own
// writer: six laps, two set-ups, T2 braked 20 m early in two laps, the finish straight a little
// quicker each lap and one lap illegal. Every figure follows from this table and the course.
namespace sessionfixture
{
// Set-up A, then B: the front springs 62.0 → 66.0 (thousands) and the final drive 4.20 → 4.45.
constexpr float kSpringA = 62000.0f, kSpringB = 66000.0f;
constexpr float kFinalA = 4.20f, kFinalB = 4.45f;

struct sSessionLap
{
    const char* m_Name;
    bool m_SetupB;
    bool m_SlowT2;        // brakes from 570 m instead of 590 m, 20 m/s at the apex instead of 22
    double m_FinishSpeed; // m/s on the finish straight, after the last trap
    unsigned char m_Hlvc; // 1 legal, 2 illegal
};

// In the order driven. Lap 5 is the fastest; lap 6 has the best finish but loses in T2; lap 3 is
// illegal.
inline const std::vector<sSessionLap>& Laps()
{
    static const std::vector<sSessionLap> laps = {
        {"s1", false, false, 45.0, 1}, {"s2", false, true, 45.5, 1}, {"s3", false, false, 46.0, 2},
        {"s4", true, false, 46.5, 1},  {"s5", true, false, 47.0, 1}, {"s6", true, true, 47.5, 1}};
    return laps;
}

inline coursefixture::sCourse Course(bool slowT2, double finishSpeed)
{
    coursefixture::sCourse c = coursefixture::ThreeCorners();
    if (slowT2)
    {
        c.speeds[3] = {570.0, 45.0};
        c.speeds[4].speed = 20.0;
        c.pedals[1].brakeFrom = 570.0;
    }
    c.speeds.back().speed = finishSpeed;
    return c;
}

inline cRafWriter Write(const sSessionLap& lap)
{
    cRafWriter w = Course(lap.m_SlowT2, lap.m_FinishSpeed).Drive();
    w.hlvc = lap.m_Hlvc;
    w.finalDrive = lap.m_SetupB ? kFinalB : kFinalA;
    for (int wheel = 0; wheel < 4; ++wheel)
        w.wheelHeaders[wheel].springStiffness = 50000.0f;
    // The file's first two wheel headers are the front ones.
    for (int wheel = 0; wheel < 2; ++wheel)
        w.wheelHeaders[wheel].springStiffness = lap.m_SetupB ? kSpringB : kSpringA;
    return w;
}

// The time the course takes from the line to a distance at a speed profile: the integral of
// 1/v, in steps of a centimetre.
inline double TimeTo(const coursefixture::sCourse& course, double from, double to)
{
    double t = 0.0;
    for (double d = from; d < to; d += 0.01)
        t += std::min(0.01, to - d) / course.SpeedAt(d + 0.005);
    return t;
}
} // namespace sessionfixture
