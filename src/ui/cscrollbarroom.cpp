/*
 * Hides a window's scroll bars while it is too small for them and brings them back when it grows.
 * Fit compares the window's size with a least side measured once per object, and Show calls the
 * toolkit only when the outcome changes.
 */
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
        // Kept at 1 or more because 0 means not yet measured; a best size of 0 would make a new
        // probe on every call.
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
    // Both sides must pass for either bar: with a least side of 55, a window of 200 by 40 shows
    // none.
    Show(scrolled, size.x >= m_LeastSide && size.y >= m_LeastSide);
}

void cScrollBarRoom::SetVerticalWanted(wxWindow* window, wxScrollHelper* scrolled, bool wanted)
{
    m_VerticalWanted = wanted;
    Fit(window, scrolled);
}

void cScrollBarRoom::Show(wxScrollHelper* scrolled, bool room)
{
    const bool x = room;
    const bool y = room && m_VerticalWanted;
    if (x == m_ShownX && y == m_ShownY)
        return;
    m_ShownX = x;
    m_ShownY = y;
    scrolled->ShowScrollbars(x ? wxSHOW_SB_DEFAULT : wxSHOW_SB_NEVER,
                             y ? wxSHOW_SB_DEFAULT : wxSHOW_SB_NEVER);
}
