/*
 * Shows a library of math channels as rows of a list and changes it through the buttons beside it.
 * Each command that changes the library works on m_Library and then calls Fill, which rebuilds the
 * list, the cost line and the button states from it. Files come in through ReadLibraryFile, which
 * bounds their size, and go out through ExportFile. EditSettings runs the whole exchange: it shows
 * the dialog, compares the outcome with the library passed in, and writes the settings only when
 * the user confirmed a difference.
 */
#include "cmathchannelsdlg.h"

#include "cmathchanneledit.h"
#include "model/cmgr.h"
#include "lapdata/craffields.h"
#include "ui/settingskeys.h"
#include "util/catomicfile.h"
#include "util/regularfile.h"

#include <wx/button.h>
#include <wx/config.h>
#include <wx/filedlg.h>
#include <wx/listctrl.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <unistd.h>

namespace
{
const char* const kWildcard = "Math channels (*.txt)|*.txt|All files|*";
// A message box lists this many of the lines skipped, then how many more there were.
constexpr std::size_t kMostListed = 20;
// Samples a minute: one every 10 ms.
constexpr std::size_t kSamplesPerMinute = 6000;

// Decimal units: 48000 gives "48 kB" and 2500000 gives "2.5 MB".
wxString Bytes(double bytes)
{
    if (bytes < 1.0e6)
        return wxString::Format("%.0f kB", bytes / 1.0e3);
    return wxString::Format("%.1f MB", bytes / 1.0e6);
}

// 'a', 'b' and 'c'.
wxString Quoted(const wxArrayString& names)
{
    wxString text;
    // The separator goes before each name but the first; that test comes first, so a single name
    // gets no " and ".
    for (std::size_t i = 0; i < names.size(); ++i)
        text += (i == 0 ? "" : i + 1 == names.size() ? " and " : ", ") + ("'" + names[i] + "'");
    return text;
}

// The bytes of a library file, which must be a regular file of at most limit bytes; an empty
// string with the message in why otherwise.
std::string ReadLibraryFile(const wxString& path, std::size_t limit, wxString& why)
{
    const sRegularFile file = OpenRegularFile(path);
    if (!file.m_Fd.IsOpen())
    {
        // Each failure sets why, and a success leaves it alone. An empty file also gives an empty
        // string, so the caller must test why and not the bytes.
        why = file.m_Error == sRegularFile::kNotRegular
                  ? wxString::Format("%s is not a regular file.", path)
                  : wxString::Format("%s could not be read.", path);
        return std::string();
    }
    const auto tooLarge = [&]
    {
        why = wxString::Format("%s is not a math channels file (larger than %d bytes).", path,
                               int(limit));
        return std::string();
    };
    // Refuses a file already too large before a buffer is allocated or anything is read.
    if (file.m_Info.st_size > static_cast<off_t>(limit))
        return tooLarge();
    // One byte more than the limit tells a file that grew since from one that did not.
    std::string bytes(limit + 1, '\0');
    std::size_t got = 0;
    // One read may return fewer bytes than asked for, so this goes on until the end of the file or
    // a full buffer, which is limit + 1 bytes.
    while (got < bytes.size())
    {
        const ssize_t n = ::read(file.m_Fd.Get(), &bytes[got], bytes.size() - got);
        if (n == 0)
            break;
        // A signal interrupted the read before any byte came; that is no error, so it is tried
        // again.
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
        {
            why = wxString::Format("%s could not be read (%s).", path, std::strerror(errno));
            return std::string();
        }
        got += static_cast<std::size_t>(n);
    }
    if (got > limit)
        return tooLarge();
    // Cuts off the zeros the buffer was filled with beyond what was read.
    bytes.resize(got);
    return bytes;
}

// Numbered above wxID_HIGHEST to stay clear of the library's own ids, such as those of the OK and
// Cancel buttons.
enum
{
    ID_MATH_ADD = wxID_HIGHEST + 1,
    ID_MATH_EDIT,
    ID_MATH_DELETE,
    ID_MATH_EXPORT,
    ID_MATH_IMPORT
};
} // namespace

