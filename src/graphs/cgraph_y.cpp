#include "cgraph_y.h"
#include "cgraphview.h"

#include "ui/event.h"
#include "ccurve_y.h"
#include "cplotmath.h"
#include "analysis/cideallap.h"
#include "lapdata/ccarstate.h"
#include "lapdata/clap.h"
#include "model/cmgr.h"
#include "util/chelpoffer.h"
#include "util/global.h"
#include "ui/guiglobal.h"

#include <wx/dcclient.h>

#include <atomic>
#include <cmath>
#include <cstdlib>

namespace
{
// Below this many samples of all curves together a second thread costs more than it saves.
constexpr std::size_t kSamplesForHelp = 100000;
} // namespace

cGraphY::cGraphY(cGraphView* view) : cGraph(view, GRAPHTYPE_Y)
{
    // Bound after the base's handlers, so these run first and pass the events on.
    Bind(wxEVT_MOTION, &cGraphY::OnMotion, this);
    Bind(wxEVT_ENTER_WINDOW, &cGraphY::OnEnter, this);
    Bind(wxEVT_LEAVE_WINDOW, &cGraphY::OnLeave, this);
    Bind(wxEVT_PAINT, &cGraphY::OnPaint, this);
    Bind(wxEVT_SIZE, &cGraphY::OnSize, this);
    Bind(wxEVT_RIGHT_DOWN, &cGraphY::OnRightDown, this);
    Bind(wxEVT_MENU, &cGraphY::OnFitYMenu, this, ID_FITY);
    // Among the zoom commands, after the resets.
    m_Menu.InsertCheckItem(3, ID_FITY, "Fit Y to the view");
    KeepFitY(m_FitY);
    UpdateRanges();
}

float cGraphY::GetShownStart()
{
    return PixelToX(0);
}

float cGraphY::GetShownEnd()
{
    // The X at the width itself, one past the last pixel, so that end minus start spans the whole
    // client width.
    return PixelToX(GetClientSize().x);
}

int cGraphY::GetRubberBandMode(const wxMouseEvent& event)
{
    return event.ShiftDown() ? RBBMODE_XY : RBBMODE_X;
}

void cGraphY::OnClick(int x, int /*y*/)
{
    // Asks to recentre, unlike the posts that follow the mouse, because views such as the XY plot
    // move their markers only on such a request.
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
    // The reference lap may have no curve in this graph; FindCurve is then negative and the first
    // curve serves instead. Index 0 exists, since the empty case has already returned.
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
    // The user's choice stays in m_TimeAxis while the channel rules it out, so the time axis comes
    // back with the next channel that allows it.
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
    // One curve answers for all, because AddLap and the loop below give them the same axis.
    // Without curves there is nothing to convert: the next lap is built with the axis that IsXTime
    // gives then.
    if (m_Curves.IsEmpty() || GetCurveY(0)->IsTimeAxis() == time)
        return;
    // From where the left edge was put rather than where whole scroll units left it, so that
    // switching back and forth does not walk the selection away.
    const float left = GetKeptOriginX();
    // Both distances must be read before the curves switch, as XToDistance goes by the axis
    // curve's present axis. With a kept left edge of 100.4 and a window showing 100 to 600, the
    // stretch converted is 100.4 to 600.4.
    const float start = XToDistance(left);
    const float end = XToDistance(left + GetShownEnd() - GetShownStart());
    const bool zoomed = GetZoomX() > 1.0f;
    for (std::size_t i = 0; i < m_Curves.GetCount(); ++i)
        GetCurveY(i)->SetTimeAxis(time);
    UpdateRanges();
    // At zoom 1 the whole range is in view on either axis, so only a zoomed graph has a stretch to
    // restore.
    if (zoomed)
        SetTrackSelection(start, end);
    Refresh();
}

void cGraphY::Changed()
{
    // The Y zoom belonged to the former values. The X zoom is left alone, so the selected stretch
    // stays in view.
    SetZoomY(1.0f);
    UpdateRanges();
    Refresh();
}

