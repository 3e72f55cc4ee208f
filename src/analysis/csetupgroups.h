#pragma once

#include <wx/string.h>

#include <cstddef>
#include <vector>

class cCar;

// Laps driven on one set-up, and what changed between set-ups. A set-up is every field of it the
// lap file's header holds: both anti-roll bars, the final drive, the gears and their ratios, and
// per wheel the tyre, spring, bump and rebound damping, brake strength and ride height. Two cars
// are of one set-up when every field is equal to the bit (a field that is not a number equals
// only the same bits), and the groups are named "A", "B", … in the order they were first
// driven, "Z" followed by "AA".
class cSetupGroups
{
public:
    // The rows of the properties pane a set-up field is shown in.
    enum ePart
    {
        SETUPPART_BRAKES,
        SETUPPART_RIDEHEIGHT,
        SETUPPART_SPRINGS,
        SETUPPART_BUMP,
        SETUPPART_REBOUND,
        SETUPPART_ANTIROLL,
        SETUPPART_GEARS,
        SETUPPART_FINALDRIVE,
        SETUPPART_TYRES,
        SETUPPART_COUNT
    };

    // One field that differs, its values as the properties pane writes them (springs, dampers
    // and anti-roll bars in thousands to a tenth, ratios to a hundredth, ride height to a
    // thousandth of a metre, brakes whole; "invalid" for a value out of any physical range).
    // A field of both wheels of an axle that changed alike is one change ("Front spring").
    struct sChange
    {
        ePart m_Part = SETUPPART_BRAKES;
        wxString m_Name; // "Front spring", "Rear left ride height", "Final drive", "Gear 3"
        wxString m_Old;
        wxString m_New;
        // "Front spring 62.0 → 66.0".
        wxString GetText() const;
    };

    static bool IsSameSetup(const cCar& a, const cCar& b);
    // What differs from one car's set-up to the other's, in the order of the header: anti-roll,
    // final drive, gears, then the front and the rear axle's fields.
    static std::vector<sChange> Changes(const cCar& from, const cCar& to);
    // The properties rows in which the set-ups differ, by ePart.
    static std::vector<bool> DifferingParts(const cCar& a, const cCar& b);
    // "A" for 0, "B" for 1, … "AA" for 26.
    static wxString GroupName(std::size_t group);

    // The cars in the order driven; each gets the group of the first car of its set-up.
    void Compute(const std::vector<const cCar*>& cars);
    std::size_t GetGroupCount() const { return m_FirstCar.size(); }
    // The group of car i of those given.
    std::size_t GetGroup(std::size_t car) const { return m_GroupOf[car]; }
    // The first car of the group, in the order given.
    std::size_t GetFirstCar(std::size_t group) const { return m_FirstCar[group]; }

private:
    std::vector<std::size_t> m_GroupOf;
    std::vector<std::size_t> m_FirstCar;
};
