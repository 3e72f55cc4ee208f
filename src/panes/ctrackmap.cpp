#include "ctrackmap.h"

#include "draw/cdccanvas.h"
#include "ui/event.h"
#include "ui/settingskeys.h"
#include "ui/cinvertoverlay.h"
#include "ui/graphpens.h"
#include "analysis/ccornerreport.h"
#include "lapdata/clap.h"
#include "model/cmgr.h"

#include <wx/config.h>
#include <wx/dcclient.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
// The widest cursor distance the text strip makes room for.
const char* const kTextSample = "-99999.9";
constexpr int kTextGap = 4;
constexpr int kStartMarkerRadius = 3;
constexpr int kCursorRadius = 3;
// However many samples a lap has, its line is drawn with about this many segments.
constexpr std::size_t kMaxSegments = cTimeMapPlot::kMaxSegments;
// A press further than this from the line is not on it.
constexpr double kMaxHitPixels = 12.0;
// A press that moves less than this along the lap before the release is a click.
constexpr float kMinDragMetres = 25.0f;
// What the wheel slides the selection by.
constexpr float kWheelStepMetres = 50.0f;
// The selection event refuses ranges narrower than this.
constexpr float kMinSelection = 2e-6f;
constexpr int kMinSize = 100;
constexpr int kBestSize = 200;
} // namespace

cTrackMap::cTrackMap(wxWindow* parent)
    : cPane(parent), m_SelectedPen(GetMapSelectedPen()), m_UnselectedPen(GetMapUnselectedPen()),
      m_Recompute(
          this, [this] { Recolour(); }, [this] { return IsColouringStale(); })
{
    SetBackgroundColour(*wxWHITE);
    m_Menu.Append(ID_RESETZOOM, "Reset zoom");
    m_Menu.AppendCheckItem(ID_SHOWDISTANCE, "Show cursor distance");
    m_Menu.AppendCheckItem(ID_COLOURBYTIME, "Colour by time gained/lost");

    Bind(wxEVT_PAINT, &cTrackMap::OnPaint, this);
    Bind(wxEVT_SIZE, &cTrackMap::OnSize, this);
    Bind(wxEVT_LEFT_DOWN, &cTrackMap::OnLeftDown, this);
    Bind(wxEVT_MOTION, &cTrackMap::OnMotion, this);
    Bind(wxEVT_LEFT_UP, &cTrackMap::OnLeftUp, this);
    Bind(wxEVT_LEFT_DCLICK, &cTrackMap::OnResetGesture, this);
    Bind(wxEVT_MIDDLE_DOWN, &cTrackMap::OnResetGesture, this);
    Bind(wxEVT_RIGHT_DOWN, &cTrackMap::OnRightDown, this);
    Bind(wxEVT_MOUSEWHEEL, &cTrackMap::OnMouseWheel, this);
    Bind(wxEVT_MENU, &cTrackMap::OnMenu, this);
    Bind(wxEVT_MOUSE_CAPTURE_LOST, &cTrackMap::OnCaptureLost, this);
    FitMap();
}

cTrackMap::~cTrackMap()
{
    if (HasCapture())
        ReleaseMouse();
}

wxSize cTrackMap::DoGetBestSize() const
{
    return wxSize(kBestSize, kBestSize);
}

const cLap* cTrackMap::GetMapLap()
{
    const cMgr* mgr = cMgr::GetMgr();
    return mgr->IsEmpty() ? nullptr : mgr->GetLap(0);
}

wxString cTrackMap::GetCaption()
{
    wxString caption = "Track map";
    if (const cLap* lap = GetMapLap())
        caption << " (" << lap->GetTrackCode() << ")";
    return caption;
}

wxString cTrackMap::GetTimeCaption() const
{
    const cLap* timeLap = nullptr;
    const cLap* reference = nullptr;
    if (!m_ColourByTime || !GetTimeLaps(timeLap, reference))
        return wxString();
    return timeLap->GetName() + " against " + cMgr::GetMgr()->DescribeReference();
}

int cTrackMap::CaptionLineHeight() const
{
    int height = 0;
    GetTextExtent("Tg", nullptr, &height, nullptr, nullptr, wxSMALL_FONT);
    return height;
}

