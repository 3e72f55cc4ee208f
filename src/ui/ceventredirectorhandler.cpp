#include "ceventredirectorhandler.h"

#include <wx/utils.h>

cEventRedirectorHandler::cEventRedirectorHandler(wxWindow* source, wxWindow* target, bool wheel,
                                                 bool esc)
    : m_Source(source), m_Target(target), m_Wheel(wheel), m_Esc(esc)
{
    wxASSERT(source != 0);
    wxASSERT(source != target);
    wxASSERT((!esc) || (target != 0));
    Bind(wxEVT_MOUSEWHEEL, &cEventRedirectorHandler::OnMouseWheel, this);
    Bind(wxEVT_KEY_DOWN, &cEventRedirectorHandler::OnKeyDown, this);
    if (source != nullptr)
        source->PushEventHandler(this);
}

cEventRedirectorHandler::~cEventRedirectorHandler()
{
    // Take only ourselves off the stack; handlers pushed later stay where they are.
    if (m_Source)
        m_Source->RemoveEventHandler(this);
}

void cEventRedirectorHandler::OnMouseWheel(wxMouseEvent& event)
{
    if (!m_Wheel || !m_Source)
    {
        event.Skip();
        return;
    }
    // Only events the focused source made itself travel to the window under the pointer; one
    // that was already passed on carries another id and is not sent around again.
    if (wxWindow::FindFocus() == m_Source.get() && event.GetId() == m_Source->GetId())
    {
        wxWindow* under = wxFindWindowAtPoint(wxGetMousePosition());
        if (under != nullptr && under != m_Source.get())
        {
            under->GetEventHandler()->ProcessEvent(event);
            return;
        }
    }
    if (m_Target)
    {
        event.SetId(m_Source->GetId());
        m_Target->GetEventHandler()->ProcessEvent(event);
        return;
    }
    event.Skip();
}

void cEventRedirectorHandler::OnKeyDown(wxKeyEvent& event)
{
    if (m_Esc && m_Target && event.GetKeyCode() == WXK_ESCAPE)
    {
        m_Target->GetEventHandler()->ProcessEvent(event);
        return;
    }
    event.Skip();
}
