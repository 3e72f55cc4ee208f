/*
 * Shows how one lap's samples spread over the values of a channel, keeping a curve for each lap
 * but showing just the one in m_Lap. A range change runs from OnRangesChanged, which unites the
 * curves' value ranges, through ApplyRange, which turns the union into bins and hands them to the
 * curves, to FitShares, which reads the bar heights and so must come last. SyncWith then widens
 * the range to match other histograms of the same channel. Painting goes through DrawLayer, with
 * AddLayerKey naming the state that the picture depends on.
 */
#include "cgraph_h.h"
#include "cgraphview.h"

#include "ui/event.h"
#include "ccurve_h.h"
#include "chistogrambins.h"
#include "cplotmath.h"
#include "ui/graphpens.h"
#include "lapdata/ccarstate.h"
#include "lapdata/clap.h"
#include "model/cmgr.h"
#include "util/global.h"

#include <wx/dcclient.h>

#include <cstdint>

#include <algorithm>
#include <cmath>
#include <cstdlib>

cGraphH::cGraphH(cGraphView* view) : cGraph(view, GRAPHTYPE_H)
{
    // Bound after the base's handlers, so the crosshair moves before the rubber band.
    FollowMouseWithCrossHair();
    Bind(wxEVT_PAINT, &cGraphH::OnPaint, this);
    // Called here because a virtual call made from the base constructor would not yet reach this
    // class's overrides.
    UpdateRanges();
}

int cGraphH::GetRubberBandMode(const wxMouseEvent& event)
{
    return event.ShiftDown() ? RBBMODE_XY : RBBMODE_X;
}

// Starts again from the curves' own values, so any widening gained in SyncWith is dropped; marking
// the view as changed gets it back. Hidden curves count too, which keeps the bins the same
// whichever lap is shown.
void cGraphH::OnRangesChanged()
{
    wxASSERT(m_MinX < m_MaxX);
    m_MinY = 0.0f;
    m_MaxY = 100.0f;
    m_RangeLo = 1.0f;
    m_RangeHi = 0.0f;
    // Leaving here keeps the range empty (1 > 0), which SyncWith takes as having nothing to align,
    // and the share axis at 0 to 100.
    if (cMgr::GetMgr()->IsEmpty() || m_Curves.IsEmpty())
        return;
    for (std::size_t i = 0; i < m_Curves.GetCount(); ++i)
    {
        const cCurve* curve = m_Curves[i];
        // The first curve replaces the empty range instead of joining it: for values of 80 to 200,
        // a minimum taken with the initial 1 would wrongly start the bins at 1.
        m_RangeLo = i == 0 ? curve->GetMinX() : std::min(m_RangeLo, curve->GetMinX());
        m_RangeHi = i == 0 ? curve->GetMaxX() : std::max(m_RangeHi, curve->GetMaxX());
    }
    ApplyRange();
    FitShares();
    // The other histograms of this channel align at the next idle time.
    MarkViewChanged();
}

// Sets the limits only. SetLap and SyncWith call UpdateScales afterwards to bring the scales in
// line with them.
void cGraphH::FitShares()
{
    m_MinY = 0.0f;
    m_MaxY = 100.0f;
    const int index = FindCurve(m_Lap);
    const float tallest =
        index >= 0
            ? GetCurveH(static_cast<std::size_t>(index))->GetTallestShare(m_SelStart, m_SelEnd)
            : 0.0f;
    // Without a bar, the whole of the shares.
    if (tallest > 0.0f)
        m_MaxY = tallest;
    PadY(m_MinY, m_MaxY);
}

void cGraphH::PadY(float& minY, float& maxY) const
{
    // The bars stand on 0 %, below which there is nothing to show.
    cPlotMath::AddHeadroom(minY, maxY, false);
}

// The axis takes the bins' outer edges, while m_RangeLo and m_RangeHi keep the plain values, so
// that later unions are not taken over rounded edges. The limits are set before SetBins, which
// passes them on to the curves.
void cGraphH::ApplyRange()
{
    float start = 0.0f;
    float end = 0.0f;
    int count = 0;
    cHistogramBins::Calc(m_RangeLo, m_RangeHi, m_LogType, start, end, count);
    m_MinX = start;
    m_MaxX = end;
    SetBins(count);
}

void cGraphH::OnViewChanged()
{
    PostSyncGraphs(cObjRef<cGraphView>::Of(m_View));
}

// The unchecked cast relies on AddLap putting nothing but cCurveH objects into m_Curves.
cCurveH* cGraphH::GetCurveH(std::size_t index) const
{
    return static_cast<cCurveH*>(m_Curves[index]);
}

