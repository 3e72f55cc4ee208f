#include "ceventredirectorhandler.h"

#include <wx/utils.h>

cEventRedirectorHandler::cEventRedirectorHandler(wxWindow* source_, wxWindow* target_,
                                                 bool wheel_, bool esc_)
    : source(source_), target(target_), wheel(wheel_), esc(esc_)
{
    wxASSERT(source_ != 0);
    wxASSERT(source_ != target_);
    wxASSERT((!esc_) || (target_ != 0));
    Bind(wxEVT_MOUSEWHEEL, &cEventRedirectorHandler::OnMouseWheel, this);
    Bind(wxEVT_KEY_DOWN, &cEventRedirectorHandler::OnKeyDown, this);
    if (source_ != nullptr)
        source_->PushEventHandler(this);
}

cEventRedirectorHandler::~cEventRedirectorHandler()
{
    // Take only ourselves off the stack; handlers pushed later stay where they are.
    if (source)
        source->RemoveEventHandler(this);
}

void cEventRedirectorHandler::OnMouseWheel(wxMouseEvent& event)
{
    if (!wheel || !source)
    {
        event.Skip();
        return;
    }
    // Only events the focused source made itself travel to the window under the pointer; one
    // that was already passed on carries another id and is not sent around again.
    if (wxWindow::FindFocus() == source.get() && event.GetId() == source->GetId())
    {
        wxWindow* under = wxFindWindowAtPoint(wxGetMousePosition());
        if (under != nullptr && under != source.get())
        {
            under->GetEventHandler()->ProcessEvent(event);
            return;
        }
    }
    if (target)
    {
        event.SetId(source->GetId());
        target->GetEventHandler()->ProcessEvent(event);
        return;
    }
    event.Skip();
}

void cEventRedirectorHandler::OnKeyDown(wxKeyEvent& event)
{
    if (esc && target && event.GetKeyCode() == WXK_ESCAPE)
    {
        target->GetEventHandler()->ProcessEvent(event);
        return;
    }
    event.Skip();
}
