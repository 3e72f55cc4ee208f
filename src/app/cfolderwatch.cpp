#include "cfolderwatch.h"

#include <wx/dir.h>
#include <wx/evtloop.h>
#include <wx/filename.h>
#include <wx/fswatcher.h>
#include <wx/log.h>
#include <wx/time.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace
{
constexpr int kEvents = wxFSW_EVENT_CREATE | wxFSW_EVENT_DELETE | wxFSW_EVENT_RENAME |
                        wxFSW_EVENT_MODIFY | wxFSW_EVENT_ATTRIB | wxFSW_EVENT_WARNING |
                        wxFSW_EVENT_ERROR | wxFSW_EVENT_UNMOUNT;
// The timer never waits less than this for the next look at the files pending.
constexpr long kMinWaitMs = 20;

bool IsLapName(const wxString& path)
{
    return path.Lower().EndsWith(".raf");
}

const char* const kNoFolder = "The folder does not exist";

// Why path is no folder that can be watched; empty when it is one.
wxString FolderProblem(const wxString& path)
{
    struct stat st;
    if (stat(path.fn_str(), &st) != 0)
        return errno == ENOENT || errno == ENOTDIR ? wxString(kNoFolder)
                                                   : wxString(std::strerror(errno));
    if (!S_ISDIR(st.st_mode))
        return "Not a folder";
    if (access(path.fn_str(), R_OK | X_OK) != 0)
        return "The folder cannot be read";
    return wxString();
}

// Collects the lap files of a tree, or of one folder with its subfolders, without following
// links, so that a link that leads back up the tree ends nothing but itself; ends with the job.
class cLapFinder : public wxDirTraverser
{
public:
    // Without folders, the whole tree below is read; with them, only the folder itself.
    cLapFinder(std::vector<wxString>& found, std::vector<wxString>* folders, const cJob& job)
        : m_Found(found), m_Folders(folders), m_Job(job)
    {
    }
    wxDirTraverseResult OnFile(const wxString& name) override
    {
        if (!m_Job.Continue())
            return wxDIR_STOP;
        if (IsLapName(name))
            m_Found.push_back(name);
        return wxDIR_CONTINUE;
    }
    wxDirTraverseResult OnDir(const wxString& name) override
    {
        if (!m_Job.Continue())
            return wxDIR_STOP;
        if (m_Folders == nullptr)
            return wxDIR_CONTINUE;
        m_Folders->push_back(name);
        return wxDIR_IGNORE;
    }
    wxDirTraverseResult OnOpenError(const wxString&) override { return wxDIR_IGNORE; }

private:
    std::vector<wxString>& m_Found;
    std::vector<wxString>* m_Folders;
    const cJob& m_Job;
};

// Watches every folder below the one traversed, each on its own, without following links.
class cFolderAdder : public wxDirTraverser
{
public:
    explicit cFolderAdder(wxFileSystemWatcher& watcher) : m_Watcher(watcher) {}
    wxDirTraverseResult OnFile(const wxString&) override { return wxDIR_CONTINUE; }
    wxDirTraverseResult OnDir(const wxString& name) override
    {
        m_Watcher.Add(wxFileName::DirName(name), kEvents);
        return wxDIR_CONTINUE;
    }
    wxDirTraverseResult OnOpenError(const wxString&) override { return wxDIR_IGNORE; }

private:
    wxFileSystemWatcher& m_Watcher;
};

// Reads the folder with the finder; a folder that cannot be read gives nothing.
void Traverse(const wxString& folder, cLapFinder& finder)
{
    // The toolkit's complaint about a folder that cannot be read would be a dialog; on this
    // thread it only goes unsaid.
    wxLogNull quiet;
    wxDir dir(folder);
    if (dir.IsOpened())
        dir.Traverse(finder, wxEmptyString, wxDIR_FILES | wxDIR_DIRS | wxDIR_NO_FOLLOW);
}

// Whether path names a folder, not through a link.
bool IsFolder(const wxString& path)
{
    struct stat st;
    return lstat(path.fn_str(), &st) == 0 && S_ISDIR(st.st_mode);
}
} // namespace