void cGraphH::AddLap(cLap* lap)
{
    wxASSERT(lap->m_PtrChecker.IsValid());
    auto curve = std::make_unique<cCurveH>(lap);
    curve->SetChannel(m_LogType, m_WheelType);
    cCurveH* added = curve.get();
    m_Curves.Add(std::move(curve));
    // The first lap becomes the one shown, later ones start hidden. The curve must already be in
    // m_Curves, as SetLap looks it up there.
    if (m_Curves.GetCount() == 1)
        SetLap(lap);
    else
        added->SetShown(false);
    UpdateRanges();
    Refresh();
}

void cGraphH::RemoveLap(cLap* lap)
{
    wxASSERT(lap->m_PtrChecker.IsValid());
    const int index = FindCurve(lap);
    if (index < 0)
        return;
    // The lap is deselected while its curve still exists; SetLap leaves m_Curves alone, so index
    // stays valid for the removal. After that the first remaining curve takes over.
    if (lap == m_Lap)
        SetLap(nullptr);
    m_Curves.RemoveAt(static_cast<std::size_t>(index));
    if (m_Lap == nullptr && !m_Curves.IsEmpty())
        SetLap(m_Curves[0]->GetLap());
    UpdateRanges();
    Refresh();
}

void cGraphH::RemoveAllLaps()
{
    m_Curves.Clear();
    m_Lap = nullptr;
    m_SelStart = 0.0f;
    m_SelEnd = 1.0f;
    ResetZoom(wxBOTH);
    UpdateRanges();
}

bool cGraphH::IsXIntegral() const
{
    return m_LogType == LOGTYPE_GEAR;
}

void cGraphH::SetTrackSelection(float start, float end)
{
    m_SelStart = start;
    m_SelEnd = end;
    UpdateRanges();
    Refresh();
}

void cGraphH::SyncWith(cGraph* other)
{
    if (other == this || other->GetType() != GetType())
        return;
    const auto* histogram = static_cast<const cGraphH*>(other);
    // The wheel is not compared, so histograms of one channel for different wheels share their
    // bins as well.
    if (histogram->m_LogType != m_LogType)
        return;
    // A histogram without laps has no values to align with.
    if (m_RangeLo > m_RangeHi || histogram->m_RangeLo > histogram->m_RangeHi)
        return;
    const float lo = std::min(m_RangeLo, histogram->m_RangeLo);
    const float hi = std::max(m_RangeHi, histogram->m_RangeHi);
    // With 0 to 200 here and 50 to 250 there, this one grows to 0 to 250. With 0 to 250 here and
    // 50 to 200 there, it stays and asks the others to grow. Equal ranges do neither, which ends
    // the exchange.
    if (lo < m_RangeLo || hi > m_RangeHi)
    {
        m_RangeLo = lo;
        m_RangeHi = hi;
        ApplyRange();
        FitShares();
        UpdateScales();
        Refresh();
    }
    else if (m_RangeLo < histogram->m_RangeLo || m_RangeHi > histogram->m_RangeHi)
        // This one is wider: it asks the others in turn at the next idle time.
        MarkViewChanged();
}

wxString cGraphH::GetValueText(cLap* /*lap*/)
{
    return wxString();
}

wxString cGraphH::GetSettings()
{
    const cMgr* mgr = cMgr::GetMgr();
    // The lap is stored as its position in the manager's list, or -1 for none, so it reads back as
    // the same lap only while that order holds.
    const int lap = m_Lap != nullptr ? mgr->FindLap(m_Lap) : -1;
    return wxString::Format("data=%s;wheel=%s;lap=%d;", mgr->GetChannels().GetCode(m_LogType),
                            cCarState::GetWheelCode(m_WheelType), lap);
}

void cGraphH::SetSettings(const wxString& settings)
{
    const cMgr* mgr = cMgr::GetMgr();
    int log = m_LogType;
    int wheel = m_WheelType;
    long lap = m_Lap != nullptr ? mgr->FindLap(m_Lap) : -1;
    wxArrayString keys;
    wxArrayString values;
    ParseKeyValues(settings, keys, values);
    for (std::size_t i = 0; i < keys.GetCount(); ++i)
    {
        // Only codes are read; anything else keeps what the histogram shows.
        if (keys[i] == "data" && mgr->GetChannels().FindStored(values[i]) >= 0)
            log = mgr->GetChannels().FindStored(values[i]);
        else if (keys[i] == "wheel" && cCarState::FindWheelCode(values[i]) >= 0)
            wheel = cCarState::FindWheelCode(values[i]);
        else if (keys[i] == "lap")
        {
            const long number = LeadingLong(values[i]);
            // A number past the last lap is ignored and the current lap stays. A negative one
            // passes but then skips SetLap below, with the same result. The cast keeps the
            // comparison signed; unsigned, -1 would count as huge.
            if (number < static_cast<long>(mgr->GetLapCount()))
                lap = number;
        }
    }
    SetChannel(log, wheel);
    if (lap >= 0)
        SetLap(mgr->GetLap(static_cast<std::size_t>(lap)));
    Rebuild();
}

