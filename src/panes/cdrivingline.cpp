#include "cdrivingline.h"

#include "ui/event.h"
#include "ui/settingskeys.h"
#include "ui/cantialiasoff.h"
#include "lapdata/clap.h"
#include "lapdata/ctrackpath.h"
#include "lapdata/physicalrange.h"
#include "model/cmgr.h"

#include <wx/config.h>
#include <wx/dcclient.h>

#include <algorithm>
#include <climits>
#include <cmath>

namespace
{
// The square the pane asks for, and the smallest it accepts, in pixels.
constexpr int kBestSide = 200;
constexpr int kMinSide = 100;
// A click this close to a sample is on the line.
constexpr double kHitPixels = 12.0;
constexpr int kDiscRadius = 3;
// A disc's outline and smoothing reach past its radius; a cursor move repaints this far around.
constexpr int kDiscReach = kDiscRadius + 2;

// Pixels left free around the road when it is fitted to the pane.
constexpr int kFitMargin = 8;

constexpr float kZoomInStep = 1.5f;
constexpr float kZoomOutStep = 2.0f / 3.0f;
constexpr float kWheelIn = 1.25f;
constexpr float kWheelOut = 0.8f;

bool NoLaps()
{
    return cMgr::GetMgr()->IsEmpty();
}

// The box the view fits: the road's edges, or without a track path the lines of every lap loaded
// whose box lies within any physical range. False when there is nothing to fit.
bool ViewBounds(float& minX, float& maxX, float& minY, float& maxY)
{
    const cMgr* mgr = cMgr::GetMgr();
    if (const cTrackPath* path = mgr->GetTrackPath())
        return path->GetBounds(minX, maxX, minY, maxY);
    bool any = false;
    for (std::size_t i = 0; i < mgr->GetLapCount(); ++i)
    {
        const cLap* lap = mgr->GetLap(i);
        const float box[4] = {lap->GetMinX(), lap->GetMaxX(), lap->GetMinY(), lap->GetMaxY()};
        if (!std::all_of(std::begin(box), std::end(box), IsPhysical) || box[0] > box[1] ||
            box[2] > box[3])
            continue;
        minX = any ? std::min(minX, box[0]) : box[0];
        maxX = any ? std::max(maxX, box[1]) : box[1];
        minY = any ? std::min(minY, box[2]) : box[2];
        maxY = any ? std::max(maxY, box[3]) : box[3];
        any = true;
    }
    return any;
}

// How far to pan so that c comes back inside the middle third of a window: the outer size sets
// the thirds, the client size where the far third begins.
int IntoMiddleThird(int c, int outer, int client)
{
    const int m = outer / 3;
    if (c < m)
        return m - c;
    if (c > client - m)
        return client - m - c;
    return 0;
}
} // namespace

cDrivingLine::cDrivingLine(wxWindow* parent) : cPane(parent)
{
    // Every pixel comes from the kept picture; nothing is to be erased first.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    SetBackgroundColour(*wxWHITE);
    BuildMenu();

    Bind(wxEVT_PAINT, &cDrivingLine::OnPaint, this);
    Bind(wxEVT_SIZE, &cDrivingLine::OnSize, this);
    Bind(wxEVT_LEFT_DOWN, &cDrivingLine::OnLeftDown, this);
    Bind(wxEVT_LEFT_DCLICK, &cDrivingLine::OnLeftDClick, this);
    Bind(wxEVT_LEFT_UP, &cDrivingLine::OnLeftUp, this);
    Bind(wxEVT_MIDDLE_DOWN, &cDrivingLine::OnMiddleDown, this);
    Bind(wxEVT_MOTION, &cDrivingLine::OnMotion, this);
    Bind(wxEVT_MOUSEWHEEL, &cDrivingLine::OnMouseWheel, this);
    Bind(wxEVT_RIGHT_DOWN, &cDrivingLine::OnRightDown, this);
    Bind(wxEVT_RIGHT_DCLICK, &cDrivingLine::OnRightDClick, this);
    Bind(wxEVT_MOUSE_CAPTURE_LOST, &cDrivingLine::OnCaptureLost, this);
    Bind(wxEVT_MENU, &cDrivingLine::OnMenu, this);
}

