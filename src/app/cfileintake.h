#pragma once

#include <wx/filehistory.h>
#include <wx/string.h>

#include <functional>
#include <memory>

class cFileDlg;
class cFrameSettings;
class cLap;
class cLoader;
class wxCommandEvent;
class wxConfigBase;
class wxFrame;
class wxMenu;

// Every way a lap file comes in ends here: the Open and Add commands with their file dialog, the
// recent-files list, the command line, the session and later starts. Names go on the loader's
// queue with one busy cursor each; a lap read by the loader comes back through
// EVT_TSC_FILELOADED and is handed to the lap manager here, or its error is reported.
class cFileIntake
{
public:
    struct sHooks
    {
        // Open, as opposed to Add, first closes the laps shown.
        std::function<void()> m_CloseAll;
        // One error line for the user: the message and what was being done.
        std::function<void(const wxString& text, const wxString& context)> m_ReportError;
        // One line for what the user should know about a file that loaded.
        std::function<void(const wxString& text, const wxString& context)> m_ReportWarning;
    };

    // owner: the window the dialogs belong to and that comes to the front when files handed
    // over have arrived. The settings hold the file folder and the choice of dialog.
    cFileIntake(wxFrame* owner, cFrameSettings& settings, sHooks hooks);
    ~cFileIntake();
    cFileIntake(const cFileIntake&) = delete;
    cFileIntake& operator=(const cFileIntake&) = delete;

    bool Start();
    // Stops the loader at once. Returns the files it had not delivered yet (queued, being read,
    // or read but not yet taken), which are then forgotten: they still belong to the session.
    wxArrayString Stop();

    // Names that are empty, not an existing file or already loaded are dropped; with report, a
    // name that is not a regular file (missing, a folder, a device, a pipe) gets an error line,
    // for files the user named outside the program's dialogs.
    void QueueFile(const wxString& fileName, bool report = false);
    // A file of the restored session; one that is gone is named in a warning line.
    void QueueSessionFile(const wxString& fileName);
    // The Open (add false) and Add commands.
    void OpenFiles(bool add);
    // Queues entry index of the recent-files list.
    void OpenRecent(std::size_t index);
    // The lap that arrived with EVT_TSC_FILELOADED, once the lap manager has taken it; null when
    // it failed (the error is reported) or is not ours.
    cLap* TakeLoadedLap(const wxCommandEvent& event);
    std::size_t GetQueueLength() const;
    // EVT_TSC_FILERENAMED: a loaded lap and the recent list follow a file the lap browser renamed;
    // a deleted file leaves the recent list.
    void OnFileRenamed(wxCommandEvent& event);

    // The recent files and the lap browser's filters and size.
    void ReadSettings(wxConfigBase* config);
    void WriteSettings(wxConfigBase* config) const;
    const wxFileHistory& GetHistory() const { return m_FileHistory; }
    wxMenu* GetRecentMenu() const { return m_RecentMenu; }

private:
    bool AskForFiles(bool add, wxArrayString& files);

    wxFrame* m_Owner;
    cFrameSettings& m_Settings;
    sHooks m_Hooks;
    std::unique_ptr<cLoader> m_Loader;
    wxFileHistory m_FileHistory;
    // The "Add recent" submenu, driven by the history; the menu bar owns it.
    wxMenu* m_RecentMenu = nullptr;
    // The lap browser, made once and hidden between uses; the owner window owns it.
    cFileDlg* m_FileDlg = nullptr;
};
