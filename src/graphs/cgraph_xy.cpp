#include "cgraph_xy.h"
#include "cgraphview.h"

#include "ui/event.h"
#include "ccurve_xy.h"
#include "lapdata/ccarstate.h"
#include "lapdata/clap.h"
#include "model/cmgr.h"
#include "util/cjobrunner.h"
#include "util/global.h"

#include <wx/brush.h>
#include <wx/dcclient.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>

namespace
{
// A click picks a sample only this close, in pixels.
constexpr double kPickRadius = 12.0;
// The cursor marker: a disc this wide, centred on the lap's point.
constexpr int kMarkerSize = 6;
// Below this many samples a second thread costs more than it saves.
constexpr std::size_t kSamplesForTwoThreads = 100000;

// The thread that draws every other lap while the window's thread draws the rest, kept between
// paints.
cJobRunner& Helper()
{
    static cJobRunner helper;
    return helper;
}
} // namespace

cGraphXY::cGraphXY(cGraphView* view) : cGraph(view, GRAPHTYPE_XY)
{
    // Bound after the base's handlers, so the crosshair moves before the rubber band.
    FollowMouseWithCrossHair();
    Bind(wxEVT_PAINT, &cGraphXY::OnPaint, this);
    UpdateRanges();
}

int cGraphXY::GetRubberBandMode(const wxMouseEvent& /*event*/)
{
    return RBBMODE_XY;
}

void cGraphXY::OnClick(int x, int y)
{
    PostSetTrackCursorPos(NearestSampleDistance(x, y), true);
}

cCurveXY* cGraphXY::GetCurveXY(std::size_t index) const
{
    return static_cast<cCurveXY*>(m_Curves[index]);
}

void cGraphXY::AddLap(cLap* lap)
{
    wxASSERT(lap->m_PtrChecker.IsValid());
    auto curve = std::make_unique<cCurveXY>(lap, m_LogTypeX, m_LogTypeY, m_WheelType);
    curve->SetConnect(m_Connect);
    m_Curves.Add(std::move(curve));
    SetZoomX(1.0f);
    SetZoomY(1.0f);
    UpdateRanges();
    Refresh();
}

void cGraphXY::RemoveLap(cLap* lap)
{
    wxASSERT(lap->m_PtrChecker.IsValid());
    const int index = FindCurve(lap);
    if (index < 0)
        return;
    m_Curves.RemoveAt(static_cast<std::size_t>(index));
    // Without laps there is no cursor; a marker kept for later laps would stand where the
    // cursor no longer is.
    if (m_Curves.IsEmpty())
        m_CursorDist = -1.0f;
    UpdateRanges();
    Refresh();
}

void cGraphXY::RemoveAllLaps()
{
    m_Curves.Clear();
    m_CursorDist = -1.0f;
    m_SelStart = 0.0f;
    m_SelEnd = 1.0f;
    ResetZoom(wxBOTH);
    UpdateRanges();
}

void cGraphXY::OnRangesChanged()
{
    m_LapPixelsKey = sLayerKey();
    m_LapsMinX = m_MinX;
    m_LapsMaxX = m_MaxX;
    m_LapsMinY = m_MinY;
    m_LapsMaxY = m_MaxY;
}

bool cGraphXY::HaveOneUnit() const
{
    // Channels without a unit (a ratio, a gear) have nothing that makes their scales one.
    const wxString unit = cMgr::GetMgr()->GetChannels().GetUnit(m_LogTypeX);
    return !unit.empty() && unit == cMgr::GetMgr()->GetChannels().GetUnit(m_LogTypeY);
}

bool cGraphXY::IsSameScale() const
{
    return m_SameScale && HaveOneUnit();
}

void cGraphXY::OnScaling(int w, int h)
{
    m_MinX = m_LapsMinX;
    m_MaxX = m_LapsMaxX;
    m_MinY = m_LapsMinY;
    m_MaxY = m_LapsMaxY;
    if (!IsSameScale() || w <= 0 || h <= 0)
        return;
    // The axis with room to spare shows more, around the middle of the laps' values.
    const double pixels = std::min(w / (static_cast<double>(m_MaxX) - m_MinX),
                                   h / (static_cast<double>(m_MaxY) - m_MinY));
    const double halfX = w / pixels / 2.0;
    const double halfY = h / pixels / 2.0;
    const double middleX = (static_cast<double>(m_MinX) + m_MaxX) / 2.0;
    const double middleY = (static_cast<double>(m_MinY) + m_MaxY) / 2.0;
    const auto fits = [](double v) { return std::fabs(v) < 1e37; };
    if (!fits(middleX - halfX) || !fits(middleX + halfX) || !fits(middleY - halfY) ||
        !fits(middleY + halfY))
        return;
    m_MinX = static_cast<float>(middleX - halfX);
    m_MaxX = static_cast<float>(middleX + halfX);
    m_MinY = static_cast<float>(middleY - halfY);
    m_MaxY = static_cast<float>(middleY + halfY);
}

