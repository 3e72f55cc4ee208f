/*
 * Assembles one graph view: a tool bar on top, the graph with its Y ruler to the left and its X
 * ruler below. The constructor builds the parts for the given kind and then adds the laps already
 * loaded; later changes arrive through the public methods, which mostly pass them on to the graph.
 * A view of an unknown kind has no graph, so those calls test for one first. Settings, the view's
 * place among the others and the m_XRulers switch meet in ApplyXRuler, which shows or hides the X
 * ruler.
 */
#include "cgraphview.h"

#include "cgraph_h.h"
#include "cgraph_xy.h"
#include "cgraph_y.h"
#include "cgraphtools_h.h"
#include "cgraphtools_xy.h"
#include "cgraphtools_y.h"
#include "cruler.h"
#include "model/cmgr.h"
#include "util/global.h"

#include <wx/sizer.h>

namespace
{
// The gap between the graph and each ruler, and the border around the graph and its rulers.
constexpr int kRulerGap = 2;
constexpr int kBorder = 4;
} // namespace

cGraphView::cGraphView(wxWindow* parent, int type) : cPane(parent), m_Type(type)
{
    SetBackgroundColour(*wxWHITE);
    m_RulerX = new cRuler(this, wxBOTTOM);
    m_RulerY = new cRuler(this, wxLEFT);
    CreateGraph();
    if (m_Graph == nullptr)
    {
        // No kind of that number: an empty view.
        m_RulerX->Hide();
        m_RulerY->Hide();
        // The handlers below stay unbound, which is why OnScroll may use m_Graph without a test.
        return;
    }
    wxASSERT(m_Graph->GetType() == m_Type);
    m_Graph->SetRulerX(m_RulerX);
    m_Graph->SetRulerY(m_RulerY);
    // The rulers draw the graph's scale and the X ruler hands the graph its mouse; they do not
    // know the graph.
    cGraph* graph = m_Graph;
    m_RulerX->SetScaleSource([graph] { return graph->GetRulerScale(wxBOTTOM); });
    m_RulerY->SetScaleSource([graph] { return graph->GetRulerScale(wxLEFT); });
    m_RulerX->SetMouseTarget(m_Graph);
    Redirect(m_Graph, nullptr, true, false);
    Redirect(this, m_Graph, true, true);
    Redirect(m_RulerX, m_Graph, true, true);
    Redirect(m_RulerY, m_Graph, true, true);
    Redirect(m_Tools, m_Graph, true, true);
    BuildLayout();

    Bind(wxEVT_SCROLLWIN_TOP, &cGraphView::OnScroll, this);
    Bind(wxEVT_SCROLLWIN_BOTTOM, &cGraphView::OnScroll, this);
    Bind(wxEVT_SCROLLWIN_LINEUP, &cGraphView::OnScroll, this);
    Bind(wxEVT_SCROLLWIN_LINEDOWN, &cGraphView::OnScroll, this);
    Bind(wxEVT_SCROLLWIN_PAGEUP, &cGraphView::OnScroll, this);
    Bind(wxEVT_SCROLLWIN_PAGEDOWN, &cGraphView::OnScroll, this);
    Bind(wxEVT_SCROLLWIN_THUMBTRACK, &cGraphView::OnScroll, this);
    Bind(wxEVT_SCROLLWIN_THUMBRELEASE, &cGraphView::OnScroll, this);
    Bind(wxEVT_SIZE, &cGraphView::OnSize, this);

    const cMgr* mgr = cMgr::GetMgr();
    for (std::size_t n = 0; n < mgr->GetLapCount(); ++n)
        AddLap(mgr->GetLap(n));
}

// The rulers, the graph and the tool bar are child windows, which wxWidgets destroys with their
// parent; the sizers go with the window they are set on.
cGraphView::~cGraphView() = default;

