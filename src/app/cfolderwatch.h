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
// opens a file: it looks at names and sizes only, and the receiver decides what to read. A whole
// tree is looked at again (events were lost, a folder came in) in the background (cJobRunner), so
// that a large or slow tree never holds the window; the files it finds come back to the window's
// thread.
class cFolderWatch : public wxEvtHandler
{
public:
    struct sHooks
    {
        // A file that appeared or changed and has stopped changing.
        std::function<void(const wxString& path)> m_Arrived;
        // Watching stopped on its own: the folder went or cannot be read. One line for the user.
        std::function<void(const wxString& text, const wxString& context)> m_Lost;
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
    // Whether a look at a tree is on its way, or one given up still runs.
    bool IsScanning() const { return m_Scans > 0 || m_ScanRunner.IsBusy(); }

    // How long a file must stay the same size and age before it counts as complete.
    static constexpr int kSettleMs = 400;
    // Where a test may hold a look at a tree (cJobHold): before it reads anything.
    static constexpr const char* kScanPoint = "folder watch scan";

private:
    // A file's state when it was last seen changing, and since when it has stayed so.
    struct sPending
    {
        cFileStamp m_Stamp;
        wxLongLong m_Since;
    };

    void Create();
    void OnWatcherEvent(wxFileSystemWatcherEvent& event);
    // A lap file seen changing: it is handed on once it has stayed as it is for kSettleMs.
    void Touch(const wxString& path);
    // Every lap file in the folder's tree changed at or after since (ms since the epoch) is
    // touched: files that came with a new subfolder, or whose events were lost. The tree is read
    // in the background; the files come back to Touch.
    void Scan(const wxString& folder, wxLongLong since);
    // The lap files in the tree changed at or after since, for as long as the job goes on.
    static std::vector<wxString> FindChanged(const wxString& folder, wxLongLong since,
                                             const cJob& job);
    // Stops watching with a line for the user when the watched folder is gone or unreadable.
    bool CheckFolder();
    void ArmTimer();
    void OnTimer(wxTimerEvent& event);

    sHooks m_Hooks;
    std::unique_ptr<wxFileSystemWatcher> m_Watcher;
    wxString m_Folder;
    // When watching began, so that a rescan leaves alone the files that were there before.
    wxLongLong m_Started;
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