void cGraphY::AddLap(cLap* lap)
{
    wxASSERT(lap->m_PtrChecker.IsValid());
    // The lap may be the new reference: the curves made before compare with it too.
    ApplyDelta();
    auto curve =
        std::make_unique<cCurveY>(lap, m_LogType, m_WheelType, m_DeltaLap, IsXTime(), m_DeltaIdeal);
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
    // The lap chosen that goes leaves the window's reference; the manager still holds the lap
    // that goes, which may be that reference, until every view has let go of it.
    if (lap == m_OwnDeltaLap)
        m_OwnDeltaLap = nullptr;
    ApplyDelta(lap);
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
    m_DeltaIdeal.reset();
    m_OwnDeltaLap = nullptr;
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
    const bool wasTime = m_LogType == LOGTYPE_TIME;
    const bool isTime = log == LOGTYPE_TIME;
    if (isTime && !wasTime)
    {
        m_DeltaBeforeTime = m_DeltaEnabled;
        m_DeltaEnabled = true;
    }
    else if (wasTime && !isTime)
        m_DeltaEnabled = m_DeltaBeforeTime;
    m_LogType = log;
    m_WheelType = wheel;
    for (std::size_t i = 0; i < m_Curves.GetCount(); ++i)
        GetCurveY(i)->SetChannel(log, wheel);
    ApplyDelta();
    ApplyAxis();
    Changed();
}

void cGraphY::SetDeltaLap(cLap* lap)
{
    wxASSERT((lap == 0) || ((cMgr::GetMgr())->FindLap(lap) >= 0));
    wxASSERT((lap == 0) || (lap->m_PtrChecker.IsValid()));
    m_OwnDeltaLap = lap;
    if (lap != nullptr)
        m_DeltaEnabled = true;
    ApplyDelta();
}

void cGraphY::SetDeltaEnabled(bool enabled)
{
    m_DeltaEnabled = enabled;
    ApplyDelta();
}

void cGraphY::ApplyReference()
{
    ApplyDelta();
}

cLap* cGraphY::FindDeltaLap(const cLap* going) const
{
    if (!m_DeltaEnabled)
        return nullptr;
    const cMgr* mgr = cMgr::GetMgr();
    const cLap* lap = m_OwnDeltaLap != nullptr ? m_OwnDeltaLap : mgr->GetReferenceLap();
    const int index = lap != nullptr && lap != going ? mgr->FindLap(lap) : -1;
    return index >= 0 ? mgr->GetLap(static_cast<std::size_t>(index)) : nullptr;
}

std::shared_ptr<const cIdealLap> cGraphY::FindDeltaIdeal(const cLap* going) const
{
    if (!m_DeltaEnabled || m_OwnDeltaLap != nullptr || m_LogType != LOGTYPE_TIME)
        return nullptr;
    std::shared_ptr<const cIdealLap> ideal = cMgr::GetMgr()->GetIdealLap();
    // The ideal lap reads its owners' times; one that goes takes it along until it is made anew.
    if (ideal && going != nullptr)
        for (const cIdealLap::sSegment& segment : ideal->GetSegments())
            if (segment.m_Owner == going)
                return nullptr;
    return ideal;
}

void cGraphY::ApplyDelta(const cLap* going)
{
    std::shared_ptr<const cIdealLap> ideal = FindDeltaIdeal(going);
    cLap* lap = ideal ? nullptr : FindDeltaLap(going);
    UseDeltaLap(lap, std::move(ideal));
}

void cGraphY::UseDeltaLap(cLap* lap, std::shared_ptr<const cIdealLap> ideal)
{
    if (lap == m_DeltaLap && ideal == m_DeltaIdeal)
        return;
    m_DeltaLap = lap;
    m_DeltaIdeal = std::move(ideal);
    for (std::size_t i = 0; i < m_Curves.GetCount(); ++i)
        GetCurveY(i)->SetDelta(lap, m_DeltaIdeal);
    Changed();
}

wxString cGraphY::DescribeDeltaLap() const
{
    if (!m_DeltaEnabled)
        return wxString();
    if (m_OwnDeltaLap != nullptr)
        return m_OwnDeltaLap->GetName() + ", chosen for this graph";
    return DescribeWindowReference();
}

wxString cGraphY::DescribeWindowReference() const
{
    const cMgr* mgr = cMgr::GetMgr();
    return m_LogType == LOGTYPE_TIME ? mgr->DescribeTimeReference() : mgr->DescribeReference();
}

cLap* cGraphY::GetDeltaLap() const
{
    wxASSERT((m_DeltaLap == 0) || (m_DeltaLap->m_PtrChecker.IsValid()));
    return m_DeltaLap;
}

