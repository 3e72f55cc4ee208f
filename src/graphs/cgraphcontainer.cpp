/*
 * Stacks graph views in a vertical box sizer and lets the user drag the bars between them. The
 * view list and the sizer describe the same stack: view i is sizer item 2 * i, and the spacer
 * above it is item 2 * i - 1, so a change to one must be matched in the other. Heights live only
 * in the sizer items' proportions, which take effect at the next Layout. A press on a bar picks
 * the pair to resize and captures the mouse, motion shares out the pair's proportions again, and
 * release or loss of the capture ends the drag.
 */
#include "cgraphcontainer.h"

#include "ui/event.h"

#include <wx/dcclient.h>
#include <wx/sizer.h>
#include <wx/utils.h>

#include <algorithm>
#include <climits>

namespace
{
constexpr int kBarHeight = 4;
// Large, so that whole-number shares stay fine: moving a bar by one pixel still changes the
// proportions of views several hundred pixels high.
constexpr int kEqualProportion = 10000;
// Pixels a scroll unit of the stack.
constexpr int kScrollStep = 10;
} // namespace

cGraphContainer::cGraphContainer(wxWindow* parent, const wxColour& outline, const wxColour& fill)
    : wxScrolled<wxWindow>(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                           wxBORDER_NONE | wxVSCROLL, "panel"),
      m_OutlineColour(outline), m_FillColour(fill)
{
    SetBackgroundColour(*wxWHITE);
    // A horizontal rate of 0 leaves only vertical scrolling; the views always take the pane's
    // width.
    SetScrollRate(0, kScrollStep);
    m_Menu.Append(ID_EQUALHEIGHTS, "Equal height graphs");
    m_TopSizer = new wxBoxSizer(wxVERTICAL);
    SetSizer(m_TopSizer);
    // The container shows only in the gaps between views, where the bars are.
    SetCursor(wxCursor(wxCURSOR_SIZENS));
    Redirect(this, nullptr, true, false);

    Bind(wxEVT_LEFT_DOWN, &cGraphContainer::OnLeftDown, this);
    Bind(wxEVT_MOTION, &cGraphContainer::OnMotion, this);
    Bind(wxEVT_LEFT_UP, &cGraphContainer::OnLeftUp, this);
    Bind(wxEVT_RIGHT_DOWN, &cGraphContainer::OnRightDown, this);
    Bind(wxEVT_MENU, &cGraphContainer::OnMenu, this);
    Bind(wxEVT_PAINT, &cGraphContainer::OnPaint, this);
    Bind(wxEVT_SIZE, &cGraphContainer::OnSize, this);
    Bind(wxEVT_MOUSE_CAPTURE_LOST, &cGraphContainer::OnCaptureLost, this);
    Bind(wxEVT_CREATE, &cGraphContainer::OnCreate, this);
}

bool cGraphContainer::Layout()
{
    // Fitting the scroll range to the stack lays the window out again.
    if (m_LayingOut)
        return wxScrolled<wxWindow>::Layout();
    m_LayingOut = true;
    // A view's least height follows its tool bar's rows, which follow the width. The stack is
    // added up here rather than by the sizer, which rounds the least heights of views of
    // large proportions down by a pixel.
    int needed = 0;
    for (cGraphView* view : m_Graphs)
        if (wxSizerItem* item = m_TopSizer->GetItem(view))
        {
            const int least = view->GetLeastHeight();
            // The sizer honours this minimum even where a view's proportion would give it less.
            item->SetMinSize(0, least);
            // A bar is counted from the second view on: least heights of 100 and 150 need 100 + 4
            // + 150 = 254 pixels. A pane 400 high then keeps a virtual height of 400, while one
            // 200 high gets 254 and scrolls.
            needed += least + (needed > 0 ? kBarHeight : 0);
        }
    const wxSize client = GetClientSize();
    SetVirtualSize(client.x, std::max(client.y, needed));
    const bool done = wxScrolled<wxWindow>::Layout();
    m_LayingOut = false;
    return done;
}

// Neither lays out nor repaints, unlike RemoveView, so several views can be added before one
// Layout by the caller.
void cGraphContainer::AddView(cGraphView* view, int proportion)
{
    wxASSERT(view != 0);
    // Keeps the container's resize cursor from showing over the view.
    view->SetCursor(wxCursor(wxCURSOR_ARROW));
    if (!m_Graphs.empty())
        m_TopSizer->AddSpacer(kBarHeight);
    m_Graphs.push_back(view);
    m_TopSizer->Add(view, proportion, wxEXPAND);
    UpdateFirstLast();
}

