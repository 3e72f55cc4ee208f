#include "cscrollbarroom.h"

#include <wx/scrolbar.h>
#include <wx/scrolwin.h>
#include <wx/settings.h>

#include <algorithm>

namespace
{
// A bar's arrows and shortest thumb: the theme sets them, so a bar made for the purpose is
// asked once.
int ScrollBarLeastLength(wxWindow* parent)
{
    static int length = 0;
    if (length == 0)
    {
        auto* probe =
            new wxScrollBar(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxSB_VERTICAL);
        length = std::max(1, probe->GetBestSize().y);
        probe->Destroy();
    }
    return length;
}
} // namespace

int cScrollBarRoom::LeastSide(wxWindow* window)
{
    return wxSystemSettings::GetMetric(wxSYS_HSCROLL_Y, window) + ScrollBarLeastLength(window);
}

void cScrollBarRoom::Fit(wxWindow* window, wxScrollHelper* scrolled)
{
    if (m_LeastSide == 0)
        m_LeastSide = LeastSide(window);
    const wxSize size = window->GetSize();
    const bool room = size.x >= m_LeastSide && size.y >= m_LeastSide;
    if (room == m_Shown)
        return;
    m_Shown = room;
    const wxScrollbarVisibility bars = room ? wxSHOW_SB_DEFAULT : wxSHOW_SB_NEVER;
    scrolled->ShowScrollbars(bars, bars);
}