cFolderWatch::cFolderWatch(sHooks hooks)
    : m_Hooks(std::move(hooks)),
      m_ScanRunner([this](std::function<void()> call) { CallAfter(std::move(call)); })
{
    m_Timer.SetOwner(this);
    Bind(wxEVT_TIMER, &cFolderWatch::OnTimer, this);
    Bind(wxEVT_FSWATCHER, &cFolderWatch::OnWatcherEvent, this);
}

cFolderWatch::~cFolderWatch()
{
    m_Timer.Stop();
}

wxString cFolderWatch::Start(const wxString& folder)
{
    wxFileName name = wxFileName::DirName(folder);
    name.MakeAbsolute();
    const wxString path = name.GetPath();
    const wxString problem = FolderProblem(path);
    if (!problem.empty())
        return problem;
    Stop();
    m_Folder = path;
    m_FolderStamp = cFileStamp::Of(path);
    m_Started = wxGetUTCTimeMillis();
    // The watcher hooks itself into the event loop running when it is made.
    if (wxEventLoopBase::GetActive() != nullptr)
        Create();
    else
        CallAfter(
            [this, generation = m_Generation]
            {
                if (generation == m_Generation)
                    Create();
            });
    return wxString();
}

void cFolderWatch::Create()
{
    Retire();
    m_Watcher = std::make_unique<wxFileSystemWatcher>();
    m_Watcher->SetOwner(this);
    bool added = false;
    {
        // Each folder is watched on its own, as the toolkit's watch of a tree would, but without
        // the toolkit adding the folders made later by itself: AddFolder adds those, and a folder
        // that went again before it could be watched is no error for the user. A subfolder that
        // cannot be read is only not watched; the toolkit's own complaint would be a dialog.
        wxLogNull quiet;
        added = m_Watcher->Add(wxFileName::DirName(m_Folder), kEvents);
        if (added)
        {
            cFolderAdder adder(*m_Watcher);
            wxDir dir(m_Folder);
            // Subfolders reached through links are left out: a link may lead back up the tree.
            if (dir.IsOpened())
                dir.Traverse(adder, wxEmptyString, wxDIR_DIRS | wxDIR_NO_FOLLOW);
        }
    }
    if (!added)
        Lose("The folder cannot be watched");
}

void cFolderWatch::Retire()
{
    // A watcher may go from inside its own event, while it goes through what it read: it is
    // deleted once that is over. What it still has to tell goes to itself, which listens to
    // nothing.
    if (!m_Watcher)
        return;
    m_Watcher->SetOwner(m_Watcher.get());
    CallAfter([retired = std::shared_ptr<wxFileSystemWatcher>(std::move(m_Watcher))] {});
}

void cFolderWatch::Stop()
{
    ++m_Generation;
    m_Timer.Stop();
    m_Pending.clear();
    m_Folder.clear();
    m_FolderStamp = cFileStamp();
    m_GoneSince = 0;
    m_RebuildPending = false;
    m_ReadWhole.clear();
    // A look at the tree still on its way is not waited for: nothing more of it comes.
    m_ScanRunner.CancelAll();
    m_Scans = 0;
    Retire();
}

void cFolderWatch::Lose(const wxString& problem)
{
    const wxString folder = m_Folder;
    Stop();
    const wxString text = problem == kNoFolder
                              ? wxString("The watched folder is gone; watching stopped")
                              : problem + "; watching stopped";
    m_Hooks.m_Lost(text, wxString::Format("watching \"%s\"", folder));
}

bool cFolderWatch::CheckFolder()
{
    const wxString problem = FolderProblem(m_Folder);
    if (problem == kNoFolder)
    {
        // Renamed away and made again (a folder of laps put aside for a new one) comes as two
        // steps: it counts as gone only once no folder has come back in its place.
        if (m_GoneSince == 0)
            m_GoneSince = wxGetUTCTimeMillis();
        ArmTimer();
        return false;
    }
    m_GoneSince = 0;
    if (!problem.empty())
    {
        Lose(problem);
        return false;
    }
    if (cFileStamp::Of(m_Folder).IsSameFile(m_FolderStamp))
        return true;
    // Another folder under the name: watched in its place, and the laps it holds that are newer
    // than the watching are read, as any written while watched would be.
    m_FolderStamp = cFileStamp::Of(m_Folder);
    m_RebuildPending = false;
    m_ReadWhole.clear();
    Create();
    if (IsWatching())
        Scan(m_Folder, m_Started);
    return false;
}

