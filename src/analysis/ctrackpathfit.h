#pragma once

#include <cstddef>

class cLap;
class cTrackPath;

// Whether a track path is the road a lap was driven on. The path is found by the track's code
// alone, and a file of another circuit can lie under that name (a remembered folder of another
// set of laps, or a path copied in by hand): its road under the lap would be a wrong picture.
class cTrackPathFit
{
public:
    cTrackPathFit() = delete;

    // A sample lies on the road when it is at most this many metres off the drivable surface:
    // a car with its wheels on the kerb or the grass beside it is still on that road.
    static constexpr double kNearRoad = 5.0;
    // The path fits when at least this share of the lap lies on its road, so that a spin into
    // the gravel or a lap begun in the pit lane does not cost the lap its road.
    static constexpr double kMinShare = 0.8;
    // The samples judged, spread evenly over the lap: enough to follow every corner of a long
    // circuit, few enough to judge a lap of hours at once.
    static constexpr std::size_t kMaxSamples = 400;

    // The share of the judged samples that lie on the path's road; 0 for a lap or a path
    // without any.
    static double ShareOnRoad(const cTrackPath& path, const cLap& lap);
    static bool Fits(const cTrackPath& path, const cLap& lap);
};
