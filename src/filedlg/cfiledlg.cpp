/*
 * Lets the user pick, rename and delete lap files found under a folder, in a table sorted by
 * column and filtered by car and track. Run prepares the dialog and shows it; StartReading empties
 * the view and starts a scan, whose end hands its entries to OnReadDone. m_Files keeps what the
 * scan found, and Refill derives from it m_Items, the records behind the table's rows. Whoever
 * changes m_Items first drops the selection and afterwards reloads the table, since rows are known
 * by number only. Deleting and renaming amend m_Files and refill, without reading the folder
 * again.
 */
#include "cfiledlg.h"

#include "ui/configvalues.h"
#include "ui/event.h"
#include "ui/settingskeys.h"
#include "cfiledlglist.h"
#include "cfiledlgprompts.h"
#include "cfiledlgscan.h"
#include "craffileops.h"
#include "craffolder.h"
#include "lapdata/clap.h"
#include "model/cmgr.h"
#include "util/global.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/config.h>
#include <wx/display.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/gauge.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/utils.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <set>

namespace
{
const char* const kAll = "(all)";
// Both marks are two characters long, which SortByColumn counts on when it cuts them off a header.
const char* const kAscending = "> ";
const char* const kDescending = "< ";
constexpr int kGap = 4;
const wxSize kDefaultSize(760, 480);
const wxSize kSmallestSize(360, 220);

// A filter is the text of a choice entry up to its first blank: the car's or the track's code.
wxString FilterKey(const wxString& text)
{
    // Text without a blank comes back whole, so taking the key of a key changes nothing: "abc -
    // long" gives "abc", and "abc" gives "abc" again.
    return text.BeforeFirst(' ');
}

wxString FormatDate(std::time_t when)
{
    std::tm local{};
    char text[32];
    // Either call can fail, for a year out of range or a text too long, and the buffer then holds
    // nothing usable: the date stays empty.
    if (localtime_r(&when, &local) == nullptr ||
        std::strftime(text, sizeof text, "%Y-%m-%d", &local) == 0)
        return wxString();
    return text;
}

// An absolute folder without a trailing separator (the root stays "/"), so that the paths made
// from it are the ones the loader keeps.
wxString NormaliseFolder(const wxString& folder)
{
    // No folder means the working directory, and a relative one is taken from there: "laps/" read
    // in /data becomes "/data/laps".
    wxString path = folder.empty() ? wxGetCwd() : folder;
    if (!wxIsAbsolutePath(path))
        path = wxGetCwd() + wxFILE_SEP_PATH + path;
    while (path.length() > 1 && path.Last() == wxFILE_SEP_PATH)
        path.RemoveLast();
    return path;
}

// The last entry whose key is the filter, else the first.
int FindEntry(const wxArrayString& entries, const wxString& filter)
{
    if (filter.empty())
        return 0;
    // Several entries can share a key: "abc - long" and "abc - short" both have "abc", and the
    // later one is shown although the filter admits both.
    for (int i = static_cast<int>(entries.size()) - 1; i >= 0; --i)
        if (FilterKey(entries[i]) == filter)
            return i;
    return 0;
}

void FillChoice(wxChoice* choice, const wxArrayString& entries, const wxString& filter)
{
    // Set drops the old entries together with the selection, so the selection is made anew. An
    // empty list has no entry 0 to select.
    choice->Set(entries);
    if (!entries.empty())
        choice->SetSelection(FindEntry(entries, filter));
}

// The entries sorted, "(all)" first when asked.
wxArrayString ChoiceEntries(const std::set<wxString>& found, bool withAll)
{
    // The set has already sorted the entries and removed duplicates; they are copied in its order.
    wxArrayString entries;
    if (withAll)
        entries.push_back(kAll);
    for (const wxString& entry : found)
        entries.push_back(entry);
    return entries;
}

// Track entries carry the configuration after the code, so a plain lookup in the set would not
// find a bare code.
bool AnyKeyIs(const std::set<wxString>& entries, const wxString& filter)
{
    return std::any_of(entries.begin(), entries.end(),
                       [&](const wxString& entry) { return FilterKey(entry) == filter; });
}

// What the line below the table says once a reading ended: how many laps, and what the walk
// left out.
wxString DescribeListing(const cRafFolder::sListing& listing, const cRafFolder::sLimits& limits)
{
    // Counts what the scan listed, before the mode and the filters leave anything out, so the
    // table may show fewer rows.
    const std::size_t laps = listing.m_Entries.size();
    wxString text = wxString::Format("%zu lap file%s.", laps, laps == 1 ? "" : "s");
    // A stop by the user is told before the limit on names, never both. The note on depth can
    // follow either: three laps with a depth of 1 read "3 lap files. Folders more than 1 level
    // down are left out."
    if (listing.m_Stopped)
        text += wxString::Format(" Stopped after %zu names: the folder is listed in part.",
                                 listing.m_Names);
    else if (listing.m_TooMany)
        text += wxString::Format(" Only the first %zu names were looked at: the folder is listed "
                                 "in part; choose a folder nearer the laps.",
                                 listing.m_Names);
    if (listing.m_TooDeep)
        text += wxString::Format(" Folders more than %d level%s down are left out.", limits.m_Depth,
                                 limits.m_Depth == 1 ? "" : "s");
    return text;
}
} // namespace