cMathChannelsDlg::cMathChannelsDlg(wxWindow* parent, const cMathLibrary& library,
                                   std::size_t loadedSamples)
    : wxDialog(parent, wxID_ANY, "Math channels", wxDefaultPosition, wxSize(860, 420),
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      m_Library(library), m_LoadedSamples(loadedSamples)
{
    m_List = new wxListCtrl(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                            wxLC_REPORT | wxLC_SINGLE_SEL);
    m_List->AppendColumn("Name", wxLIST_FORMAT_LEFT, 140);
    m_List->AppendColumn("Unit", wxLIST_FORMAT_LEFT, 70);
    m_List->AppendColumn("Expression", wxLIST_FORMAT_LEFT, 300);
    m_List->AppendColumn("Problem", wxLIST_FORMAT_LEFT, 280);
    m_Cost = new wxStaticText(this, wxID_ANY, wxString());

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
        // The handler is copied into the lambda because the commands table is gone once the
        // constructor returns.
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
    top->Add(m_Cost, 0, wxEXPAND | wxLEFT | wxRIGHT, 10);
    top->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 10);
    SetSizer(top);

    m_List->Bind(wxEVT_LIST_ITEM_SELECTED, [this](wxListEvent&) { UpdateButtons(); });
    m_List->Bind(wxEVT_LIST_ITEM_DESELECTED, [this](wxListEvent&) { UpdateButtons(); });
    m_List->Bind(wxEVT_LIST_ITEM_ACTIVATED, [this](wxListEvent&) { OnEdit(); });
    // Comes last: Fill writes to m_List and m_Cost, and UpdateButtons looks the buttons up by id,
    // so all of them must exist by now.
    Fill();
}

// Row i shows channel i of the library, which OnEdit and OnDelete rely on when they index the
// channels by the selected row. The selection goes with the old rows, so Edit and Delete are off
// afterwards.
void cMathChannelsDlg::Fill()
{
    m_List->DeleteAllItems();
    const std::vector<cMathChannel>& channels = m_Library.GetChannels();
    for (std::size_t i = 0; i < channels.size(); ++i)
    {
        const long row = static_cast<long>(i);
        m_List->InsertItem(row, channels[i].GetName());
        m_List->SetItem(row, 1, channels[i].GetUnit());
        m_List->SetItem(row, 2, channels[i].GetExpression());
        m_List->SetItem(row, 3, m_Library.GetProblem(i));
    }
    m_Cost->SetLabelText(DescribeCost(channels.size(), m_LoadedSamples));
    // The cost text may have changed its size, so the sizers place everything anew.
    Layout();
    UpdateButtons();
}

wxString cMathChannelsDlg::GetRefHelp() const
{
    return m_RefHelp->GetLabel();
}

wxString cMathChannelsDlg::DescribeCost(std::size_t channels, std::size_t loadedSamples)
{
    // A double, so that the products below are not computed in integers, where large counts could
    // overflow.
    constexpr double kPerSample = cMathLibrary::kBytesPerSample;
    wxString text = wxString::Format("%d of at most %d channels", int(channels),
                                     int(cMathLibrary::kMaxChannels));
    // With no samples loaded this part is left out. Otherwise 3 channels over 100000 samples count
    // as 300000 values of kBytesPerSample bytes.
    if (loadedSamples > 0)
        text += wxString::Format(
            ", %s for the laps loaded now",
            Bytes(kPerSample * static_cast<double>(channels) * static_cast<double>(loadedSamples)));
    return text + wxString::Format(".\nEach channel keeps %d bytes a sample in every lap: %s a "
                                   "minute of lap, %s for the longest lap a file holds.",
                                   int(cMathLibrary::kBytesPerSample),
                                   Bytes(kPerSample * kSamplesPerMinute),
                                   Bytes(kPerSample * cRafFields::kMaxBlocks));
}

// The search starts before the first row; the result is -1 when no row is selected.
long cMathChannelsDlg::GetSelected() const
{
    return m_List->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
}

