#include "cruler.h"

#include "clabelrow.h"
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
// The space between two Y labels, one above the other.
constexpr int kLabelSpacing = 4;
// The spacing of ticks in pixels is read over this many steps, which truncated pixels miss by
// a tenth at most.
constexpr double kStrideSteps = 10.0;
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

// The labelled tick is the longest and a middle one is raised: of 10 sub-divisions index 5 gets 4,
// the others 2. Nine have no middle and raise their thirds instead, and 5 get no raised tick,
// since 2 * index is never odd.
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

// The doubled percent sign survives as a single one: a step of 0.5 gives "%.1f", a step of 20
// "%.0f".
wxString cRuler::LabelFormat(float step)
{
    return wxString::Format("%%.%df", cPlotMath::LabelDecimals(step));
}

int cRuler::ZeroPush(int tick, int length, int limit)
{
    // A tick outside takes no label at all.
    if (tick < 0 || tick > limit)
        return 0;
    return std::max({0, length / 2 - tick, tick + length / 2 - limit});
}

// Gives where a label starts along the axis, or -1 to leave it out. A label sticking out is pushed
// back inside as long as its tick is not outside: with a limit of 200, one of length 40 at 180
// moves to 160 for a tick at 195, and is dropped for a tick at 201. The last test then drops what
// would overlap the label before, including a label longer than the limit, whose start is
// negative.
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
    const cPixelMap& map = scale.m_Map;
    const double step = scale.m_Step;
    const int subTicks = scale.m_SubTicks;
    wxString format = LabelFormat(static_cast<float>(step));
    const bool time = scale.m_Time;
    int decimals = cPlotMath::LabelDecimals(static_cast<float>(step));
    const auto label = [&](double v)
    { return time ? cPlotMath::FormatTime(v, decimals) : wxString::Format(format, v); };
    double v = cPlotMath::TickStart(map.ToX(0), step) - step;
    // Labels as wide as the widest of the two ends of the view, and a gap, every so many ticks.
    const double farEnd = v + kStrideSteps * step;
    const int widest =
        std::max(dc.GetTextExtent(label(v)).x, dc.GetTextExtent(label(map.ToX(tickEnd))).x);
    const double stepPixels = std::fabs(map.X(static_cast<float>(farEnd)) -
                                        static_cast<double>(map.X(static_cast<float>(v)))) /
                              kStrideSteps;
    const int stride = cPlotMath::LabelStride(
        step, stepPixels, widest + kLabelGap + ZeroPush(map.X(0.0f) + 1, widest, w));
    // The labels need the decimals of their own step, no wider than those measured.
    format = LabelFormat(static_cast<float>(step * stride));
    decimals = cPlotMath::LabelDecimals(static_cast<float>(step * stride));
    int p = 0;
    cLabelRow labels;
    for (int n = 0; n < kMaxSteps && p <= tickEnd; ++n)
    {
        if (std::fabs(v) < kZeroTolerance)
            v = 0.0;
        const wxString text = label(v);
        const wxSize extent = dc.GetTextExtent(text);
        const int t = map.X(static_cast<float>(v)) + 1;
        p = t - extent.x / 2 + 1;
        for (int i = 0; i < subTicks; ++i)
        {
            const int x = map.X(static_cast<float>(v + i * step / subTicks)) + 1;
            dc.DrawLine(x, 0, x, TickLength(i, subTicks));
        }
        const bool labelled = cPlotMath::IsLabelledTick(v, step, stride);
        const bool zero = v == 0.0;
        v += step;
        const int pos = labelled ? PlaceLabel(p, extent.x, t, w, 0) : -1;
        if (pos >= 0)
            labels.Offer(text, wxPoint(pos, kMajorTick), pos, pos + extent.x, pos != p, zero);
    }
    labels.Draw(dc);
}

void cRuler::DrawY(wxDC& dc, const sScale& scale, int h)
{
    const int w = GetLogicalSize(dc).x;
    const cPixelMap& map = scale.m_Map;
    const double step = scale.m_Step;
    const int subTicks = scale.m_SubTicks;
    double v = cPlotMath::TickStart(map.ToY(0), step) + step;
    int p = 0;
    cLabelRow labels;
    // The unit at the top left, where the value labels, right-aligned, pass beside it.
    const wxString& unit = scale.m_Unit;
    wxRect unitRect;
    if (!unit.empty())
    {
        unitRect = wxRect(wxPoint(0, 0), dc.GetTextExtent(unit));
        dc.DrawText(unit, unitRect.GetPosition());
    }
    // Labels a line high, and a gap, every so many ticks; 0 at an edge, pushed inside, needs that
    // much more room beside it.
    const double stepPixels =
        std::fabs(map.Y(static_cast<float>(v - kStrideSteps * step)) -
                  static_cast<double>(map.Y(static_cast<float>(v)))) /
        kStrideSteps;
    const int line = dc.GetCharHeight();
    const int stride = cPlotMath::LabelStride(
        step, stepPixels, line + kLabelSpacing + ZeroPush(map.Y(0.0f), line, h));
    // As many decimals as the labels' own step needs.
    const wxString format = LabelFormat(static_cast<float>(step * stride));
    for (int n = 0; n < kMaxSteps && p <= h; ++n)
    {
        if (std::fabs(v) < kZeroTolerance)
            v = 0.0;
        const wxString text = wxString::Format(format, v);
        const wxSize extent = dc.GetTextExtent(text);
        const int r = map.Y(static_cast<float>(v));
        const int t = r + 1;
        p = r - extent.y / 2 + 1;
        for (int j = 0; j < subTicks; ++j)
        {
            const int y = map.Y(static_cast<float>(v + j * step / subTicks)) + 1;
            const int len = TickLength(j, subTicks);
            dc.DrawLine(w - len, y, w, y);
        }
        const bool labelled = cPlotMath::IsLabelledTick(v, step, stride);
        const bool zero = v == 0.0;
        v -= step;
        const int pos = labelled ? PlaceLabel(p, extent.y, t, h, 0) : -1;
        if (pos < 0)
            continue;
        const wxRect placed(w - extent.x - kLabelGap, pos, extent.x, extent.y);
        if (!placed.Intersects(unitRect))
            labels.Offer(text, placed.GetPosition(), pos, pos + extent.y, pos != p, zero);
    }
    labels.Draw(dc);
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
