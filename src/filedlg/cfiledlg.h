#pragma once

#include "cfiledlgitemdata.h"
#include "craffolder.h"
#include "ui/coverparent.h"

#include <wx/dialog.h>
#include <wx/menu.h>

#include <ctime>
#include <memory>
#include <vector>

class cFileDlgList;
class cFileDlgPrompts;
class cFileDlgScan;
class wxButton;
class wxCheckBox;
class wxChoice;
class wxGauge;
class wxStaticText;
class wxCommandEvent;
class wxConfigBase;
class wxListEvent;

// The program's own dialog for choosing lap files: a table of every lap file in a folder and its
// subfolders with car, track, lap time, date and player, read from each file's header; filters by
// car and track, sorting by any column, and renaming and deleting files. In add mode it lists
// only laps of the loaded track and greys those already loaded. Made once and kept hidden between
// uses. The folder is read once each time the dialog is shown, on a thread of its own with its
// progress in view and a button to stop it, within the walk's bounds; filters, renames and
// deletions work on the rows in memory.
class cFileDlg : public wxDialog
{
public:
    explicit cFileDlg(wxWindow* parent);
    ~cFileDlg() override;

    // Shows the dialog modally over folder (the working folder when empty); wxID_OK or wxID_CANCEL.
    // A reading still going when the dialog ends is abandoned.
    int Run(const wxString& title, const wxString& folder, bool add);
    // The folder the user ended in.
    wxString GetFolder() const { return m_Folder; }
    // The full paths of the selected rows, in the table's order.
    void GetSelectedPaths(wxArrayString& paths) const;

    void ReadSettings(wxConfigBase* config, const wxString& prefix);
    void WriteSettings(wxConfigBase* config, const wxString& prefix) const;

    // What Run does before it shows the dialog: the title, the folder, the mode, and the reading
    // of the folder begun; the table fills when the reading ends.
    void Prepare(const wxString& title, const wxString& folder, bool add);
    // Whether the folder is being read.
    bool IsReading() const;
    // The bounds of the walk; whether hidden folders are entered is the user's choice.
    void SetLimits(const cRafFolder::sLimits& limits);

    // Replaces the boxes that ask the user questions; tests answer them this way.
    void SetPrompts(std::unique_ptr<cFileDlgPrompts> prompts);
    cFileDlgList* GetList() const { return m_List; }
    cFileDlgScan& GetScan() const { return *m_Scan; }
    // The line below the table: the reading's progress, or what the listing left out.
    wxString GetStatus() const;

private:
    enum
    {
        ID_LIST = 0,
        ID_CARCHOICE,
        ID_TRACKCHOICE,
        ID_FOLDER,
        ID_DELETE,
        ID_RENAME,
        ID_STOP,
        ID_HIDDEN
    };
    enum
    {
        ID_MENU_RENAME = 100,
        ID_MENU_DELETE,
        ID_MENU_SELECTALL
    };

    void CreateControls();
    void BindEvents();

    // Reads m_Folder afresh; the table is empty until the reading ends.
    void StartReading();
    void OnReadProgress(std::size_t names, std::size_t laps);
    void OnReadDone(cRafFolder::sListing& listing);
    // The table and the choices from the files read, with the filters and the mode applied.
    void Refill();
    void FillChoices(const wxArrayString& cars, const wxArrayString& tracks);
    void AddRecord(const cRafFolder::sEntry& file);
    wxString PathOf(const cFileDlgItemData& item) const;
    void SelectRowNamed(const wxString& name);
    std::vector<long> SelectedRows() const;

    void UpdateButtons();
    void DeselectAll();
    void Sort();
    void SortByColumn(int column);
    void ChooseFolder();
    void DeleteSelected();
    void RenameSelected();
    void SelectAll();
    void ConfirmChoice();

    void OnButton(wxCommandEvent& event);
    void OnCarChoice(wxCommandEvent& event);
    void OnTrackChoice(wxCommandEvent& event);
    void OnListKeyDown(wxListEvent& event);
    void OnColumnClick(wxListEvent& event);
    void OnItemActivated(wxListEvent& event);
    void OnItemSelectionChanged(wxListEvent& event);
    void OnItemRightClick(wxListEvent& event);
    void OnMenu(wxCommandEvent& event);

    wxString m_Folder;
    wxString m_CarFilter;
    wxString m_TrackFilter;
    wxString m_RequiredTrack;
    bool m_AddMode = false;
    cFileDlgList* m_List = nullptr;
    // Every lap file the last reading found, whatever the filters; rows are made from these.
    std::vector<cRafFolder::sEntry> m_Files;
    cFileDlgItemDataPtrArray m_Items;
    cRafFolder::sLimits m_Limits;
    std::unique_ptr<cFileDlgScan> m_Scan;
    int m_SortKey = 1;
    wxChoice* m_CarChoice = nullptr;
    wxChoice* m_TrackChoice = nullptr;
    wxButton* m_OpenButton = nullptr;
    wxButton* m_CancelButton = nullptr;
    wxButton* m_FolderButton = nullptr;
    wxButton* m_DeleteButton = nullptr;
    wxButton* m_RenameButton = nullptr;
    wxButton* m_StopButton = nullptr;
    wxCheckBox* m_HiddenBox = nullptr;
    wxGauge* m_Gauge = nullptr;
    wxStaticText* m_Status = nullptr;
    wxMenu m_Menu;
    std::unique_ptr<cFileDlgPrompts> m_Prompts;
    // Set while many rows change selection at once, so the buttons are updated once at the end.
    bool m_BulkSelect = false;
    // Whether Ctrl was held with the table's last key.
    bool m_ControlDown = false;
    cOverParent m_OverParent{*this};
};