void cGraphY::SetTrackCursorPos(cGraphView* /*source*/, float dist, bool /*recentre*/)
{
    HideCrossHair();
    // A negative distance means that there is no cursor, so the crosshair stays hidden.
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
    FitYToView();
}

void cGraphY::SetFitY(bool fit)
{
    KeepFitY(fit);
    FitYToView();
}

void cGraphY::KeepFitY(bool fit)
{
    m_FitY = fit;
    // Y that follows the view has nothing to scroll by hand; its bar would take width from the
    // graph alone and put its distances out of step with the other graphs'.
    m_View->SetVerticalScrollBarWanted(!fit);
}

void cGraphY::Fit()
{
    KeepFitY(true);
    cGraph::Fit();
}

void cGraphY::OnUserMovedY()
{
    KeepFitY(false);
}

void cGraphY::OnRangesChanged()
{
    // An empty graph shows the unit square.
    if (!m_Curves.IsEmpty())
        PadY(m_MinY, m_MaxY);
}

void cGraphY::PadY(float& minY, float& maxY) const
{
    cPlotMath::AddHeadroom(minY, maxY);
}

void cGraphY::FitYToView()
{
    const wxSize size = GetClientSize();
    if (!m_FitY || size.x <= 0 || size.y <= 0 || m_Curves.IsEmpty())
        return;
    float minX = 0.0f;
    float maxX = 0.0f;
    float minY = m_MinY;
    float maxY = m_MaxY;
    // The whole lap of every lap is what the value rectangle was made of: a graph taking its
    // laps one after the other need not read them all again each time.
    bool allShown = true;
    for (std::size_t i = 0; i < m_Curves.GetCount() && allShown; ++i)
        allShown = m_Curves[i]->IsShown();
    if ((GetZoomX() > 1.0f || !allShown) && !GetShownBounds(minX, maxX, minY, maxY))
        return;
    const float left = GetKeptOriginX();
    const bool zoomed = SetZoomY(FittedZoom(m_MaxY - m_MinY, maxY - minY));
    if (zoomed)
        UpdateScales();
    // Values too close together for the largest zoom stand in the middle of the view.
    const float shown = PixelToY(0) - PixelToY(size.y);
    const float bottom = (minY + maxY) / 2.0f - shown / 2.0f;
    if (!zoomed && YToPixel(bottom) == size.y)
        return;
    SetOrigin(left, bottom);
    Refresh();
}

float cGraphY::GetValueAt(cLap* lap, float dist) const
{
    if (m_DeltaIdeal && m_LogType == LOGTYPE_TIME)
        return static_cast<float>(m_DeltaIdeal->DeltaAt(*lap, dist));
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
    // A ruler with one decimal gives values with two; from a step of 1000 upwards both have the
    // same number. Integral channels show none.
    if (!IsYIntegral())
        decimals = cPlotMath::LabelDecimals(m_TickStepY) + (m_TickStepY < 1000.0f ? 1 : 0);
    return cPlotMath::FormatLabel(value, decimals);
}

namespace
{
// "delta=" of a graph that compares with the window's reference; -1 is no difference and a
// number the graph's own lap, by its place among the laps.
const char* const kDeltaReference = "ref";
} // namespace

wxString cGraphY::GetSettings()
{
    const cMgr* mgr = cMgr::GetMgr();
    wxString delta = "-1";
    if (m_DeltaEnabled)
        delta = m_OwnDeltaLap != nullptr ? wxString::Format("%d", mgr->FindLap(m_OwnDeltaLap))
                                         : wxString(kDeltaReference);
    // Distance, the default, goes unwritten: the string stays what it was before time axes.
    // Likewise Y following the view, which strings from before it read as on.
    return wxString::Format("data=%s;wheel=%s;delta=%s;%s%s", mgr->GetChannels().GetCode(m_LogType),
                            cCarState::GetWheelCode(m_WheelType), delta,
                            m_TimeAxis ? "xaxis=time;" : "", m_FitY ? "" : "fity=0;");
}

