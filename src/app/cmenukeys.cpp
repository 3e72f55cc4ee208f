#include "cmenukeys.h"

#include <wx/accel.h>
#include <wx/event.h>
#include <wx/menu.h>
#include <wx/spinctrl.h>
#include <wx/textentry.h>
#include <wx/window.h>

#include <memory>

namespace
{
// Alt, Control and Shift, the modifiers a shortcut names; the others (the Windows key, Num Lock)
// are no part of what the user means by it.
constexpr int kShortcutModifiers = wxMOD_ALT | wxMOD_CONTROL | wxMOD_SHIFT;

int ModifiersOf(const wxAcceleratorEntry& entry)
{
    int modifiers = wxMOD_NONE;
    if (entry.GetFlags() & wxACCEL_ALT)
        modifiers |= wxMOD_ALT;
    if (entry.GetFlags() & wxACCEL_CTRL)
        modifiers |= wxMOD_CONTROL;
    if (entry.GetFlags() & wxACCEL_SHIFT)
        modifiers |= wxMOD_SHIFT;
    return modifiers;
}
} // namespace

cMenuKeys::cMenuKeys(const wxMenuBar& bar)
{
    for (std::size_t i = 0; i < bar.GetMenuCount(); ++i)
        if (bar.IsEnabledTop(i))
            AddMenu(*bar.GetMenu(i));
}

void cMenuKeys::AddMenu(const wxMenu& menu)
{
    for (const wxMenuItem* item : menu.GetMenuItems())
    {
        if (!item->IsEnabled())
            continue;
        if (const wxMenu* sub = item->GetSubMenu())
        {
            AddMenu(*sub);
            continue;
        }
        const std::unique_ptr<wxAcceleratorEntry> entry(item->GetAccel());
        if (entry && entry->IsOk())
            m_Keys.push_back({ModifiersOf(*entry), entry->GetKeyCode(), item->GetId()});
    }
}

int cMenuKeys::Find(const wxKeyEvent& event) const
{
    const int modifiers = event.GetModifiers() & kShortcutModifiers;
    const int code = event.GetKeyCode();
    for (const sKey& key : m_Keys)
        if (key.m_Code == code && key.m_Modifiers == modifiers)
            return key.m_Id;
    return -1;
}

bool cMenuKeys::IsTypingField(const wxWindow* window)
{
    // A number box is no text entry to the library, but the user types into it all the same.
    if (dynamic_cast<const wxSpinCtrlBase*>(window) != nullptr)
        return window->IsEnabled();
    const auto* entry = dynamic_cast<const wxTextEntry*>(window);
    return entry != nullptr && entry->IsEditable();
}
