#include "clapmatch.h"

#include "lapdata/ccarstate.h"
#include "lapdata/clap.h"
#include "lapdata/lapranges.h"
#include "lapdata/physicalrange.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
// Bit for bit, so that a NaN the file holds equals itself and -0 differs from 0.
bool SameBits(const float* a, const float* b, std::size_t count)
{
    return std::memcmp(a, b, count * sizeof(float)) == 0;
}

bool SameVector(const cVector& a, const cVector& b)
{
    const float va[] = {a.x, a.y, a.z};
    const float vb[] = {b.x, b.y, b.z};
    return SameBits(va, vb, 3);
}

// The values a sample was read with; the derived ones follow from them. Directions by their unit
// vectors, all that a lap shows of them: triplets of different lengths along one line match.
bool SameSample(const cCarState& a, const cCarState& b)
{
    const float fa[] = {a.m_Speed,    a.m_TimeInLap, a.m_EngineSpeed, a.m_Steer,
                        a.m_Throttle, a.m_Brake,     a.m_Clutch,      a.m_Distance};
    const float fb[] = {b.m_Speed,    b.m_TimeInLap, b.m_EngineSpeed, b.m_Steer,
                        b.m_Throttle, b.m_Brake,     b.m_Clutch,      b.m_Distance};
    if (a.m_Gear != b.m_Gear || !SameBits(fa, fb, std::size(fa)) ||
        !SameVector(a.m_Position, b.m_Position) ||
        !SameVector(a.m_Right.Unit(), b.m_Right.Unit()) ||
        !SameVector(a.m_Fwd.Unit(), b.m_Fwd.Unit()))
        return false;
    return SameBits(a.m_SuspDeflection, b.m_SuspDeflection, 4) &&
           SameBits(a.m_LatForce, b.m_LatForce, 4) && SameBits(a.m_LongForce, b.m_LongForce, 4) &&
           SameBits(a.m_TyreLoad, b.m_TyreLoad, 4) &&
           SameBits(a.m_AngularSpeed, b.m_AngularSpeed, 4) && SameBits(a.m_Camber, b.m_Camber, 4) &&
           SameBits(a.m_WheelAngle, b.m_WheelAngle, 4);
}
} // namespace

bool cLapMatch::IsSameLength(double a, double b)
{
    // Equal lengths match even where their difference is no number (two infinite ones).
    return a == b || std::fabs(a - b) <= kLayoutTolerance * std::max(std::fabs(a), std::fabs(b));
}

bool cLapMatch::HasCredibleLength(const cLap& lap)
{
    const float length = lap.GetTrackLength();
    if (!IsPhysical(length) || length <= 0.0f)
        return false;
    const float limit = GetDistanceLimit(lap);
    for (std::size_t i = 0; i < lap.GetStateCount(); ++i)
    {
        const float d = lap.GetState(i)->GetDistance();
        if (IsPhysical(d) && d > limit)
            return false;
    }
    return true;
}

wxString cLapMatch::OtherTrackRefusal(const cLap& lap, const cLap& loaded)
{
    if (lap.GetTrackCode() == loaded.GetTrackCode())
        return wxString();
    return wxString::Format("File is from another track than the laps loaded (%s)",
                            loaded.GetTrackName());
}

wxString cLapMatch::ComparisonRefusal(const cLap& lap, const cLap& loaded)
{
    const wxString otherTrack = OtherTrackRefusal(lap, loaded);
    if (!otherTrack.empty() || IsSameLayout(lap, loaded))
        return otherTrack;
    return wxString::Format(
        "File is from another layout of this track (%s of %.0f m, the laps loaded %.0f m)",
        lap.GetTrackCode(), lap.GetTrackLength(), loaded.GetTrackLength());
}

bool cLapMatch::IsSameLayout(const cLap& a, const cLap& b)
{
    if (a.GetTrackCode() != b.GetTrackCode())
        return false;
    // The lengths first: laps of one layout agree on them, and the credibility of a length
    // reads every sample, which a lap admitted beside many others would pay for each of them.
    return IsSameLength(a.GetTrackLength(), b.GetTrackLength()) || !HasCredibleLength(a) ||
           !HasCredibleLength(b);
}

bool cLapMatch::IsSameLap(const cLap& a, const cLap& b)
{
    // The cheap differences first: two laps of one driver rarely share a lap time to the
    // millisecond and a sample count.
    const std::size_t count = a.GetStateCount();
    if (a.GetPlayer() != b.GetPlayer() || a.GetCar().m_Name != b.GetCar().m_Name ||
        a.GetLapTime() != b.GetLapTime() || count != b.GetStateCount())
        return false;
    for (std::size_t i = 0; i < count; ++i)
        if (!SameSample(*a.GetState(i), *b.GetState(i)))
            return false;
    return true;
}
