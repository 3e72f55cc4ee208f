#pragma once

#include <wx/string.h>

#include <cstdint>

// The car of one lap and its set-up, as the lap file's header gives them. Every per-wheel array
// is indexed by wheel: 0 front left, 1 front right, 2 rear left, 3 rear right.
class cCar
{
public:
    cCar() = default;
    cCar(const cCar& other) { *this = other; }
    cCar& operator=(const cCar&) = default;
    virtual ~cCar() = default;

    // The car's number among the cars that exist, which each sample of a lap keeps in place of a
    // pointer to its car: two bytes instead of eight in every sample. A copy of a car has a number
    // of its own; a car's number is free again once the car has ended.
    std::uint16_t GetSlot() const { return m_Slot.m_Number; }
    // The car of that number.
    static const cCar* FromSlot(std::uint16_t slot);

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

private:
    // Takes a free number for the car it is part of, and frees it when the car ends; assigning
    // one car to another copies the set-up and leaves each car its number.
    struct sSlot
    {
        explicit sSlot(const cCar* car);
        sSlot(const sSlot&) = delete;
        sSlot& operator=(const sSlot&) { return *this; }
        ~sSlot();
        const std::uint16_t m_Number;
    };
    sSlot m_Slot{this};
};
