#include "cidlerecompute.h"

#include <wx/app.h>
#include <wx/window.h>

cIdleRecompute::cIdleRecompute(wxWindow* pane, std::function<void()> recompute,
                               std::function<bool()> stale)
    : m_Pane(pane), m_Recompute(std::move(recompute)), m_Stale(std::move(stale))
{
    m_Pane->Bind(wxEVT_IDLE, &cIdleRecompute::OnIdle, this);
}

cIdleRecompute::~cIdleRecompute()
{
    m_Pane->Unbind(wxEVT_IDLE, &cIdleRecompute::OnIdle, this);
}

void cIdleRecompute::Ask()
{
    m_Asked = true;
    // The request may come while nothing else is about to happen: the idle time it waits for
    // must come all the same.
    wxWakeUpIdle();
}

bool cIdleRecompute::IsDue() const
{
    return m_Asked || (m_Stale && m_Stale());
}

void cIdleRecompute::OnIdle(wxIdleEvent& event)
{
    event.Skip();
    if (!m_Pane->IsShownOnScreen() || !IsDue())
        return;
    // Cleared first: a recompute that finds more to do asks again.
    m_Asked = false;
    m_Recompute();
}
