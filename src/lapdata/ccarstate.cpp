/*
 * Turns the stored quantities of one sample into the channel values that graphs show, and derives
 * from the samples before and after it the ones that need a rate or a curve. Derivation has to
 * come first, since the accelerations, slip angle, vertical wheel speeds and the radius behind the
 * slip ratio are read from its results. A read then picks the channel once through WithType and
 * runs code compiled for that channel, combining four wheels where asked. The tables of names,
 * codes and units are indexed by the same type numbers.
 */
#include "ccarstate.h"

#include "ccar.h"
#include "util/cvector.h"

#include <wx/debug.h>

#include <algorithm>
#include <cmath>
#include <type_traits>

// Shared by all samples. GetLogUnit and the GetValue without a speed argument read it; the other
// readers are told the unit by their caller.
bool cCarState::s_SpeedInMph = false;

namespace
{
constexpr double kRadToDeg = 57.29577951308232;
// The reciprocal of 9.80665, from m/s² to g.
constexpr double kToG = 0.10197162129779283;
// This is 1/1.609, so 100 km/h reads 62.15 mph.
constexpr double kKmhToMph = 0.6215040397762585;
// The second factor is 1/(2 pi), turns per radian: 100 rad/s gives about 954.9 rpm.
constexpr double kRadPerSecToRpm = 60.0 * 0.15915494309189534;
constexpr double kPi = 3.14159265358979323846;
// Below this a radius, a ground speed or a direction's component counts as zero.
constexpr float kTiny = 2.0e-6f;

struct sChannel
{
    const char* name;
    // Both name and code are search keys with case ignored, so each must stay unique in its
    // column; a duplicate further down would never be found.
    const char* code;
    bool perWheel;
    bool zeroLine;
    // The unit the graphs show the channel in (speed's follows the speed unit chosen); empty for
    // a pure number.
    const char* unit;
};

// Indexed directly by LOGTYPE_ value, so the rows must keep the order of those constants. A row
// too few would still compile and leave null names at the end.
const sChannel kChannels[LOGTYPE_LAST] = {
    {"Speed", "spd", false, false, "km/h"},
    {"Time", "tim", false, false, "s"},
    {"Rpm", "rpm", false, false, "rpm"},
    {"Gear", "ger", false, false, ""},
    {"Steer", "str", false, true, "\u00b0"},
    {"Throttle", "thr", false, false, "%"},
    {"Brake", "brk", false, false, "%"},
    {"Slip ratio", "slr", true, true, ""},
    {"Camber", "cmb", true, true, "\u00b0"},
    {"Suspension travel remaining", "stv", true, false, "mm"},
    {"Longitudinal wheel force", "low", true, true, "N"},
    {"Lateral wheel force", "law", true, true, "N"},
    {"Tyre load", "tld", true, true, "N"},
    {"Longitudinal G", "log", false, true, "g"},
    {"Lateral G", "lag", false, true, "g"},
    {"Total G", "tog", false, false, "g"},
    {"Wheel angle", "wan", true, true, "\u00b0"},
    {"Slip angle", "san", false, true, "\u00b0"},
    {"Clutch", "clu", false, false, "%"},
    {"Vertical wheel speed", "vws", true, true, "mm/s"},
};

// Entries 0 to 3 are single wheels in the order of cCar's arrays, and the combinations follow. The
// codes below must keep the same order.
const char* const kWheelNames[WHEELTYPE_LAST] = {
    "Front Left", "Front Right", "Rear Left", "Rear Right", "Avg",       "Avg Front", "Avg Rear",
    "Min",        "Min Front",   "Min Rear",  "Max",        "Max Front", "Max Rear",
};
const char* const kWheelCodes[WHEELTYPE_LAST] = {
    "fl", "fr", "rl", "rr", "av", "avf", "avr", "min", "mif", "mir", "max", "maf", "mar",
};

bool ValidType(int type)
{
    return type >= LOGTYPE_FIRST && type < LOGTYPE_LAST;
}

template <typename Get> int FindIndex(const wxString& text, int count, Get get)
{
    // The first match wins, and its index is itself the type number callers want.
    for (int i = 0; i < count; ++i)
        if (text.CmpNoCase(get(i)) == 0)
            return i;
    return -1;
}

// The turn from the heading to the direction of travel in the track plane, in (-pi, pi]. One
// atan2 of the cross and dot products gives the difference of the two directions' angles already
// inside one turn, at half the cost of two; only the opposite direction needs to be put on the
// positive side.
double HeadingToTravel(const cVector& heading, const cVector& travel)
{
    // The cross product carries the side and the dot product tells ahead from behind. Heading (0,
    // 1) with travel (1, 0) gives cross -1 and dot 0, hence -90 degrees.
    const double cross =
        static_cast<double>(heading.x) * travel.y - static_cast<double>(heading.y) * travel.x;
    const double dot =
        static_cast<double>(heading.x) * travel.x + static_cast<double>(heading.y) * travel.y;
    const double a = std::atan2(cross, dot);
    // atan2 returns -pi when the cross product is -0.0 and the dot product is negative.
    return a <= -kPi ? a + 2.0 * kPi : a;
}
} // namespace

