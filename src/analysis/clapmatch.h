#pragma once

#include <wx/string.h>

class cLap;

// Whether two loaded laps belong together: of one layout of a track, or one and the same lap read
// twice. Window-free, so that every tool that gathers laps judges them alike.
class cLapMatch
{
public:
    cLapMatch() = delete;

    // The most two laps' track lengths may differ by, as a share of the longer one, for the laps
    // to be of one layout. The header's length is the layout's own measure, the same float in
    // every lap of it; half a percent (15 m on a 3 km circuit) still takes a layout whose length
    // a later version of the simulator measured a little differently, while the layouts that
    // share a venue, and so a track code, differ by hundreds of metres.
    static constexpr double kLayoutTolerance = 0.005;

    // Same track code and track lengths within kLayoutTolerance. A length the lap itself
    // belies (out of any physical range, or one the car drove well past) is damage that tells
    // nothing of the layout, and is not compared.
    // Why a lap may not join laps of another track, in the user's words, naming the track of the
    // laps loaded; empty when the two are of one track.
    static wxString OtherTrackRefusal(const cLap& lap, const cLap& loaded);
    // Why a lap may not be compared with a loaded one, in the user's words: of another track, or
    // of another layout of its track; empty when the two are of one layout. The window refuses
    // such a lap, and so does every command that compares laps.
    static wxString ComparisonRefusal(const cLap& lap, const cLap& loaded);
    static bool IsSameLayout(const cLap& a, const cLap& b);
    static bool HasCredibleLength(const cLap& lap);
    static bool IsSameLength(double a, double b);
    // The same player in the same car with the same lap time over the same samples: the file
    // copied, not another lap. Samples are compared by what the file recorded, bit for bit.
    static bool IsSameLap(const cLap& a, const cLap& b);
};
