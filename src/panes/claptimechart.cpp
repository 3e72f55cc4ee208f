/*
 * Wraps cLapTimePlot in a window: painting, point lookup and hit testing each build a short-lived
 * plot from the current analysis. The mouse handlers pass the same client size as painting does,
 * so hits match what is on screen. The analysis is only pointed to, so SetAnalysis must replace it
 * before it is destroyed.
 */
#include "claptimechart.h"

#include "analysis/csessionanalysis.h"
#include "draw/cdccanvas.h"
#include "draw/claptimeplot.h"
#include "lapdata/clap.h"
#include "util/global.h"

#include <wx/dcbuffer.h>
#include <wx/settings.h>

cLapTimeChart::cLapTimeChart(wxWindow* parent, tPick pick)
    : wxWindow(parent, wxID_ANY, wxDefaultPosition, wxSize(320, 200), wxFULL_REPAINT_ON_RESIZE,
               "lapTimeChart"),
      m_Pick(std::move(pick))
{
    // wxAutoBufferedPaintDC in OnPaint requires this style.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &cLapTimeChart::OnPaint, this);
    Bind(wxEVT_MOTION, &cLapTimeChart::OnMotion, this);
    Bind(wxEVT_LEFT_DOWN, &cLapTimeChart::OnLeftDown, this);
}

void cLapTimeChart::SetAnalysis(const cSessionAnalysis* analysis)
{
    m_Analysis = analysis;
    // The remembered index belongs to the previous analysis; kept, it could make OnMotion return
    // early and leave the same index without its new tooltip.
    m_TipLap = -1;
    UnsetToolTip();
    Refresh();
}

wxColour cLapTimeChart::GroupColour(std::size_t group)
{
    return cLapTimePlot::GroupColour(group);
}

bool cLapTimeChart::GetPoint(std::size_t lap, const wxSize& size, wxPoint& point) const
{
    return cLapTimePlot(m_Analysis).GetPoint(lap, size, point);
}

int cLapTimeChart::HitTest(const wxPoint& at, const wxSize& size) const
{
    return cLapTimePlot(m_Analysis).HitTest(at, size);
}

void cLapTimeChart::Draw(wxDC& dc, const wxSize& size) const
{
    dc.SetFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT));
    cDcCanvas canvas(dc, size);
    cLapTimePlot(m_Analysis).Draw(canvas);
}

void cLapTimeChart::OnPaint(wxPaintEvent& /*event*/)
{
    wxAutoBufferedPaintDC dc(this);
    Draw(dc, GetClientSize());
}

void cLapTimeChart::OnMotion(wxMouseEvent& event)
{
    const int lap = HitTest(event.GetPosition(), GetClientSize());
    // Moves within one point, or across empty space (-1 both times), leave the tooltip alone.
    if (lap == m_TipLap)
        return;
    m_TipLap = lap;
    if (lap < 0)
    {
        UnsetToolTip();
        return;
    }
    const cSessionAnalysis::sLap& row = m_Analysis->GetLaps()[static_cast<std::size_t>(lap)];
    SetToolTip(wxString::Format("Lap %d, %s: %s, set-up %s, %s", row.m_Number, row.m_Lap->GetName(),
                                FormatTime(row.m_LapTime),
                                m_Analysis->GetGroups()[row.m_Group].m_Name,
                                ValidityName(row.m_Validity)));
}

void cLapTimeChart::OnLeftDown(wxMouseEvent& event)
{
    const int lap = HitTest(event.GetPosition(), GetClientSize());
    // An empty callback is allowed; the click then picks nothing.
    if (lap >= 0 && m_Pick)
        m_Pick(static_cast<std::size_t>(lap));
    // Lets wxWidgets go on with its default handling of the click.
    event.Skip();
}