// The graph comes before its tool bar, whose constructor already reads the graph's state. The
// local pointer keeps the derived type that constructor takes, while m_Graph and m_Tools serve the
// three kinds alike.
void cGraphView::CreateGraph()
{
    switch (m_Type)
    {
    case GRAPHTYPE_Y:
    {
        auto* graph = new cGraphY(this);
        m_Graph = graph;
        m_Tools = new cGraphToolsY(this, graph);
        break;
    }
    case GRAPHTYPE_XY:
    {
        auto* graph = new cGraphXY(this);
        m_Graph = graph;
        m_Tools = new cGraphToolsXY(this, graph);
        break;
    }
    case GRAPHTYPE_H:
    {
        auto* graph = new cGraphH(this);
        m_Graph = graph;
        m_Tools = new cGraphToolsH(this, graph);
        break;
    }
    default:
        wxFAIL;
    }
}

void cGraphView::BuildLayout()
{
    m_GridSizer = new wxFlexGridSizer(2, 2, 0, 0);
    m_GridSizer->AddGrowableCol(1, 1);
    m_GridSizer->AddGrowableRow(0, 1);
    m_GridSizer->Add(m_RulerY, 0, wxEXPAND | wxRIGHT, kRulerGap);
    m_GridSizer->Add(m_Graph, 0, wxEXPAND);
    // An empty cell under the Y ruler, so that the X ruler falls in the growing column, right
    // below the graph.
    m_GridSizer->Add(0, 0);
    m_GridSizer->Add(m_RulerX, 0, wxEXPAND | wxTOP, kRulerGap);
    m_BoxSizer = new wxBoxSizer(wxVERTICAL);
    // Proportion 0: the tool bar gets the height it needs at the view's width, and the grid takes
    // the rest.
    m_BoxSizer->Add(m_Tools, 0, wxEXPAND);
    m_BoxSizer->Add(m_GridSizer, 1, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, kBorder);
    SetSizer(m_BoxSizer);
}

int cGraphView::GetType() const
{
    wxASSERT(this->m_PtrChecker.IsValid());
    return m_Type;
}

cGraph* cGraphView::GetGraph() const
{
    wxASSERT(this->m_PtrChecker.IsValid());
    wxASSERT((m_Graph == 0) || m_Graph->m_PtrChecker.IsValid());
    return m_Graph;
}

void cGraphView::AddLap(cLap* lap)
{
    wxASSERT(this->m_PtrChecker.IsValid());
    if (m_Graph == nullptr)
        return;
    // A lap added twice would be kept and drawn twice.
    wxCHECK_RET(m_Graph->FindCurve(lap) < 0, "the graph shows this lap already");
    m_Graph->AddLap(lap);
}

void cGraphView::RemoveLap(cLap* lap)
{
    wxASSERT(this->m_PtrChecker.IsValid());
    if (m_Graph != nullptr)
        m_Graph->RemoveLap(lap);
}

void cGraphView::RemoveAllLaps()
{
    wxASSERT(this->m_PtrChecker.IsValid());
    if (m_Graph != nullptr)
        m_Graph->RemoveAllLaps();
}

wxString cGraphView::GetSettings() const
{
    wxASSERT(this->m_PtrChecker.IsValid());
    if (m_Graph == nullptr)
        return wxString();
    // Written just when switched off; SetSettings reads a missing key as on, so strings without it
    // keep the ruler.
    return m_Graph->GetSettings() + (m_OwnXRuler ? wxString() : wxString("xruler=0;"));
}

void cGraphView::SetSettings(const wxString& settings)
{
    if (m_Graph == nullptr)
        return;
    m_Graph->SetSettings(settings);
    m_Tools->UpdateFromGraph();
    wxArrayString keys;
    wxArrayString values;
    ParseKeyValues(settings, keys, values);
    const int at = keys.Index("xruler");
    m_OwnXRuler = at == wxNOT_FOUND || LeadingLong(values[static_cast<std::size_t>(at)]) != 0;
    ApplyXRuler();
}

