// Writes the small lap and track path files the command-line tests check the export against:
// laps whose every value is known, and files damaged in one field each.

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
    cRafWriter threeWheels = KnownLap();
    threeWheels.wheelCount = 3;
    cTrackPathWriter badByte = KnownPath();
    badByte.byte6 = 1;

    const bool ok =
        Write(dir, "known.raf", KnownLap()) && Write(dir, "version3.raf", version3) &&
        Write(dir, "splits5.raf", splits5) && Write(dir, "unknowntrack.raf", unknownTrack) &&
        Write(dir, "othertrack.raf", otherTrack) && Write(dir, "threewheels.raf", threeWheels) &&
        Write(dir, "known.pth", KnownPath()) && Write(dir, "badbyte.pth", badByte);
    // The driven session, one file a lap, and the fixture's own lap times beside them.
    bool sessionOk = ::mkdir((dir + "/session").c_str(), 0755) == 0 || errno == EEXIST;
    std::string times;
    for (const sessionfixture::sSessionLap& lap : sessionfixture::Laps())
    {
        const cRafWriter w = sessionfixture::Write(lap);
        sessionOk = sessionOk && Write(dir + "/session", std::string(lap.m_Name) + ".raf", w);
        times += std::to_string(w.splits[0]) + "\n";
    }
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
