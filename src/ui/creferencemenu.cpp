/*
 * Builds a menu of reference choices with ticks and turns a chosen id back into a posted request.
 * Fill takes a snapshot of the loaded laps, remakes the items only when it differs from the
 * snapshot kept, and sets the ticks on every call. Command looks an id up in the kept snapshot,
 * not in the manager, so a lap id stands for the lap the menu showed and finds nothing before the
 * first Fill.
 */
#include "creferencemenu.h"

#include "event.h"
#include "analysis/fastestlap.h"
#include "elidedname.h"
#include "lapdata/clap.h"
#include "menuids.h"
#include "model/cmgr.h"

#include <wx/control.h>
#include <wx/menu.h>

#include <algorithm>

static_assert(ID_REFERENCE_LAST - ID_REFERENCE_FIRST + 1 == cReferenceMenu::kIdCount,
              "the main menu keeps an id for every item of the reference menu");

bool cReferenceMenu::sItems::operator==(const sItems& other) const
{
    // Address and serial must both match, so a new lap at a freed address counts as a change.
    const auto same = [](const cObjRef<cLap>& a, const cObjRef<cLap>& b)
    { return a.GetAddress() == b.GetAddress() && a.GetSerial() == b.GetSerial(); };
    return m_Names == other.m_Names && m_Fastest == other.m_Fastest &&
           std::equal(m_Laps.begin(), m_Laps.end(), other.m_Laps.begin(), other.m_Laps.end(), same);
}

cReferenceMenu::sItems cReferenceMenu::ItemsNow()
{
    const cMgr* mgr = cMgr::GetMgr();
    sItems items;
    const std::size_t count = std::min<std::size_t>(mgr->GetLapCount(), kMaxLaps);
    for (std::size_t n = 0; n < count; ++n)
    {
        cLap* lap = mgr->GetLap(n);
        items.m_Laps.push_back(cObjRef<cLap>::Of(lap));
        items.m_Names.push_back(lap->GetName());
    }
    // The search is not cut at kMaxLaps, so the name can be that of a lap the menu does not list.
    if (const cLap* fastest = FindFastestLap(mgr->GetLapsInLoadOrder()))
        items.m_Fastest = fastest->GetName();
    return items;
}

void cReferenceMenu::Fill(wxMenu& menu)
{
    sItems now = ItemsNow();
    // With no laps loaded the new snapshot equals the empty one m_Items starts with; without
    // m_Filled the first Fill would then add no items at all.
    if (!m_Filled || !(now == m_Items))
    {
        while (menu.GetMenuItemCount() > 0)
            menu.Destroy(menu.FindItemByPosition(0));
        // A name is the user's file name: an ampersand in it is a character, not a shortcut.
        const auto label = [](const wxString& name)
        { return wxControl::EscapeMnemonics(ElidedName(name)); };
        menu.AppendCheckItem(m_FirstId + REFERENCE_FASTEST,
                             now.m_Fastest.empty() ? wxString("Fastest lap")
                                                   : "Fastest lap (" + label(now.m_Fastest) + ")",
                             "Compare every lap with the fastest lap loaded, whichever it is");
        menu.AppendCheckItem(m_FirstId + kIdealOffset, "Ideal lap",
                             "Take the time difference from the session's ideal lap; the views "
                             "that need a lap's samples compare with the fastest lap");
        if (!now.m_Names.empty())
            menu.AppendSeparator();
        for (std::size_t n = 0; n < now.m_Names.size(); ++n)
            menu.AppendCheckItem(m_FirstId + kFirstLapOffset + static_cast<int>(n),
                                 label(now.m_Names[n]), "Compare every lap with this one");
        m_Items = std::move(now);
        m_Filled = true;
    }
    const cReferenceLap& reference = cMgr::GetMgr()->GetReference();
    // Ticks are set even when the items were kept: the reference can change while the laps stay
    // the same, and a check item toggles itself when clicked.
    menu.Check(m_FirstId + REFERENCE_FASTEST, reference.GetKind() == REFERENCE_FASTEST);
    menu.Check(m_FirstId + kIdealOffset, reference.GetKind() == REFERENCE_IDEAL);
    for (std::size_t n = 0; n < m_Items.m_Laps.size(); ++n)
        menu.Check(m_FirstId + kFirstLapOffset + static_cast<int>(n),
                   reference.GetKind() == REFERENCE_LAP &&
                       m_Items.m_Laps[n].Is(reference.GetPicked()));
}

bool cReferenceMenu::Command(int id) const
{
    if (id < GetFirstId() || id > GetLastId())
        return false;
    // With a first id of 500, id 503 gives offset 3 and so lap index 1, the second lap listed.
    const int offset = id - m_FirstId;
    if (offset == REFERENCE_FASTEST)
        PostSetReference(REFERENCE_FASTEST, cObjRef<cLap>());
    else if (offset == kIdealOffset)
        PostSetReference(REFERENCE_IDEAL, cObjRef<cLap>());
    else if (offset >= kFirstLapOffset &&
             static_cast<std::size_t>(offset - kFirstLapOffset) < m_Items.m_Laps.size())
        PostSetReference(REFERENCE_LAP,
                         m_Items.m_Laps[static_cast<std::size_t>(offset - kFirstLapOffset)]);
    // An id in the range but past the listed laps still counts as this menu's, though nothing is
    // posted for it.
    return true;
}
