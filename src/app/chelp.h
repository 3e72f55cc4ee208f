#pragma once

#include <wx/string.h>

class cLog;
class wxWindow;

// The Help menu's commands: the manual beside the program, the program's web page, and the About
// box.
class cHelp
{
public:
    // appPath: the program's folder, empty when it is not known. log, when given, is told
    // when no browser could be started, and pops up.
    cHelp(wxWindow* owner, const wxString& appPath, const wxString& webPage, cLog* log = nullptr);

    // The manual is only offered when its file is there.
    bool HasManual() const;
    const wxString& GetManualPath() const { return m_ManualPath; }
    // In the desktop's browser; without one, the messages pane says where the manual is, so that
    // the user can open it by hand.
    void ShowManual() const;
    void ShowWebPage() const;
    // A page the program wrote, such as a session report, in the desktop's browser; without
    // one, the messages pane says where it is.
    void ShowPage(const wxString& path, const wxString& what) const;
    void ShowAbout() const;

private:
    // False, with a line in the messages pane, when no browser took the address.
    bool Browse(const wxString& url, const wxString& what, const wxString& where) const;

    wxWindow* m_Owner;
    cLog* m_Log;
    wxString m_ManualPath;
    wxString m_WebPage;
};
