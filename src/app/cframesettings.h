#pragma once

#include <wx/gdicmn.h>
#include <wx/string.h>

#include <vector>

class wxConfigBase;

// The main window's own options and places as the configuration store keeps them. The frame
// reads them once while it is built, works with them while it runs and writes them once when it
// closes; the settings of the panes, the session and the recent files are kept elsewhere.
class cFrameSettings
{
public:
    void Read(const wxConfigBase* config);
    // Only the window's place and size, which the application reads before the window exists.
    void ReadGeometry(const wxConfigBase* config);
    // normalState: the window is neither maximised, minimised nor full screen; otherwise the size
    // stored before stays, so that the next start opens at the size the user gave it.
    void Write(wxConfigBase* config, bool normalState) const;

    // Makes the stored place and size usable on the screens there are now (their work areas,
    // the first being the primary): no size, or one that is not a window's, gives 80 % of the
    // screen, centred when the window has no place; a size beyond the screen shrinks to it, and
    // a window that would lie off every screen lets the system place it. Without any screen, no
    // size gives kDefaultSize.
    void FitOnScreens(const std::vector<wxRect>& screens);
    // The same with the work areas of the displays attached.
    void FitOnScreen();

    // The last position seen while the window was in its normal state.
    wxPoint m_Pos = wxDefaultPosition;
    // wxDefaultSize until a size is stored.
    wxSize m_Size = wxDefaultSize;
    bool m_RestoreSession = false;
    bool m_Crosshair = false;
    bool m_PresetsToolbar = false;
    bool m_SpeedInMph = false;
    bool m_XRulers = true;
    bool m_StatusBar = true;
    bool m_UseCustomFileDlg = true;
    // The kind of the reference lap, as cReferenceLap::KindCode gives it.
    wxString m_Reference = "fastest";
    // The folder the next file dialog opens in.
    wxString m_FileFolder;
    // Where the track path files were last found.
    wxString m_SmxFolder;
    wxString m_WebPage;
    // The store held no setting at all: the program's first start for this user.
    bool m_FirstStart = false;

    static const wxSize kDefaultSize;
    // Smaller than this, a stored size is taken for damage rather than the user's choice.
    static const wxSize kSmallestSize;
    // The main window is never smaller: every control of a graph's tool bar still shows.
    static const wxSize kMinimumSize;

private:
    void UseScreen(const wxRect& screen);
};
