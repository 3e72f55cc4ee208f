#include "cgraph_y.h"
#include "cgraphview.h"

#include "ui/event.h"
#include "ccurve_y.h"
#include "cplotmath.h"
#include "lapdata/ccarstate.h"
#include "lapdata/clap.h"
#include "model/cmgr.h"
#include "util/global.h"
#include "ui/guiglobal.h"

#include <wx/dcclient.h>

#include <cmath>
#include <cstdlib>

cGraphY::cGraphY(cGraphView* view) : cGraph(view, GRAPHTYPE_Y)
{
    // Bound after the base's handlers, so these run first and pass the events on.
    Bind(wxEVT_MOTION, &cGraphY::OnMotion, this);
    Bind(wxEVT_ENTER_WINDOW, &cGraphY::OnEnter, this);
    Bind(wxEVT_LEAVE_WINDOW, &cGraphY::OnLeave, this);
    Bind(wxEVT_PAINT, &cGraphY::OnPaint, this);
    Bind(wxEVT_SIZE, &cGraphY::OnSize, this);
    UpdateRanges();
}

float cGraphY::GetShownStart()
{
    return PixelToX(0);
}

float cGraphY::GetShownEnd()
{
    return PixelToX(GetClientSize().x);
}

int cGraphY::GetRubberBandMode(const wxMouseEvent& event)
{
    return event.ShiftDown() ? RBBMODE_XY : RBBMODE_X;
}

void cGraphY::OnClick(int x, int /*y*/)
{
    PostSetTrackCursorPos(XToDistance(PixelToX(x)), true);
}

void cGraphY::OnViewChanged()
{
    PostSetTrackSelection(XToDistance(GetShownStart()), XToDistance(GetShownEnd()));
}

void cGraphY::PostCursorAtMouseDistance()
{
    PostSetTrackCursorPos(XToDistance(PixelToX(GetMouseInClient().x)), false);
}

cCurveY* cGraphY::GetCurveY(std::size_t index) const
{
    return static_cast<cCurveY*>(m_Curves[index]);
}

cCurveY* cGraphY::GetAxisCurve() const
{
    if (m_Curves.IsEmpty())
        return nullptr;
    const int delta = m_DeltaLap != nullptr ? FindCurve(m_DeltaLap) : -1;
    return GetCurveY(delta >= 0 ? static_cast<std::size_t>(delta) : 0);
}

float cGraphY::DistanceToX(float dist) const
{
    const cCurveY* curve = GetAxisCurve();
    return curve != nullptr ? curve->ToAxis(dist) : dist;
}

float cGraphY::XToDistance(float x) const
{
    const cCurveY* curve = GetAxisCurve();
    return curve != nullptr ? curve->ToDistance(x) : x;
}

bool cGraphY::CanShowAgainstTime(int log)
{
    return log != LOGTYPE_TIME;
}

bool cGraphY::IsXTime() const
{
    return m_TimeAxis && CanShowAgainstTime(m_LogType);
}

void cGraphY::SetTimeAxis(bool time)
{
    if (time == m_TimeAxis)
        return;
    m_TimeAxis = time;
    ApplyAxis();
}

void cGraphY::ApplyAxis()
{
    const bool time = IsXTime();
    if (m_Curves.IsEmpty() || GetCurveY(0)->IsTimeAxis() == time)
        return;
    // From where the left edge was put rather than where whole scroll units left it, so that
    // switching back and forth does not walk the selection away.
    const float left = GetKeptOriginX();
    const float start = XToDistance(left);
    const float end = XToDistance(left + GetShownEnd() - GetShownStart());
    const bool zoomed = GetZoomX() > 1.0f;
    for (std::size_t i = 0; i < m_Curves.GetCount(); ++i)
        GetCurveY(i)->SetTimeAxis(time);
    UpdateRanges();
    if (zoomed)
        SetTrackSelection(start, end);
    Refresh();
}

void cGraphY::Changed()
{
    SetZoomY(1.0f);
    UpdateRanges();
    Refresh();
}

void cGraphY::AddLap(cLap* lap)
{
    wxASSERT(lap->m_PtrChecker.IsValid());
    if (m_DeltaEnabled && m_Curves.IsEmpty())
        m_DeltaLap = lap;
    auto curve = std::make_unique<cCurveY>(lap, m_LogType, m_WheelType, m_DeltaLap, IsXTime());
    m_Curves.Add(std::move(curve));
    Changed();
}

