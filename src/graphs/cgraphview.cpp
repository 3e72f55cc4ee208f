#include "cgraphview.h"

#include <wx/dcclient.h>
#include <wx/settings.h>

cGraphView::cGraphView(wxWindow* parent, int type) : cPane(parent), m_Type(type)
{
    SetBackgroundColour(*wxWHITE);
    Bind(wxEVT_PAINT, &cGraphView::OnPaint, this);
}

cGraphView::~cGraphView() = default;

int cGraphView::GetType() const
{
    wxASSERT(this->m_PtrChecker.IsValid());
    return m_Type;
}

void cGraphView::AddLap(cLap* /*lap*/) {}

void cGraphView::RemoveLap(cLap* /*lap*/) {}

void cGraphView::RemoveAllLaps() {}

wxString cGraphView::GetSettings() const
{
    return wxEmptyString;
}

void cGraphView::SetSettings(const wxString& /*settings*/) {}

void cGraphView::ShowXRuler(bool /*show*/) {}

void cGraphView::SetCrossHair(bool /*on*/) {}

void cGraphView::SetFirstLast(bool /*first*/, bool /*last*/) {}

void cGraphView::ResetZoom() {}

void cGraphView::Fit() {}

void cGraphView::SyncFrom(cGraphView* /*other*/) {}

void cGraphView::OnPaint(wxPaintEvent& /*event*/)
{
    wxPaintDC dc(this);
    static const char* const kNames[] = {"", "Distance graph", "XY plot", "Histogram"};
    const wxString name = (m_Type >= GRAPHTYPE_Y && m_Type <= GRAPHTYPE_H) ? kNames[m_Type] : "";
    dc.SetTextForeground(wxSystemSettings::GetColour(wxSYS_COLOUR_GRAYTEXT));
    const wxSize text = dc.GetTextExtent(name);
    const wxSize size = GetClientSize();
    dc.DrawText(name, (size.x - text.x) / 2, (size.y - text.y) / 2);
}
