#pragma once

#include "crafwriter.h"

#include <cmath>
#include <vector>

// Laps for the tests, built with the project's own writer.
namespace lapfixture
{
constexpr double kPi = 3.14159265358979323846;

// A car driving along +y at a steady speed, one sample every 10 ms.
inline cRafWriter Straight(int samples, float speed = 20.0f)
{
    cRafWriter w;
    for (int m = 0; m < samples; ++m)
    {
        sRafSample s;
        s.speed = speed;
        s.distance = 1.0f + speed * 0.01f * m;
        s.y = s.distance;
        s.fwd[0] = 0.0f;
        s.fwd[1] = 1.0f;
        s.right[0] = 1.0f;
        s.right[1] = 0.0f;
        s.gear = 3;
        for (auto& wheel : s.wheels)
        {
            wheel.angularSpeed = speed / 0.3f;
            wheel.tyreTemp = 80;
        }
        w.samples.push_back(s);
    }
    w.splits[0] = samples * 10;
    return w;
}

// A car on a circle of the given radius around the origin, heading along its path; turning left
// (counter-clockwise) or right.
inline cRafWriter Circle(int samples, float radius, bool left, float speed = 20.0f)
{
    cRafWriter w;
    const double sign = left ? 1.0 : -1.0;
    for (int m = 0; m < samples; ++m)
    {
        const double travelled = speed * 0.01 * m;
        const double a = sign * travelled / radius;
        sRafSample s;
        s.speed = speed;
        s.distance = static_cast<float>(1.0 + travelled);
        // Starts at (radius, 0); counter-clockwise heads along +y, clockwise along -y.
        s.SetPose(radius * std::cos(a), radius * std::sin(a), -std::sin(a) * sign,
                  std::cos(a) * sign);
        w.samples.push_back(s);
    }
    return w;
}

// One leg of a paced lap: the car holds the speed (m/s) until the distance (m).
struct sLeg
{
    double until;
    double speed;
};

// A lap from the line to the end of the last leg, which is the track's length, at speeds that
// change only where a leg ends; one sample every 10 ms, the first one on the line. Its lap time
// is the exact time the legs take, and the splits are left to the caller. Times at any distance
// follow from the legs by hand.
inline cRafWriter Paced(const std::vector<sLeg>& legs)
{
    cRafWriter w;
    w.trackLength = static_cast<float>(legs.back().until);
    double lapTime = 0.0;
    double from = 0.0;
    for (const sLeg& leg : legs)
    {
        lapTime += (leg.until - from) / leg.speed;
        from = leg.until;
    }
    w.splits[0] = static_cast<std::int32_t>(std::lround(lapTime * 1000.0));
    for (int m = 0; 0.01 * m < lapTime - 1e-9; ++m)
    {
        // Where the car is at this sample's time, leg by leg.
        double t = 0.01 * m, d = 0.0, speed = legs.front().speed;
        for (const sLeg& leg : legs)
        {
            speed = leg.speed;
            const double legTime = (leg.until - d) / leg.speed;
            if (t < legTime - 1e-9)
                break;
            t -= legTime;
            d = leg.until;
        }
        sRafSample s;
        s.distance = static_cast<float>(d + speed * t);
        s.speed = static_cast<float>(speed);
        s.y = s.distance;
        s.gear = 3;
        w.samples.push_back(s);
    }
    return w;
}
} // namespace lapfixture
