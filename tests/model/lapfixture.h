#pragma once

#include "crafwriter.h"
#include "lapdata/clap.h"

#include <cmath>
#include <memory>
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

// A car on a left-hand circle of 150 m whose every channel changes from sample to sample, each
// wheel's apart from the others', one sample every 10 ms: for comparing ways of reading channels.
inline cRafWriter Varied(int samples, float speed = 30.0f)
{
    cRafWriter w = Circle(samples, 150.0f, true, speed);
    for (int m = 0; m < samples; ++m)
    {
        sRafSample& s = w.samples[static_cast<std::size_t>(m)];
        const double phase = 0.013 * m;
        s.speed = static_cast<float>(speed + 5.0 * std::sin(phase));
        s.throttle = static_cast<float>(0.5 + 0.5 * std::sin(phase * 1.7));
        s.brake = static_cast<float>(0.5 + 0.5 * std::cos(phase * 0.9));
        s.steer = static_cast<float>(0.2 * std::sin(phase * 2.3));
        s.clutch = static_cast<float>(m % 3) / 2.0f;
        s.gear = static_cast<signed char>(1 + m % 7);
        s.engineSpeed = static_cast<float>(600.0 + 200.0 * std::sin(phase * 0.7));
        for (int k = 0; k < 4; ++k)
        {
            sRafWheelSample& wheel = s.wheels[k];
            const double p = phase + k * 0.8;
            wheel.suspDeflection = static_cast<float>(0.05 + 0.03 * std::sin(p * 3.1));
            wheel.wheelAngle = static_cast<float>(0.1 * std::sin(p));
            wheel.latForce = static_cast<float>(3000.0 * std::sin(p * 1.3));
            wheel.longForce = static_cast<float>(2000.0 * std::cos(p * 0.6));
            wheel.load = static_cast<float>(3000.0 + 1000.0 * std::sin(p * 0.4));
            wheel.angularSpeed = static_cast<float>(s.speed / 0.3 * (1.0 + 0.05 * std::sin(p)));
            wheel.camber = static_cast<float>(-0.03 + 0.01 * std::cos(p * 2.0));
        }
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
// The writer's lap written to the path and read back as the program reads it, named; not
// loaded (and its load error set) when the file could not be written or was refused.
inline std::unique_ptr<cLap> WriteAndRead(const cRafWriter& writer, const wxString& path,
                                          const wxString& name)
{
    auto lap = std::make_unique<cLap>(name);
    if (writer.Write(path))
        lap->Load(path);
    return lap;
}
} // namespace lapfixture