void cGraphY::RemoveLap(cLap* lap)
{
    wxASSERT(lap->m_PtrChecker.IsValid());
    const int index = FindCurve(lap);
    if (index < 0)
        return;
    m_Curves.RemoveAt(static_cast<std::size_t>(index));
    if (lap == m_DeltaLap)
        SetDeltaLap(nullptr);
    if (m_Curves.IsEmpty())
    {
        SetZoomX(1.0f);
        SetZoomY(1.0f);
    }
    UpdateRanges();
    Refresh();
}

void cGraphY::RemoveAllLaps()
{
    m_Curves.Clear();
    m_DeltaLap = nullptr;
    ResetZoom(wxBOTH);
    UpdateRanges();
}

bool cGraphY::IsYIntegral() const
{
    return m_LogType == LOGTYPE_GEAR;
}

void cGraphY::SetChannel(int log, int wheel)
{
    wxASSERT(log >= LOGTYPE_FIRST);
    wxASSERT(log < cMgr::GetMgr()->GetChannels().GetCount());
    // Refused as well as reported: every lap look-up trusts the channel and the wheel.
    if (log < LOGTYPE_FIRST || log >= cMgr::GetMgr()->GetChannels().GetCount() ||
        wheel < WHEELTYPE_FL || wheel >= WHEELTYPE_LAST)
        return;
    if (log == m_LogType && wheel == m_WheelType)
        return;
    m_LogType = log;
    m_WheelType = wheel;
    for (std::size_t i = 0; i < m_Curves.GetCount(); ++i)
        GetCurveY(i)->SetChannel(log, wheel);
    ApplyAxis();
    Changed();
}

void cGraphY::SetDeltaLap(cLap* lap)
{
    wxASSERT((lap == 0) || ((cMgr::GetMgr())->FindLap(lap) >= 0));
    wxASSERT((lap == 0) || (lap->m_PtrChecker.IsValid()));
    if (lap == m_DeltaLap)
        return;
    m_DeltaLap = lap;
    for (std::size_t i = 0; i < m_Curves.GetCount(); ++i)
        GetCurveY(i)->SetDeltaLap(lap);
    Changed();
}

cLap* cGraphY::GetDeltaLap() const
{
    wxASSERT((m_DeltaLap == 0) || (m_DeltaLap->m_PtrChecker.IsValid()));
    return m_DeltaLap;
}

void cGraphY::SetTrackCursorPos(cGraphView* /*source*/, float dist, bool /*recentre*/)
{
    HideCrossHair();
    if (dist < 0.0f)
        return;
    wxPoint mouse = GetMouseInClient();
    const wxSize size = GetClientSize();
    // Away from the graph only the vertical line shows where the cursor is.
    if (mouse.x < 0 || mouse.x > size.x || mouse.y < 0 || mouse.y > size.y)
        mouse.y = -1;
    ShowCrossHair(XToPixel(DistanceToX(dist)), mouse.y);
}

void cGraphY::SetTrackSelection(float start, float end)
{
    float x0 = 0.0f;
    float y0 = 0.0f;
    GetOrigin(x0, y0);
    const float left = DistanceToX(start);
    const float right = DistanceToX(end);
    if (SetZoomX((m_MaxX - m_MinX) / (right - left)))
    {
        UpdateScales();
        Refresh();
    }
    SetOrigin(left, y0);
}

float cGraphY::GetValueAt(cLap* lap, float dist) const
{
    float v = lap->GetValueAt(dist, m_LogType, m_WheelType);
    if (m_DeltaLap == lap)
        v = 0.0f;
    else if (m_DeltaLap != nullptr)
        v -= cDistanceSeries::ReferenceValueAt(*m_DeltaLap, dist, m_LogType, m_WheelType);
    return v;
}

wxString cGraphY::GetValueText(cLap* lap)
{
    wxASSERT(lap->m_PtrChecker.IsValid());
    wxASSERT((m_DeltaLap == 0) || (m_DeltaLap->m_PtrChecker.IsValid()));
    // Every lap's value at the track cursor's distance, as the other views show it.
    const float dist = XToDistance(PixelToX(GetMouseInClient().x));
    const float value = GetValueAt(lap, dist);
    // One decimal more than the ruler shows, except for large steps.
    int decimals = 0;
    if (!IsYIntegral())
        decimals = cPlotMath::LabelDecimals(m_TickStepY) + (m_TickStepY < 1000.0f ? 1 : 0);
    return cPlotMath::FormatLabel(value, decimals);
}