std::vector<wxString> cTrackMap::WrapCaption(const wxString& caption) const
{
    std::vector<wxString> lines;
    const int width = GetClientSize().x - 2 * cTrackFit::kMargin;
    const auto fits = [this, width](const wxString& text)
    {
        int w = 0;
        GetTextExtent(text, &w, nullptr, nullptr, nullptr, wxSMALL_FONT);
        return w <= width;
    };
    wxString line;
    for (const wxString& word : wxSplit(caption, ' ', '\0'))
    {
        const wxString longer = line.empty() ? word : line + " " + word;
        if (line.empty() || fits(longer))
            line = longer;
        else
        {
            lines.push_back(line);
            line = word;
        }
    }
    if (!line.empty())
        lines.push_back(line);
    return lines;
}

// ---------------------------------------------------------------------------------------------
// The frame's notifications

void cTrackMap::UpdatePane()
{
    FitMap();
    SetMinSize(wxSize(kMinSize, kMinSize));
    Refresh();
}

void cTrackMap::LapVisibilityChanged(cLap* /*lap*/, bool /*shown*/)
{
    // The lap coloured by time is the first shown one.
    if (m_ColourByTime)
        Refresh();
}

void cTrackMap::SetTrackCursorPos(cGraphView* /*source*/, float distance, bool /*recentre*/)
{
    if (GetMapLap() == nullptr)
    {
        // Kept even without a lap, so that a lap loaded later does not show a stale distance.
        m_CursorDist = distance;
        return;
    }
    RemoveCursor();
    DrawCursor(distance);
    if (m_ShowDistance)
    {
        const wxSize client = GetClientSize();
        RefreshRect(wxRect(0, m_TextY, client.x, client.y - m_TextY), true);
        Update();
    }
}

void cTrackMap::SetTrackSelection(float start, float end)
{
    m_SelStart = start;
    m_SelEnd = end;
    if (GetMapLap() == nullptr)
        return;
    RemoveCursor();
    ShowSelection(start, end);
    DrawCursor(m_CursorDist);
}

void cTrackMap::ReadSettings(wxConfigBase* config, const wxString& prefix)
{
    config->Read(prefix + kSuffixShowDistance, &m_ShowDistance);
    SetColouredByTime(config->ReadBool(prefix + kSuffixColourByTime, false));
}

void cTrackMap::WriteSettings(wxConfigBase* config, const wxString& prefix)
{
    config->Write(prefix + kSuffixShowDistance, m_ShowDistance);
    config->Write(prefix + kSuffixColourByTime, m_ColourByTime);
}

void cTrackMap::SetColouredByTime(bool colour)
{
    if (colour == m_ColourByTime)
        return;
    m_ColourByTime = colour;
    FitMap();
    Refresh();
}

// ---------------------------------------------------------------------------------------------
// Fit and drawing

void cTrackMap::FitMap()
{
    const wxSize client = GetClientSize();
    const int textHeight = GetTextExtent(kTextSample).y;
    const cLap* lap = GetMapLap();
    m_Points.clear();
    // Room above the line for the caption of the laps coloured by time.
    m_FittedCaption = GetTimeCaption();
    m_CaptionLines = WrapCaption(m_FittedCaption);
    if (lap == nullptr)
    {
        m_Fit.Reset();
        m_SelStart = m_SelEnd = 0.0f;
        // The refresh that follows every fit wipes it.
        m_CursorDrawn = m_CursorPending = false;
        return;
    }
    wxASSERT(lap->GetStateCount() > 0);
    m_Fit.Fit(client, textHeight, lap->GetMinX(), lap->GetMaxX(), lap->GetMinY(), lap->GetMaxY(),
              static_cast<int>(m_CaptionLines.size()) * CaptionLineHeight());
    m_TextY = client.y - textHeight;
    m_Points.reserve(lap->GetStateCount());
    for (std::size_t i = 0; i < lap->GetStateCount(); ++i)
    {
        const cCarState* s = lap->GetState(i);
        m_Points.push_back({m_Fit.ToScreen(s->GetX(), s->GetY()), s->GetDistance()});
    }
    PlaceCursor();
}

void cTrackMap::PlaceCursor()
{
    // A disc on the screen moves with the new fit: the refresh that follows every fit wipes the
    // old one and paints it where it belongs now.
    const cLap* lap = GetMapLap();
    if (!(m_CursorDrawn || m_CursorPending) || lap == nullptr)
        return;
    MoveCursorPoint(*lap, m_CursorDist);
}

void cTrackMap::MoveCursorPoint(const cLap& lap, float distance)
{
    float x = 0.0f;
    float y = 0.0f;
    lap.GetPositionAt(distance, x, y);
    const wxPoint p = m_Fit.ToScreen(x, y);
    m_CursorX = p.x;
    m_CursorY = p.y;
}

