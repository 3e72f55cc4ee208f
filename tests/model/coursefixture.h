#pragma once

#include "crafwriter.h"

#include <algorithm>
#include <cmath>
#include <vector>

// Laps driven on a course whose bends, speeds and pedals are laid down by hand, written with the
// project's own writer: every figure of a corner follows from the course by its own formulas.
namespace coursefixture
{
// A straight (radius 0) or an arc of the given radius: positive bends left, negative right.
struct sPiece
{
    double length;
    double radius;
};

// The speed (m/s) at a distance; the speed changes linearly between knots and stays at the
// first and last knot's before and after them.
struct sKnot
{
    double distance;
    double speed;
};

// The brake is pressed to 0.8 from brakeFrom to brakeTo; the throttle is shut from brakeFrom
// to throttleOn and full everywhere else.
struct sPedals
{
    double brakeFrom;
    double brakeTo;
    double throttleOn;
};

struct sCourse
{
    std::vector<sPiece> pieces;
    std::vector<sKnot> speeds;
    std::vector<sPedals> pedals;

    double Length() const
    {
        double length = 0.0;
        for (const sPiece& p : pieces)
            length += p.length;
        return length;
    }

    double SpeedAt(double d) const
    {
        if (d <= speeds.front().distance)
            return speeds.front().speed;
        for (std::size_t k = 1; k < speeds.size(); ++k)
            if (d <= speeds[k].distance)
            {
                const sKnot& a = speeds[k - 1];
                const sKnot& b = speeds[k];
                return a.speed + (b.speed - a.speed) * (d - a.distance) / (b.distance - a.distance);
            }
        return speeds.back().speed;
    }

    // Position and heading (a unit vector) at a distance, piece by piece from the origin
    // heading along +y.
    void PositionAt(double d, double& x, double& y, double& hx, double& hy) const
    {
        x = 0.0, y = 0.0;
        double heading = M_PI / 2.0;
        for (const sPiece& p : pieces)
        {
            const double s = std::min(d, p.length);
            if (p.radius == 0.0)
            {
                x += s * std::cos(heading);
                y += s * std::sin(heading);
            }
            else
            {
                const double turn = s / p.radius;
                x += p.radius * (std::sin(heading + turn) - std::sin(heading));
                y -= p.radius * (std::cos(heading + turn) - std::cos(heading));
                heading += turn;
            }
            d -= s;
            if (d <= 0.0)
                break;
        }
        hx = std::cos(heading);
        hy = std::sin(heading);
    }

    bool Braking(double d) const
    {
        return std::any_of(pedals.begin(), pedals.end(),
                           [d](const sPedals& p) { return d >= p.brakeFrom && d < p.brakeTo; });
    }
    bool OffThrottle(double d) const
    {
        return std::any_of(pedals.begin(), pedals.end(),
                           [d](const sPedals& p) { return d >= p.brakeFrom && d < p.throttleOn; });
    }

    // The lap as the writer lays it out: a sample every 10 ms from the line, each moving on at
    // the speed of the last; the lap time is when the car reaches the course's end.
    cRafWriter Drive() const
    {
        cRafWriter w;
        const double length = Length();
        w.trackLength = static_cast<float>(length);
        double d = 0.0;
        int m = 0;
        for (; d < length; ++m)
        {
            const double v = SpeedAt(d);
            sRafSample s;
            double hx = 0.0, hy = 0.0, x = 0.0, y = 0.0;
            PositionAt(d, x, y, hx, hy);
            s.SetPose(x, y, hx, hy);
            s.distance = static_cast<float>(d);
            s.speed = static_cast<float>(v);
            s.brake = Braking(d) ? 0.8f : 0.0f;
            s.throttle = OffThrottle(d) ? 0.0f : 1.0f;
            s.gear = 4;
            w.samples.push_back(s);
            d += v * 0.01;
        }
        // The last sample lies short of the end; the car covers the rest at its speed.
        const double last = w.samples.back().distance;
        const double lapTime = 0.01 * (m - 1) + (length - last) / SpeedAt(last);
        w.splits[0] = static_cast<std::int32_t>(std::lround(lapTime * 1000.0));
        return w;
    }
};

// Three corners and three traps, 2170 m from the line:
//   T1   a right-hander of 40 m radius through 90 degrees, arc 300 .. 362.83 m; the car brakes
//        from 230 m, is slowest (18 m/s) at the arc's middle, 331.42 m, and opens the
//        throttle at 345 m;
//   T2   a left-hander of 60 m radius through 90 degrees, arc 662.83 .. 757.08 m; brakes from
//        590 m, slowest (22 m/s) at 709.96 m, throttle at 725 m;
//   a kink of 800 m radius taken flat out at 45 m/s, 1007.08 .. 1107.08 m;
//   T3   a fast right-hander of 150 m radius through 30 degrees, arc 1307.08 .. 1385.62 m; a
//        lift from 45 to 40 m/s (18 km/h), slowest at its middle, 1346.35 m, no brake;
//   a straight where the car brakes from 45 to 35 m/s and speeds up again, 1585.62 .. 1885.62 m;
//   the finish straight to 2170.62 m.
inline sCourse ThreeCorners()
{
    sCourse c;
    const double t1Arc = 40.0 * M_PI / 2.0;  // 62.83
    const double t2Arc = 60.0 * M_PI / 2.0;  // 94.25
    const double t3Arc = 150.0 * M_PI / 6.0; // 78.54
    c.pieces = {{300.0, 0.0},   {t1Arc, -40.0}, {300.0, 0.0},    {t2Arc, 60.0}, {250.0, 0.0},
                {100.0, 800.0}, {200.0, 0.0},   {t3Arc, -150.0}, {500.0, 0.0},  {285.0, 0.0}};
    const double t1Apex = 300.0 + t1Arc / 2.0;
    const double t2Apex = 300.0 + t1Arc + 300.0 + t2Arc / 2.0;
    const double t3Start = 300.0 + t1Arc + 300.0 + t2Arc + 250.0 + 100.0 + 200.0;
    const double t3Apex = t3Start + t3Arc / 2.0;
    const double trap = t3Start + t3Arc + 200.0;
    c.speeds = {{230.0, 45.0},         {t1Apex, 18.0},       {t1Apex + 120.0, 40.0},
                {590.0, 45.0},         {t2Apex, 22.0},       {t2Apex + 110.0, 45.0},
                {t3Apex - 60.0, 45.0}, {t3Apex, 40.0},       {t3Apex + 60.0, 45.0},
                {trap + 50.0, 45.0},   {trap + 120.0, 35.0}, {trap + 200.0, 45.0}};
    c.pedals = {
        {230.0, 300.0, 345.0}, {590.0, 662.0, 725.0}, {trap + 50.0, trap + 110.0, trap + 120.0}};
    return c;
}
} // namespace coursefixture