cDrivingLine::~cDrivingLine()
{
    if (HasCapture())
        ReleaseMouse();
}

void cDrivingLine::BuildMenu()
{
    m_Menu.Append(ID_RESETZOOM, "Reset zoom");
    m_Menu.Append(ID_ZOOMIN, "Zoom in");
    m_Menu.Append(ID_ZOOMOUT, "Zoom out");
    m_Menu.AppendSeparator();
    m_Menu.AppendCheckItem(ID_AUTOSCROLL, "Auto-scroll");
}

void cDrivingLine::UpdateMenu()
{
    const bool laps = !NoLaps();
    const float zoom = m_View.GetZoom();
    m_Menu.Enable(ID_RESETZOOM, laps && !m_Fitted);
    m_Menu.Enable(ID_ZOOMIN, laps && zoom < cWorldView::kMaxZoom);
    m_Menu.Enable(ID_ZOOMOUT, laps && zoom > cWorldView::kMinZoom);
    m_Menu.Check(ID_AUTOSCROLL, m_AutoScroll);
}

wxSize cDrivingLine::DoGetBestSize() const
{
    return wxSize(kBestSide, kBestSide);
}

const cWorldView& cDrivingLine::GetView()
{
    m_View.SetClientSize(GetClientSize());
    return m_View;
}

void cDrivingLine::UpdatePane()
{
    // The cursor goes with the last lap.
    if (NoLaps())
        m_CursorDist = -1.0f;
    FitNewLaps();
    DropClosedLapTraces();
    m_Buffer.Invalidate();
    Refresh(false);
    SetMinSize(wxSize(kMinSide, kMinSide));
}

bool cDrivingLine::FitNewLaps()
{
    // Whichever comes first after the lap manager was empty, a paint or the frame's update,
    // starts afresh: even a hidden pane that never painted its empty state, and laps of another
    // track, are fitted and get their road.
    cMgr* mgr = cMgr::GetMgr();
    if (mgr->IsEmpty())
    {
        m_AwaitingLaps = true;
        return false;
    }
    if (!m_AwaitingLaps)
        return false;
    m_AwaitingLaps = false;
    Fit();
    return true;
}

void cDrivingLine::Fit()
{
    m_Fitted = true;
    GetView();
    float minX = 0.0f, maxX = 0.0f, minY = 0.0f, maxY = 0.0f;
    if (ViewBounds(minX, maxX, minY, maxY))
        m_View.FitTo(minX, maxX, minY, maxY, kFitMargin);
    else
    {
        // Nothing to fit: one pixel a metre, at the first lap's first sample when there is one.
        m_View.SetZoom(1.0);
        const cMgr* mgr = cMgr::GetMgr();
        if (!mgr->IsEmpty() && mgr->GetLap(0)->GetStateCount() > 0)
            m_View.SetCentre(mgr->GetLap(0)->GetState(0)->GetX(),
                             mgr->GetLap(0)->GetState(0)->GetY());
    }
    RebuildRoad();
    m_Buffer.Invalidate();
}

void cDrivingLine::LapVisibilityChanged(cLap* /*lap*/, bool /*shown*/)
{
    m_Buffer.Invalidate();
    Refresh(false);
}

void cDrivingLine::SetTrackCursorPos(cGraphView* /*source*/, float distance, bool recentre)
{
    if (NoLaps() || (!recentre && !m_AutoScroll))
        return;
    MoveCursor(distance);
    if (m_CursorDist < 0.0f)
        return;
    const wxRect r = GetCursorRect();
    const int cx = r.x + r.width / 2;
    const int cy = r.y + r.height / 2;
    Pan(IntoMiddleThird(cx, GetSize().x, GetClientSize().x),
        IntoMiddleThird(cy, GetSize().y, GetClientSize().y));
}

void cDrivingLine::SetTrackSelection(float /*start*/, float /*end*/) {}