void cGraphContainer::RemoveView(cGraphView* view)
{
    wxASSERT(view->m_PtrChecker.IsValid());
    wxASSERT(view != 0);
    wxASSERT(m_TopSizer->GetItem(view) != 0);
    const int index = IndexOfView(view);
    wxASSERT(index != (-1));
    if (index == -1)
        return;
    view->Hide();
    // One spacer goes with the view, looked up while the sizer still holds the old order. With
    // three views the items are 0 to 4: removing view 2 takes spacer 3 above it, and removing view
    // 0 takes spacer 1 below it. A lone view has no spacer.
    if (index > 0)
        m_TopSizer->Remove(2 * index - 1);
    else if (GetViewCount() > 1)
        m_TopSizer->Remove(1);
    m_Graphs.erase(m_Graphs.begin() + index);
    // Detach only takes the view out of the sizer, so the sizer no longer refers to it when it is
    // destroyed.
    m_TopSizer->Detach(view);
    view->Destroy();
    UpdateFirstLast();
    // A lone view fills the pane at this proportion, and a view added later is weighed against a
    // known value rather than what earlier drags left.
    if (GetViewCount() == 1)
        SetProportion(0, kEqualProportion);
    Layout();
    Refresh();
}

void cGraphContainer::MoveView(cGraphView* view, int delta)
{
    wxASSERT(view->m_PtrChecker.IsValid());
    const int index = IndexOfView(view);
    wxASSERT(index != (-1));
    if (index == -1)
        return;
    // Cuts the move off at the ends of the stack: view 2 of 3 moved by +1 gives clamp(3, 0, 2) - 2
    // = 0, and nothing happens.
    delta = std::clamp(index + delta, 0, GetViewCount() - 1) - index;
    if (delta == 0)
        return;
    // Read before the list changes, because GetProportion finds its sizer item through the view's
    // index.
    std::vector<int> proportions;
    for (int i = 0; i < GetViewCount(); ++i)
        proportions.push_back(GetProportion(i));
    // The target is the index in the finished order, so it needs no correction after the erase:
    // moving A in A, B, C by +1 leaves B, C and inserts at 1, giving B, A, C.
    const int target = index + delta;
    m_Graphs.erase(m_Graphs.begin() + index);
    m_Graphs.insert(m_Graphs.begin() + target, view);
    const int proportion = proportions[static_cast<std::size_t>(index)];
    proportions.erase(proportions.begin() + index);
    proportions.insert(proportions.begin() + target, proportion);
    Restack(proportions);
}

// Rebuilds the sizer from the view list. There must be a proportion for each view, in the list's
// new order.
void cGraphContainer::Restack(const std::vector<int>& proportions)
{
    // With false the sizer drops its items and spacers but leaves the view windows alive.
    m_TopSizer->Clear(false);
    for (std::size_t i = 0; i < m_Graphs.size(); ++i)
    {
        if (i > 0)
            m_TopSizer->AddSpacer(kBarHeight);
        m_TopSizer->Add(m_Graphs[i], proportions[i], wxEXPAND);
    }
    UpdateFirstLast();
    Layout();
    Refresh();
}

// Equal proportions give equal heights only where there is room; a view whose least height exceeds
// its share still gets that least height.
void cGraphContainer::EqualizeHeights()
{
    for (int i = 0; i < GetViewCount(); ++i)
        SetProportion(i, kEqualProportion);
    Layout();
    Refresh();
}

cGraphView* cGraphContainer::GetView(int index) const
{
    wxASSERT(index >= 0 && index < GetViewCount());
    return index >= 0 && index < GetViewCount() ? m_Graphs[static_cast<std::size_t>(index)]
                                                : nullptr;
}

int cGraphContainer::GetProportion(int index) const
{
    cGraphView* view = GetView(index);
    const wxSizerItem* item = view != nullptr ? m_TopSizer->GetItem(view) : nullptr;
    wxASSERT(item != 0);
    return item != nullptr ? item->GetProportion() : kEqualProportion;
}

