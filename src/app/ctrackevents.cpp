#include "ctrackevents.h"

#include "cviewstate.h"
#include "graphs/cgraphcontainer.h"
#include "ui/event.h"

void cTrackEvents::OnSetTrackCursorPos(wxCommandEvent& event)
{
    float distance = 0.0f;
    bool recentre = false;
    GetSetTrackCursorPos(event, distance, recentre);
    // The source is the graph view whose child lies under the mouse, if any; taking no cursor
    // away comes from no view.
    cGraphView* source = distance >= 0.0f ? m_Graphs.FindViewAtMouse() : nullptr;
    m_ViewState.SetTrackCursorPos(source, distance, recentre);
}

void cTrackEvents::OnSetTrackSelection(wxCommandEvent& event)
{
    float start = 0.0f;
    float end = 0.0f;
    GetSetTrackSelection(event, start, end);
    m_ViewState.SetTrackSelection(start, end);
}
