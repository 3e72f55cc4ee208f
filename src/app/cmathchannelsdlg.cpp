#include "cmathchannelsdlg.h"

#include "cmathchanneledit.h"
#include "model/cmgr.h"
#include "ui/settingskeys.h"
#include "util/catomicfile.h"

#include <wx/button.h>
#include <wx/config.h>
#include <wx/ffile.h>
#include <wx/filedlg.h>
#include <wx/listctrl.h>
#include <wx/log.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

namespace
{
const char* const kWildcard = "Math channels (*.txt)|*.txt|All files|*";

enum
{
    ID_MATH_ADD = wxID_HIGHEST + 1,
    ID_MATH_EDIT,
    ID_MATH_DELETE,
    ID_MATH_EXPORT,
    ID_MATH_IMPORT
};
} // namespace

cMathChannelsDlg::cMathChannelsDlg(wxWindow* parent, const cMathLibrary& library)
    : wxDialog(parent, wxID_ANY, "Math channels", wxDefaultPosition, wxSize(720, 400),
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      m_Library(library)
{
    m_List = new wxListCtrl(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                            wxLC_REPORT | wxLC_SINGLE_SEL);
    m_List->AppendColumn("Name", wxLIST_FORMAT_LEFT, 140);
    m_List->AppendColumn("Unit", wxLIST_FORMAT_LEFT, 70);
    m_List->AppendColumn("Expression", wxLIST_FORMAT_LEFT, 420);

    auto* buttons = new wxBoxSizer(wxVERTICAL);
    const struct
    {
        int id;
        const char* label;
        void (cMathChannelsDlg::*handler)();
    } commands[] = {{ID_MATH_ADD, "&Add\u2026", &cMathChannelsDlg::OnAdd},
                    {ID_MATH_EDIT, "&Edit\u2026", &cMathChannelsDlg::OnEdit},
                    {ID_MATH_DELETE, "&Delete", &cMathChannelsDlg::OnDelete},
                    {ID_MATH_EXPORT, "E&xport\u2026", &cMathChannelsDlg::OnExport},
                    {ID_MATH_IMPORT, "&Import\u2026", &cMathChannelsDlg::OnImport}};
    for (const auto& c : commands)
    {
        buttons->Add(new wxButton(this, c.id, wxString::FromUTF8(c.label)), 0, wxEXPAND | wxBOTTOM,
                     4);
        Bind(
            wxEVT_BUTTON, [this, h = c.handler](wxCommandEvent&) { (this->*h)(); }, c.id);
    }

    auto* body = new wxBoxSizer(wxHORIZONTAL);
    body->Add(m_List, 1, wxEXPAND | wxRIGHT, 8);
    body->Add(buttons, 0);
    // ref() compares with the same lap as every view; it is named here, where channels are made.
    const cMgr* mgr = cMgr::GetMgr();
    const wxString reference = mgr->IsEmpty()
                                   ? wxString("the fastest lap loaded unless you choose another")
                                   : "now " + mgr->DescribeReference();
    m_RefHelp =
        new wxStaticText(this, wxID_ANY,
                         "ref(x) reads x of the reference lap at the same distance, " + reference +
                             ".\nView > Reference, or the legend's menu, chooses it.");
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(body, 1, wxEXPAND | wxALL, 10);
    top->Add(m_RefHelp, 0, wxEXPAND | wxLEFT | wxRIGHT, 10);
    top->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 10);
    SetSizer(top);

    m_List->Bind(wxEVT_LIST_ITEM_SELECTED, [this](wxListEvent&) { UpdateButtons(); });
    m_List->Bind(wxEVT_LIST_ITEM_DESELECTED, [this](wxListEvent&) { UpdateButtons(); });
    m_List->Bind(wxEVT_LIST_ITEM_ACTIVATED, [this](wxListEvent&) { OnEdit(); });
    Fill();
}

void cMathChannelsDlg::Fill()
{
    m_List->DeleteAllItems();
    long row = 0;
    for (const cMathChannel& c : m_Library.GetChannels())
    {
        m_List->InsertItem(row, c.GetName());
        m_List->SetItem(row, 1, c.GetUnit());
        m_List->SetItem(row, 2, c.GetExpression());
        ++row;
    }
    UpdateButtons();
}

wxString cMathChannelsDlg::GetRefHelp() const
{
    return m_RefHelp->GetLabel();
}

long cMathChannelsDlg::GetSelected() const
{
    return m_List->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
}