void cTrackMap::Draw(wxDC& dc)
{
    if (GetMapLap() == nullptr || m_Points.empty())
        return;
    dc.SetLogicalFunction(wxCOPY);
    dc.SetPen(m_SelectedPen);
    dc.SetBrush(wxBrush(m_SelectedPen.GetColour(), wxBRUSHSTYLE_SOLID));
    dc.DrawCircle(m_Points[0].m_Screen, kStartMarkerRadius);

    // Runs of segments that share a pen go out as one polyline each.
    const auto drawRun = [this, &dc](const std::vector<wxPoint>& run, bool selected)
    {
        dc.SetPen(selected ? m_SelectedPen : m_UnselectedPen);
        dc.DrawLines(static_cast<int>(run.size()), run.data());
    };
    const std::size_t count = m_Points.size();
    const std::size_t step = count / kMaxSegments + 1;
    std::vector<wxPoint> run{m_Points[0].m_Screen};
    bool runSelected = false;
    for (std::size_t i = step; i < count; i += step)
    {
        const float d = m_Points[i].m_Distance;
        const bool selected = m_SelStart <= d && d <= m_SelEnd;
        if (run.size() > 1 && selected != runSelected)
        {
            drawRun(run, runSelected);
            run.erase(run.begin(), run.end() - 1);
        }
        runSelected = selected;
        run.push_back(m_Points[i].m_Screen);
    }
    if (run.size() > 1)
        drawRun(run, runSelected);

    if (m_ColourByTime)
    {
        UpdateColouring();
        DrawColouring(dc);
        dc.SetFont(*wxSMALL_FONT);
        dc.SetTextForeground(*wxBLACK);
        for (std::size_t i = 0; i < m_CaptionLines.size(); ++i)
            dc.DrawText(m_CaptionLines[i], cTrackFit::kMargin,
                        cTrackFit::kMargin / 2 + static_cast<int>(i) * CaptionLineHeight());
    }

    if (m_ShowDistance && m_CursorDist >= 0.0f)
    {
        dc.SetFont(*wxNORMAL_FONT);
        const wxString text = wxString::Format("%.0f", m_CursorDist);
        const int width = dc.GetTextExtent(text).x;
        dc.DrawText(text, GetClientSize().x - width - kTextGap, m_TextY);
    }
}

// ---------------------------------------------------------------------------------------------
// Colouring by time

bool cTrackMap::GetTimeLaps(const cLap*& lap, const cLap*& reference) const
{
    reference = cMgr::GetMgr()->GetReferenceLap();
    const std::vector<const cLap*> shown = cMgr::GetMgr()->GetShownLaps();
    if (reference == nullptr || shown.empty())
        return false;
    const auto other = std::find_if(shown.begin(), shown.end(),
                                    [reference](const cLap* l) { return l != reference; });
    lap = other != shown.end() ? *other : reference;
    return lap->GetStateCount() > 1 && reference->GetStateCount() > 1;
}

wxColour cTrackMap::TimeSlopeColour(double slope, double fullScale)
{
    return cTimeMapPlot::TimeSlopeColour(slope, fullScale);
}

cReadKey cTrackMap::ColouringKey() const
{
    const cLap* lap = nullptr;
    const cLap* reference = nullptr;
    if (!GetTimeLaps(lap, reference))
        return cReadKey();
    return cReadKey({lap, reference});
}

void cTrackMap::Recolour()
{
    // The laps compared, and so the caption and the room it takes above the line, change as laps
    // are shown or hidden and as the reference changes.
    if (GetTimeCaption() != m_FittedCaption)
        FitMap();
    UpdateColouring();
    Refresh();
}

bool cTrackMap::IsColouringStale() const
{
    return m_ColourByTime && IsOnScreen() &&
           (!m_Colouring.m_Made || m_Colouring.m_Read != ColouringKey() ||
            GetTimeCaption() != m_FittedCaption);
}

void cTrackMap::UpdateColouring()
{
    cReadKey key = ColouringKey();
    if (m_Colouring.m_Made && m_Colouring.m_Read == key)
        return;
    m_Colouring = sColouring();
    m_Colouring.m_Made = true;
    m_Colouring.m_Read = std::move(key);
    const cLap* lap = nullptr;
    const cLap* reference = nullptr;
    if (GetTimeLaps(lap, reference))
        MakeColouring(*lap, *reference);
}

void cTrackMap::MakeColouring(const cLap& lap, const cLap& reference)
{
    const cReadKey corners({&reference});
    if (m_CornersRead != corners)
    {
        m_Corners = cCornerFinder(reference).GetCorners();
        m_CornersRead = corners;
    }
    m_Colouring.m_Plot.Make(lap, reference, cMgr::GetMgr()->GetTrackLength(), m_Corners);
}

