/*
 * Gives panes their shared base behaviour: empty defaults for view state and settings, scroll bars
 * shown only when there is room for them, and Escape to close.
 */
#include "cpane.h"

#include "event.h"

cPane::cPane(wxWindow* parent)
    : wxScrolledWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxHSCROLL | wxVSCROLL,
                       "panel")
{
    Redirect(this, nullptr, true, false);
    Bind(wxEVT_KEY_DOWN, &cPane::OnKeyDown, this);
}

cPane::~cPane() = default;

void cPane::DoSetSize(int x, int y, int width, int height, int sizeFlags)
{
    // The base class must set the size first: Fit reads it back with GetSize and would otherwise
    // judge the old one.
    wxScrolledWindow::DoSetSize(x, y, width, height, sizeFlags);
    m_BarRoom.Fit(this, this);
}

void cPane::SetVerticalScrollBarWanted(bool wanted)
{
    m_BarRoom.SetVerticalWanted(this, this, wanted);
}

void cPane::LapVisibilityChanged(cLap* /*lap*/, bool /*shown*/) {}

void cPane::SetTrackCursorPos(cGraphView* /*source*/, float /*distance*/, bool /*recentre*/) {}

void cPane::SetTrackSelection(float /*start*/, float /*end*/) {}

void cPane::ReadSettings(wxConfigBase* /*config*/, const wxString& /*prefix*/) {}

void cPane::WriteSettings(wxConfigBase* /*config*/, const wxString& /*prefix*/) {}

void cPane::OnKeyDown(wxKeyEvent& event)
{
    if (event.GetKeyCode() == WXK_ESCAPE)
    {
        // The request is only queued here, so this handler returns before the frame acts on it.
        PostCloseView(this);
        return;
    }
    event.Skip();
}