// The zoom is not kept: the pane opens with the whole road, which a zoom of another session,
// about a centre not kept either, would hide again.
void cDrivingLine::ReadSettings(wxConfigBase* config, const wxString& prefix)
{
    bool autoScroll = false;
    if (config->Read(prefix + kSuffixAutoScroll, &autoScroll))
        m_AutoScroll = autoScroll;
}

void cDrivingLine::WriteSettings(wxConfigBase* config, const wxString& prefix)
{
    config->Write(prefix + kSuffixAutoScroll, m_AutoScroll);
}

void cDrivingLine::SetZoom(float zoom)
{
    if (m_View.SetZoom(zoom))
        Zoomed();
}

void cDrivingLine::SetZoomAt(float zoom, const wxPoint& pixel)
{
    GetView();
    if (m_View.SetZoomAt(zoom, pixel))
        Zoomed();
}

void cDrivingLine::Zoomed()
{
    m_Fitted = false;
    RebuildRoad();
    m_Buffer.Invalidate();
    Refresh(false);
}

void cDrivingLine::ZoomBy(float factor, const wxPoint& pixel)
{
    const float zoom = m_View.GetZoom() * factor;
    if (pixel == wxDefaultPosition)
        SetZoom(zoom);
    else
        SetZoomAt(zoom, pixel);
}

void cDrivingLine::ResetZoom()
{
    Fit();
    Refresh(false);
}

void cDrivingLine::CentreOn(double x, double y)
{
    m_View.SetCentre(x, y);
    m_Fitted = false;
    RebuildRoad();
    m_Buffer.Invalidate();
    Refresh(false);
}

void cDrivingLine::Pan(int dx, int dy)
{
    if (dx == 0 && dy == 0)
        return;
    m_Fitted = false;
    m_View.Pan(dx, dy);
    m_Buffer.Scroll(dx, dy);
    Refresh(false);
}

void cDrivingLine::RebuildRoad()
{
    const cTrackPath* tp = cMgr::GetMgr()->GetTrackPath();
    wxASSERT((tp == 0) || (tp->m_PtrChecker.IsValid()));
    if (tp == nullptr)
        m_Road.Clear();
    else
        m_Road.Build(*tp, GetView());
}

bool cDrivingLine::EnsureRoad()
{
    const cTrackPath* tp = cMgr::GetMgr()->GetTrackPath();
    wxASSERT((tp == 0) || (tp->m_PtrChecker.IsValid()));
    // A track path that came after the road was built (laps of another track, loaded while the
    // pane never saw the lap manager empty) is drawn, not skipped.
    if (m_Road.IsBuiltFrom(tp))
        return false;
    // A view still fitted fits the road that came.
    if (m_Fitted)
        Fit();
    else
        RebuildRoad();
    return true;
}

const cLapTrace& cDrivingLine::TraceOf(const cLap& lap)
{
    for (const auto& trace : m_Traces)
        if (trace->IsOf(&lap))
            return *trace;
    m_Traces.push_back(std::make_unique<cLapTrace>(lap));
    return *m_Traces.back();
}

void cDrivingLine::DropClosedLapTraces()
{
    cMgr* mgr = cMgr::GetMgr();
    auto closed = [mgr](const std::unique_ptr<cLapTrace>& trace)
    {
        for (std::size_t i = 0; i < mgr->GetLapCount(); ++i)
            if (trace->IsOf(mgr->GetLap(i)))
                return false;
        return true;
    };
    m_Traces.erase(std::remove_if(m_Traces.begin(), m_Traces.end(), closed), m_Traces.end());
}

void cDrivingLine::Draw(wxDC& dc, const wxRect& area)
{
    const cWorldView& view = GetView();
    FillBackground(dc, area);
    cMgr* mgr = cMgr::GetMgr();
    if (mgr->IsEmpty())
        return;
    // Lines of one pixel, drawn whole or not at all: every pixel of a line shows its lap's own
    // colour where lines cross, and smoothing would double the cost of the millions of segments.
    cAntialiasOff crisp(dc);
    EnsureRoad();
    m_Road.Draw(dc, view, area);
    for (const cLap* lap : mgr->GetShownLaps())
    {
        dc.SetPen(wxPen(lap->GetColour(), 1, wxPENSTYLE_SOLID));
        TraceOf(*lap).Draw(dc, view, area);
    }
}