// The car must exist here, as it is asked for its number. The sample does not keep it alive.
cCarState::cCarState(const cCar* car) : m_CarSlot(car->GetSlot()) {}

const cCar* cCarState::GetCar() const
{
    // Once the car has ended its slot holds null, or another car that took the number over, so a
    // car must outlive the reading of its samples.
    return cCar::FromSlot(m_CarSlot);
}

float cCarState::GetSlipRatio(int wheel) const
{
    // In a bend each wheel runs on its own circle. The radius is positive for a centre on the
    // right, as are lateral positions: at radius 50 m a wheel 0.75 m to the right has factor
    // 0.985, so 20 m/s becomes 19.7 m/s. A radius near zero means no correction.
    double factor = 1.0;
    if (std::fabs(m_Radius) > kTiny)
        factor = 1.0 - static_cast<double>(GetCar()->m_WheelLatPos[wheel]) / m_Radius;
    const float groundSpeed = static_cast<float>(m_Speed * factor);
    // Guards the division below; a negative ground speed gives 0 too.
    if (groundSpeed < kTiny)
        return 0.0f;
    // Tread speed over ground speed, less one: 0 when rolling freely, -1 when locked, positive
    // when spinning. With 70 rad/s and a 0.3 m tyre, 21 / 19.7 - 1 is about 0.066.
    return static_cast<float>(static_cast<double>(m_AngularSpeed[wheel]) *
                                  GetCar()->m_TyreRadius[wheel] / groundSpeed -
                              1.0);
}

double cCarState::ToSpeedUnit(double metresPerSecond, bool mph)
{
    // 50 m/s is 180 km/h, or about 111.9 mph.
    return mph ? metresPerSecond * 3.6 * kKmhToMph : metresPerSecond * 3.6;
}