void cFolderWatch::OnWatcherEvent(wxFileSystemWatcherEvent& event)
{
    if (!IsWatching())
        return;
    const int type = event.GetChangeType();
    if ((type & wxFSW_EVENT_WARNING) != 0)
    {
        // Events were lost (a great many files at once): folders made meanwhile are not watched
        // either, so the tree is watched afresh and looked at again.
        if (event.GetWarningType() == wxFSW_WARNING_OVERFLOW)
            RequestRebuild(m_Started);
        return;
    }
    if ((type & (wxFSW_EVENT_DELETE | wxFSW_EVENT_RENAME | wxFSW_EVENT_ATTRIB |
                 wxFSW_EVENT_UNMOUNT | wxFSW_EVENT_ERROR)) != 0 &&
        !CheckFolder())
        return;
    // The watcher gave up although the folder is there: nothing more would come.
    if ((type & wxFSW_EVENT_ERROR) != 0)
    {
        Lose(event.GetErrorDescription());
        return;
    }
    const wxFileName& eventPath = event.GetPath();
    const wxLongLong recently = wxGetUTCTimeMillis() - kSettleMs;
    // A watched subfolder itself went (deleted, or moved out of the tree): the toolkit would go on
    // taking its name for the folder moved away, and watch no new folder of that name.
    if ((type & wxFSW_EVENT_DELETE) != 0 && eventPath.IsDir() && eventPath.GetPath() != m_Folder)
        RequestRebuild(recently);
    if ((type & (wxFSW_EVENT_DELETE | wxFSW_EVENT_RENAME)) != 0)
        m_Pending.erase(eventPath.GetFullPath());
    if ((type & (wxFSW_EVENT_CREATE | wxFSW_EVENT_MODIFY | wxFSW_EVENT_RENAME)) == 0)
        return;
    const wxString path =
        ((type & wxFSW_EVENT_RENAME) != 0 ? event.GetNewPath() : eventPath).GetFullPath();
    if (IsFolder(path))
    {
        // A folder's own changes are its entries', which come as events of their own.
        if ((type & wxFSW_EVENT_CREATE) != 0)
            AddFolder(path);
        // Moved in, its folders are watched with the tree afresh: one moved from elsewhere in the
        // tree is watched already, under its old name. What one from outside holds is read.
        else if ((type & wxFSW_EVENT_RENAME) != 0)
            RequestRebuild(recently, eventPath.GetFullPath() == path ? path : wxString());
        return;
    }
    if (IsLapName(path))
        Touch(path);
}

void cFolderWatch::Touch(const wxString& path)
{
    // Only a regular file is a lap: a pipe or a device of that name is never handed on.
    const cFileStamp stamp = cFileStamp::Of(path);
    if (!stamp.IsRegular())
    {
        m_Pending.erase(path);
        return;
    }
    m_Pending[path] = {stamp, wxGetUTCTimeMillis()};
    ArmTimer();
}

void cFolderWatch::WaitForQuiet(const wxString& path)
{
    if (!IsWatching())
        return;
    // A change since the file was read is on its way as an event: it is handed on again then.
    const auto pending = m_Pending.find(path);
    if (pending != m_Pending.end() && !pending->second.m_Quiet)
        return;
    const cFileStamp stamp = cFileStamp::Of(path);
    if (!stamp.IsRegular())
        return;
    m_Pending[path] = {stamp, wxGetUTCTimeMillis(), true};
    ArmTimer();
}

void cFolderWatch::AddFolder(const wxString& folder)
{
    // While the tree is about to be watched afresh, the watcher may still take a folder moved
    // about for another; the new one watches this folder too.
    if (m_Watcher && !m_RebuildPending)
    {
        // A folder already watched is only counted once more; one that went again, or cannot be
        // read, is only not watched, without the toolkit's dialog.
        wxLogNull quiet;
        m_Watcher->Add(wxFileName::DirName(folder), kEvents);
    }
    ++m_Scans;
    m_ScanRunner.Queue(
        [this, folder = folder.Clone()](cJob& job)
        {
            const sFound found = FindIn(folder, job);
            job.Deliver(
                [this, found]
                {
                    --m_Scans;
                    for (const wxString& path : found.m_Laps)
                        Touch(path);
                    for (const wxString& path : found.m_Folders)
                        AddFolder(path);
                });
        },
        cJobRunner::JOBKIND_MAYBLOCK);
}

