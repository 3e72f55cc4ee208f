#pragma once

#include <wx/aui/aui.h>

class wxWindow;

// The docking manager of the main window. A pane it floats comes up in a window of its own
// without taking the keyboard from the window the user works in: the messages pane pops up
// while the user is busy elsewhere, and the keys the user presses next are meant for the graphs.
class cDockManager : public wxAuiManager
{
public:
    cDockManager() : wxAuiManager(nullptr, wxAUI_MGR_DEFAULT) {}

    wxAuiFloatingFrame* CreateFloatingFrame(wxWindow* parent, const wxAuiPaneInfo& pane) override;

    // Puts a top-level window above the others without making it the one that takes the keys.
    static void RaiseWithoutFocus(wxWindow* window);
};
