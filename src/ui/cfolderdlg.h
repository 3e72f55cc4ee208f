#pragma once

#include "coverparent.h"

#include <wx/dialog.h>

class wxButton;
class wxGenericDirCtrl;
class wxStaticText;
class wxTreeEvent;

// Chooses a folder for something to be done in it, with a button that says what ("Export"):
// the toolkit's folder dialog always says "Open". The folders as a tree (the library's own
// folder control) with the one chosen written out below it; the button is on while a folder is
// chosen.
class cFolderDlg : public wxDialog
{
public:
    cFolderDlg(wxWindow* parent, const wxString& title, const wxString& folder,
               const wxString& accept);

    // Over the parent, wherever it is.
    int ShowModal() override;
    wxString GetPath() const;
    wxButton* GetAcceptButton() const { return m_Accept; }
    wxGenericDirCtrl* GetTree() const { return m_Tree; }

private:
    void UpdateChoice();

    wxGenericDirCtrl* m_Tree = nullptr;
    wxStaticText* m_Path = nullptr;
    wxButton* m_Accept = nullptr;
    cOverParent m_OverParent{*this};
};
