#include "cinvertoverlay.h"

#include <wx/dcclient.h>
#include <wx/graphics.h>
#include <wx/window.h>

#include <algorithm>
#include <cstdlib>

cInvertOverlay::cInvertOverlay(wxWindow* window)
    : m_ClientDc(std::make_unique<wxClientDC>(window)), m_Dc(*m_ClientDc),
      m_Size(window->GetClientSize()), m_OldFunction(m_Dc.GetLogicalFunction())
{
    Prepare();
}

cInvertOverlay::cInvertOverlay(wxDC& dc, const wxSize& size)
    : m_Dc(dc), m_Size(size), m_OldFunction(dc.GetLogicalFunction())
{
    Prepare();
}

cInvertOverlay::~cInvertOverlay()
{
    m_Dc.SetLogicalFunction(m_OldFunction);
    if (wxGraphicsContext* gc = m_Dc.GetGraphicsContext())
        gc->SetAntialiasMode(wxANTIALIAS_DEFAULT);
}

void cInvertOverlay::Prepare()
{
    // White inverted is the complement of whatever lies below; the pen must be opaque and one
    // pixel wide so that each pixel is inverted exactly once.
    wxPen pen(*wxWHITE, 1, wxPENSTYLE_SOLID);
    // Round caps would cover the pixels at a line's ends only in part, and a partly inverted
    // pixel does not come back when inverted again.
    pen.SetCap(wxCAP_BUTT);
    pen.SetJoin(wxJOIN_MITER);
    m_Dc.SetPen(pen);
    m_Dc.SetBrush(*wxTRANSPARENT_BRUSH);
    m_Dc.SetLogicalFunction(wxINVERT);
    // For the same reason no pixel may be smoothed: each one is inverted wholly or not at all.
    if (wxGraphicsContext* gc = m_Dc.GetGraphicsContext())
        gc->SetAntialiasMode(wxANTIALIAS_NONE);
}

void cInvertOverlay::CrossHair(const wxPoint& pos)
{
    // The two lines meet in one pixel, which is thus inverted twice; drawing the crosshair again
    // inverts it twice more, so every pixel still comes back.
    m_Dc.DrawLine(0, pos.y, m_Size.x, pos.y);
    m_Dc.DrawLine(pos.x, 0, pos.x, m_Size.y);
}

void cInvertOverlay::Rectangle(const wxPoint& corner, const wxPoint& opposite)
{
    const int left = std::min(corner.x, opposite.x);
    const int top = std::min(corner.y, opposite.y);
    const int width = std::abs(opposite.x - corner.x);
    const int height = std::abs(opposite.y - corner.y);
    m_Dc.DrawRectangle(left, top, width, height);
}

void cInvertOverlay::Disc(const wxPoint& centre, int radius)
{
    // Filled without an outline: where an outline and a fill overlap, pixels would be inverted
    // twice and show through.
    m_Dc.SetPen(*wxTRANSPARENT_PEN);
    m_Dc.SetBrush(*wxWHITE_BRUSH);
    m_Dc.DrawEllipse(centre.x - radius, centre.y - radius, 2 * radius + 1, 2 * radius + 1);
    // Later shapes are outlines again.
    Prepare();
}
