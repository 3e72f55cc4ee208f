#pragma once

#include "util/cobjref.h"

#include <wx/string.h>

#include <vector>

class cLap;
class wxMenu;

// The choice of the reference lap as the items of a menu: "Fastest lap" with the lap it gives
// now, "Ideal lap", then every lap loaded by name, the choice in force ticked. A command of it posts the
// choice to the main frame, which makes it the reference. The legend's context menu and the main
// menu both show it, each with ids of its own.
class cReferenceMenu
{
public:
    // The menu's ids: "Fastest lap" at firstId, "Ideal lap" after it (kFirstLapOffset ids for
    // the kinds that find their lap by a rule), then the laps: the first kMaxLaps in the manager's order, a
    // menu longer than a screen being no choice.
    static constexpr int kIdealOffset = 1;
    static constexpr int kFirstLapOffset = 2;
    static constexpr int kMaxLaps = 100;
    static constexpr int kIdCount = kFirstLapOffset + kMaxLaps;

    explicit cReferenceMenu(int firstId) : m_FirstId(firstId) {}

    int GetFirstId() const { return m_FirstId; }
    int GetLastId() const { return m_FirstId + kIdCount - 1; }

    // Makes the items anew for the laps loaded, unless they are still those the menu holds; then
    // ticks the choice in force. The menu must hold no other items.
    void Fill(wxMenu& menu);
    // Whether the id is one of the menu's; when it names a choice, the choice is posted.
    bool Command(int id) const;

private:
    // What the items were made for: the laps by their names, and the fastest lap's name.
    struct sItems
    {
        std::vector<cObjRef<cLap>> m_Laps;
        std::vector<wxString> m_Names;
        wxString m_Fastest;
        bool operator==(const sItems& other) const;
    };
    static sItems ItemsNow();

    int m_FirstId;
    sItems m_Items;
    bool m_Filled = false;
};