wxString cGraphY::GetSettings()
{
    const cMgr* mgr = cMgr::GetMgr();
    const int delta = m_DeltaLap != nullptr ? mgr->FindLap(m_DeltaLap) : -1;
    // Distance, the default, goes unwritten: the string stays what it was before time axes.
    return wxString::Format("data=%s;wheel=%s;delta=%d;%s", mgr->GetChannels().GetCode(m_LogType),
                            cCarState::GetWheelCode(m_WheelType), delta,
                            m_TimeAxis ? "xaxis=time;" : "");
}

void cGraphY::SetSettings(const wxString& settings)
{
    const cMgr* mgr = cMgr::GetMgr();
    int log = m_LogType;
    int wheel = m_WheelType;
    int delta = m_DeltaLap != nullptr ? mgr->FindLap(m_DeltaLap) : -1;
    // Strings written before the graph had a time axis are distance graphs.
    bool time = false;
    wxArrayString keys;
    wxArrayString values;
    ParseKeyValues(settings, keys, values);
    // A code, or else a number; a number outside the range is no setting at all and the current
    // value stays. Compared as a long: a huge number must not wrap round into the range.
    const auto pick = [](int found, long number, int last, int& current)
    {
        if (found >= 0)
            current = found;
        else if (number >= 0 && number < last)
            current = static_cast<int>(number);
    };
    for (std::size_t i = 0; i < keys.GetCount(); ++i)
    {
        const long number = LeadingLong(values[i]);
        if (keys[i] == "data")
            pick(mgr->GetChannels().FindStored(values[i]), number, LOGTYPE_LAST, log);
        else if (keys[i] == "wheel")
            pick(cCarState::FindWheelCode(values[i]), number, WHEELTYPE_LAST, wheel);
        else if (keys[i] == "delta")
        {
            // A negative number selects no reference; one beyond the laps keeps the current.
            SetDeltaEnabled(number >= 0);
            if (number < 0)
                delta = -1;
            else if (number < static_cast<long>(mgr->GetLapCount()))
                delta = static_cast<int>(number);
        }
        else if (keys[i] == "xaxis")
            time = values[i] == "time";
    }
    SetTimeAxis(time);
    SetChannel(log, wheel);
    SetDeltaLap(delta >= 0 ? mgr->GetLap(static_cast<std::size_t>(delta)) : nullptr);
    Rebuild();
}

void cGraphY::AddLayerKey(std::vector<double>& key) const
{
    key.push_back(m_LogType);
    key.push_back(m_WheelType);
    // Which lap the reference is, the curves' keys say; the grid only marks that there is one.
    key.push_back(m_DeltaLap != nullptr ? 1.0 : 0.0);
    key.push_back(IsXTime() ? 1.0 : 0.0);
}

void cGraphY::DrawLayer(wxDC& dc)
{
    dc.SetBackground(wxBrush(GetBackgroundColour()));
    dc.Clear();
    const wxSize size = GetLogicalSize(dc);
    if (size.x <= 0 || size.y <= 0)
        return;
    sGridStyle grid;
    grid.zeroY = cCarState::HasZeroLine(m_LogType) || m_DeltaLap != nullptr;
    DrawGrid(dc, size.x, size.y, grid);
    const float start = PixelToX(0);
    const float end = PixelToX(size.x);
    const cPixelMap map = GetPixelMap();
    for (std::size_t i = 0; i < m_Curves.GetCount(); ++i)
        GetCurveY(i)->Draw(dc, map, start, end);
    DrawNothingToShow(dc, size);
}

void cGraphY::OnPaint(wxPaintEvent& /*event*/)
{
    wxPaintDC dc(this);
    PaintFromLayer(dc);
}

void cGraphY::OnMotion(wxMouseEvent& event)
{
    PostCursorAtMouseDistance();
    event.Skip();
}

void cGraphY::OnEnter(wxMouseEvent& event)
{
    PostCursorAtMouseDistance();
    event.Skip();
}

void cGraphY::OnLeave(wxMouseEvent& event)
{
    PostNoCursor();
    event.Skip();
}

void cGraphY::OnSize(wxSizeEvent& event)
{
    if (IsResize(event))
        PostNoCursor();
    event.Skip();
}

wxString cGraphY::GetAxisUnit(int side) const
{
    // Along X lies the distance or the time in lap; the X ruler tells them apart by its labels
    // alone (metres, or minutes and seconds), so X has no unit text.
    return side == wxLEFT ? cMgr::GetMgr()->GetChannels().GetUnit(m_LogType) : wxString();
}