namespace
{
// Carries the channel in the argument's type, so that a generic lambda can use it as a template
// argument.
template <int kType> using tType = std::integral_constant<int, kType>;

// Calls f with the built-in channel's type as a constant, f(tType<type>()), so that the channel
// is chosen once for as many samples as f reads; false for a type that is not a built-in channel.
template <typename F> bool WithType(int type, F&& f)
{
    // Each case calls f, drops its result through the comma and returns true. A new channel needs
    // a case here as well as a branch in WheelValue.
    switch (type)
    {
    case LOGTYPE_SPEED:
        return f(tType<LOGTYPE_SPEED>()), true;
    case LOGTYPE_TIME:
        return f(tType<LOGTYPE_TIME>()), true;
    case LOGTYPE_RPM:
        return f(tType<LOGTYPE_RPM>()), true;
    case LOGTYPE_GEAR:
        return f(tType<LOGTYPE_GEAR>()), true;
    case LOGTYPE_STEER:
        return f(tType<LOGTYPE_STEER>()), true;
    case LOGTYPE_THROTTLE:
        return f(tType<LOGTYPE_THROTTLE>()), true;
    case LOGTYPE_BRAKE:
        return f(tType<LOGTYPE_BRAKE>()), true;
    case LOGTYPE_SLIPRATIO:
        return f(tType<LOGTYPE_SLIPRATIO>()), true;
    case LOGTYPE_CAMBER:
        return f(tType<LOGTYPE_CAMBER>()), true;
    case LOGTYPE_SUSPTRAVEL:
        return f(tType<LOGTYPE_SUSPTRAVEL>()), true;
    case LOGTYPE_LONGFORCE:
        return f(tType<LOGTYPE_LONGFORCE>()), true;
    case LOGTYPE_LATFORCE:
        return f(tType<LOGTYPE_LATFORCE>()), true;
    case LOGTYPE_TYRELOAD:
        return f(tType<LOGTYPE_TYRELOAD>()), true;
    case LOGTYPE_LONGG:
        return f(tType<LOGTYPE_LONGG>()), true;
    case LOGTYPE_LATG:
        return f(tType<LOGTYPE_LATG>()), true;
    case LOGTYPE_TOTALG:
        return f(tType<LOGTYPE_TOTALG>()), true;
    case LOGTYPE_WHEELANGLE:
        return f(tType<LOGTYPE_WHEELANGLE>()), true;
    case LOGTYPE_SLIPANGLE:
        return f(tType<LOGTYPE_SLIPANGLE>()), true;
    case LOGTYPE_CLUTCH:
        return f(tType<LOGTYPE_CLUTCH>()), true;
    case LOGTYPE_VERTSPEED:
        return f(tType<LOGTYPE_VERTSPEED>()), true;
    default:
        return false;
    }
}

bool ValidWheel(int wheel)
{
    // Accepts single wheels and combinations alike.
    return wheel >= 0 && wheel < WHEELTYPE_LAST;
}

// A combination of the four wheels' values (WHEELTYPE_AV and after).
float Combine(int wheel, const float (&w)[4])
{
    // The default takes every number not listed, so the caller must have ruled out single wheels
    // and numbers out of range. Value and ValidWheel do that between them.
    switch (wheel)
    {
    case WHEELTYPE_AV:
        return static_cast<float>((static_cast<double>(w[0]) + w[1] + w[2] + w[3]) * 0.25);
    case WHEELTYPE_AVF:
        return static_cast<float>((static_cast<double>(w[0]) + w[1]) * 0.5);
    case WHEELTYPE_AVR:
        return static_cast<float>((static_cast<double>(w[2]) + w[3]) * 0.5);
    case WHEELTYPE_MIN:
        return std::min({w[0], w[1], w[2], w[3]});
    case WHEELTYPE_MIF:
        return std::min(w[0], w[1]);
    case WHEELTYPE_MIR:
        return std::min(w[2], w[3]);
    case WHEELTYPE_MAX:
        return std::max({w[0], w[1], w[2], w[3]});
    case WHEELTYPE_MAF:
        return std::max(w[0], w[1]);
    default: // WHEELTYPE_MAR
        return std::max(w[2], w[3]);
    }
}
} // namespace

