/*
 * Lets the user pick an existing folder from a tree, with one check behind both the display and
 * the result. Each selection change runs UpdateChoice, which asks GetPath for the folder and sets
 * the path line and the accept button from it. The caller reads the same GetPath once ShowModal
 * returns.
 */
#include "cfolderdlg.h"

#include <wx/button.h>
#include <wx/dirctrl.h>
#include <wx/filename.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/utils.h>

namespace
{
constexpr int kGap = 8;
const wxSize kSize(520, 480);
} // namespace

cFolderDlg::cFolderDlg(wxWindow* parent, const wxString& title, const wxString& folder,
                       const wxString& accept)
    : wxDialog(parent, wxID_ANY, title, wxDefaultPosition, kSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER)
{
    // A folder that is gone, or none yet, starts at the user's home.
    const wxString start = wxFileName::DirExists(folder) ? folder : wxGetHomeDir();
    m_Tree = new wxGenericDirCtrl(this, wxID_ANY, start, wxDefaultPosition, wxDefaultSize,
                                  wxDIRCTRL_DIR_ONLY | wxDIRCTRL_3D_INTERNAL);
    // Without auto-resize the label keeps the width the sizer gives it, so a long path is
    // shortened in the middle instead of widening the label.
    m_Path = new wxStaticText(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                              wxST_NO_AUTORESIZE | wxST_ELLIPSIZE_MIDDLE);
    m_Accept = new wxButton(this, wxID_OK, accept);
    m_Accept->SetDefault();
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->AddStretchSpacer();
    buttons->Add(new wxButton(this, wxID_CANCEL, "&Cancel"), 0, wxRIGHT, kGap / 2);
    buttons->Add(m_Accept);
    auto* all = new wxBoxSizer(wxVERTICAL);
    all->Add(m_Tree, 1, wxEXPAND | wxALL, kGap);
    all->Add(m_Path, 0, wxEXPAND | wxLEFT | wxRIGHT, kGap);
    all->Add(buttons, 0, wxEXPAND | wxALL, kGap);
    SetSizer(all);
    SetMinSize(wxSize(320, 260));
    Layout();
    m_Tree->Bind(wxEVT_DIRCTRL_SELECTIONCHANGED, [this](wxTreeEvent&) { UpdateChoice(); });
    // No selection event is relied on for the start folder, so the label and button are set once
    // here.
    UpdateChoice();
}

int cFolderDlg::ShowModal()
{
    // Must come before the modal loop, which returns only when the dialog is closed.
    m_OverParent.Aim();
    return wxDialog::ShowModal();
}

wxString cFolderDlg::GetPath() const
{
    // Checked on the disk at each call: a folder deleted after it was selected gives an empty
    // string, even after the dialog was accepted.
    const wxString path = m_Tree->GetPath();
    return wxFileName::DirExists(path) ? path : wxString();
}

void cFolderDlg::UpdateChoice()
{
    const wxString path = GetPath();
    m_Path->SetLabel(path);
    m_Accept->Enable(!path.empty());
}
