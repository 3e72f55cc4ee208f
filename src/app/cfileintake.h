#pragma once

#include "cbestlap.h"
#include "cloadprogress.h"
#include "cnoticememory.h"
#include "util/cfilestamp.h"

#include <wx/colour.h>
#include <wx/filehistory.h>
#include <wx/string.h>

#include <functional>
#include <map>
#include <memory>
#include <vector>

class cFileDlg;
class cFolderWatch;
class cFrameSettings;
class cLap;
class cLoader;
class wxCommandEvent;
class wxConfigBase;
class wxFrame;
class wxMenu;
class wxMenuBar;

// Every way a lap file comes in ends here: the Open and Add commands with their file dialog, the
// recent-files list, the command line, the session, later starts and a watched folder. Names go on the loader's
// queue with one busy cursor each; a lap read by the loader comes back through
// EVT_TSC_FILELOADED and is handed to the lap manager here, or its error is reported. Laps come
// in bursts (a session, a folder handed over): the first event of a burst takes every lap read by
// then, after the events posted meanwhile, so that the window is updated once for the burst and
// never keeps a key waiting behind it. While several files are on their way the status bar
// counts them.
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
        // Laps the lap manager has taken, to be shown with one update of the window (none: the
        // update alone, after a loaded lap changed its name).
        std::function<void(const std::vector<cLap*>& laps)> m_ShowLaps;
        // A lap whose file changed and was read again: the old copy goes from the views and the
        // manager.
        std::function<void(cLap* lap)> m_CloseLap;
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
    // for files the user named outside the program's dialogs. A loaded file that changed since
    // its lap was read (its size, its modification time, or another file renamed over it) is
    // read again, and its lap replaces the old one once it loaded. True when the file was queued.
    bool QueueFile(const wxString& fileName, bool report = false);
    // The file named on the command line: queued as any file the user names, and its folder is
    // where the file dialogs start while no lap was opened.
    void QueueCommandLineFile(const wxString& fileName);
    // A file of the restored session; one that is gone is named in a warning line. Its lap gets
    // the colour given, if it is one of the lap palette.
    void QueueSessionFile(const wxString& fileName, const wxColour& colour = wxColour());
    // The Open (add false) and Add commands.
    void OpenFiles(bool add);
    // Queues entry index of the recent-files list.
    void OpenRecent(std::size_t index);
    // EVT_TSC_FILELOADED: takes the burst of laps read by then, once the events posted meanwhile
    // are handled.
    void OnFileLoaded(wxCommandEvent& event);
    std::size_t GetQueueLength() const;
    // EVT_TSC_FILERENAMED: a loaded lap and the recent list follow a file the lap browser renamed;
    // a deleted file leaves the recent list.
    void OnFileRenamed(wxCommandEvent& event);

    // "Watch folder…": asks for the folder and watches it.
    void WatchFolder();
    // Watches folder and its subfolders: every lap file that appears or is replaced is loaded
    // once it is complete. A folder that cannot be watched gets an error line; false then.
    bool StartWatching(const wxString& folder);
    void StopWatching();
    bool IsWatching() const;
    wxString GetWatchedFolder() const;
    const cLoadProgress& GetProgress() const { return m_Progress; }
    const cFolderWatch& GetFolderWatch() const { return *m_Watch; }
    // The menu commands of watching, added to the owner's, and their menu items brought up to
    // date.
    void AddCommands(std::map<int, std::function<void()>>& commands);
    void UpdateMenus(wxMenuBar* bar) const;

    // The recent files, the lap browser's filters and size, and with the session the folder
    // watched.
    void ReadSettings(wxConfigBase* config);
    void WriteSettings(wxConfigBase* config) const;
    const wxFileHistory& GetHistory() const { return m_FileHistory; }
    wxMenu* GetRecentMenu() const { return m_RecentMenu; }

private:
    bool AskForFiles(bool add, wxArrayString& files);
    // Where the file dialogs start: the folder of the last lap opened, else the folder of the
    // lap on the command line, else the user's documents; never the working folder, which is
    // wherever the program happened to be started.
    wxString StartFolder() const;
    // A lap opened from outside the remembered folder's tree moves the start there; one inside
    // it (chosen in a subfolder of the lap browser's folder) keeps the folder the user browsed.
    void RememberFolderOf(const wxString& fileName);
    void TakeLoadedLaps();
    // Hands the lap to the lap manager unless it failed (the error is reported) or the same
    // state of its file arrived twice.
    // Adds it to added; an old copy it replaces leaves the manager and added.
    void Accept(std::unique_ptr<cLap> lap, std::vector<cLap*>& added);
    // A lap of a file the watched folder handed on failed: no error while the file may still be
    // being written.
    void HoldWatchedFailure(const cLap& lap, const wxString& context);
    // A file of the watched folder that has stopped changing.
    void OnWatchedFile(const wxString& path);
    // A file of the watched folder that did not read as a lap and has stayed as it was since.
    void OnAbandonedFile(const wxString& path);

    wxFrame* m_Owner;
    cFrameSettings& m_Settings;
    sHooks m_Hooks;
    std::unique_ptr<cLoader> m_Loader;
    wxFileHistory m_FileHistory;
    cNoticeMemory m_Notices;
    // The "Add recent" submenu, driven by the history; the menu bar owns it.
    wxMenu* m_RecentMenu = nullptr;
    // The lap browser, made once and hidden between uses; the owner window owns it.
    cFileDlg* m_FileDlg = nullptr;
    // Each file as it was when last queued.
    std::map<wxString, cFileStamp> m_Stamps;
    // The folder of the file named on the command line, absolute; empty without one.
    wxString m_CommandLineFolder;
    // The colours the laps of the restored session had, by file.
    std::map<wxString, wxColour> m_SessionColours;
    // A burst is being taken: the events of its laps ask for nothing more.
    bool m_TakePending = false;
    std::unique_ptr<cFolderWatch> m_Watch;
    // Files of the watched folder on their way, with how many reads of each: one that fails to
    // load while it is still being written, or after it went, is no error; it comes again once it
    // changes.
    std::map<wxString, int> m_Watched;
    // The errors of watched files that failed while they may still be being written, told once
    // the file has stayed as it was for longer than a writer pauses.
    struct sHeldError
    {
        wxString m_Text;
        wxString m_Context;
    };
    std::map<wxString, sHeldError> m_Held;
    // The folder of the session restored, watched once the loader has started.
    wxString m_SessionWatch;
    cLoadProgress m_Progress;
    // While a folder is watched, each new lap gets a line in the status bar.
    cBestLap m_Best;
    // The loader has stopped: nothing is queued any more.
    bool m_Stopped = false;
};
