#pragma once

class cGraphContainer;
class cViewState;
class wxCommandEvent;

// The track cursor and selection the views post, which the main frame routes here and which go
// on to the shared view state, a cursor with the graph view under the mouse as its source.
class cTrackEvents
{
public:
    cTrackEvents(cViewState& viewState, const cGraphContainer& graphs)
        : m_ViewState(viewState), m_Graphs(graphs)
    {
    }

    void OnSetTrackCursorPos(wxCommandEvent& event);
    void OnSetTrackSelection(wxCommandEvent& event);

private:
    cViewState& m_ViewState;
    const cGraphContainer& m_Graphs;
};