// Only the branch of kType is compiled, so a loop over samples carries no choice of channel.
// Channels of the whole car ignore the wheel, and only speed looks at mph. Gear is stored one
// higher than shown: a stored 3 reads 2. Suspension travel goes from metres to millimetres: a
// reference length of 0.30 less a deflection of 0.05 reads 250.
template <int kType> float cCarState::WheelValue(int wheel, bool mph) const
{
    if constexpr (kType == LOGTYPE_SPEED)
        return static_cast<float>(ToSpeedUnit(m_Speed, mph));
    else if constexpr (kType == LOGTYPE_TIME)
        return m_TimeInLap;
    else if constexpr (kType == LOGTYPE_RPM)
        return static_cast<float>(m_EngineSpeed * kRadPerSecToRpm);
    else if constexpr (kType == LOGTYPE_GEAR)
        return static_cast<float>(m_Gear - 1);
    else if constexpr (kType == LOGTYPE_STEER)
        return static_cast<float>(m_Steer * kRadToDeg);
    else if constexpr (kType == LOGTYPE_THROTTLE)
        return m_Throttle * 100.0f;
    else if constexpr (kType == LOGTYPE_BRAKE)
        return m_Brake * 100.0f;
    else if constexpr (kType == LOGTYPE_SLIPRATIO)
        return GetSlipRatio(wheel);
    else if constexpr (kType == LOGTYPE_CAMBER)
        return static_cast<float>(m_Camber[wheel] * kRadToDeg);
    else if constexpr (kType == LOGTYPE_SUSPTRAVEL)
        return static_cast<float>(
            (static_cast<double>(GetCar()->m_SuspRefLength[wheel]) - m_SuspDeflection[wheel]) *
            1000.0);
    else if constexpr (kType == LOGTYPE_LONGFORCE)
        return m_LongForce[wheel];
    else if constexpr (kType == LOGTYPE_LATFORCE)
        return m_LatForce[wheel];
    else if constexpr (kType == LOGTYPE_TYRELOAD)
        return m_TyreLoad[wheel];
    else if constexpr (kType == LOGTYPE_LONGG)
        return static_cast<float>(m_LongAccel * kToG);
    else if constexpr (kType == LOGTYPE_LATG)
        return static_cast<float>(m_LatAccel * kToG);
    else if constexpr (kType == LOGTYPE_TOTALG)
        return static_cast<float>(std::sqrt(static_cast<double>(m_LongAccel) * m_LongAccel +
                                            static_cast<double>(m_LatAccel) * m_LatAccel) *
                                  kToG);
    else if constexpr (kType == LOGTYPE_WHEELANGLE)
        return static_cast<float>(m_WheelAngle[wheel] * kRadToDeg);
    else if constexpr (kType == LOGTYPE_SLIPANGLE)
        return static_cast<float>(m_SlipAngle * kRadToDeg);
    else if constexpr (kType == LOGTYPE_CLUTCH)
        return m_Clutch * 100.0f;
    else
    {
        // The condition depends on kType, so it is checked only when this branch is compiled: a
        // channel given to WithType but not to this chain stops the build.
        static_assert(kType == LOGTYPE_VERTSPEED, "every channel has its value");
        return m_VertSpeed[wheel] * 1000.0f;
    }
}

template <int kType> float cCarState::Value(int wheel, bool mph) const
{
    // The wheel must have passed ValidWheel, as a negative one would index before the arrays.
    if (wheel < 4)
        return WheelValue<kType>(wheel, mph);
    // The four values are converted before they are combined. For a channel of the whole car all
    // four are equal, so any combination gives that same value.
    const float w[4] = {WheelValue<kType>(0, mph), WheelValue<kType>(1, mph),
                        WheelValue<kType>(2, mph), WheelValue<kType>(3, mph)};
    return Combine(wheel, w);
}

float cCarState::GetValue(int type, int wheel) const
{
    return GetValue(type, wheel, s_SpeedInMph);
}

float cCarState::GetValue(int type, int wheel, bool speedInMph) const
{
    float value = 0.0f;
    // The wheel is tested first, so a bad one never reaches the arrays. For a bad wheel or type
    // the value stays 0.
    const bool known =
        ValidWheel(wheel) &&
        WithType(type, [&](auto t) { value = Value<decltype(t)::value>(wheel, speedInMph); });
    if (!known)
        wxFAIL;
    return value;
}

void cCarState::GetValues(int type, int wheel, bool speedInMph, const cCarState* const* samples,
                          std::size_t count, double* out)
{
    // The type is resolved once for the whole run of samples, outside the loops. Every pointer in
    // samples must be valid and out must have room for count values.
    const bool known = ValidWheel(wheel) &&
                       WithType(type,
                                [&](auto t)
                                {
                                    constexpr int kType = decltype(t)::value;
                                    // One wheel's value, the common case, in a loop of its own.
                                    if (wheel < 4)
                                        for (std::size_t i = 0; i < count; ++i)
                                            out[i] =
                                                samples[i]->WheelValue<kType>(wheel, speedInMph);
                                    else
                                        for (std::size_t i = 0; i < count; ++i)
                                            out[i] = samples[i]->Value<kType>(wheel, speedInMph);
                                });
    if (!known)
    {
        wxFAIL;
        // The caller gets zeros rather than whatever out held before.
        std::fill(out, out + count, 0.0);
    }
}