void cMathChannelsDlg::UpdateButtons()
{
    const bool selected = GetSelected() >= 0;
    FindWindow(ID_MATH_EDIT)->Enable(selected);
    FindWindow(ID_MATH_DELETE)->Enable(selected);
    FindWindow(ID_MATH_EXPORT)->Enable(!m_Library.GetChannels().empty());
}

void cMathChannelsDlg::OnAdd()
{
    cMathChannelEdit edit(this, m_Library, cMathChannel(), wxString());
    if (edit.ShowModal() != wxID_OK || !edit.GetProblem().empty())
        return;
    m_Library.Set(edit.GetChannel());
    Fill();
}

void cMathChannelsDlg::OnEdit()
{
    const long row = GetSelected();
    if (row < 0)
        return;
    const cMathChannel old = m_Library.GetChannels()[static_cast<std::size_t>(row)];
    cMathChannelEdit edit(this, m_Library, old, old.GetName());
    if (edit.ShowModal() != wxID_OK || !edit.GetProblem().empty())
        return;
    m_Library.Set(edit.GetChannel(), old.GetName());
    Fill();
}

void cMathChannelsDlg::OnDelete()
{
    const long row = GetSelected();
    if (row < 0)
        return;
    m_Library.Remove(m_Library.GetChannels()[static_cast<std::size_t>(row)].GetName());
    Fill();
}

void cMathChannelsDlg::OnExport()
{
    wxFileDialog dialog(this, "Export math channels", wxString(), "math channels.txt", kWildcard,
                        wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    if (dialog.ShowModal() != wxID_OK)
        return;
    try
    {
        ExportFile(dialog.GetPath());
    }
    catch (const cException& e)
    {
        wxMessageBox(e.GetMessage(), "Export math channels", wxOK | wxICON_ERROR, this);
    }
}

void cMathChannelsDlg::OnImport()
{
    wxFileDialog dialog(this, "Import math channels", wxString(), wxString(), kWildcard,
                        wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    if (dialog.ShowModal() != wxID_OK)
        return;
    const wxString message = ImportFile(dialog.GetPath());
    if (!message.empty())
        wxMessageBox(message, "Import math channels", wxOK | wxICON_WARNING, this);
}

wxString cMathChannelsDlg::ImportFile(const wxString& path)
{
    wxFFile file;
    {
        const wxLogNull quiet; // the message below says it in the dialog's words
        file.Open(path, "rb");
    }
    if (!file.IsOpened())
        return wxString::Format("%s could not be read.", path);
    if (file.Length() > kMaxFileBytes)
        return wxString::Format("%s is not a math channels file (larger than %d bytes).", path,
                                int(kMaxFileBytes));
    wxString text;
    if (!file.ReadAll(&text, wxConvUTF8))
        return wxString::Format("%s could not be read.", path);
    const wxArrayString skipped = m_Library.Import(text);
    Fill();
    if (skipped.empty())
        return wxString();
    return wxString::Format("%d line(s) of %s were skipped:\n", int(skipped.size()), path) +
           wxJoin(skipped, '\n', '\0');
}

void cMathChannelsDlg::ExportFile(const wxString& path) const
{
    cAtomicFile file(path);
    // The buffer may point into the string it came from, which must outlive it.
    const wxString all = m_Library.ToText();
    const wxScopedCharBuffer text = all.utf8_str();
    if (std::fwrite(text.data(), 1, text.length(), file.GetStream()) != text.length())
        throw cAtomicFile::cError(path, "write error");
    file.Commit();
}

cMathLibrary cMathChannelsDlg::ReadLibrary(const wxConfigBase* config)
{
    // Settings written before a name was refused (one a built-in channel has, say) still load:
    // such a channel is left out, and the user told once per reading which and why.
    cMathLibrary library;
    const wxArrayString skipped = library.Import(config->Read(kKeyMathChannels, wxString()));
    if (!skipped.empty())
        wxLogWarning("Math channels in the settings were left out:\n%s",
                     wxJoin(skipped, '\n', '\0'));
    return library;
}

void cMathChannelsDlg::WriteLibrary(wxConfigBase* config, const cMathLibrary& library)
{
    config->Write(kKeyMathChannels, library.ToText());
}

bool cMathChannelsDlg::EditSettings(wxWindow* parent, wxConfigBase* config)
{
    const cMathLibrary before = ReadLibrary(config);
    cMathChannelsDlg dialog(parent, before);
    if (dialog.ShowModal() != wxID_OK || dialog.GetLibrary() == before)
        return false;
    WriteLibrary(config, dialog.GetLibrary());
    return true;
}
