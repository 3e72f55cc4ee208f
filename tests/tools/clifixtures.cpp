// Writes the small lap and track path files the command-line tests check the export against:
// laps whose every value is known, and files damaged in one field each.

#include "../model/coursefixture.h"
#include "crafwriter.h"
#include "../model/sessionfixture.h"

#include <cerrno>

#include <sys/stat.h>
#include "ctrackpathwriter.h"

#include <cstdio>
#include <string>

namespace
{
// Three samples, 0.01 s apart, driving 1 m per sample; each channel holds a value the test
// can recognise in its column. The wheels carry different loads so that their columns differ.
cRafWriter KnownLap()
{
    cRafWriter raf;
    raf.player = "A^vB";
    raf.version = "0.6T";
    raf.driverAids = 0x0A;
    raf.hlvc = 2;
    raf.splitCount = 3;
    raf.splits[0] = 30000;
    raf.splits[1] = 65000;
    raf.splits[2] = 100000;
    for (int m = 0; m < 3; ++m)
    {
        sRafSample s;
        s.throttle = 0.5f;
        s.brake = 0.25f;
        s.steer = 0.1f;
        s.clutch = 0.75f;
        s.gear = 4; // third gear
        s.speed = 25.0f;
        s.x = 10.0f + m;
        s.y = -1234.5625f; // exact in the file, and needs more than six digits
        s.z = 1.5f;
        s.engineSpeed = 500.0f;
        s.distance = 100.0f + m;
        s.right[0] = 0.0f;
        s.right[1] = -1.0f;
        s.fwd[0] = 1.0f;
        s.fwd[1] = 0.0f;
        for (int w = 0; w < 4; ++w)
        {
            s.wheels[w].load = 1000.0f * (w + 1);
            s.wheels[w].tyreTemp = static_cast<signed char>(60 + 10 * w);
        }
        raf.samples.push_back(s);
    }
    return raf;
}

cTrackPathWriter KnownPath()
{
    cTrackPathWriter pth;
    sPathNode north; // heading +y: offsets go along +x
    north.x = 100.0f;
    north.y = 200.0f;
    north.dirX = 0.0f;
    north.dirY = 1.0f;
    north.edgeA = -5.0f;
    north.edgeB = 5.0f;
    sPathNode east; // heading +x: offsets go along -y
    east.x = 0.0f;
    east.y = 0.0f;
    east.dirX = 1.0f;
    east.dirY = 0.0f;
    east.edgeA = -3.0f;
    east.edgeB = 4.0f;
    pth.nodes = {north, east};
    pth.finishIndex = 1;
    return pth;
}

// The laps the corner report cannot compare: the course of three corners driven, then two of its
// samples over half a metre, its distances 5000 m further on from half-way, and its first sample
// timed from before the line (a speed below zero).
cRafWriter CornerLap(const char* damage)
{
    cRafWriter raf = coursefixture::ThreeCorners().Drive();
    const std::string what = damage;
    if (what == "two")
        raf.samples = {raf.samples[300], raf.samples[301]};
    else if (what == "jump")
        for (std::size_t m = raf.samples.size() / 2; m < raf.samples.size(); ++m)
            raf.samples[m].distance += 5000.0f;
    else if (what == "backwards")
    {
        raf.samples[0].distance = 0.4f;
        raf.samples[0].speed = -0.004f;
    }
    return raf;
}

bool Write(const std::string& dir, const std::string& name, const cRafWriter& raf)
{
    return raf.Write(dir + "/" + name);
}

bool Write(const std::string& dir, const std::string& name, const cTrackPathWriter& pth)
{
    return pth.Write(dir + "/" + name);
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: tsc_clifixtures OUTDIR\n");
        return 2;
    }
    const std::string dir = argv[1];

    cRafWriter version3 = KnownLap();
    version3.formatVersion = 3;
    cRafWriter splits5 = KnownLap();
    splits5.splitCount = 5;
    cRafWriter unknownTrack = KnownLap();
    unknownTrack.trackCode.clear();
    unknownTrack.track = "Nowhere";
    // A lap of another track, which joins no lap of Blackwood.
    cRafWriter otherTrack = KnownLap();
    otherTrack.trackCode.clear();
    otherTrack.track = "South City";
    otherTrack.config = "Classic";
    // Laps of the known lap's track code on other layouts of its venue, by their track lengths:
    // one a kilometre longer, and one a little longer that is still the same layout.
    cRafWriter otherLayout = KnownLap();
    otherLayout.player = "Other layout";
    otherLayout.trackLength = 3000.0f;
    cRafWriter sameLayout = KnownLap();
    sameLayout.player = "Same layout";
    sameLayout.trackLength = 2005.0f;
    cRafWriter threeWheels = KnownLap();
    threeWheels.wheelCount = 3;
    // A header lap time of 1 ms, which its 300 samples, 2.99 s from the first at the line,
    // outlast.
    cRafWriter outlasted = KnownLap();
    outlasted.splitCount = 1;
    outlasted.splits[0] = 1;
    const sRafSample sample = outlasted.samples.front();
    outlasted.samples.clear();
    for (int m = 0; m < 300; ++m)
    {
        outlasted.samples.push_back(sample);
        outlasted.samples.back().distance = 0.25f * static_cast<float>(m);
    }
    cTrackPathWriter badByte = KnownPath();
    badByte.byte6 = 1;

    const bool ok =
        Write(dir, "known.raf", KnownLap()) && Write(dir, "version3.raf", version3) &&
        Write(dir, "splits5.raf", splits5) && Write(dir, "unknowntrack.raf", unknownTrack) &&
        Write(dir, "othertrack.raf", otherTrack) && Write(dir, "otherlayout.raf", otherLayout) &&
        Write(dir, "samelayout.raf", sameLayout) && Write(dir, "threewheels.raf", threeWheels) &&
        Write(dir, "outlasted.raf", outlasted) && Write(dir, "known.pth", KnownPath()) &&
        Write(dir, "badbyte.pth", badByte) &&
        Write(dir, "corners.raf", CornerLap("")) &&
        Write(dir, "corners_two.raf", CornerLap("two")) &&
        Write(dir, "corners_jump.raf", CornerLap("jump")) &&
        Write(dir, "corners_backwards.raf", CornerLap("backwards"));
    // The driven session, one file a lap, and the fixture's own lap times beside them.
    bool sessionOk = ::mkdir((dir + "/session").c_str(), 0755) == 0 || errno == EEXIST;
    std::string times;
    for (const sessionfixture::sSessionLap& lap : sessionfixture::Laps())
    {
        const cRafWriter w = sessionfixture::Write(lap);
        sessionOk = sessionOk && Write(dir + "/session", std::string(lap.m_Name) + ".raf", w);
        times += std::to_string(w.splits[0]) + "\n";
    }
    // A lap of the session whose player's name means markup and is no UTF-8.
    cRafWriter hostile = sessionfixture::Write(sessionfixture::Laps().front());
    hostile.player = "<b>A&B\"\xff</b>";
    sessionOk = sessionOk && Write(dir + "/session", "hostile.raf", hostile);
    if (std::FILE* f = std::fopen((dir + "/session/times.txt").c_str(), "w"))
    {
        std::fputs(times.c_str(), f);
        std::fclose(f);
    }
    else
        sessionOk = false;
    if (!ok || !sessionOk)
    {
        std::fprintf(stderr, "tsc_clifixtures: could not write into %s\n", dir.c_str());
        return 1;
    }
    return 0;
}