void cDrivingLine::FillBackground(wxDC& dc, const wxRect& area) const
{
    // Without an outline: a pen's rounded corners would leave the corner pixels half covered.
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(GetBackgroundColour()));
    wxRect grown = area;
    dc.DrawRectangle(grown.Inflate(1, 1));
}

float cDrivingLine::HitTest(const wxPoint& point)
{
    cMgr* mgr = cMgr::GetMgr();
    if (mgr->IsEmpty())
        return -1.0f;
    const cWorldView& view = GetView();
    double best = 1e20;
    const cLap* bestLap = nullptr;
    std::size_t bestIndex = 0;
    for (std::size_t i = 0; i < mgr->GetLapCount(); ++i)
    {
        const cLap* lap = mgr->GetLap(i);
        const double before = best;
        std::size_t index = 0;
        TraceOf(*lap).FindNearest(view, point, kHitPixels, best, index);
        if (best < before)
        {
            bestLap = lap;
            bestIndex = index;
        }
    }
    if (bestLap == nullptr || std::sqrt(best) > kHitPixels)
        return -1.0f;
    return bestLap->GetState(bestIndex)->GetDistance();
}

wxRect cDrivingLine::GetCursorRect()
{
    cMgr* mgr = cMgr::GetMgr();
    wxASSERT(!((cMgr::GetMgr())->IsEmpty()));
    wxASSERT(m_CursorDist >= 0.0f);
    const cWorldView& view = GetView();
    wxPoint lo(INT_MAX, INT_MAX);
    wxPoint hi(INT_MIN, INT_MIN);
    for (std::size_t i = 0; i < mgr->GetLapCount(); ++i)
    {
        float x = 0.0f;
        float y = 0.0f;
        mgr->GetLap(i)->GetPositionAt(m_CursorDist, x, y);
        const wxPoint p = view.ToWindow(x, y);
        lo = wxPoint(std::min(lo.x, p.x), std::min(lo.y, p.y));
        hi = wxPoint(std::max(hi.x, p.x), std::max(hi.y, p.y));
    }
    if (lo.x > hi.x)
        return wxRect();
    return wxRect(lo.x - kDiscReach, lo.y - kDiscReach, hi.x - lo.x + 2 * kDiscReach,
                  hi.y - lo.y + 2 * kDiscReach);
}

void cDrivingLine::MoveCursor(float distance)
{
    if (NoLaps())
        return;
    if (m_CursorDist >= 0.0f)
        RefreshRect(GetCursorRect(), false);
    m_CursorDist = distance;
    if (m_CursorDist >= 0.0f)
        RefreshRect(GetCursorRect(), false);
}

void cDrivingLine::DrawCursorDiscs(wxDC& dc)
{
    if (m_CursorDist < 0.0f)
        return;
    const cWorldView& view = GetView();
    for (const cLap* lap : cMgr::GetMgr()->GetShownLaps())
    {
        float x = 0.0f;
        float y = 0.0f;
        lap->GetPositionAt(m_CursorDist, x, y);
        dc.SetPen(wxPen(lap->GetColour(), 1, wxPENSTYLE_SOLID));
        dc.SetBrush(wxBrush(lap->GetColour(), wxBRUSHSTYLE_SOLID));
        dc.DrawCircle(view.ToWindow(x, y), kDiscRadius);
    }
}

void cDrivingLine::OnPaint(wxPaintEvent& /*event*/)
{
    wxPaintDC dc(this);
    Paint(dc, GetUpdateRegion().GetBox());
}