void cGraphView::ShowXRuler(bool show)
{
    m_XRulers = show;
    ApplyXRuler();
}

void cGraphView::ApplyXRuler()
{
    // With m_XRulers on, the last view shows the ruler even after "xruler=0", and hides it again
    // once another view is last; with m_XRulers off it is hidden there too. Kinds other than
    // GRAPHTYPE_Y are left as they are.
    const bool show = m_XRulers && (m_OwnXRuler || m_Last);
    if (m_Type != GRAPHTYPE_Y || m_Graph == nullptr || m_RulerX->IsShown() == show)
        return;
    m_RulerX->Show(show);
    m_GridSizer->Layout();
    Refresh();
}

int cGraphView::GetLeastHeight() const
{
    // As BuildLayout stacks them: the tool bar, the graph, the X ruler 2 pixels below it, and a
    // border of 4 under all.
    int height = kLeastGraphHeight + kBorder;
    if (m_Tools != nullptr)
        height += m_Tools->GetBestSize().y;
    // A hidden ruler takes no gap either. With a tool bar of 34 and a ruler of 20 the sum is
    // kLeastGraphHeight + 4 + 34 + 22.
    if (m_RulerX->IsShown())
        height += m_RulerX->GetMinSize().y + kRulerGap;
    return height;
}

void cGraphView::SetCrossHair(bool on)
{
    if (m_Graph != nullptr)
        m_Graph->SetCrossHair(on);
}

void cGraphView::SetFirstLast(bool first, bool last)
{
    if (m_Graph == nullptr)
        return;
    m_Graph->SetFirstLast(first, last);
    m_Tools->SetFirstLast(first, last);
    m_Last = last;
    ApplyXRuler();
}

void cGraphView::ResetZoom()
{
    if (m_Graph != nullptr)
        m_Graph->ResetZoom(wxBOTH);
}

void cGraphView::Fit()
{
    if (m_Graph != nullptr)
        m_Graph->Fit();
}

void cGraphView::UpdatePane()
{
    wxASSERT(this->m_PtrChecker.IsValid());
    if (m_Graph == nullptr)
        return;
    wxASSERT(m_Graph->m_PtrChecker.IsValid());
    // The reference is applied before the controls are filled, since they show the lap a
    // difference is taken from, and the graph is rebuilt last.
    m_Graph->ApplyReference();
    m_Tools->UpdateFromGraph();
    m_Graph->Rebuild();
}

// Which lap changed does not matter: the pane is refreshed as a whole, which also settles anew
// whether "Fit" is enabled.
void cGraphView::LapVisibilityChanged(cLap* /*lap*/, bool /*shown*/)
{
    UpdatePane();
}

void cGraphView::SetTrackCursorPos(cGraphView* source, float distance, bool recentre)
{
    if (m_Graph != nullptr)
        m_Graph->SetTrackCursorPos(source, distance, recentre);
}

void cGraphView::SetTrackSelection(float start, float end)
{
    if (m_Graph != nullptr)
        m_Graph->SetTrackSelection(start, end);
}

void cGraphView::SyncFrom(cGraphView* other)
{
    if (other != this && m_Graph != nullptr && other->GetType() == m_Type)
        m_Graph->SyncWith(other->GetGraph());
}

wxSize cGraphView::GetSizeAvailableForScrollTarget(const wxSize& size)
{
    return m_Graph != nullptr ? m_Graph->GetClientSize() : size;
}

void cGraphView::OnScroll(wxScrollWinEvent& event)
{
    // The cross hair goes before the event is passed on and the scrolling takes place.
    m_Graph->HideCrossHair();
    if (event.GetOrientation() == wxHORIZONTAL)
        m_Graph->MarkViewChanged();
    event.Skip();
}

void cGraphView::OnSize(wxSizeEvent& event)
{
    // Brings the virtual size up to date with the sizer; Skip then lets the default handling go
    // on.
    FitInside();
    event.Skip();
}