void cGraphXY::SetSameScale(bool same)
{
    if (same == m_SameScale)
        return;
    m_SameScale = same;
    // The zooms of one axis and the other mean one thing only under one scale.
    ResetZoom(wxBOTH);
    UpdateScales();
    Refresh();
}

bool cGraphXY::IsXIntegral() const
{
    return m_LogTypeX == LOGTYPE_GEAR;
}

bool cGraphXY::IsYIntegral() const
{
    return m_LogTypeY == LOGTYPE_GEAR;
}

void cGraphXY::SetTrackCursorPos(cGraphView* /*source*/, float dist, bool recentre)
{
    if (!cMgr::GetMgr()->IsEmpty() && recentre)
        SetCursorDist(dist);
}

void cGraphXY::SetTrackSelection(float start, float end)
{
    m_SelStart = start;
    m_SelEnd = end;
    // The main frame sends the same move later without asking to recentre, which this plot
    // does not follow; it moves its own marker now.
    if (m_CursorDist >= 0.0f && (m_CursorDist < start || m_CursorDist > end))
        m_CursorDist = (start + end) / 2.0f;
    UpdateRanges();
    Refresh();
}

wxString cGraphXY::GetValueText(cLap* /*lap*/)
{
    return wxString();
}

wxString cGraphXY::GetSettings()
{
    // One scale, the default, goes unwritten, and strings from before it read as it.
    const cChannelTable& channels = cMgr::GetMgr()->GetChannels();
    return wxString::Format("data_x=%s;data_y=%s;wheel=%s;connect=%d;%s",
                            channels.GetCode(m_LogTypeX), channels.GetCode(m_LogTypeY),
                            cCarState::GetWheelCode(m_WheelType), m_Connect ? 1 : 0,
                            m_SameScale ? "" : "samescale=0;");
}

void cGraphXY::SetSettings(const wxString& settings)
{
    int logX = m_LogTypeX;
    int logY = m_LogTypeY;
    int wheel = m_WheelType;
    bool connect = m_Connect;
    bool same = true;
    wxArrayString keys;
    wxArrayString values;
    ParseKeyValues(settings, keys, values);
    for (std::size_t i = 0; i < keys.GetCount(); ++i)
    {
        // Only codes are read; anything else keeps what the plot shows.
        const int log = cMgr::GetMgr()->GetChannels().FindStored(values[i]);
        if (keys[i] == "data_x" && log >= 0)
            logX = log;
        else if (keys[i] == "data_y" && log >= 0)
            logY = log;
        else if (keys[i] == "wheel" && cCarState::FindWheelCode(values[i]) >= 0)
            wheel = cCarState::FindWheelCode(values[i]);
        else if (keys[i] == "connect")
            connect = LeadingLong(values[i]) != 0;
        else if (keys[i] == "samescale")
            same = LeadingLong(values[i]) != 0;
    }
    SetSameScale(same);
    SetConnect(connect);
    SetChannels(logX, logY, wheel);
    Rebuild();
}

void cGraphXY::SetChannels(int logX, int logY, int wheel)
{
    wxASSERT(logX >= LOGTYPE_FIRST);
    wxASSERT(logX < cMgr::GetMgr()->GetChannels().GetCount());
    wxASSERT(logY >= LOGTYPE_FIRST);
    wxASSERT(logY < cMgr::GetMgr()->GetChannels().GetCount());
    if (logX == m_LogTypeX && logY == m_LogTypeY && wheel == m_WheelType)
        return;
    m_LogTypeX = logX;
    m_LogTypeY = logY;
    m_WheelType = wheel;
    for (std::size_t i = 0; i < m_Curves.GetCount(); ++i)
        GetCurveXY(i)->SetChannels(logX, logY, wheel);
    ResetZoom(wxBOTH);
    UpdateRanges();
    Refresh();
}

void cGraphXY::SetConnect(bool connect)
{
    m_Connect = connect;
    for (std::size_t i = 0; i < m_Curves.GetCount(); ++i)
        m_Curves[i]->SetConnect(connect);
    Refresh();
}

wxRect cGraphXY::GetMarkerRect()
{
    wxASSERT(!((cMgr::GetMgr())->IsEmpty()));
    wxASSERT(m_CursorDist >= 0.0f);
    int left = INT_MAX;
    int top = INT_MAX;
    int right = INT_MIN;
    int bottom = INT_MIN;
    for (std::size_t i = 0; i < m_Curves.GetCount(); ++i)
    {
        float x = 0.0f;
        float y = 0.0f;
        m_Curves[i]->GetPointAt(m_CursorDist, x, y);
        const int px = XToPixel(x);
        const int py = YToPixel(y);
        left = std::min(left, px);
        right = std::max(right, px);
        top = std::min(top, py);
        bottom = std::max(bottom, py);
    }
    if (left > right)
        return wxRect();
    // A pixel more on every side than the disc's box: the disc's smoothed outline reaches into
    // the pixels just beyond it.
    const int half = kMarkerSize / 2 + 1;
    return wxRect(left - half, top - half, right - left + 2 * half + 1,
                  bottom - top + 2 * half + 1);
}