// Changes only the sizer item; the caller runs Layout once all proportions are set.
void cGraphContainer::SetProportion(int index, int proportion)
{
    cGraphView* view = GetView(index);
    wxSizerItem* item = view != nullptr ? m_TopSizer->GetItem(view) : nullptr;
    wxASSERT(item != 0);
    if (item != nullptr)
        item->SetProportion(proportion);
}

// Must follow each change to the list's order or length. A lone view is both first and last.
void cGraphContainer::UpdateFirstLast()
{
    const int count = GetViewCount();
    for (int i = 0; i < count; ++i)
        GetView(i)->SetFirstLast(i == 0, i == count - 1);
}

int cGraphContainer::IndexOfView(const cGraphView* view) const
{
    const auto it = std::find(m_Graphs.begin(), m_Graphs.end(), view);
    return it == m_Graphs.end() ? -1 : static_cast<int>(it - m_Graphs.begin());
}

// For a total of 20000 and heights of 150 and 450, A gets 5000 and B 15000.
void cGraphContainer::ShareProportions(int total, int heightA, int heightB, int& proportionA,
                                       int& proportionB)
{
    // In 64 bits: the proportions of a long-lived layout times a tall window overflow an int.
    // Heights are checked by the caller; a pair of zero heights still shares half and half.
    const long long heights = static_cast<long long>(heightA) + heightB;
    proportionA = heights > 0 ? static_cast<int>(static_cast<long long>(total) * heightA / heights)
                              : total / 2;
    // Taken as the remainder so that rounding cannot change the sum: a total of 10 over heights 1
    // and 2 gives 3 and 7. Views outside the pair therefore keep their share through a long drag.
    proportionB = total - proportionA;
}

void cGraphContainer::OnLeftDown(wxMouseEvent& event)
{
    wxASSERT(m_Graphs.size() >= 2);
    event.Skip();
    if (m_Dragging)
        return;
    // The first view whose top lies below the pointer is the lower neighbour of the bar. With view
    // 1 starting at 204, a press at 201 picks views 0 and 1. A press below the last view's top
    // starts no drag.
    for (int i = 1; i < GetViewCount(); ++i)
    {
        if (GetView(i)->GetPosition().y > event.GetY())
        {
            m_DragIndex = i - 1;
            m_Dragging = true;
            m_LastMousePos = event.GetPosition();
            // The bar is only a few pixels high, so the pointer soon leaves it; the capture keeps
            // the motion events coming here.
            CaptureMouse();
            return;
        }
    }
}

void cGraphContainer::OnMotion(wxMouseEvent& event)
{
    if (!m_Dragging)
        return;
    const wxPoint p = event.GetPosition();
    if (p == m_LastMousePos)
        return;
    m_LastMousePos = p;
    wxASSERT(GetViewCount() > m_DragIndex + 1);
    cGraphView* a = GetView(m_DragIndex);
    cGraphView* b = GetView(m_DragIndex + 1);
    const wxRect ra = a->GetRect();
    const wxRect rb = b->GetRect();
    // Measured from the upper view's top and to the lower view's bottom. With views at 0 to 199
    // and 204 to 399, a pointer at 150 gives 150 and 250. The bar's 4 pixels are included, since
    // the heights serve as a ratio and Layout sets the real sizes.
    const int heightA = p.y - ra.y;
    const int heightB = rb.y + rb.height - p.y;
    // A move that would make either view too small is dropped whole, and the bar waits at its last
    // accepted place.
    if (heightA < a->GetLeastHeight() || heightB < b->GetLeastHeight())
        return;
    int pa = 0;
    int pb = 0;
    // Summed in 64 bits and kept within an int: proportions read from a layout may be anything.
    const long long total =
        static_cast<long long>(GetProportion(m_DragIndex)) + GetProportion(m_DragIndex + 1);
    ShareProportions(static_cast<int>(std::min<long long>(total, INT_MAX)), heightA, heightB, pa,
                     pb);
    // Held until both views have their new size, so that no half-done state is painted; each
    // Freeze needs its Thaw.
    a->Freeze();
    b->Freeze();
    SetProportion(m_DragIndex, pa);
    SetProportion(m_DragIndex + 1, pb);
    Layout();
    a->Thaw();
    b->Thaw();
    const wxRect moved = b->GetRect();
    // Only the strip above the lower view shows the container itself, and Update paints it at once
    // so that the bar keeps up with the pointer.
    RefreshRect(wxRect(moved.x, moved.y - kBarHeight, moved.width, kBarHeight), true);
    Update();
}