cFileDlg::cFileDlg(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, wxEmptyString, wxDefaultPosition, kDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER, "dialog"),
      m_Prompts(std::make_unique<cFileDlgPrompts>())
{
    CreateControls();
    // The scan reports into the status line and the gauge, so it is made after the controls.
    m_Scan = std::make_unique<cFileDlgScan>(
        this, [this](std::size_t names, std::size_t laps) { OnReadProgress(names, laps); },
        [this](cRafFolder::sListing& listing) { OnReadDone(listing); });
    BindEvents();
    m_Menu.Append(ID_MENU_RENAME, "Rename");
    m_Menu.Append(ID_MENU_DELETE, "Delete");
    m_Menu.AppendSeparator();
    m_Menu.Append(ID_MENU_SELECTALL, "Select all\tCtrl+A");
    UpdateButtons();
}

cFileDlg::~cFileDlg()
{
    // The walking thread reports to this window: it ends first.
    m_Scan.reset();
    // The table shows m_Items; it goes first, while the records are still there.
    DestroyChildren();
}

void cFileDlg::CreateControls()
{
    // The table is handed m_Items once, here. The other methods therefore change that vector in
    // place and call Reload.
    m_List = new cFileDlgList(this, ID_LIST, m_Items);
    // In the order of the record's columns, with at least COLUMN_COUNT entries. The mark on the
    // first one is what SortByColumn looks for on the column sorted so far.
    const char* const headers[] = {"> File", "Car", "Track", "Laptime", "Date", "Player name"};
    for (int c = 0; c < cFileDlgItemData::COLUMN_COUNT; ++c)
        m_List->InsertColumn(c, headers[c], wxLIST_FORMAT_LEFT);

    m_CarChoice = new wxChoice(this, ID_CARCHOICE, wxDefaultPosition, wxDefaultSize, 0, nullptr, 0,
                               wxDefaultValidator, "choice");
    m_TrackChoice = new wxChoice(this, ID_TRACKCHOICE, wxDefaultPosition, wxDefaultSize, 0, nullptr,
                                 0, wxDefaultValidator, "choice");
    m_FolderButton = new wxButton(this, ID_FOLDER, "&Folder...", wxDefaultPosition, wxDefaultSize,
                                  wxBU_EXACTFIT);
    m_DeleteButton =
        new wxButton(this, ID_DELETE, "&Delete", wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
    m_RenameButton =
        new wxButton(this, ID_RENAME, "&Rename", wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
    m_CancelButton = new wxButton(this, wxID_CANCEL, "&Cancel");
    m_OpenButton = new wxButton(this, wxID_OK, "&Open");
    m_OpenButton->SetDefault();
    m_HiddenBox = new wxCheckBox(this, ID_HIDDEN, "&Hidden folders");
    m_HiddenBox->SetToolTip("Also look for laps in folders whose names begin with a dot");
    m_Gauge = new wxGauge(this, wxID_ANY, 100, wxDefaultPosition, wxSize(80, -1));
    // The label keeps the width the sizer gives it, and a long folder path is cut with dots
    // instead of pushing the Stop button away.
    m_Status = new wxStaticText(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                                wxST_NO_AUTORESIZE | wxST_ELLIPSIZE_END);
    m_StopButton =
        new wxButton(this, ID_STOP, "&Stop", wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
    m_StopButton->SetToolTip("Stop reading the folder and list the laps found so far");
    // Stop works only during a reading: StartReading enables it and OnReadDone disables it.
    m_StopButton->Disable();
    // A hidden window takes no room in its sizer, which is why showing or hiding the gauge is
    // followed by Layout.
    m_Gauge->Hide();

    auto* top = new wxBoxSizer(wxHORIZONTAL);
    top->Add(new wxStaticText(this, wxID_ANY, "Car"), 0, wxALIGN_CENTER_VERTICAL);
    top->AddSpacer(kGap);
    top->Add(m_CarChoice, 0, wxALIGN_CENTER_VERTICAL);
    top->AddSpacer(16);
    top->Add(new wxStaticText(this, wxID_ANY, "Track"), 0, wxALIGN_CENTER_VERTICAL);
    top->AddSpacer(kGap);
    top->Add(m_TrackChoice, 0, wxALIGN_CENTER_VERTICAL);
    top->AddStretchSpacer();
    top->Add(m_HiddenBox, 0, wxALIGN_CENTER_VERTICAL);

    auto* progress = new wxBoxSizer(wxHORIZONTAL);
    progress->Add(m_Gauge, 0, wxALIGN_CENTER_VERTICAL);
    progress->AddSpacer(kGap);
    progress->Add(m_Status, 1, wxALIGN_CENTER_VERTICAL);
    progress->AddSpacer(kGap);
    progress->Add(m_StopButton, 0, wxALIGN_CENTER_VERTICAL);

    auto* bottom = new wxBoxSizer(wxHORIZONTAL);
    bottom->Add(m_FolderButton);
    bottom->AddSpacer(kGap);
    bottom->Add(m_DeleteButton);
    bottom->AddSpacer(kGap);
    bottom->Add(m_RenameButton);
    bottom->AddStretchSpacer();
    bottom->Add(m_CancelButton);
    bottom->AddSpacer(kGap);
    bottom->Add(m_OpenButton);

    auto* all = new wxBoxSizer(wxVERTICAL);
    all->Add(top, 0, wxALL | wxEXPAND, kGap);
    // The table alone has a share in the height, so it takes what a taller window adds.
    all->Add(m_List, 1, wxALL | wxEXPAND, kGap);
    all->Add(progress, 0, wxLEFT | wxRIGHT | wxEXPAND, kGap);
    all->Add(bottom, 0, wxALL | wxEXPAND, kGap);
    SetSizer(all);
    // Never narrower than the rows need: GTK complains on standard error about a check box given
    // less room than its label.
    const wxSize fitting = all->ComputeFittingWindowSize(this);
    // The larger of the two on each side: a fitting size of 420 by 200 gives a minimum of 420 by
    // 220.
    SetMinSize(wxSize(std::max(kSmallestSize.x, fitting.x), std::max(kSmallestSize.y, fitting.y)));
    Layout();
}

void cFileDlg::BindEvents()
{
    // Bound for every button of the dialog; OnButton skips those it does not handle, so that
    // Cancel still reaches wxDialog.
    Bind(wxEVT_BUTTON, &cFileDlg::OnButton, this);
    Bind(wxEVT_CHOICE, &cFileDlg::OnCarChoice, this, ID_CARCHOICE);
    Bind(wxEVT_CHOICE, &cFileDlg::OnTrackChoice, this, ID_TRACKCHOICE);
    Bind(
        wxEVT_CHECKBOX,
        [this](wxCommandEvent& event)
        {
            // Hidden folders change what the walk visits, so the folder is read again; a refill
            // from m_Files could not show them.
            m_Limits.m_Hidden = event.IsChecked();
            StartReading();
        },
        ID_HIDDEN);
    Bind(wxEVT_LIST_KEY_DOWN, &cFileDlg::OnListKeyDown, this, ID_LIST);
    // The table's key event carries no modifiers; the key event it is made from, which the
    // table sees first, does. Asking the keyboard instead would miss a Ctrl already let go by
    // the time the event is handled.
    m_List->Bind(wxEVT_KEY_DOWN,
                 [this](wxKeyEvent& event)
                 {
                     m_ControlDown = event.ControlDown();
                     // Without Skip the table would never turn this key into its own key event.
                     event.Skip();
                 });
    Bind(wxEVT_LIST_COL_CLICK, &cFileDlg::OnColumnClick, this, ID_LIST);
    Bind(wxEVT_LIST_ITEM_ACTIVATED, &cFileDlg::OnItemActivated, this, ID_LIST);
    Bind(wxEVT_LIST_ITEM_SELECTED, &cFileDlg::OnItemSelectionChanged, this, ID_LIST);
    Bind(wxEVT_LIST_ITEM_DESELECTED, &cFileDlg::OnItemSelectionChanged, this, ID_LIST);
    Bind(wxEVT_LIST_ITEM_RIGHT_CLICK, &cFileDlg::OnItemRightClick, this, ID_LIST);
    Bind(wxEVT_MENU, &cFileDlg::OnMenu, this);
}

int cFileDlg::Run(const wxString& title, const wxString& folder, bool add)
{
    Prepare(title, folder, add);
    // Over the main window each time: only its size is remembered.
    m_OverParent.Aim();
    const int code = ShowModal();
    // The dialog can be closed while the walk is still going, and its result is no longer wanted.
    m_Scan->Abandon();
    return code;
}

void cFileDlg::Prepare(const wxString& title, const wxString& folder, bool add)
{
    SetTitle(title);
    m_Folder = folder;
    // Adding needs a loaded lap to take the track from; without one it is opening.
    cMgr* mgr = cMgr::GetMgr();
    m_AddMode = add && !mgr->IsEmpty();
    // The first loaded lap decides. Only the track's code is compared, so laps of its other
    // configurations are admitted too.
    m_RequiredTrack = m_AddMode ? mgr->GetLap(0)->GetTrackCode() : wxString();
    m_OpenButton->SetLabel(add ? "&Add" : "&Open");
    StartReading();
}

bool cFileDlg::IsReading() const
{
    return m_Scan->IsReading();
}

void cFileDlg::SetLimits(const cRafFolder::sLimits& limits)
{
    // Holds from the next reading on. SetValue sends no event, so setting the box here does not
    // start one.
    m_Limits = limits;
    m_HiddenBox->SetValue(limits.m_Hidden);
}

wxString cFileDlg::GetStatus() const
{
    return m_Status->GetLabel();
}

// Empties everything shown of the last reading before the new one starts. The filters are kept, so
// reading the same folder again leaves them in force if Refill still finds a match.
void cFileDlg::StartReading()
{
    m_Folder = NormaliseFolder(m_Folder);
    m_Files.clear();
    // The rows are deselected while their records still exist; then the records go and the table
    // is told.
    DeselectAll();
    m_Items.clear();
    m_List->Reload();
    UpdateButtons();
    // The choices of the folder read before would filter nothing here.
    FillChoices(ChoiceEntries({}, true), ChoiceEntries({}, !m_AddMode));
    m_Status->SetLabel(wxString::Format("Reading %s ...", m_Folder));
    m_Gauge->Show();
    // How many names the walk will meet is not known beforehand, so the gauge only shows that
    // something moves.
    m_Gauge->Pulse();
    m_StopButton->Enable();
    Layout();
    // Started last, when the view is empty and shows that a reading is under way.
    m_Scan->Start(m_Folder, m_Limits);
}

void cFileDlg::OnReadProgress(std::size_t names, std::size_t laps)
{
    m_Status->SetLabel(wxString::Format("Reading %s: %zu names looked at, %zu lap files found",
                                        m_Folder, names, laps));
    m_Gauge->Pulse();
}

void cFileDlg::OnReadDone(cRafFolder::sListing& listing)
{
    // The text counts the entries, so it is made before they are moved out of the listing.
    m_Status->SetLabel(DescribeListing(listing, m_Limits));
    m_Files = std::move(listing.m_Entries);
    m_Gauge->Hide();
    m_StopButton->Disable();
    Layout();
    Refill();
}

// Adds to paths without clearing it, in the order of the rows.
void cFileDlg::GetSelectedPaths(wxArrayString& paths) const
{
    for (const long row : SelectedRows())
        paths.push_back(PathOf(m_List->GetRecord(row)));
}

wxString cFileDlg::PathOf(const cFileDlgItemData& item) const
{
    // The root already ends in a separator. A record's name may hold a subfolder and never the
    // extension: "/laps" and "sub/a" give "/laps/sub/a.raf".
    const wxString sep = m_Folder.Last() == wxFILE_SEP_PATH ? "" : wxString(wxFILE_SEP_PATH);
    return m_Folder + sep + item.m_Name + ".raf";
}

std::vector<long> cFileDlg::SelectedRows() const
{
    // Collected first, so that callers may change the selection while they walk through the rows.
    std::vector<long> rows;
    for (long row = m_List->GetFirstSelected(); row != -1; row = m_List->GetNextSelected(row))
        rows.push_back(row);
    return rows;
}

void cFileDlg::ReadSettings(wxConfigBase* config, const wxString& prefix)
{
    // A missing key leaves the filter as it is. Whether a filter still fits the folder is settled
    // later, in Refill.
    config->Read(prefix + kSuffixCarFilter, &m_CarFilter);
    config->Read(prefix + kSuffixTrackFilter, &m_TrackFilter);
    m_Limits.m_Hidden = ReadConfigFlag(config, prefix + kSuffixHiddenFolders, m_Limits.m_Hidden);
    m_HiddenBox->SetValue(m_Limits.m_Hidden);
    // The display the parent is on, since the dialog is placed over the parent.
    const wxRect screen = wxDisplay(GetParent() ? GetParent() : this).GetClientArea();
    SetSize(ReadConfigWindowSize(config, prefix, GetSize(), GetMinSize(), screen.GetSize()));
}

void cFileDlg::WriteSettings(wxConfigBase* config, const wxString& prefix) const
{
    config->Write(prefix + kSuffixCarFilter, m_CarFilter);
    config->Write(prefix + kSuffixTrackFilter, m_TrackFilter);
    config->Write(prefix + kSuffixHiddenFolders, m_Limits.m_Hidden);
    const wxSize size = GetSize();
    config->Write(prefix + kSuffixSizeX, size.x);
    config->Write(prefix + kSuffixSizeY, size.y);
}

void cFileDlg::SetPrompts(std::unique_ptr<cFileDlgPrompts> prompts)
{
    // The prompts are used without a test for null, so there must be an object here at all times.
    m_Prompts = std::move(prompts);
}

// Rebuilds the table and both choices from m_Files. Filters are checked against the files before
// they are applied, and the choices are filled last, when the filters are final.
void cFileDlg::Refill()
{
    const std::vector<cRafFolder::sEntry>& files = m_Files;
    // The car choice lists every file's car; the track choice every track the mode admits.
    std::set<wxString> cars, tracks;
    for (const cRafFolder::sEntry& file : files)
    {
        // A file that could not be read names no car and no track.
        if (!file.m_Readable)
            continue;
        cars.insert(file.m_Header.m_Car);
        if (!m_AddMode || file.m_Header.m_Track == m_RequiredTrack)
            tracks.insert(file.m_Header.m_Track + " - " + file.m_Header.m_Config);
    }
    // A remembered filter that no file here matches would show an empty table under a choice
    // that reads "(all)"; it is dropped instead.
    if (!m_CarFilter.empty() && cars.count(FilterKey(m_CarFilter)) == 0)
        m_CarFilter.clear();
    // When adding, the track filter is not applied, so it is left alone and serves again the next
    // time the dialog opens laps.
    if (!m_AddMode && !m_TrackFilter.empty() && !AnyKeyIs(tracks, FilterKey(m_TrackFilter)))
        m_TrackFilter.clear();
    // Taken after the check above: an empty key admits every file.
    const wxString carKey = FilterKey(m_CarFilter);
    const wxString trackKey = FilterKey(m_TrackFilter);

    DeselectAll();
    m_Items.clear();
    for (const cRafFolder::sEntry& file : files)
    {
        const cRafHeader& header = file.m_Header;
        // When adding, the loaded lap's track takes the place of the track filter. Files that
        // could not be read are not skipped in this loop; they meet the same tests as the others.
        if (m_AddMode && header.m_Track != m_RequiredTrack)
            continue;
        if (!carKey.empty() && header.m_Car != carKey)
            continue;
        if (!m_AddMode && !trackKey.empty() && header.m_Track != trackKey)
            continue;
        AddRecord(file);
    }
    // Needed although Sort reloads too: Sort returns at once when there are no records, and the
    // old rows would stay.
    m_List->Reload();
    Sort();
    m_List->SizeColumns();
    // The first row is selected so that Open has something to act on at once.
    if (m_List->GetItemCount() > 0)
        m_List->Select(0);
    FillChoices(ChoiceEntries(cars, true), ChoiceEntries(tracks, !m_AddMode));
    UpdateButtons();
}

void cFileDlg::AddRecord(const cRafFolder::sEntry& file)
{
    const cRafHeader& header = file.m_Header;
    auto item = std::make_unique<cFileDlgItemData>();
    // The name is set before the greying below, because PathOf builds the path from it.
    item->m_Name = file.m_Name;
    item->m_Car = header.m_Car;
    item->m_Track = header.m_Track;
    item->m_HasLapTime = header.m_HasLapTime;
    item->m_LapTime = header.m_LapTime;
    // The date is that of the file's last change, not one from the lap's header.
    item->m_Date = FormatDate(file.m_Modified);
    item->m_Player = header.m_Player;
    // A file cut off is no good lap whatever its header says.
    item->m_Greyed = !header.m_Loadable || !file.m_Complete ||
                     (m_AddMode && cMgr::GetMgr()->IsFileLoaded(PathOf(*item)));
    m_Items.push_back(std::move(item));
}

void cFileDlg::FillChoices(const wxArrayString& cars, const wxArrayString& tracks)
{
    FillChoice(m_CarChoice, cars, FilterKey(m_CarFilter));
    FillChoice(m_TrackChoice, tracks, FilterKey(m_TrackFilter));
    // The choices size themselves to their entries.
    Layout();
}

// Open is not governed here: ConfirmChoice tests the selection itself.
void cFileDlg::UpdateButtons()
{
    const int selected = m_List->GetSelectedItemCount();
    m_DeleteButton->Enable(selected >= 1);
    m_RenameButton->Enable(selected == 1);
}

void cFileDlg::DeselectAll()
{
    // The flag keeps OnItemSelectionChanged from updating the buttons once for each row. Whoever
    // calls this brings them up to date afterwards.
    m_BulkSelect = true;
    for (const long row : SelectedRows())
        m_List->Select(row, false);
    m_BulkSelect = false;
}

void cFileDlg::Sort()
{
    if (m_Items.empty())
        return;
    // The table remembers selected rows by number, so after sorting they would stand for other
    // laps.
    DeselectAll();
    const int key = m_SortKey;
    std::sort(m_Items.begin(), m_Items.end(),
              [key](const std::unique_ptr<cFileDlgItemData>& a,
                    const std::unique_ptr<cFileDlgItemData>& b)
              {
                  wxASSERT(a.get() != 0);
                  wxASSERT(b.get() != 0);
                  // Strictly less, as std::sort demands: records that compare equal must give
                  // false both ways round.
                  return cFileDlgItemData::Compare(*a, *b, key) < 0;
              });
    m_List->Reload();
}

void cFileDlg::SortByColumn(int column)
{
    // The sort key is the column plus one, negative for descending, since column 0 could not carry
    // a sign. A key of -5 is column 4, descending.
    const int sorted = std::abs(m_SortKey) - 1;
    wxListItem header;
    header.SetMask(wxLIST_MASK_TEXT);
    m_List->GetColumn(sorted, header);
    const wxString text = header.GetText();
    // The old mark goes first, even when the same column was clicked: "> File" becomes "File" and
    // then "< File", so marks never pile up.
    if (text.StartsWith(kAscending) || text.StartsWith(kDescending))
    {
        header.SetText(text.Mid(2));
        m_List->SetColumn(sorted, header);
    }

    // A second click on the sorted column only turns the direction round.
    if (column + 1 == std::abs(m_SortKey))
        m_SortKey = -m_SortKey;
    else
        // A new column sorts ascending, except the date, which starts with the newest.
        m_SortKey = column == cFileDlgItemData::COLUMN_DATE ? -(column + 1) : column + 1;
    Sort();

    // Read again after the old mark was removed, as header may still hold another column's text.
    m_List->GetColumn(column, header);
    header.SetText((m_SortKey > 0 ? kAscending : kDescending) + header.GetText());
    m_List->SetColumn(column, header);
    m_List->SizeColumns();
    // Sorting dropped the selection, so Delete and Rename go off.
    UpdateButtons();
}

void cFileDlg::SelectAll()
{
    // As in DeselectAll, the buttons are updated once at the end instead of for each row.
    m_BulkSelect = true;
    for (long row = 0; row < m_List->GetItemCount(); ++row)
        m_List->Select(row);
    m_BulkSelect = false;
    UpdateButtons();
}

void cFileDlg::SelectRowNamed(const wxString& name)
{
    // Refill has selected the first row, which must not stay selected beside the named one. If the
    // filters hide the name, nothing is selected.
    DeselectAll();
    for (long row = 0; row < m_List->GetItemCount(); ++row)
        if (m_List->GetRecord(row).m_Name == name)
        {
            m_List->Select(row);
            m_List->EnsureVisible(row);
        }
    UpdateButtons();
}

void cFileDlg::ConfirmChoice()
{
    // EndModal is valid only in a dialog shown modally. With no row selected the dialog stays
    // open.
    if (IsModal() && m_List->GetSelectedItemCount() > 0)
        EndModal(wxID_OK);
}

void cFileDlg::ChooseFolder()
{
    // The prompt edits a copy, so a cancelled question leaves m_Folder as it was. Choosing the
    // same folder again reads nothing.
    wxString folder = m_Folder;
    if (!m_Prompts->AskFolder(this, folder) || folder == m_Folder)
        return;
    m_Folder = folder;
    // The filters were chosen among the old folder's laps and are dropped with it.
    m_CarFilter.clear();
    m_TrackFilter.clear();
    StartReading();
}

void cFileDlg::DeleteSelected()
{
    const std::vector<long> rows = SelectedRows();
    if (rows.empty())
        return;
    const wxString question =
        rows.size() == 1 ? wxString::Format("Delete '%s'?", m_List->GetRecord(rows[0]).m_Name)
                         : wxString::Format("Delete %d files?", static_cast<int>(rows.size()));
    if (!m_Prompts->AskYesNo(this, question, "Warning"))
        return;
    wxString failures;
    // Names are gathered and m_Files is changed only after the loop, so the rows and their records
    // stay valid while files are removed.
    std::set<wxString> gone;
    for (const long row : rows)
    {
        const cFileDlgItemData& item = m_List->GetRecord(row);
        const wxString path = PathOf(item);
        // An empty answer means the file is gone. A failure is noted and the remaining files are
        // still tried.
        const wxString why = cRafFileOps::Remove(path);
        if (!why.empty())
        {
            failures += wxString::Format("\n'%s': %s", item.m_Name, why);
            continue;
        }
        // An empty new path tells the receivers that the file was deleted.
        PostFileRenamed(path, wxString());
        gone.insert(item.m_Name);
    }
    // Matched by name, because filters and sorting leave no relation between a row and a place in
    // m_Files.
    m_Files.erase(std::remove_if(m_Files.begin(), m_Files.end(),
                                 [&](const cRafFolder::sEntry& file)
                                 { return gone.count(file.m_Name) > 0; }),
                  m_Files.end());
    Refill();
    // One message for all failures, shown when the table is already right again.
    if (!failures.empty())
        m_Prompts->ShowError(this, "These files could not be deleted:" + failures,
                             "Error deleting file");
}

void cFileDlg::RenameSelected()
{
    // F2 arrives here whatever is selected, so the count is tested although the button and the
    // menu item test it too.
    const std::vector<long> rows = SelectedRows();
    if (rows.size() != 1)
        return;
    // A reference into m_Items: it must not be used after Refill, which destroys the records.
    const cFileDlgItemData& item = m_List->GetRecord(rows[0]);
    // Only the file's own name is edited: it stays in its subfolder.
    const wxString oldPath = PathOf(item);
    wxString name = wxFileName(oldPath).GetName();
    if (!m_Prompts->AskText(this, "New name for file", "Rename file", name))
        return;
    wxString newPath;
    const wxString why = cRafFileOps::Rename(oldPath, name, newPath);
    // The name in the list is relative to the folder read, so the subfolder is put back before the
    // new name: "sub/a" renamed to "b" becomes "sub/b".
    const wxString folder = wxFileName(item.m_Name).GetPath();
    const wxString newName =
        (folder.empty() ? wxString() : folder + wxFILE_SEP_PATH) + wxFileName(newPath).GetName();
    // Told apart from other failures so that the message can name the file that is in the way.
    if (why == cRafFileOps::kExists)
    {
        m_Prompts->ShowError(this, wxString::Format("%s: '%s.raf'", why, newName),
                             "Error renaming file");
        return;
    }
    if (!why.empty())
    {
        m_Prompts->ShowError(
            this, wxString::Format("'%s' could not be renamed to '%s': %s", item.m_Name, name, why),
            "Error renaming file");
        return;
    }
    // When the name comes out unchanged there is nothing to tell the others.
    if (newPath != oldPath)
        PostFileRenamed(oldPath, newPath);
    // The entry is amended in place and needs no new reading. This comes before Refill, while item
    // is still valid.
    for (cRafFolder::sEntry& file : m_Files)
        if (file.m_Name == item.m_Name)
            file.m_Name = newName;
    Refill();
    // Refill selects the first row, and the new name may have moved the file in the order: it is
    // found and selected again.
    SelectRowNamed(newName);
}

void cFileDlg::OnButton(wxCommandEvent& event)
{
    switch (event.GetId())
    {
    case ID_FOLDER:
        ChooseFolder();
        break;
    case ID_DELETE:
        DeleteSelected();
        break;
    case ID_RENAME:
        RenameSelected();
        break;
    case ID_STOP:
        // Unlike Abandon, this keeps the laps found so far, and the status line says that the list
        // is partial.
        m_Scan->Stop();
        break;
    case wxID_OK:
        ConfirmChoice();
        break;
    default:
        event.Skip();
    }
}

void cFileDlg::OnCarChoice(wxCommandEvent& event)
{
    // Entry 0 is "(all)" and a negative index is no selection: both mean no filter.
    m_CarFilter = event.GetSelection() <= 0 ? wxString() : FilterKey(event.GetString());
    Refill();
}

void cFileDlg::OnTrackChoice(wxCommandEvent& event)
{
    // Only the code is kept, so choosing one configuration of a track shows the laps of its others
    // as well.
    m_TrackFilter = event.GetSelection() <= 0 ? wxString() : FilterKey(event.GetString());
    Refill();
}

void cFileDlg::OnListKeyDown(wxListEvent& event)
{
    const int key = event.GetKeyCode();
    // The keyboard is asked as well, in case the flag from the key event does not show Ctrl.
    if ((key == 'A' || key == 'a') && (m_ControlDown || wxGetKeyState(WXK_CONTROL)))
        SelectAll();
    else if (key == WXK_DELETE)
        DeleteSelected();
    else if (key == WXK_F2)
        RenameSelected();
    else
        event.Skip();
}

void cFileDlg::OnColumnClick(wxListEvent& event)
{
    const int column = event.GetColumn();
    // A click on the header beyond the last column reports -1, which is no column to sort by.
    if (column < 0 || column >= cFileDlgItemData::COLUMN_COUNT)
    {
        event.Skip();
        return;
    }
    SortByColumn(column);
}

void cFileDlg::OnItemActivated(wxListEvent&)
{
    ConfirmChoice();
}

void cFileDlg::OnItemSelectionChanged(wxListEvent& event)
{
    if (!m_BulkSelect)
        UpdateButtons();
    event.Skip();
}

void cFileDlg::OnItemRightClick(wxListEvent&)
{
    // The items follow the same counts as the buttons: one row to rename, at least one to delete.
    const int selected = m_List->GetSelectedItemCount();
    m_Menu.Enable(ID_MENU_RENAME, selected == 1);
    m_Menu.Enable(ID_MENU_DELETE, selected >= 1);
    m_Menu.Enable(ID_MENU_SELECTALL, selected >= 1);
    PopupMenu(&m_Menu);
}

void cFileDlg::OnMenu(wxCommandEvent& event)
{
    switch (event.GetId())
    {
    case ID_MENU_RENAME:
        RenameSelected();
        break;
    case ID_MENU_DELETE:
        DeleteSelected();
        break;
    case ID_MENU_SELECTALL:
        SelectAll();
        break;
    default:
        // The menu has no other items, so another id is a programming error, which debug builds
        // report.
        wxFAIL;
    }
}