void cDrivingLine::Paint(wxDC& dc, const wxRect& area)
{
    dc.SetLogicalFunction(wxCOPY);
    if (NoLaps())
    {
        m_AwaitingLaps = true;
        FillBackground(dc, area);
        return;
    }
    const bool fitted = FitNewLaps();
    if (EnsureRoad() || fitted)
        m_Buffer.Invalidate();
    m_Buffer.Paint(dc, GetClientSize(), area,
                   [this](wxDC& memory, const wxRect& stale) { Draw(memory, stale); });
    DrawCursorDiscs(dc);
}

void cDrivingLine::OnSize(wxSizeEvent& event)
{
    m_View.SetClientSize(GetClientSize());
    // Until the user zooms or pans, the road stays whole in the pane whatever its size; the laps
    // still to come are fitted when they do.
    if (m_Fitted && !NoLaps() && !m_AwaitingLaps)
        Fit();
    Refresh(false);
    event.Skip();
}

void cDrivingLine::OnLeftDown(wxMouseEvent& event)
{
    event.Skip();
    if (NoLaps())
        return;
    if (event.ControlDown())
    {
        ZoomBy(kZoomInStep, event.GetPosition());
        m_PressDist = -1.0f;
    }
    else
        m_PressDist = HitTest(event.GetPosition());
}

void cDrivingLine::OnLeftDClick(wxMouseEvent& event)
{
    if (event.ControlDown())
    {
        ZoomBy(kZoomInStep, event.GetPosition());
        m_PressDist = -1.0f;
    }
    else
        ResetZoom();
}

void cDrivingLine::OnLeftUp(wxMouseEvent& event)
{
    event.Skip();
    if (m_Panning)
    {
        SetCursor(wxNullCursor);
        if (HasCapture())
            ReleaseMouse();
        m_Panning = false;
    }
    else if (!NoLaps() && m_PressDist >= 0.0f)
        PostSetTrackCursorPos(m_PressDist, true);
    // One press gives at most one cursor.
    m_PressDist = -1.0f;
}

void cDrivingLine::OnMiddleDown(wxMouseEvent& /*event*/)
{
    ResetZoom();
}

void cDrivingLine::OnMotion(wxMouseEvent& event)
{
    if (NoLaps() || !event.LeftIsDown())
        return;
    const wxPoint pos = event.GetPosition();
    if (m_Panning)
        Pan(pos.x - m_LastMouse.x, pos.y - m_LastMouse.y);
    else
    {
        m_Panning = true;
        CaptureMouse();
        SetCursor(wxCursor(wxCURSOR_HAND));
    }
    m_LastMouse = pos;
}

void cDrivingLine::OnMouseWheel(wxMouseEvent& event)
{
    if (NoLaps())
        return;
    ZoomBy(event.GetWheelRotation() < 1 ? kWheelOut : kWheelIn, event.GetPosition());
}

void cDrivingLine::OnRightDown(wxMouseEvent& event)
{
    if (event.ControlDown())
    {
        ZoomBy(kZoomOutStep, event.GetPosition());
        return;
    }
    if (HasCapture())
        return;
    m_MenuPoint = event.GetPosition();
    UpdateMenu();
    PopupMenu(&m_Menu);
}

void cDrivingLine::OnRightDClick(wxMouseEvent& event)
{
    if (event.ControlDown())
        ZoomBy(kZoomOutStep, event.GetPosition());
}

void cDrivingLine::OnCaptureLost(wxMouseCaptureLostEvent& /*event*/)
{
    // Another window took the mouse in mid-drag: the pan ends where it is.
    m_Panning = false;
    SetCursor(wxNullCursor);
}

void cDrivingLine::OnMenu(wxCommandEvent& event)
{
    switch (event.GetId())
    {
    case ID_ZOOMIN:
        ZoomBy(kZoomInStep, m_MenuPoint);
        break;
    case ID_ZOOMOUT:
        ZoomBy(kZoomOutStep, m_MenuPoint);
        break;
    case ID_RESETZOOM:
        ResetZoom();
        break;
    case ID_AUTOSCROLL:
        m_AutoScroll = !m_AutoScroll;
        break;
    default:
        wxFAIL;
    }
}
