#include "cruler.h"

#include "cplotmath.h"
#include "ui/guiglobal.h"

#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/settings.h>

#include <algorithm>
#include <cmath>

namespace
{
// Room for the widest label the program expects.
const char* const kWidestLabel = "-99999.9";
// The gap between a Y label and the graph, and the length of a labelled tick.
constexpr int kLabelGap = 8;
constexpr int kMajorTick = 6;
// A value this close to zero is labelled 0, never -0.
constexpr double kZeroTolerance = 2e-6;
// However small the step against the values, a ruler never draws more labels than this.
constexpr int kMaxSteps = 10000;
} // namespace

cRuler::cRuler(wxWindow* parent, int side)
    : wxWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE, "panel")
{
    wxASSERT((side == wxLEFT) || (side == wxBOTTOM));
    m_Side = side;
    SetBackgroundColour(parent->GetBackgroundColour());
    wxClientDC dc(this);
    dc.SetFont(*wxNORMAL_FONT);
    const wxSize text = dc.GetTextExtent(kWidestLabel);
    if (side == wxLEFT)
        SetMinSize(wxSize(text.x + kLabelGap, text.y));
    else
        SetMinSize(wxSize(text.x, text.y + kMajorTick));

    Bind(wxEVT_PAINT, &cRuler::OnPaint, this);
    Bind(wxEVT_ENTER_WINDOW, &cRuler::OnMouse, this);
    Bind(wxEVT_LEAVE_WINDOW, &cRuler::OnMouse, this);
    Bind(wxEVT_MOTION, &cRuler::OnMouse, this);
}

int cRuler::TickLength(int index, int count)
{
    wxASSERT(index >= 0);
    wxASSERT(index < count);
    wxASSERT(count <= 10);
    if (index == 0)
        return kMajorTick;
    if (count == 2)
        return 2;
    if (count == 9)
        return (index == 3 || index == 6) ? 4 : 2;
    return 2 * index == count ? 4 : 2;
}

wxString cRuler::LabelFormat(float step)
{
    return wxString::Format("%%.%df", cPlotMath::LabelDecimals(step));
}

int cRuler::PlaceLabel(int pos, int length, int tick, int limit, int last)
{
    if (pos < 0)
    {
        if (tick < 0)
            return -1;
        pos = 0;
    }
    if (pos + length > limit)
    {
        if (tick > limit)
            return -1;
        pos = limit - length;
    }
    return pos < last ? -1 : pos;
}

void cRuler::Draw(wxDC& dc)
{
    dc.SetPen(*wxBLACK_PEN);
    dc.SetFont(*wxNORMAL_FONT);
    const wxSize size = GetLogicalSize(dc);
    if (!m_ScaleSource || size.x <= 0 || size.y <= 0)
        return;
    const sScale scale = m_ScaleSource();
    if (m_Side == wxBOTTOM)
        DrawX(dc, scale, size.x);
    else
        DrawY(dc, scale, size.y);
}

void cRuler::DrawX(wxDC& dc, const sScale& scale, int w)
{
    // The unit at the right end; the value labels keep clear of it.
    const wxString& unit = scale.m_Unit;
    const int tickEnd = w;
    if (!unit.empty())
    {
        const int unitWidth = dc.GetTextExtent(unit).x;
        dc.DrawText(unit, w - unitWidth, kMajorTick);
        w = std::max(0, w - unitWidth - kLabelGap);
    }
    const double step = scale.m_Step;
    const int subTicks = scale.m_SubTicks;
    const wxString format = LabelFormat(static_cast<float>(step));
    const bool time = scale.m_Time;
    const int decimals = cPlotMath::LabelDecimals(static_cast<float>(step));
    double v = cPlotMath::TickStart(scale.m_Map.ToX(0), step) - step;
    int p = 0;
    int last = 0;
    for (int n = 0; n < kMaxSteps && p <= tickEnd; ++n)
    {
        if (std::fabs(v) < kZeroTolerance)
            v = 0.0;
        const wxString text =
            time ? cPlotMath::FormatTime(v, decimals) : wxString::Format(format, v);
        const wxSize extent = dc.GetTextExtent(text);
        const int t = scale.m_Map.X(static_cast<float>(v)) + 1;
        p = t - extent.x / 2 + 1;
        for (int i = 0; i < subTicks; ++i)
        {
            const int x = scale.m_Map.X(static_cast<float>(v + i * step / subTicks)) + 1;
            dc.DrawLine(x, 0, x, TickLength(i, subTicks));
        }
        v += step;
        const int pos = PlaceLabel(p, extent.x, t, w, last);
        if (pos < 0)
            continue;
        dc.DrawText(text, pos, kMajorTick);
        last = pos + extent.x;
    }
}