void cTrackMap::DrawColouring(wxDC& dc)
{
    dc.SetFont(*wxSMALL_FONT);
    dc.SetTextForeground(*wxBLACK);
    cDcCanvas canvas(dc, GetClientSize());
    m_Colouring.m_Plot.Draw(canvas, m_Fit, m_SelStart, m_SelEnd);
}

void cTrackMap::ShowSelection(float start, float end)
{
    m_SelStart = start;
    m_SelEnd = end;
    // Painted at once, by the same paint that serves every other repaint; a disc on the screen
    // goes back over the fresh pixels there.
    if (!IsOnScreen())
        return;
    Refresh();
    Update();
}

bool cTrackMap::IsOnScreen() const
{
    return m_Painted && IsShownOnScreen();
}

void cTrackMap::OnPaint(wxPaintEvent& /*event*/)
{
    wxPaintDC dc(this);
    m_Painted = true;
    if (GetMapLap() == nullptr)
    {
        m_SelStart = -1e20f;
        m_SelEnd = 1e20f;
        m_DragStart = -1.0f;
        return;
    }
    Draw(dc);
    // The paint wiped the inverted pixels inside the region it covered: they go back by
    // inversion too, and the paint's clipping leaves the rest of the disc as it is. A disc that
    // waited for the pane to show is drawn once the paint covers all of it.
    if (m_CursorPending && GetUpdateRegion().Contains(GetCursorRect()) == wxInRegion)
    {
        m_CursorPending = false;
        m_CursorDrawn = true;
    }
    if (m_CursorDrawn)
        cInvertOverlay(dc, GetClientSize()).Disc(GetCursorPoint(), kCursorRadius);
}

void cTrackMap::OnSize(wxSizeEvent& event)
{
    FitMap();
    Refresh();
    event.Skip();
}

// ---------------------------------------------------------------------------------------------
// The cursor disc

void cTrackMap::DrawCursor(float distance)
{
    wxASSERT(!m_CursorDrawn);
    m_CursorDist = distance;
    m_CursorPending = false;
    const cLap* lap = GetMapLap();
    // Written so that a distance that is not a number is no cursor either.
    if (!(distance >= 0.0f) || lap == nullptr)
        return;
    MoveCursorPoint(*lap, distance);
    // A pane out of sight has no pixels to invert; the paint that shows it draws the disc.
    if (!IsOnScreen())
    {
        m_CursorPending = true;
        return;
    }
    cInvertOverlay(this).Disc(GetCursorPoint(), kCursorRadius);
    m_CursorDrawn = true;
}

void cTrackMap::RemoveCursor()
{
    m_CursorPending = false;
    if (!m_CursorDrawn)
        return;
    cInvertOverlay(this).Disc(GetCursorPoint(), kCursorRadius);
    m_CursorDrawn = false;
}

wxRect cTrackMap::GetCursorRect() const
{
    return wxRect(m_CursorX - kCursorRadius, m_CursorY - kCursorRadius, 2 * kCursorRadius + 1,
                  2 * kCursorRadius + 1);
}

// ---------------------------------------------------------------------------------------------
// Mouse and menu

float cTrackMap::HitTest(const wxPoint& pos) const
{
    if (GetMapLap() == nullptr)
        return -1.0f;
    double best = 1e20 * 1e20;
    const sPoint* nearest = nullptr;
    for (const sPoint& point : m_Points)
    {
        // A sample whose distance is not a number is no place on the lap.
        if (!std::isfinite(point.m_Distance))
            continue;
        const double dx = static_cast<double>(point.m_Screen.x) - pos.x;
        const double dy = static_cast<double>(point.m_Screen.y) - pos.y;
        const double d2 = dx * dx + dy * dy;
        if (d2 < best)
        {
            best = d2;
            nearest = &point;
        }
    }
    if (nearest == nullptr || best > kMaxHitPixels * kMaxHitPixels)
        return -1.0f;
    return nearest->m_Distance;
}

void cTrackMap::OnLeftDown(wxMouseEvent& event)
{
    event.Skip();
    if (GetMapLap() != nullptr)
        m_DragStart = HitTest(event.GetPosition());
}

