#pragma once

#include "util/cfilestamp.h"
#include "util/cjobrunner.h"

#include <wx/event.h>
#include <wx/fswatcher.h>
#include <wx/string.h>
#include <wx/timer.h>

#include <functional>
#include <map>
#include <memory>
#include <vector>

// Watches a folder and its subfolders for lap files (*.raf) that appear or are replaced, and hands
// each on once it is complete: the simulator writes a lap in pieces, so a file is handed on only
// after it stopped changing for kSettleMs. Built on the toolkit's file system watcher, which needs
// the event loop running: a start before the loop runs takes effect once it does. Nothing here
// opens a file: it looks at names and sizes only, and the receiver decides what to read. Every
// folder that comes into the tree, at any depth and however it comes (made, moved in, made with
// its subfolders at once), is watched from then on and what it already holds is looked at; a
// whole tree is looked at again when events were lost or folders moved about inside it. Those
// looks run in the background (cJobRunner), so that a large or slow tree never holds the window;
// the files they find come back to the window's thread. The watched folder itself is known by
// its identity: another folder made under its name is watched in its place.
class cFolderWatch : public wxEvtHandler
{
public:
    struct sHooks
    {
        // A file that appeared or changed and has stopped changing.
        std::function<void(const wxString& path)> m_Arrived;
        // Watching stopped on its own: the folder went or cannot be read. One line for the user.
        std::function<void(const wxString& text, const wxString& context)> m_Lost;
        // A file handed on that did not read as a lap (WaitForQuiet) and has not changed for
        // kQuietMs since: its writer is done with it, and what it holds is all it will hold.
        std::function<void(const wxString& path)> m_Abandoned;
    };

    explicit cFolderWatch(sHooks hooks);
    ~cFolderWatch() override;
    cFolderWatch(const cFolderWatch&) = delete;
    cFolderWatch& operator=(const cFolderWatch&) = delete;

    // Watches folder instead of any folder watched before. Returns the reason when folder is not
    // a folder that can be read; nothing changes then.
    wxString Start(const wxString& folder);
    void Stop();
    bool IsWatching() const { return !m_Folder.empty(); }
    // Absolute; empty while nothing is watched.
    const wxString& GetFolder() const { return m_Folder; }
    // Files seen changing that are not handed on yet.
    std::size_t GetPendingCount() const { return m_Pending.size(); }
    // Whether a look at a tree is on its way or asked for, or one given up still runs.
    bool IsScanning() const { return m_Scans > 0 || m_RebuildPending || m_ScanRunner.IsBusy(); }
    // A file handed on did not read as a lap: it may still be being written, with a pause longer
    // than kSettleMs. A change hands it on again as usual; should it stay as it is for kQuietMs,
    // m_Abandoned hears of it, once.
    void WaitForQuiet(const wxString& path);

    // How long a file must stay the same size and age before it counts as complete.
    static constexpr int kSettleMs = 400;
    // Longer than any pause a writer makes between two pieces of a lap (a simulator saving a lap,
    // a copy over a slow share): a file that did not read as a lap and stayed unchanged this long
    // is no lap still being written.
    static constexpr int kQuietMs = 5000;
    // Where a test may hold a look at a tree (cJobHold): before it reads anything.
    static constexpr const char* kScanPoint = "folder watch scan";

private:
    // A file's state when it was last seen changing, and since when it has stayed so; a quiet
    // one waits for kQuietMs rather than kSettleMs, and is then abandoned rather than handed on.
    struct sPending
    {
        cFileStamp m_Stamp;
        wxLongLong m_Since;
        bool m_Quiet = false;
    };
    // What a look at one folder found: its lap files and its subfolders (links left out).
    struct sFound
    {
        std::vector<wxString> m_Laps;
        std::vector<wxString> m_Folders;
    };

    // A watcher for the whole tree as it is now, in place of any before.
    void Create();
    // The watcher goes; what it still has to tell is dropped.
    void Retire();
    void OnWatcherEvent(wxFileSystemWatcherEvent& event);
    // A lap file seen changing: it is handed on once it has stayed as it is for kSettleMs.
    void Touch(const wxString& path);
    // A folder that came into the tree: watched from now on, then looked at (in the background)
    // for its lap files, which are touched, and its subfolders, which come in the same way. Being
    // watched before it is looked at, it misses nothing written into it meanwhile.
    void AddFolder(const wxString& folder);
    // Every lap file in the folder's tree changed at or after since (ms since the epoch) is
    // touched: files whose events were lost. The tree is read in the background; the files come
    // back to Touch.
    void Scan(const wxString& folder, wxLongLong since);
    // The toolkit's watcher keeps each folder under the name it had when it was added: once
    // folders moved inside the tree, came into it or went from it, or events were lost, the tree
    // is watched afresh (once for a burst of such events) and looked at for files changed at or
    // after since; a folder readWhole (one moved in from outside) is read whole.
    void RequestRebuild(wxLongLong since, const wxString& readWhole = wxString());
    // The lap files in the tree changed at or after since, for as long as the job goes on.
    static std::vector<wxString> FindChanged(const wxString& folder, wxLongLong since,
                                             const cJob& job);
    // The lap files and subfolders of one folder, for as long as the job goes on.
    static sFound FindIn(const wxString& folder, const cJob& job);
    // Looks at what became of the watched folder after an event for it. False when it is not the
    // folder watched any more: gone (watching stops with a line for the user once it has stayed
    // gone for kSettleMs), unreadable (it stops at once), or another folder made under its name
    // (which is watched from now on).
    bool CheckFolder();
    // Stops watching, with the reason for the user.
    void Lose(const wxString& problem);
    void ArmTimer();
    void OnTimer(wxTimerEvent& event);

    sHooks m_Hooks;
    std::unique_ptr<wxFileSystemWatcher> m_Watcher;
    wxString m_Folder;
    // Which folder is watched: another one made under its name is another file.
    cFileStamp m_FolderStamp;
    // Since when the watched folder has been found gone; 0 while it is there.
    wxLongLong m_GoneSince = 0;
    // When watching began, so that a rescan leaves alone the files that were there before.
    wxLongLong m_Started;
    // A rebuild is asked for, of files changed since m_RebuildSince.
    bool m_RebuildPending = false;
    wxLongLong m_RebuildSince = 0;
    std::vector<wxString> m_ReadWhole;
    std::map<wxString, sPending> m_Pending;
    wxTimer m_Timer;
    // Bumped by every start and stop, so that a start waiting for the event loop knows whether
    // it is still wanted.
    unsigned m_Generation = 0;
    // Looks at trees whose files have not come back yet.
    int m_Scans = 0;
    // Last: its jobs hand their files to the members above until it goes.
    cJobRunner m_ScanRunner;
};
