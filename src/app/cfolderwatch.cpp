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

// Why path is no folder that can be watched; empty when it is one.
wxString FolderProblem(const wxString& path)
{
    struct stat st;
    if (stat(path.fn_str(), &st) != 0)
        return errno == ENOENT || errno == ENOTDIR ? wxString("The folder does not exist")
                                                   : wxString(std::strerror(errno));
    if (!S_ISDIR(st.st_mode))
        return "Not a folder";
    if (access(path.fn_str(), R_OK | X_OK) != 0)
        return "The folder cannot be read";
    return wxString();
}

// Collects the lap files of a tree without following links, so that a link that leads back up
// the tree ends nothing but itself; ends with the job.
class cLapFinder : public wxDirTraverser
{
public:
    cLapFinder(std::vector<wxString>& found, const cJob& job) : m_Found(found), m_Job(job) {}
    wxDirTraverseResult OnFile(const wxString& name) override
    {
        if (!m_Job.Continue())
            return wxDIR_STOP;
        if (IsLapName(name))
            m_Found.push_back(name);
        return wxDIR_CONTINUE;
    }
    wxDirTraverseResult OnDir(const wxString&) override
    {
        return m_Job.Continue() ? wxDIR_CONTINUE : wxDIR_STOP;
    }
    wxDirTraverseResult OnOpenError(const wxString&) override { return wxDIR_IGNORE; }

private:
    std::vector<wxString>& m_Found;
    const cJob& m_Job;
};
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
    m_Watcher = std::make_unique<wxFileSystemWatcher>();
    m_Watcher->SetOwner(this);
    wxFileName root = wxFileName::DirName(m_Folder);
    // Subfolders reached through links are left out: a link may lead back up the tree.
    root.DontFollowLink();
    bool added = false;
    {
        // A subfolder that cannot be read is only not watched; the toolkit's own complaint about
        // it would be a dialog.
        wxLogNull quiet;
        added = m_Watcher->AddTree(root, kEvents);
    }
    if (!added)
    {
        const wxString folder = m_Folder;
        Stop();
        m_Hooks.m_Lost("The folder cannot be watched", wxString::Format("watching \"%s\"", folder));
    }
}

void cFolderWatch::Stop()
{
    ++m_Generation;
    m_Timer.Stop();
    m_Pending.clear();
    m_Folder.clear();
    // A look at the tree still on its way is not waited for: nothing more of it comes.
    m_ScanRunner.CancelAll();
    m_Scans = 0;
    // A stop may come from inside the watcher's own event, while it goes through what it read:
    // it is deleted once that is over.
    if (m_Watcher)
    {
        // What it still has to tell goes to itself, which listens to nothing.
        m_Watcher->SetOwner(m_Watcher.get());
        CallAfter([retired = std::shared_ptr<wxFileSystemWatcher>(std::move(m_Watcher))] {});
    }
}

bool cFolderWatch::CheckFolder()
{
    const wxString problem = FolderProblem(m_Folder);
    if (problem.empty())
        return true;
    const wxString folder = m_Folder;
    Stop();
    const wxString text = problem == "The folder does not exist"
                              ? wxString("The watched folder is gone; watching stopped")
                              : problem + "; watching stopped";
    m_Hooks.m_Lost(text, wxString::Format("watching \"%s\"", folder));
    return false;
}

void cFolderWatch::OnWatcherEvent(wxFileSystemWatcherEvent& event)
{
    if (!IsWatching())
        return;
    const int type = event.GetChangeType();
    if ((type & wxFSW_EVENT_WARNING) != 0)
    {
        // Events were lost (a great many files at once): the tree is looked at again.
        if (event.GetWarningType() == wxFSW_WARNING_OVERFLOW)
            Scan(m_Folder, m_Started);
        return;
    }
    if ((type & (wxFSW_EVENT_DELETE | wxFSW_EVENT_RENAME | wxFSW_EVENT_ATTRIB |
                 wxFSW_EVENT_UNMOUNT | wxFSW_EVENT_ERROR)) != 0 &&
        !CheckFolder())
        return;
    // The watcher gave up although the folder is there: nothing more would come.
    if ((type & wxFSW_EVENT_ERROR) != 0)
    {
        const wxString folder = m_Folder;
        Stop();
        m_Hooks.m_Lost(event.GetErrorDescription() + "; watching stopped",
                       wxString::Format("watching \"%s\"", folder));
        return;
    }
    if ((type & (wxFSW_EVENT_DELETE | wxFSW_EVENT_RENAME)) != 0)
        m_Pending.erase(event.GetPath().GetFullPath());
    if ((type & (wxFSW_EVENT_CREATE | wxFSW_EVENT_MODIFY | wxFSW_EVENT_RENAME)) == 0)
        return;
    const wxString path =
        ((type & wxFSW_EVENT_RENAME) != 0 ? event.GetNewPath() : event.GetPath()).GetFullPath();
    struct stat st;
    if (lstat(path.fn_str(), &st) != 0)
        return;
    // A folder made or moved into the tree may hold laps already.
    if (S_ISDIR(st.st_mode))
    {
        if ((type & wxFSW_EVENT_MODIFY) == 0)
            Scan(path, 0);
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

std::vector<wxString> cFolderWatch::FindChanged(const wxString& folder, wxLongLong since,
                                                const cJob& job)
{
    std::vector<wxString> found;
    if (!job.Continue(kScanPoint))
        return found;
    cLapFinder finder(found, job);
    {
        // The toolkit's complaint about a folder that cannot be read would be a dialog; on this
        // thread it only goes unsaid.
        wxLogNull quiet;
        wxDir dir(folder);
        if (!dir.IsOpened())
            return found;
        dir.Traverse(finder, wxEmptyString, wxDIR_FILES | wxDIR_DIRS | wxDIR_NO_FOLLOW);
    }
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

void cFolderWatch::ArmTimer()
{
    if (!m_Timer.IsRunning())
        m_Timer.StartOnce(kSettleMs);
}

void cFolderWatch::OnTimer(wxTimerEvent& /*event*/)
{
    const wxLongLong now = wxGetUTCTimeMillis();
    std::vector<wxString> complete;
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
            pending = {stamp, now};
            ++it;
            continue;
        }
        const long left = kSettleMs - (now - pending.m_Since).ToLong();
        if (left <= 0)
        {
            complete.push_back(it->first);
            it = m_Pending.erase(it);
            continue;
        }
        wait = std::min(wait, left);
        ++it;
    }
    if (!m_Pending.empty())
        m_Timer.StartOnce(std::max(wait, kMinWaitMs));
    for (const wxString& path : complete)
        m_Hooks.m_Arrived(path);
}
