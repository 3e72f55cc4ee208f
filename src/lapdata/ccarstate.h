#pragma once

#include "cfiledirection.h"
#include "util/cvector.h"

#include <wx/string.h>

#include <cstddef>
#include <cstdint>

class cCar;

// Telemetry channels, in the order every menu and settings string uses.
enum
{
    LOGTYPE_FIRST = 0,
    LOGTYPE_SPEED = LOGTYPE_FIRST,
    LOGTYPE_TIME,
    LOGTYPE_RPM,
    LOGTYPE_GEAR,
    LOGTYPE_STEER,
    LOGTYPE_THROTTLE,
    LOGTYPE_BRAKE,
    LOGTYPE_SLIPRATIO,
    LOGTYPE_CAMBER,
    LOGTYPE_SUSPTRAVEL,
    LOGTYPE_LONGFORCE,
    LOGTYPE_LATFORCE,
    LOGTYPE_TYRELOAD,
    LOGTYPE_LONGG,
    LOGTYPE_LATG,
    LOGTYPE_TOTALG,
    LOGTYPE_WHEELANGLE,
    LOGTYPE_SLIPANGLE,
    LOGTYPE_CLUTCH,
    LOGTYPE_VERTSPEED,
    LOGTYPE_LAST,
    // The user's math channels follow the built-in ones: LOGTYPE_MATH + the channel's place in
    // the math library of the lap manager's channel table (cChannelTable).
    LOGTYPE_MATH = LOGTYPE_LAST
};

// Wheel selectors: the four wheels, then combinations of them.
enum
{
    WHEELTYPE_FL = 0,
    WHEELTYPE_FR,
    WHEELTYPE_RL,
    WHEELTYPE_RR,
    WHEELTYPE_AV,
    WHEELTYPE_AVF,
    WHEELTYPE_AVR,
    WHEELTYPE_MIN,
    WHEELTYPE_MIF,
    WHEELTYPE_MIR,
    WHEELTYPE_MAX,
    WHEELTYPE_MAF,
    WHEELTYPE_MAR,
    WHEELTYPE_LAST
};

// One sample of a lap, in SI units as read; conversion to display units happens only in
// GetValue and GetValues, which share one rule for each channel.
class cCarState
{
public:
    explicit cCarState(const cCar* car);

    // The channel in display units. A per-wheel channel takes wheel 0..3 or a combination.
    float GetValue(int type, int wheel) const;
    // The same, with speed in mph or km/h as asked rather than as the display option says: for
    // threads other than the main one, where the option may change at any time.
    float GetValue(int type, int wheel, bool speedInMph) const;
    // One channel of count samples, as GetValue gives it: samples[i]'s value in out[i]. The
    // channel is resolved once for all of them, not once a sample.
    static void GetValues(int type, int wheel, bool speedInMph, const cCarState* const* samples,
                          std::size_t count, double* out);

    // The car the sample was recorded with.
    const cCar* GetCar() const;

    float GetX() const { return m_Position.x; }
    float GetY() const { return m_Position.y; }
    float GetDistance() const { return m_Distance; }

    // The consistency checks of a sample and its neighbours, as bits of what the functions below
    // return.
    enum : unsigned
    {
        CHECK_TIME = 1,   // the neighbours lie at least 2e-6 s apart
        CHECK_FWD = 2,    // the forward vector has unit length
        CHECK_RIGHT = 4,  // the right vector has unit length
        CHECK_RADIUS = 8, // a bend's radius is not vanishingly small
    };

    // CHECK_RIGHT and CHECK_FWD for a direction the file did not give (three zeros), which has
    // no unit vector and so fails the unit-length check.
    unsigned CheckDirections() const;
    // Fills the derived values from the neighbours on either side and reports each failed check
    // through the assertion handler; returns the failed checks.
    unsigned ComputeDerived(const cCarState& prev, const cCarState& next);
    // The same values without reporting anything, for a caller that counts the failures of a
    // whole lap; returns CHECK_TIME and CHECK_RADIUS only, since CheckDirections has checked
    // the directions.
    unsigned Derive(const cCarState& prev, const cCarState& next);

    // The built-in channels' names and codes; a math channel's are the channel table's
    // (cChannelTable), which asks these for the built-in ones.
    static wxString GetLogName(int type);
    static wxString GetLogCode(int type);
    // The unit of the values GetValue gives: "km/h" or "mph", "s", "%" ...; empty for numbers
    // without one (gear, slip ratio).
    static wxString GetLogUnit(int type);
    static wxString GetWheelName(int type);
    static wxString GetWheelCode(int type);
    // The built-in channel of that name or code, in any case; -1 for none.
    static int FindLogName(const wxString& name);
    static int FindLogCode(const wxString& code);
    static int FindWheelName(const wxString& name);
    static int FindWheelCode(const wxString& code);

    static bool IsPerWheel(int type);
    static bool HasZeroLine(int type);
    static bool IsStepped(int type);

    // A speed in m/s in km/h, or in mph.
    static double ToSpeedUnit(double metresPerSecond, bool mph);

    // Process-wide display option, read and written on the main thread only (other threads are
    // given the unit); read by the Speed channel only.
    static bool s_SpeedInMph;

    cVector m_Position;
    float m_Speed = 0.0f; // m/s
    float m_TimeInLap = 0.0f;
    float m_EngineSpeed = 0.0f; // rad/s
    signed char m_Gear = 0;     // 0 reverse, 1 neutral, 2 first ...
    // The car's number (cCar::GetSlot), which fills the room after the gear; a pointer would add
    // eight bytes to every sample.
    std::uint16_t m_CarSlot;
    float m_Steer = 0.0f;
    float m_Throttle = 0.0f;
    float m_Brake = 0.0f;
    float m_Clutch = 0.0f;
    float m_Distance = 0.0f;
    // As the file gives them; Unit() gives the unit vectors.
    cFileDirection m_Right;
    cFileDirection m_Fwd;

    // Derived from the neighbours once the lap is complete.
    float m_Radius = 0.0f; // positive when the centre lies to the car's right, 0 on a straight
    float m_LongAccel = 0.0f;
    float m_LatAccel = 0.0f;
    float m_SlipAngle = 0.0f;

    float m_SuspDeflection[4] = {};
    float m_LatForce[4] = {};
    float m_LongForce[4] = {};
    float m_TyreLoad[4] = {};
    float m_AngularSpeed[4] = {};
    float m_Camber[4] = {};
    float m_WheelAngle[4] = {};
    float m_VertSpeed[4] = {}; // derived

private:
    template <bool kReport> unsigned DeriveValues(const cCarState& prev, const cCarState& next);
    // A built-in channel at one wheel (which the channels of the whole car ignore).
    template <int kType> float WheelValue(int wheel, bool mph) const;
    // The same at a wheel or at a combination of the wheels.
    template <int kType> float Value(int wheel, bool mph) const;
    float GetSlipRatio(int wheel) const;
};
