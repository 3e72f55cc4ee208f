#pragma once

#include "ui/ceventredirector.h"
#include "ui/menuids.h"
#include "cgraphview.h"
#include "util/cobjref.h"

#include <wx/menu.h>
#include <wx/scrolwin.h>
#include <wx/window.h>

#include <functional>

class wxBoxSizer;

// The centre pane: a vertical stack of graph views with thin bars between them, each view's
// height a sizer proportion. Dragging a bar shares the height of its two neighbours between
// them; the other views keep theirs. No view gets less than its least height, which keeps its
// graph readable: a stack taller than the pane scrolls.
class cGraphContainer : public wxScrolled<wxWindow>, public cEventRedirector
{
public:
    cGraphContainer(wxWindow* parent, const wxColour& outline, const wxColour& fill);

    // Every view at least its least height, the stack scrolling where they need more room than
    // the pane has.
    bool Layout() override;

    void AddView(cGraphView* view, int proportion);
    // Takes the view out of the stack and destroys it.
    void RemoveView(cGraphView* view);
    // One place up (-1) or down (+1); every view keeps its height.
    void MoveView(cGraphView* view, int delta);
    void EqualizeHeights();

    int GetProportion(int index) const;
    void SetProportion(int index, int proportion);
    void UpdateFirstLast();

    int GetViewCount() const { return static_cast<int>(m_Graphs.size()); }
    // Null for an index outside the views.
    cGraphView* GetView(int index) const;
    int IndexOfView(const cGraphView* view) const;
    // Every view, from the top.
    void ForEachView(const std::function<void(cGraphView&)>& action) const;
    // The view an event names; null when it has been removed.
    cGraphView* Find(const cObjRef<cGraphView>& ref) const { return ref.FindIn(m_Graphs); }
    // The view whose child (its graph, a ruler or the tool bar) the window is; null for any
    // other window.
    cGraphView* FindParentView(const wxWindow* window) const;
    // The view whose child lies under the mouse pointer; null over any other window, and while
    // the main window is not yet on the screen.
    cGraphView* FindViewAtMouse() const;
    // The first view from the top that draws a distance graph; null when there is none.
    cGraphView* GetFirstDistanceGraph() const;
    // The view the File menu exports: the one with the keyboard focus, or the first that draws.
    cGraphView* GetGraphToExport() const;
    bool IsDragging() const { return m_Dragging; }

    // What the views post about the stack, which the main frame routes here: a view moving a
    // place, every view following one's axes, every view the same height.
    void OnMoveGraph(wxCommandEvent& event);
    void OnSyncGraphs(wxCommandEvent& event);
    void OnEqualHeights(wxCommandEvent& event);

    // The proportions two neighbours get when the bar between them leaves them heightA and
    // heightB pixels; their sum stays what it was.
    static void ShareProportions(int total, int heightA, int heightB, int& proportionA,
                                 int& proportionB);

    enum
    {
        ID_EQUALHEIGHTS = ID_POPUP_CONTAINER
    };

private:
    void Restack(const std::vector<int>& proportions);

    void OnLeftDown(wxMouseEvent& event);
    void OnMotion(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    void OnRightDown(wxMouseEvent& event);
    void OnMenu(wxCommandEvent& event);
    void OnPaint(wxPaintEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnCaptureLost(wxMouseCaptureLostEvent& event);
    void OnCreate(wxWindowCreateEvent& event);

    wxBoxSizer* m_TopSizer;
    cGraphViewPtrArray m_Graphs;
    wxColour m_OutlineColour;
    wxColour m_FillColour;
    wxMenu m_Menu;
    bool m_Dragging = false;
    int m_DragIndex = 0;
    wxPoint m_LastMousePos;
    // The toolkit has made the container's window, which it does once the main window is on the
    // screen; the windows inside it then have screen positions.
    bool m_OnScreen = false;
    // Layout is under way: what it sets off lays out without starting over.
    bool m_LayingOut = false;
};