void cGraphContainer::OnLeftUp(wxMouseEvent& event)
{
    event.Skip();
    if (!m_Dragging)
        return;
    // ReleaseMouse may only be called by the window that holds the capture.
    if (HasCapture())
        ReleaseMouse();
    m_Dragging = false;
}

// The capture is already gone here, so only the flag is cleared.
void cGraphContainer::OnCaptureLost(wxMouseCaptureLostEvent& /*event*/)
{
    m_Dragging = false;
}

// The action must not add or remove views, which would invalidate the running loop.
void cGraphContainer::ForEachView(const std::function<void(cGraphView&)>& action) const
{
    for (cGraphView* view : m_Graphs)
        action(*view);
}

// Compares the direct parent only: the view itself, or a window nested deeper, gives null.
cGraphView* cGraphContainer::FindParentView(const wxWindow* window) const
{
    if (window == nullptr)
        return nullptr;
    for (cGraphView* view : m_Graphs)
        if (window->GetParent() == view)
            return view;
    return nullptr;
}

cGraphView* cGraphContainer::FindViewAtMouse() const
{
    // Finding the window under the mouse asks every window where it is on the screen; a window
    // the toolkit has not made yet cannot tell, and says so on standard error.
    if (!m_OnScreen)
        return nullptr;
    return FindParentView(wxFindWindowAtPoint(wxGetMousePosition()));
}

cGraphView* cGraphContainer::GetFirstDistanceGraph() const
{
    for (cGraphView* view : m_Graphs)
        if (view->GetType() == GRAPHTYPE_Y && view->GetGraph() != nullptr)
            return view;
    return nullptr;
}

cGraphView* cGraphContainer::GetGraphToExport() const
{
    cGraphView* focused = FindParentView(wxWindow::FindFocus());
    if (focused != nullptr && focused->GetGraph() != nullptr)
        return focused;
    for (cGraphView* view : m_Graphs)
        if (view->GetGraph() != nullptr)
            return view;
    return nullptr;
}

void cGraphContainer::OnMoveGraph(wxCommandEvent& event)
{
    cObjRef<cGraphView> ref;
    int direction = 0;
    GetMoveGraph(event, ref, direction);
    if (cGraphView* view = Find(ref))
        MoveView(view, direction);
}

void cGraphContainer::OnSyncGraphs(wxCommandEvent& event)
{
    cObjRef<cGraphView> ref;
    GetSyncGraphs(event, ref);
    // The origin is in the list too, so it is also asked to sync from itself.
    if (cGraphView* origin = Find(ref))
        ForEachView([origin](cGraphView& view) { view.SyncFrom(origin); });
}

void cGraphContainer::OnEqualHeights(wxCommandEvent& /*event*/)
{
    EqualizeHeights();
}

void cGraphContainer::OnCreate(wxWindowCreateEvent& event)
{
    event.Skip();
    // Create events of child windows travel up to this handler as well; only the container's own
    // counts.
    if (event.GetWindow() == this)
        m_OnScreen = true;
}

void cGraphContainer::OnRightDown(wxMouseEvent& /*event*/)
{
    PopupMenu(&m_Menu);
}

void cGraphContainer::OnMenu(wxCommandEvent& event)
{
    if (event.GetId() == ID_EQUALHEIGHTS)
        EqualizeHeights();
    else
        wxFAIL;
}

void cGraphContainer::OnPaint(wxPaintEvent& /*event*/)
{
    wxPaintDC dc(this);
    dc.SetPen(wxPen(m_OutlineColour, 1, wxPENSTYLE_SOLID));
    dc.SetBrush(wxBrush(m_FillColour, wxBRUSHSTYLE_SOLID));
    for (int i = 1; i < GetViewCount(); ++i)
    {
        // View rectangles are in client coordinates and already include the scroll offset, so the
        // device context needs no shift.
        const wxRect r = GetView(i)->GetRect();
        dc.DrawRoundedRectangle(r.x + 2, r.y - kBarHeight, r.width - 4, kBarHeight, 2.0);
    }
}

void cGraphContainer::OnSize(wxSizeEvent& event)
{
    // A new width can change the tool bars' rows and with them the least heights, so the whole
    // stack is measured again.
    Layout();
    Refresh();
    event.Skip();
}
