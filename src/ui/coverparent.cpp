#include "coverparent.h"

#include <wx/dialog.h>
#include <wx/display.h>

#include <algorithm>

cOverParent::cOverParent(wxDialog& dialog) : m_Dialog(dialog)
{
    m_Dialog.Bind(wxEVT_SHOW, &cOverParent::OnShow, this);
}

cOverParent::~cOverParent()
{
    // The dialog outlives this part of it while it is destroyed.
    m_Dialog.Unbind(wxEVT_SHOW, &cOverParent::OnShow, this);
}

void cOverParent::Aim()
{
    const wxWindow* parent = m_Dialog.GetParent();
    if (parent == nullptr || !parent->IsShownOnScreen())
        return;
    // The parent's client area as the screen has it now: the position the toolkit keeps for a
    // window the user or the window manager moved can be out of date.
    const wxRect client(parent->ClientToScreen(wxPoint(0, 0)), parent->GetClientSize());
    const wxSize size = m_Dialog.GetSize();
    wxPoint aim(client.x + (client.width - size.x) / 2, client.y + (client.height - size.y) / 2);
    const int display = wxDisplay::GetFromWindow(parent);
    if (display != wxNOT_FOUND)
    {
        // Within the display, its top left corner first: the title bar stays reachable.
        const wxRect area = wxDisplay(static_cast<unsigned>(display)).GetClientArea();
        aim.x = std::max(area.x, std::min(aim.x, area.GetRight() + 1 - size.x));
        aim.y = std::max(area.y, std::min(aim.y, area.GetBottom() + 1 - size.y));
    }
    m_Aim = aim;
    m_Size = size;
    m_Dialog.Move(m_Aim);
}

void cOverParent::OnShow(wxShowEvent& event)
{
    event.Skip();
    if (!event.IsShown() || m_Aim == wxDefaultPosition)
        return;
    // Once on the screen the dialog is asked again; the toolkit passes a move on only when the
    // place differs from the one it last knew, which may be the very place it was aimed at.
    AskForAim();
    // A window manager busy elsewhere may place the dialog on its own after that request: once
    // the events of the showing are handled, a dialog found elsewhere is asked once more.
    m_Dialog.CallAfter(
        [this]
        {
            if (m_Dialog.IsShown() && m_Dialog.GetPosition() != m_Aim)
                AskForAim();
        });
}

void cOverParent::AskForAim()
{
    m_Dialog.SetSize(wxRect(m_Aim + wxPoint(1, 1), m_Size));
    m_Dialog.SetSize(wxRect(m_Aim, m_Size));
}