// Rates are taken across both neighbours, from prev to next, and so centre on this sample. From
// the neighbours it reads only time, position, speed and suspension deflection, none of which it
// writes, so the samples of a lap can be derived in any order. kReport adds the assertions and the
// checks of the unit vectors; the time and radius checks are reported either way.
template <bool kReport>
unsigned cCarState::DeriveValues(const cCarState& prev, const cCarState& next)
{
    // Each direction's unit vector once: the sample reads it several times below.
    const cVector fwd = m_Fwd.Unit();
    const cVector right = m_Right.Unit();
    unsigned failed = 0;
    if (kReport)
    {
        wxASSERT(next.m_TimeInLap - prev.m_TimeInLap > 2.0e-6);
        wxASSERT(fabs(1.0f - fwd.Length()) < 2.0e-6);
        wxASSERT(fabs(1.0f - right.Length()) < 2.0e-6);
        // Written as a negated "less than" so that a NaN length fails as well.
        if (!(fabs(1.0f - fwd.Length()) < 2.0e-6))
            failed |= CHECK_FWD;
        if (!(fabs(1.0f - right.Length()) < 2.0e-6))
            failed |= CHECK_RIGHT;
    }

    // Neighbours at the same instant give no rates at all; the sample keeps its zeros rather
    // than infinities.
    const double dt = static_cast<double>(next.m_TimeInLap) - prev.m_TimeInLap;
    // Leaves before any member is written; a NaN time ends here too.
    if (!(dt > 2.0e-6))
        return failed | CHECK_TIME;

    // The chord from the previous to the next position stands for the direction of travel at this
    // sample.
    cVector d = next.m_Position - prev.m_Position;
    d.Normalise();
    // Acceleration along the path: speeds of 30.0 and 30.1 m/s at 0.02 s apart give 5 m/s².
    const float at = static_cast<float>((static_cast<double>(next.m_Speed) - prev.m_Speed) / dt);

    cVector n;
    float ac = 0.0f;
    cVector centre;
    // The circle through the three positions gives the bend. Without one, ac stays 0 and m_Radius
    // is left as it was, so only the change of speed counts.
    if (Circumcentre(prev.m_Position, m_Position, next.m_Position, centre))
    {
        n = centre - m_Position;
        m_Radius = n.Length();
        if (kReport)
            wxASSERT(m_Radius > 2.0e-6);
        if (!(m_Radius > 2.0e-6))
            failed |= CHECK_RADIUS;
        n.Normalise(m_Radius);
        // Acceleration towards the centre, v²/r: 30 m/s at 100 m gives 9 m/s², about 0.92 g. The
        // test avoids dividing by a radius near zero.
        if (m_Radius > kTiny)
            ac = static_cast<float>(static_cast<double>(m_Speed) * m_Speed / m_Radius);
    }

    const float nRight = n.Dot(right);
    // The whole acceleration is at along the path plus ac towards the centre. Projecting both
    // parts onto the car's own axes splits it rightly even when the car slides at an angle to its
    // path.
    m_LongAccel = static_cast<float>(static_cast<double>(d.Dot(fwd)) * at +
                                     static_cast<double>(n.Dot(fwd)) * ac);
    m_LatAccel = static_cast<float>(static_cast<double>(d.Dot(right)) * at +
                                    static_cast<double>(nRight) * ac);
    // A centre on the left makes the radius negative, the sign GetSlipRatio relies on. It is
    // applied last, because the radius served as a plain length above.
    if (nRight < 0)
        m_Radius = -m_Radius;

    // An angle needs two directions in the track plane. A car standing still, or a heading with no
    // horizontal part, leaves the slip angle unchanged.
    const bool moved = std::fabs(d.x) > kTiny || std::fabs(d.y) > kTiny;
    const bool headed = std::fabs(fwd.x) > kTiny || std::fabs(fwd.y) > kTiny;
    if (moved && headed)
        m_SlipAngle = static_cast<float>(HeadingToTravel(fwd, d));

    // Positive while the deflection grows: from 0.010 to 0.012 m in 0.02 s is 0.1 m/s, shown as
    // 100 mm/s.
    for (int w = 0; w < 4; ++w)
        m_VertSpeed[w] = static_cast<float>(
            (static_cast<double>(next.m_SuspDeflection[w]) - prev.m_SuspDeflection[w]) / dt);
    return failed;
}