void cRuler::DrawY(wxDC& dc, const sScale& scale, int h)
{
    const int w = GetLogicalSize(dc).x;
    const double step = scale.m_Step;
    const int subTicks = scale.m_SubTicks;
    const wxString format = LabelFormat(static_cast<float>(step));
    double v = cPlotMath::TickStart(scale.m_Map.ToY(0), step) + step;
    int p = 0;
    int last = 0;
    // The unit at the top, where the value labels then begin below it.
    const wxString& unit = scale.m_Unit;
    if (!unit.empty())
    {
        const wxSize extent = dc.GetTextExtent(unit);
        dc.DrawText(unit, std::max(0, w - extent.x - kLabelGap), 0);
        last = extent.y;
    }
    for (int n = 0; n < kMaxSteps && p <= h; ++n)
    {
        if (std::fabs(v) < kZeroTolerance)
            v = 0.0;
        const wxString text = wxString::Format(format, v);
        const wxSize extent = dc.GetTextExtent(text);
        const int r = scale.m_Map.Y(static_cast<float>(v));
        const int t = r + 1;
        p = r - extent.y / 2 + 1;
        for (int j = 0; j < subTicks; ++j)
        {
            const int y = scale.m_Map.Y(static_cast<float>(v + j * step / subTicks)) + 1;
            const int len = TickLength(j, subTicks);
            dc.DrawLine(w - len, y, w, y);
        }
        v -= step;
        const int pos = PlaceLabel(p, extent.y, t, h, last);
        if (pos < 0)
            continue;
        dc.DrawText(text, w - extent.x - kLabelGap, pos);
        last = pos + extent.y;
    }
}

bool cRuler::PictureShows(const sScale& scale, const wxSize& size) const
{
    return m_Picture.IsOk() && m_Picture.GetSize() == size && m_PictureScale &&
           *m_PictureScale == scale;
}

void cRuler::RefreshIfStale()
{
    if (!m_ScaleSource || !PictureShows(m_ScaleSource(), GetClientSize()))
        Refresh();
}

void cRuler::OnPaint(wxPaintEvent& /*event*/)
{
    wxPaintDC dc(this);
    const wxSize size = GetClientSize();
    if (!m_ScaleSource || size.x <= 0 || size.y <= 0)
    {
        Draw(dc);
        return;
    }
    const sScale scale = m_ScaleSource();
    if (!PictureShows(scale, size))
    {
        if (!m_Picture.IsOk() || m_Picture.GetSize() != size)
            m_Picture.Create(size);
        wxMemoryDC memory(m_Picture);
        memory.SetBackground(wxBrush(GetBackgroundColour()));
        memory.Clear();
        Draw(memory);
        m_PictureScale = scale;
    }
    dc.DrawBitmap(m_Picture, 0, 0, false);
}

void cRuler::OnMouse(wxMouseEvent& event)
{
    // Over an X ruler the pointer acts as if it were over the graph, so the cursor follows it
    // along the axis.
    if (m_Side != wxBOTTOM || !m_MouseTarget)
    {
        event.Skip();
        return;
    }
    m_MouseTarget->GetEventHandler()->ProcessEvent(event);
}
