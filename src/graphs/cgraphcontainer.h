#pragma once

#include "app/ceventredirector.h"
#include "cgraphview.h"

#include <wx/window.h>

class wxBoxSizer;

// The centre pane: a vertical stack of graph views with thin bars between them, each view's
// height a sizer proportion. This first version stacks, removes, moves and equalises the views;
// dragging the bars comes with the graphs.
class cGraphContainer : public wxWindow, public cEventRedirector
{
public:
    cGraphContainer(wxWindow* parent, const wxColour& outline, const wxColour& fill);

    void AddView(cGraphView* view, int proportion);
    void RemoveView(cGraphView* view);
    void MoveView(cGraphView* view, int delta);
    void EqualizeHeights();

    int GetProportion(int index) const;
    void SetProportion(int index, int proportion);

    int GetViewCount() const { return static_cast<int>(m_Graphs.size()); }
    cGraphView* GetView(int index) const { return m_Graphs[index]; }
    int IndexOfView(const cGraphView* view) const;

private:
    void Rebuild(const std::vector<int>& proportions);
    void UpdateFirstLast();

    wxBoxSizer* m_TopSizer;
    cGraphViewPtrArray m_Graphs;
    wxColour m_OutlineColour;
    wxColour m_FillColour;
};