// Edit and Delete need a selected row, while Export takes the whole library and needs only one
// channel in it.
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
    // The problem is asked for again after OK, so that a channel the check objects to does not
    // enter the library however the dialog was ended.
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
    // A copy, since the old name is still needed while Set changes the library it came from.
    const cMathChannel old = m_Library.GetChannels()[static_cast<std::size_t>(row)];
    cMathChannelEdit edit(this, m_Library, old, old.GetName());
    if (edit.ShowModal() != wxID_OK || !edit.GetProblem().empty())
        return;
    // The old name says which channel is replaced, also when the user has changed the name.
    m_Library.Set(edit.GetChannel(), old.GetName());
    Fill();
}

void cMathChannelsDlg::OnDelete()
{
    const long row = GetSelected();
    if (row < 0)
        return;
    // Copied for the same reason: the name is used until the last Remove.
    const wxString name = m_Library.GetChannels()[static_cast<std::size_t>(row)].GetName();
    const wxArrayString users = m_Library.GetUsers(name);
    if (!users.empty())
    {
        // Deleted alone, the channels that use it would give nothing from now on.
        wxMessageDialog ask(
            this,
            wxString::Format("Math channel '%s' is used by %s.\n\nDelete %s as well?", name,
                             Quoted(users), users.size() == 1 ? "it" : "them"),
            "Delete math channel", wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION);
        // The count includes the channel itself: with two users the button reads "Delete 3
        // channels".
        ask.SetYesNoLabels(wxString::Format("Delete %d channels", int(users.size() + 1)),
                           "Keep them all");
        if (ask.ShowModal() != wxID_YES)
            return;
        // The users go before the channel they use, so none is left in the library without it.
        for (const wxString& user : users)
            m_Library.Remove(user);
    }
    m_Library.Remove(name);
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
        // Writes the dialog's working copy, so changes not yet confirmed with OK are exported too.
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

// Changes only the dialog's copy, so Cancel still drops what was imported. The message is returned
// and not shown here, which leaves showing it to OnImport.
wxString cMathChannelsDlg::ImportFile(const wxString& path)
{
    wxString why;
    const std::string bytes = ReadLibraryFile(path, kMaxFileBytes, why);
    if (!why.empty())
        return why;
    const wxArrayString skipped = m_Library.ImportUtf8(bytes);
    // Refreshed even when lines were skipped, because the others may have added channels.
    Fill();
    if (skipped.empty())
        return wxString();
    wxString message =
        wxString::Format("%d line(s) of %s were skipped:", int(skipped.size()), path);
    for (std::size_t i = 0; i < skipped.size() && i < kMostListed; ++i)
        message += "\n" + skipped[i];
    // With 25 lines skipped, 20 are listed and this adds "... and 5 more".
    if (skipped.size() > kMostListed)
        message += wxString::Format("\n... and %d more", int(skipped.size() - kMostListed));
    return message;
}

void cMathChannelsDlg::ExportFile(const wxString& path) const
{
    cAtomicFile file(path);
    // The buffer may point into the string it came from, which must outlive it.
    const wxString all = m_Library.ToText();
    const wxScopedCharBuffer text = all.utf8_str();
    if (std::fwrite(text.data(), 1, text.length(), file.GetStream()) != text.length())
        throw cAtomicFile::cError(path, "write error");
    // Reached only when fwrite took every byte; a short count throws before the file is committed.
    file.Commit();
}

cMathLibrary cMathChannelsDlg::ReadLibrary(const wxConfigBase* config, wxArrayString& notes)
{
    return cMathLibrary::FromSettings(config->Read(kKeyMathChannels, wxString()), notes);
}

// The settings hold the same text that ExportFile writes, both from ToText.
void cMathChannelsDlg::WriteLibrary(wxConfigBase* config, const cMathLibrary& library)
{
    config->Write(kKeyMathChannels, library.ToText());
}

// OK without a change counts as no result, like Cancel: nothing is written and the caller gets
// nullopt. The library is returned by value because the dialog that holds it ends with this
// function.
std::optional<cMathLibrary> cMathChannelsDlg::EditSettings(wxWindow* parent, wxConfigBase* config,
                                                           const cMathLibrary& library,
                                                           std::size_t loadedSamples)
{
    cMathChannelsDlg dialog(parent, library, loadedSamples);
    if (dialog.ShowModal() != wxID_OK || dialog.GetLibrary() == library)
        return std::nullopt;
    WriteLibrary(config, dialog.GetLibrary());
    return dialog.GetLibrary();
}