void cGraphY::SetSettings(const wxString& settings)
{
    const cMgr* mgr = cMgr::GetMgr();
    int log = m_LogType;
    int wheel = m_WheelType;
    bool deltaGiven = false;
    bool deltaEnabled = m_DeltaEnabled;
    cLap* ownLap = m_OwnDeltaLap;
    // Strings written before the graph had a time axis are distance graphs, and before Y
    // followed the view they follow it.
    bool time = false;
    bool fitY = true;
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
            // A negative number is no difference. A lap's place names the graph's own lap;
            // beyond the laps, as in a session read before its laps arrive, the graph compares
            // with the window's reference, as it does when told so.
            deltaGiven = true;
            const bool reference = values[i] == kDeltaReference;
            deltaEnabled = reference || number >= 0;
            ownLap = !reference && number >= 0 && number < static_cast<long>(mgr->GetLapCount())
                         ? mgr->GetLap(static_cast<std::size_t>(number))
                         : nullptr;
        }
        else if (keys[i] == "xaxis")
            time = values[i] == "time";
        else if (keys[i] == "fity")
            fitY = number != 0;
    }
    KeepFitY(fitY);
    SetTimeAxis(time);
    // The channel first: a switch to Time turns the difference on, and the string says whether
    // the user turned it off again.
    SetChannel(log, wheel);
    if (deltaGiven)
    {
        m_OwnDeltaLap = ownLap;
        SetDeltaEnabled(deltaEnabled);
    }
    Rebuild();
}

void cGraphY::AddLayerKey(std::vector<double>& key) const
{
    key.push_back(m_LogType);
    key.push_back(m_WheelType);
    // Which lap the reference is, the curves' keys say; the grid only marks that there is one.
    key.push_back(IsDifference() ? 1.0 : 0.0);
    // The curves' keys name the ideal lap's owners only: two ideal laps of the same owners are
    // told apart by their segments.
    if (m_DeltaIdeal)
        for (const cIdealLap::sSegment& segment : m_DeltaIdeal->GetSegments())
        {
            key.push_back(segment.m_End);
            key.push_back(segment.m_Time);
        }
    key.push_back(IsXTime() ? 1.0 : 0.0);
}

void cGraphY::FindColumns(float start, float end)
{
    const cPixelMap map = GetPixelMap();
    const std::size_t count = m_Curves.GetCount();
    std::size_t samples = 0;
    for (std::size_t i = 0; i < count; ++i)
        samples += m_Curves[i]->GetLap()->GetStateCount();
    // Each thread claims the next curve until none is left; the curves' columns lie far apart
    // in memory, and a second thread waiting on it as well nearly halves the time.
    std::atomic<std::size_t> next{0};
    const auto work = [&]
    {
        for (std::size_t i = next++; i < count; i = next++)
            GetCurveY(i)->FindColumns(map, start, end);
    };
    if (samples < kSamplesForHelp || count < 2)
    {
        work();
        return;
    }
    cHelpOffer help(work);
    work();
    help.Withdraw();
}

void cGraphY::DrawLayer(wxDC& dc)
{
    sGridStyle grid;
    grid.zeroY = cCarState::HasZeroLine(m_LogType) || IsDifference();
    if (IsPixelTarget(dc))
    {
        // The pixels are ours to draw: a device context strokes each line through the
        // toolkit's smoothing, which costs many times what the line's pixels do.
        const wxSize size = dc.GetSize();
        if (!m_Image.Begin(size, GetBackgroundColour()))
            return;
        DrawGrid(m_Image, grid);
        FindColumns(PixelToX(0), PixelToX(size.x));
        for (std::size_t i = 0; i < m_Curves.GetCount(); ++i)
            GetCurveY(i)->DrawColumns(m_Image);
        m_Image.End(dc);
        DrawNothingToShow(dc, size);
        return;
    }
    dc.SetBackground(wxBrush(GetBackgroundColour()));
    dc.Clear();
    const wxSize size = GetLogicalSize(dc);
    if (size.x <= 0 || size.y <= 0)
        return;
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

void cGraphY::OnRightDown(wxMouseEvent& event)
{
    m_Menu.Check(ID_FITY, m_FitY);
    event.Skip();
}

void cGraphY::OnFitYMenu(wxCommandEvent& /*event*/)
{
    SetFitY(!m_FitY);
}

void cGraphY::OnSize(wxSizeEvent& event)
{
    // A new width puts other distances under the pixels, so the cursor posted earlier may no
    // longer match the mouse; it is withdrawn until the mouse posts again.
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
