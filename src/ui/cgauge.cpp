/*
 * Draws a gauge in two layers: the frame with its dividers, then coloured columns inside it. Bar
 * and marker both turn a value into inner column numbers, counted from just right of the frame's
 * left edge, and share one fill routine. Filling paints over the dividers but does not remove an
 * earlier filling.
 */
#include "cgauge.h"

#include "graphpens.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr int kMarkerWidth = 3;
} // namespace

cGauge::cGauge(wxDC& dc, const wxPoint& pos, const wxSize& size)
    : m_Dc(dc), m_Pos(pos), m_Size(size)
{
}

void cGauge::DrawFrame(int steps)
{
    wxASSERT(steps > 0);
    m_Dc.SetPen(GetLegendPen());
    m_Dc.SetBrush(*wxTRANSPARENT_BRUSH);
    m_Dc.DrawRectangle(m_Pos, m_Size);
    for (int i = 1; i < steps; ++i)
    {
        // Multiplied before dividing, so rounding does not add up: a width of 100 in 3 steps puts
        // the dividers at 33 and 66.
        const int x = m_Pos.x + m_Size.x * i / steps;
        m_Dc.DrawLine(x, m_Pos.y, x, m_Pos.y + m_Size.y);
    }
}

void cGauge::Fill(int first, int width, const wxColour& colour)
{
    // A marker clipped away entirely arrives with a width of zero or less.
    if (width <= 0)
        return;
    m_Dc.SetPen(wxPen(colour, 1, wxPENSTYLE_SOLID));
    m_Dc.SetBrush(wxBrush(colour, wxBRUSHSTYLE_SOLID));
    m_Dc.DrawRectangle(m_Pos.x + 1 + first, m_Pos.y + 1, width, m_Size.y - 2);
}

void cGauge::DrawBar(float range, float value, const wxColour& colour, int steps)
{
    DrawFrame(steps);
    FillBar(range, value, colour);
}

void cGauge::FillBar(float range, float value, const wxColour& colour)
{
    wxASSERT(range > 0);
    wxASSERT(value >= 0);
    const int inner = m_Size.x - 2;
    // Limited before it becomes an int, so that no value can overflow it; not a number is none.
    double bar = static_cast<double>(inner) * value / range;
    bar = std::isnan(bar) ? 0.0 : std::clamp(bar, 0.0, static_cast<double>(inner));
    Fill(0, static_cast<int>(bar), colour);
}

void cGauge::DrawCentre(float range, float value, const wxColour& colour, int steps)
{
    DrawFrame(2 * steps);
    FillCentre(range, value, colour);
}

void cGauge::FillCentre(float range, float value, const wxColour& colour)
{
    const wxSize& size = m_Size;
    wxASSERT(range > 0);
    wxASSERT(size.GetWidth() % 2 == 1);
    const int inner = size.x - 2;
    const int centre = inner / 2;
    // A width of 101 has 99 inner columns and centre 49: value 0 gives 49, so the marker covers
    // columns 48 to 50.
    const double where = static_cast<double>(inner) * value / (2.0 * range) + centre;
    if (std::isnan(where))
        return;
    // Anything further out than the marker's width beyond an edge shows nothing either way.
    int first = static_cast<int>(std::clamp(where, -1.0 * kMarkerWidth, inner + 1.0)) - 1;
    int width = kMarkerWidth;
    // At -range the same gauge gives -0.5, hence first -1: one column is cut and columns 0 and 1
    // remain.
    if (first < 0)
    {
        width += first;
        first = 0;
    }
    if (first + width > inner)
        width = inner - first;
    Fill(first, width, colour);
}