void cGraphXY::SetCursorDist(float dist)
{
    if (cMgr::GetMgr()->IsEmpty())
        return;
    HideCrossHair();
    if (m_CursorDist >= 0.0f)
        RefreshRect(GetMarkerRect(), true);
    m_CursorDist = dist;
    if (dist >= 0.0f)
        RefreshRect(GetMarkerRect(), true);
}

float cGraphXY::NearestSampleDistance(int x, int y) const
{
    const cMgr* mgr = cMgr::GetMgr();
    if (mgr->IsEmpty())
        return -1.0f;
    const cPixelMap map = GetPixelMap();
    double best = 1e20;
    float dist = -1.0f;
    // Every lap, hidden or not, in the manager's order.
    for (std::size_t n = 0; n < mgr->GetLapCount(); ++n)
    {
        const int index = FindCurve(mgr->GetLap(n));
        if (index >= 0)
            GetCurveXY(static_cast<std::size_t>(index))
                ->FindNearest(map, m_SelStart, m_SelEnd, x, y, best, dist);
    }
    return std::sqrt(best) > kPickRadius ? -1.0f : dist;
}

void cGraphXY::AddLayerKey(std::vector<double>& key) const
{
    key.insert(key.end(),
               {static_cast<double>(m_LogTypeX), static_cast<double>(m_LogTypeY),
                static_cast<double>(m_WheelType), m_Connect ? 1.0 : 0.0, m_SelStart, m_SelEnd});
}

void cGraphXY::DrawLayer(wxDC& dc)
{
    const wxSize size = dc.GetSize();
    if (!m_Image.Begin(size, GetBackgroundColour()))
        return;
    sGridStyle grid;
    grid.zeroX = cCarState::HasZeroLine(m_LogTypeX);
    grid.zeroY = cCarState::HasZeroLine(m_LogTypeY);
    DrawGrid(m_Image, grid);
    DrawCurves();
    m_Image.End(dc);
    DrawNothingToShow(dc, size);
}

void cGraphXY::DrawOverlays(wxDC& dc)
{
    // The markers go over every lap's points, so that none hides under another lap.
    if (m_CursorDist >= 0.0f)
    {
        for (std::size_t i = 0; i < m_Curves.GetCount(); ++i)
        {
            cCurve* curve = m_Curves[i];
            if (!curve->IsShown())
                continue;
            float x = 0.0f;
            float y = 0.0f;
            curve->GetPointAt(m_CursorDist, x, y);
            dc.SetPen(curve->GetPen());
            dc.SetBrush(wxBrush(curve->GetPen().GetColour()));
            dc.DrawEllipse(XToPixel(x) - kMarkerSize / 2, YToPixel(y) - kMarkerSize / 2,
                           kMarkerSize, kMarkerSize);
        }
    }
}

void cGraphXY::DrawCurves()
{
    UpdateLapPixels();
    for (std::size_t i = 0; i < m_Curves.GetCount() && i < m_LapPixels.size(); ++i)
    {
        m_Image.SetColour(m_Curves[i]->GetPen().GetColour());
        m_Image.PlotLit(m_LapPixels[i]);
    }
}

void cGraphXY::UpdateLapPixels()
{
    const cPixelMap map = GetPixelMap();
    const wxSize size = m_Image.GetSize();
    // What the kept picture depends on is what the lap pixels depend on.
    sLayerKey key = GetLayerKey(size);
    std::size_t samples = 0;
    for (std::size_t i = 0; i < m_Curves.GetCount(); ++i)
        samples += m_Curves[i]->GetLap()->GetStateCount();
    if (key == m_LapPixelsKey && m_LapPixels.size() == m_Curves.GetCount())
        return;
    m_LapPixelsKey = std::move(key);
    const std::size_t count = m_Curves.GetCount();
    m_LapPixels.resize(count);
    // Each thread draws every step-th lap from first into that lap's own mask; the laps come
    // together in their order when the picture is made.
    const auto draw = [&](std::size_t first, std::size_t step, std::vector<wxPoint>& line)
    {
        for (std::size_t i = first; i < count; i += step)
        {
            if (m_LapPixels[i].Begin(size))
                GetCurveXY(i)->Draw(m_LapPixels[i], map, m_SelStart, m_SelEnd, line);
            m_LapPixels[i].End();
        }
    };
    cJobRunner& helper = Helper();
    if (samples < kSamplesForTwoThreads || count < 2 || !helper.Start())
    {
        draw(0, 1, m_Line);
        return;
    }
    const cJob::tId second =
        helper.Queue([&](cJob&) { draw(1, 2, m_HelperLine); }, cJobRunner::JOBKIND_BOUNDED);
    draw(0, 2, m_Line);
    helper.Wait(second);
}

void cGraphXY::OnPaint(wxPaintEvent& /*event*/)
{
    wxPaintDC dc(this);
    PaintFromLayer(dc);
}

wxString cGraphXY::GetAxisUnit(int side) const
{
    return cMgr::GetMgr()->GetChannels().GetUnit(side == wxLEFT ? m_LogTypeY : m_LogTypeX);
}