void cGraphH::SetChannel(int log, int wheel)
{
    wxASSERT(log >= LOGTYPE_FIRST);
    wxASSERT(log < cMgr::GetMgr()->GetChannels().GetCount());
    if (log == m_LogType && wheel == m_WheelType)
        return;
    m_LogType = log;
    m_WheelType = wheel;
    // The curves must change channel before UpdateRanges, which collects their value ranges.
    for (std::size_t i = 0; i < m_Curves.GetCount(); ++i)
        GetCurveH(i)->SetChannel(log, wheel);
    ResetZoom(wxBOTH);
    UpdateRanges();
    Refresh();
}

void cGraphH::SetLap(cLap* lap)
{
    wxASSERT((m_Lap == 0) || (m_Lap->m_PtrChecker.IsValid()));
    wxASSERT((lap == 0) || ((cMgr::GetMgr())->FindLap(lap) >= 0));
    if (lap == m_Lap)
        return;
    // The old curve is hidden before m_Lap is overwritten, so that no more than one curve is shown
    // at a time.
    int index = FindCurve(m_Lap);
    if (m_Lap != nullptr && index >= 0)
        m_Curves[static_cast<std::size_t>(index)]->SetShown(false);
    m_Lap = lap;
    index = FindCurve(lap);
    if (lap != nullptr && index >= 0)
        m_Curves[static_cast<std::size_t>(index)]->SetShown(true);
    // Another lap's bars may stand higher or lower; before the first lap there are no bins yet.
    if (m_BinCount > 0)
    {
        FitShares();
        UpdateScales();
    }
    Refresh();
}

cLap* cGraphH::GetLap() const
{
    wxASSERT((m_Lap == 0) || (m_Lap->m_PtrChecker.IsValid()));
    return m_Lap;
}

// Hidden curves get the bins too, so SetLap can switch laps by refitting the share axis alone.
void cGraphH::SetBins(int count)
{
    m_BinCount = count;
    for (std::size_t i = 0; i < m_Curves.GetCount(); ++i)
        GetCurveH(i)->SetBins(m_MinX, m_MaxX, count);
}

// Whatever DrawLayer comes to depend on must be added here as well, or a kept picture could be
// shown after that state has changed.
void cGraphH::AddLayerKey(std::vector<double>& key) const
{
    key.insert(key.end(),
               {static_cast<double>(reinterpret_cast<std::uintptr_t>(m_Lap)),
                static_cast<double>(m_LogType), static_cast<double>(m_WheelType), m_SelStart,
                m_SelEnd, static_cast<double>(m_BinCount), m_RangeLo, m_RangeHi});
}

void cGraphH::DrawLayer(wxDC& dc)
{
    wxASSERT((m_Lap == 0) || (m_Lap->m_PtrChecker.IsValid()));
    wxASSERT((m_Lap != 0) || (m_Curves.IsEmpty()));
    wxASSERT((m_Lap == 0) || ((cMgr::GetMgr())->FindLap(m_Lap) >= 0));
    dc.SetBackground(wxBrush(GetBackgroundColour()));
    dc.Clear();
    const wxSize size = dc.GetSize();
    if (size.x <= 0 || size.y <= 0)
        return;
    // Drawn ahead of the grid and the bars, so the line at value 0 lies beneath them.
    if (cCarState::HasZeroLine(m_LogType))
    {
        const int zero = XToPixel(0.0f);
        dc.SetPen(GetDarkGridPen());
        dc.DrawLine(zero, 0, zero, size.y);
    }
    sGridStyle grid;
    grid.vertical = false;
    DrawGrid(dc, size.x, size.y, grid);
    const cPixelMap map = GetPixelMap();
    for (std::size_t i = 0; i < m_Curves.GetCount(); ++i)
        GetCurveH(i)->Draw(dc, map, m_SelStart, m_SelEnd);
    DrawNothingToShow(dc, size);
}

void cGraphH::OnPaint(wxPaintEvent& /*event*/)
{
    wxPaintDC dc(this);
    PaintFromLayer(dc);
}

wxString cGraphH::GetAxisUnit(int side) const
{
    // Up the Y axis goes each bin's share of the samples.
    return side == wxBOTTOM ? cMgr::GetMgr()->GetChannels().GetUnit(m_LogType) : wxString("%");
}