void cTrackMap::OnMotion(wxMouseEvent& event)
{
    event.Skip();
    const float d = HitTest(event.GetPosition());
    const bool onLine = d >= 0.0f;
    if (onLine != m_HandCursor)
    {
        SetCursor(onLine ? wxCursor(wxCURSOR_HAND) : wxNullCursor);
        m_HandCursor = onLine;
    }
    if (!onLine || !event.LeftIsDown() || m_DragStart < 0.0f ||
        std::abs(d - m_DragStart) < kMinDragMetres)
        return;
    if (!m_Dragging)
    {
        m_Dragging = true;
        // The release may come outside the pane; it still ends the drag.
        CaptureMouse();
    }
    RemoveCursor();
    ShowSelection(std::min(d, m_DragStart), std::max(d, m_DragStart));
}

void cTrackMap::OnLeftUp(wxMouseEvent& event)
{
    event.Skip();
    if (HasCapture())
        ReleaseMouse();
    if (GetMapLap() == nullptr || m_DragStart < 0.0f)
    {
        m_Dragging = false;
        return;
    }
    if (m_Dragging)
        EndDrag();
    else if (event.ShiftDown())
    {
        float start = m_SelStart;
        float end = m_SelEnd;
        if (m_DragStart >= m_SelStart)
            end = m_DragStart;
        else
        {
            end = m_SelStart;
            start = m_DragStart;
        }
        // A click on the very start of the selection would leave nothing selected: the
        // selection stays as it is.
        if (end - start > kMinSelection)
        {
            m_SelStart = start;
            m_SelEnd = end;
            PostSetTrackSelection(start, end);
        }
    }
    else
        PostSetTrackCursorPos(m_DragStart, true);
    m_DragStart = -1.0f;
}

void cTrackMap::EndDrag()
{
    m_Dragging = false;
    const float start = std::min(m_SelStart, m_SelEnd);
    const float end = std::max(m_SelStart, m_SelEnd);
    PostSetTrackSelection(start, end);
    PostSetTrackCursorPos((m_SelStart + m_SelEnd) * 0.5f, true);
}

void cTrackMap::OnCaptureLost(wxMouseCaptureLostEvent& /*event*/)
{
    // The release will not come: the stretch dragged so far is the selection.
    if (m_Dragging)
        EndDrag();
    m_DragStart = -1.0f;
}

void cTrackMap::OnResetGesture(wxMouseEvent& /*event*/)
{
    ResetZoom();
}

void cTrackMap::ResetZoom()
{
    if (GetMapLap() == nullptr)
        return;
    const float length = cMgr::GetMgr()->GetTrackLength();
    ShowSelection(0.0f, length);
    PostSetTrackSelection(0.0f, length);
}

void cTrackMap::OnMouseWheel(wxMouseEvent& event)
{
    if (GetMapLap() == nullptr)
        return;
    // A sideways swipe is not a turn of the wheel.
    if (event.GetWheelAxis() != wxMOUSE_WHEEL_VERTICAL)
    {
        event.Skip();
        return;
    }
    const float length = cMgr::GetMgr()->GetTrackLength();
    float shift = 0.0f;
    if (event.GetWheelRotation() > 0)
        shift = m_SelStart - kWheelStepMetres < 0.0f ? -m_SelStart : -kWheelStepMetres;
    else
        shift = length < m_SelEnd + kWheelStepMetres ? length - m_SelEnd : kWheelStepMetres;
    PostSetTrackSelection(m_SelStart + shift, m_SelEnd + shift);
    if (m_CursorDist >= 0.0f)
        PostSetTrackCursorPos(m_CursorDist + shift, false);
}

void cTrackMap::PrepareMenu()
{
    const cMgr* mgr = cMgr::GetMgr();
    const float length = mgr->GetTrackLength();
    m_Menu.Enable(ID_RESETZOOM,
                  !mgr->IsEmpty() && (m_SelStart > 0.0f || (m_SelEnd > 0.0f && length > m_SelEnd)));
    m_Menu.Check(ID_SHOWDISTANCE, m_ShowDistance);
    m_Menu.Check(ID_COLOURBYTIME, m_ColourByTime);
}

void cTrackMap::OnRightDown(wxMouseEvent& /*event*/)
{
    if (m_Dragging)
        return;
    PrepareMenu();
    PopupMenu(&m_Menu);
}

void cTrackMap::OnMenu(wxCommandEvent& event)
{
    switch (event.GetId())
    {
    case ID_RESETZOOM:
        ResetZoom();
        break;
    case ID_SHOWDISTANCE:
        m_ShowDistance = !m_ShowDistance;
        Refresh();
        break;
    case ID_COLOURBYTIME:
        SetColouredByTime(!m_ColourByTime);
        break;
    default:
        wxFAIL;
        break;
    }
}
