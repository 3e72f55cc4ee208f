#pragma once

#include <wx/string.h>

// The car of one lap and its set-up, as the lap file's header gives them. Every per-wheel array
// is indexed by wheel: 0 front left, 1 front right, 2 rear left, 3 rear right.
class cCar
{
public:
    cCar() = default;
    virtual ~cCar() = default;

    wxString m_Name;
    float m_FrontAntiRoll = 0.0f;
    float m_RearAntiRoll = 0.0f;
    float m_FinalDrive = 0.0f;
    signed char m_GearCount = 0;
    float m_GearRatio[6] = {};

    float m_WheelLatPos[4] = {};  // metres, positive to the right
    float m_WheelLongPos[4] = {}; // metres, positive forward
    float m_TyreRadius[4] = {};
    float m_SuspRefLength[4] = {}; // travel remaining is this minus the deflection
    signed char m_TyreType[4] = {};
    float m_SpringStiffness[4] = {};
    float m_BumpDamping[4] = {};
    float m_ReboundDamping[4] = {};
    float m_BrakeStrength[4] = {};
};
