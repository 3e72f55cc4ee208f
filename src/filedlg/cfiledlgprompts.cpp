/*
 * Puts the dialog's questions in modal boxes, each call returning once its box is closed. The two
 * that ask for a value write it to the caller's string only after OK, so a cancelled box leaves it
 * alone.
 */
#include "cfiledlgprompts.h"

#include "ui/elidedname.h"

#include <wx/dirdlg.h>
#include <wx/msgdlg.h>
#include <wx/textdlg.h>

cFileDlgPrompts::~cFileDlgPrompts() = default;

bool cFileDlgPrompts::AskYesNo(wxWindow* parent, const wxString& text, const wxString& caption)
{
    // Only the Yes button's own code gives true; anything else counts as a refusal.
    return wxMessageBox(ElidedLines(text), caption, wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION,
                        parent) == wxYES;
}

bool cFileDlgPrompts::AskText(wxWindow* parent, const wxString& message, const wxString& caption,
                              wxString& value)
{
    wxTextEntryDialog dialog(parent, message, caption, value, wxOK | wxCANCEL | wxCENTRE);
    if (dialog.ShowModal() != wxID_OK)
        return false;
    // An empty text confirmed with OK is passed on as it is, so the caller has to check for it.
    value = dialog.GetValue();
    return true;
}

void cFileDlgPrompts::ShowError(wxWindow* parent, const wxString& text, const wxString& caption)
{
    wxMessageBox(ElidedLines(text), caption, wxOK | wxICON_ERROR, parent);
}

bool cFileDlgPrompts::AskFolder(wxWindow* parent, wxString& folder)
{
    wxDirDialog dialog(parent, "Select RAF folder", folder,
                       wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER, wxDefaultPosition, wxDefaultSize,
                       "wxDirCtrl");
    if (dialog.ShowModal() != wxID_OK)
        return false;
    folder = dialog.GetPath();
    return true;
}