void cFolderWatch::Scan(const wxString& folder, wxLongLong since)
{
    ++m_Scans;
    // The job gets a copy of the name; its files are touched on the window's thread, and only
    // while the watching that asked for them lasts.
    m_ScanRunner.Queue(
        [this, folder = folder.Clone(), since](cJob& job)
        {
            const std::vector<wxString> found = FindChanged(folder, since, job);
            job.Deliver(
                [this, found]
                {
                    --m_Scans;
                    for (const wxString& path : found)
                        Touch(path);
                });
        },
        cJobRunner::JOBKIND_MAYBLOCK);
}

void cFolderWatch::RequestRebuild(wxLongLong since, const wxString& readWhole)
{
    if (!readWhole.empty())
        m_ReadWhole.push_back(readWhole.Clone());
    m_RebuildSince = m_RebuildPending ? std::min(m_RebuildSince, since) : since;
    if (m_RebuildPending)
        return;
    m_RebuildPending = true;
    CallAfter(
        [this, generation = m_Generation]
        {
            if (generation != m_Generation || !m_RebuildPending)
                return;
            m_RebuildPending = false;
            std::vector<wxString> whole;
            whole.swap(m_ReadWhole);
            Create();
            if (!IsWatching())
                return;
            Scan(m_Folder, m_RebuildSince);
            for (const wxString& folder : whole)
                Scan(folder, 0);
        });
}

std::vector<wxString> cFolderWatch::FindChanged(const wxString& folder, wxLongLong since,
                                                const cJob& job)
{
    std::vector<wxString> found;
    if (!job.Continue(kScanPoint))
        return found;
    cLapFinder finder(found, nullptr, job);
    Traverse(folder, finder);
    std::vector<wxString> changed;
    for (const wxString& path : found)
    {
        if (!job.Continue())
            break;
        const cFileStamp stamp = cFileStamp::Of(path);
        if (stamp.Exists() && wxLongLong(stamp.GetModTimeMs()) >= since)
            changed.push_back(path);
    }
    return changed;
}

cFolderWatch::sFound cFolderWatch::FindIn(const wxString& folder, const cJob& job)
{
    sFound found;
    if (!job.Continue(kScanPoint))
        return found;
    cLapFinder finder(found.m_Laps, &found.m_Folders, job);
    Traverse(folder, finder);
    return found;
}

void cFolderWatch::ArmTimer()
{
    if (!m_Timer.IsRunning())
        m_Timer.StartOnce(kSettleMs);
}

void cFolderWatch::OnTimer(wxTimerEvent& /*event*/)
{
    const wxLongLong now = wxGetUTCTimeMillis();
    // Gone for longer than a folder takes to be made again in its place, watching ends; found
    // again, or another folder found in its place, CheckFolder has forgotten when it went.
    if (m_GoneSince != 0 && !CheckFolder() && m_GoneSince != 0 && now - m_GoneSince >= kSettleMs)
        Lose(kNoFolder);
    if (!IsWatching())
        return;
    std::vector<wxString> complete, abandoned;
    long wait = kSettleMs;
    for (auto it = m_Pending.begin(); it != m_Pending.end();)
    {
        const cFileStamp stamp = cFileStamp::Of(it->first);
        if (!stamp.IsRegular())
        {
            it = m_Pending.erase(it);
            continue;
        }
        sPending& pending = it->second;
        if (stamp != pending.m_Stamp)
        {
            // Written to again: a file that did not read as a lap is being written after all.
            pending = {stamp, now};
            ++it;
            continue;
        }
        const long left =
            (pending.m_Quiet ? kQuietMs : kSettleMs) - (now - pending.m_Since).ToLong();
        if (left <= 0)
        {
            (pending.m_Quiet ? abandoned : complete).push_back(it->first);
            it = m_Pending.erase(it);
            continue;
        }
        wait = std::min(wait, left);
        ++it;
    }
    if (!m_Pending.empty() || m_GoneSince != 0)
        m_Timer.StartOnce(std::max(wait, kMinWaitMs));
    for (const wxString& path : complete)
        m_Hooks.m_Arrived(path);
    for (const wxString& path : abandoned)
        if (m_Hooks.m_Abandoned)
            m_Hooks.m_Abandoned(path);
}
