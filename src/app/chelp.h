#pragma once

#include <wx/string.h>

class wxWindow;

// The Help menu's commands: the manual beside the program, the program's web page, and the About
// box.
class cHelp
{
public:
    // appPath: the program's folder, empty when it is not known.
    cHelp(wxWindow* owner, const wxString& appPath, const wxString& webPage);

    // The manual is only offered when its file is there.
    bool HasManual() const;
    void ShowManual() const;
    void ShowWebPage() const;
    void ShowAbout() const;

private:
    wxWindow* m_Owner;
    wxString m_ManualPath;
    wxString m_WebPage;
};