unsigned cCarState::CheckDirections() const
{
    // Looks at the stored vectors alone, so it needs no neighbours and can run before any
    // derivation. It uses the same bits as DeriveValues.
    unsigned failed = 0;
    if (!m_Right.IsGiven())
        failed |= CHECK_RIGHT;
    if (!m_Fwd.IsGiven())
        failed |= CHECK_FWD;
    return failed;
}

unsigned cCarState::ComputeDerived(const cCarState& prev, const cCarState& next)
{
    // The reporting form, which asserts on bad input in debug builds.
    return DeriveValues<true>(prev, next);
}

unsigned cCarState::Derive(const cCarState& prev, const cCarState& next)
{
    // The same arithmetic and stored results without assertions; a direction that is not of unit
    // length goes unreported, which CheckDirections can partly cover.
    return DeriveValues<false>(prev, next);
}

wxString cCarState::GetLogName(int type)
{
    // Only numbers past the end assert; one below the first channel quietly gives an empty string.
    wxASSERT(type < LOGTYPE_LAST);
    return ValidType(type) ? wxString(kChannels[type].name) : wxString();
}

wxString cCarState::GetLogUnit(int type)
{
    wxASSERT(type < LOGTYPE_LAST);
    // Follows the flag that GetValue reads by default, so label and number agree.
    if (type == LOGTYPE_SPEED && s_SpeedInMph)
        return "mph";
    // The degree sign is not ASCII, so units are decoded as UTF-8, unlike names and codes.
    return ValidType(type) ? wxString::FromUTF8(kChannels[type].unit) : wxString();
}

wxString cCarState::GetLogCode(int type)
{
    wxASSERT(type < LOGTYPE_LAST);
    return ValidType(type) ? wxString(kChannels[type].code) : wxString();
}

wxString cCarState::GetWheelName(int type)
{
    wxASSERT(type < WHEELTYPE_LAST);
    return (type >= 0 && type < WHEELTYPE_LAST) ? wxString(kWheelNames[type]) : wxString();
}

wxString cCarState::GetWheelCode(int type)
{
    wxASSERT(type < WHEELTYPE_LAST);
    return (type >= 0 && type < WHEELTYPE_LAST) ? wxString(kWheelCodes[type]) : wxString();
}

int cCarState::FindLogName(const wxString& name)
{
    // Gives -1 for an unknown name, which IsPerWheel and HasZeroLine answer with false.
    return FindIndex(name, LOGTYPE_LAST, [](int i) { return kChannels[i].name; });
}

int cCarState::FindLogCode(const wxString& code)
{
    return FindIndex(code, LOGTYPE_LAST, [](int i) { return kChannels[i].code; });
}

int cCarState::FindWheelName(const wxString& name)
{
    // Finds combinations such as "Avg Front" as well as single wheels.
    return FindIndex(name, WHEELTYPE_LAST, [](int i) { return kWheelNames[i]; });
}

int cCarState::FindWheelCode(const wxString& code)
{
    return FindIndex(code, WHEELTYPE_LAST, [](int i) { return kWheelCodes[i]; });
}

bool cCarState::IsPerWheel(int type)
{
    // The range test comes first and keeps a bad type from indexing the table.
    return ValidType(type) && kChannels[type].perWheel;
}

bool cCarState::HasZeroLine(int type)
{
    return ValidType(type) && kChannels[type].zeroLine;
}

bool cCarState::IsStepped(int type)
{
    // Gears are whole numbers, with no value between 2 and 3 to pass through.
    return type == LOGTYPE_GEAR;
}
