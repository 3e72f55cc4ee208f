/*
 * Passes the canvas calls on to a wxDC, turning the canvas's pens, fills and dashes into wxWidgets
 * pens and brushes. The device context keeps that state, so it stays changed after the canvas is
 * gone.
 */
#include "cdccanvas.h"

#include <wx/dc.h>

// The device context is held by reference and must outlive the canvas.
cDcCanvas::cDcCanvas(wxDC& dc, const wxSize& size) : m_Dc(dc), m_Size(size), m_Font(dc.GetFont()) {}

void cDcCanvas::Clear(const wxColour& background)
{
    m_Dc.SetBackground(wxBrush(background));
    m_Dc.Clear();
}

void cDcCanvas::SetPen(const sPen& pen)
{
    const wxPenStyle style = pen.m_Dash == DASH_SHORT  ? wxPENSTYLE_SHORT_DASH
                             : pen.m_Dash == DASH_LONG ? wxPENSTYLE_LONG_DASH
                                                       : wxPENSTYLE_SOLID;
    m_Dc.SetPen(wxPen(pen.m_Colour, pen.m_Width, style));
}

void cDcCanvas::SetFill(const wxColour& fill)
{
    m_Dc.SetBrush(fill.IsOk() ? wxBrush(fill) : *wxTRANSPARENT_BRUSH);
}

void cDcCanvas::SetTextColour(const wxColour& colour)
{
    m_Dc.SetTextForeground(colour);
}

void cDcCanvas::SetBold(bool bold)
{
    // Both variants start from the font saved at construction, so repeated calls do not pile up
    // and false brings back exactly that font.
    if (m_Font.IsOk())
        m_Dc.SetFont(bold ? m_Font.Bold() : m_Font);
}

void cDcCanvas::DrawLine(const wxPoint& from, const wxPoint& to)
{
    m_Dc.DrawLine(from, to);
}

void cDcCanvas::DrawLines(const std::vector<wxPoint>& points)
{
    // A line needs two points; an empty or single-point list draws nothing.
    if (points.size() > 1)
        m_Dc.DrawLines(static_cast<int>(points.size()), points.data());
}

void cDcCanvas::DrawCircle(const wxPoint& centre, int radius)
{
    m_Dc.DrawCircle(centre, radius);
}

void cDcCanvas::DrawRectangle(const wxRect& rect)
{
    m_Dc.DrawRectangle(rect);
}

void cDcCanvas::DrawText(const wxString& text, const wxPoint& topLeft)
{
    m_Dc.DrawText(text, topLeft);
}

wxSize cDcCanvas::GetTextExtent(const wxString& text) const
{
    return m_Dc.GetTextExtent(text);
}
