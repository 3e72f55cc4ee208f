#pragma once

#include <wx/gdicmn.h>
#include <wx/string.h>

class wxConfigBase;

// The main window's own options and places as the configuration store keeps them. The frame
// reads them once while it is built, works with them while it runs and writes them once when it
// closes; the settings of the panes, the session and the recent files are kept elsewhere.
class cFrameSettings
{
public:
    void Read(wxConfigBase* config);
    // normalState: the window is neither maximised, minimised nor full screen; otherwise the size
    // stored before stays, so that the next start opens at the size the user gave it.
    void Write(wxConfigBase* config, bool normalState) const;

    // The last position seen while the window was in its normal state.
    wxPoint m_Pos = wxDefaultPosition;
    wxSize m_Size = wxSize(800, 500);
    bool m_RestoreSession = false;
    bool m_Crosshair = false;
    bool m_PresetsToolbar = false;
    bool m_SpeedInMph = false;
    bool m_XRulers = true;
    bool m_StatusBar = true;
    bool m_UseCustomFileDlg = true;
    // The folder the next file dialog opens in.
    wxString m_FileFolder;
    // Where the track path files were last found.
    wxString m_SmxFolder;
    wxString m_WebPage;
};
