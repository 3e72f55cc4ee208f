#pragma once

#include <wx/statusbr.h>

// The main window's status line. A text set before the line has its size (a session restored
// while the window is built, files loading while the machine is busy) is kept for the first
// paint instead of being drawn at once over a field of negative size, which the toolkit
// rejects with a complaint on standard error.
class cStatusBar : public wxStatusBar
{
public:
    cStatusBar(wxWindow* parent, wxWindowID id, long style, const wxString& name);

protected:
    void DoUpdateStatusText(int number) override;
};
