#include "cfileintake.h"

#include "cfolderwatch.h"
#include "cframesettings.h"
#include "cloader.h"
#include "csession.h"
#include "ui/event.h"
#include "filedlg/cfiledlg.h"
#include "lapdata/clap.h"
#include "model/cmgr.h"
#include "ui/menuids.h"
#include "ui/settingskeys.h"
#include "util/cexception.h"
#include "util/regularfile.h"

#include <wx/config.h>
#include <wx/dirdlg.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/stdpaths.h>
#include <wx/utils.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace
{
constexpr int kHistorySize = 9;

// Only a regular file can be a lap: reading a device or a pipe could wait for ever. False, with
// the reason, for anything else.
bool IsRegularFile(const wxString& path, wxString& why)
{
    const sRegularFile file = OpenRegularFile(path);
    if (file.m_Fd.IsOpen())
        return true;
    if (file.m_Error == sRegularFile::kNotRegular)
        why = "Not a regular file";
    else if (file.m_Error == ENOENT || file.m_Error == ENOTDIR)
        why = "File does not exist";
    else
        why = std::strerror(file.m_Error);
    return false;
}

// What the error line says was being done; a lap's name is its file's name without folder and
// extension.
wxString LoadingContext(const wxString& lapName)
{
    return wxString::Format("loading \"%s\"", lapName);
}

// The lap loaded from the file; null when none is.
cLap* FindLoadedLap(const wxString& fileName)
{
    cMgr* mgr = cMgr::GetMgr();
    for (std::size_t n = 0; n < mgr->GetLapCount(); ++n)
        if (mgr->GetLap(n)->GetFileName() == fileName)
            return mgr->GetLap(n);
    return nullptr;
}
} // namespace

cFileIntake::cFileIntake(wxFrame* owner, cFrameSettings& settings, sHooks hooks)
    : m_Owner(owner), m_Settings(settings), m_Hooks(std::move(hooks)),
      m_Loader(std::make_unique<cLoader>([](cLap* lap) { PostFileLoaded(lap); })),
      m_FileHistory(kHistorySize, ID_RECENT_FIRST), m_FileDlg(new cFileDlg(owner)),
      m_Watch(std::make_unique<cFolderWatch>(
          cFolderWatch::sHooks{[this](const wxString& path) { OnWatchedFile(path); },
                               [this](const wxString& text, const wxString& context)
                               { m_Hooks.m_ReportError(text, context); },
                               [this](const wxString& path) { OnAbandonedFile(path); }})),
      m_Progress(owner), m_Best([this](const wxString& line) { m_Progress.ShowOtherText(line); })
{
}

cFileIntake::~cFileIntake()
{
    Stop();
}

bool cFileIntake::Start()
{
    if (!m_Loader->Start())
        return false;
    if (!m_SessionWatch.empty() && !IsWatching())
    {
        const wxString problem = m_Watch->Start(m_SessionWatch);
        if (!problem.empty() && m_Hooks.m_ReportWarning)
            m_Hooks.m_ReportWarning(
                problem, wxString::Format("watching \"%s\" of the last session", m_SessionWatch));
    }
    return true;
}

wxArrayString cFileIntake::Stop()
{
    // The watched folder stays named, for the session; its files are no longer taken.
    m_Stopped = true;
    const cLoader::sUnfinished unfinished = m_Loader->Stop();
    // Files that will never arrive still hold a busy cursor each.
    for (std::size_t n = unfinished.m_Count; n > 0; --n)
        wxEndBusyCursor();
    return unfinished.m_Files;
}

bool cFileIntake::QueueFile(const wxString& fileName, bool report)
{
    wxString why;
    if (fileName.empty())
        return false;
    if (!IsRegularFile(fileName, why))
    {
        if (report)
            m_Hooks.m_ReportError(why, LoadingContext(wxFileName(fileName).GetName()));
        return false;
    }
    // Absolute, so that the recent list and the session stay valid from any working folder.
    wxFileName name(fileName);
    name.MakeAbsolute();
    const wxString path = name.GetFullPath();
    // Read again only once it changed since its lap was read; the new lap replaces the old one
    // when it arrives. A file whose reading failed has no lap: opened again, it is read again.
    const cFileStamp stamp = cFileStamp::Of(path);
    const cLap* loaded = FindLoadedLap(path);
    if (loaded != nullptr && loaded->GetOpenedStamp() == stamp)
        return false;
    m_Stamps[path] = stamp;
    // What the file holds now is told by the new read.
    m_Held.erase(path);
    wxBeginBusyCursor();
    m_Loader->Queue(path);
    m_Progress.Queued();
    m_Progress.Show(m_Loader->GetReading());
    return true;
}

void cFileIntake::QueueCommandLineFile(const wxString& fileName)
{
    if (fileName.empty())
        return;
    wxFileName name(fileName);
    name.MakeAbsolute();
    m_CommandLineFolder = name.GetPath();
    QueueFile(fileName, true);
}

wxString cFileIntake::StartFolder() const
{
    for (const wxString& folder : {m_Settings.m_FileFolder, m_CommandLineFolder})
        if (!folder.empty() && wxDirExists(folder))
            return folder;
    const wxString documents = wxStandardPaths::Get().GetDocumentsDir();
    return wxDirExists(documents) ? documents : wxGetHomeDir();
}

void cFileIntake::RememberFolderOf(const wxString& fileName)
{
    const wxString folder = wxFileName(fileName).GetPath();
    wxString remembered = m_Settings.m_FileFolder;
    if (!remembered.empty() && remembered.Last() != wxFILE_SEP_PATH)
        remembered += wxFILE_SEP_PATH;
    if (remembered.empty() || !(folder + wxFILE_SEP_PATH).StartsWith(remembered))
        m_Settings.m_FileFolder = folder;
}

void cFileIntake::QueueSessionFile(const wxString& fileName, const wxColour& colour)
{
    wxString why;
    if (!fileName.empty() && !IsRegularFile(fileName, why))
    {
        if (m_Hooks.m_ReportWarning)
            m_Hooks.m_ReportWarning(
                why, wxString::Format("restoring \"%s\" of the last session", fileName));
        return;
    }
    if (colour.IsOk())
    {
        wxFileName name(fileName);
        name.MakeAbsolute();
        m_SessionColours[name.GetFullPath()] = colour;
    }
    QueueFile(fileName);
}

void cFileIntake::OpenFiles(bool add)
{
    add = add && !cMgr::GetMgr()->IsEmpty();
    wxArrayString files;
    if (!AskForFiles(add, files) || files.IsEmpty())
        return;
    if (!add)
        m_Hooks.m_CloseAll();
    m_Owner->Update();
    wxBusyCursor busy;
    m_Owner->Disable();
    for (const wxString& name : files)
        QueueFile(name);
    m_Owner->Enable();
}

bool cFileIntake::AskForFiles(bool add, wxArrayString& files)
{
    const wxString title = add ? "Add RAF file(s)" : "Open RAF file(s)";
    if (m_Settings.m_UseCustomFileDlg)
    {
        // Ending the modal loop hides the lap browser; it stays for the next time.
        if (m_FileDlg->Run(title, StartFolder(), add) != wxID_OK)
            return false;
        m_Settings.m_FileFolder = m_FileDlg->GetFolder();
        m_FileDlg->GetSelectedPaths(files);
        return true;
    }
    wxFileDialog dialog(m_Owner, title, StartFolder(), wxEmptyString, "RAF files (*.raf)|*.raf",
                        wxFD_OPEN | wxFD_FILE_MUST_EXIST | wxFD_MULTIPLE | wxFD_CHANGE_DIR,
                        wxDefaultPosition, wxDefaultSize, "filedlg");
    if (dialog.ShowModal() != wxID_OK)
        return false;
    m_Settings.m_FileFolder = dialog.GetDirectory();
    dialog.GetPaths(files);
    return true;
}

void cFileIntake::OpenRecent(std::size_t index)
{
    // The entry moves to the top only once its file has loaded.
    if (index < m_FileHistory.GetCount())
        QueueFile(m_FileHistory.GetHistoryFile(index), true);
}

void cFileIntake::OnFileLoaded(wxCommandEvent& /*event*/)
{
    // The laps are claimed by the loader, not through the events' pointers: a lap whose loader
    // has stopped is already deleted, and its busy cursor already ended.
    if (m_TakePending)
        return;
    m_TakePending = true;
    // The owner window outlives what it has queued: its pending calls go with it.
    m_Owner->CallAfter(
        [this]
        {
            m_TakePending = false;
            TakeLoadedLaps();
        });
}

void cFileIntake::TakeLoadedLaps()
{
    std::vector<std::unique_ptr<cLap>> laps = m_Loader->ClaimAll();
    std::vector<cLap*> added;
    for (std::unique_ptr<cLap>& lap : laps)
    {
        wxEndBusyCursor();
        Accept(std::move(lap), added);
    }
    m_Progress.Taken(laps.size());
    m_Progress.Show(m_Loader->GetReading());
    if (added.empty())
        return;
    m_Hooks.m_ShowLaps(added);
    if (IsWatching())
        m_Best.LapsArrived(added);
    // Files handed over from another start bring the window up once they are all in.
    if (m_Loader->GetQueueLength() == 0)
        m_Owner->Raise();
}

void cFileIntake::Accept(std::unique_ptr<cLap> lap, std::vector<cLap*>& added)
{
    const wxString context = LoadingContext(lap->GetName());
    const wxString fileName = lap->GetFileName();
    bool watched = false;
    if (const auto reads = m_Watched.find(fileName); reads != m_Watched.end())
    {
        watched = true;
        if (--reads->second == 0)
            m_Watched.erase(reads);
    }
    wxColour colour;
    if (const auto wanted = m_SessionColours.find(fileName); wanted != m_SessionColours.end())
    {
        colour = wanted->second;
        m_SessionColours.erase(wanted);
    }
    if (!lap->IsLoaded())
    {
        if (watched)
            HoldWatchedFailure(*lap, context);
        else
            m_Hooks.m_ReportError(lap->GetLoadError(), context);
        // Opened again, the file is read again, and refused again if nothing changed.
        m_Stamps.erase(fileName);
        return;
    }
    m_Held.erase(fileName);
    cMgr* mgr = cMgr::GetMgr();
    cLap* const old = FindLoadedLap(fileName);
    // The same state of the file read twice (queued twice before it arrived): the first copy is
    // enough. A copy of a later state replaces the one loaded, however often it was queued.
    if (old != nullptr && old->GetOpenedStamp() == lap->GetOpenedStamp())
        return;
    cLap* const taken = lap.get();
    // Before any view makes a curve of it, so that the lap is drawn in its colour from the start.
    if (colour.IsOk())
        taken->SetColour(colour);
    try
    {
        mgr->AddLap(std::move(lap));
    }
    catch (const cException& e)
    {
        m_Hooks.m_ReportError(e.GetMessage(), context);
        return;
    }
    // Taken before the old copy goes, so that a new copy the manager refuses leaves the old.
    if (old != nullptr)
    {
        added.erase(std::remove(added.begin(), added.end(), old), added.end());
        m_Hooks.m_CloseLap(old);
    }
    // The track path does not fit this lap today as it did not yesterday: said once, not at
    // every session that brings the lap back.
    const wxString notice = mgr->TakeTrackPathNotice();
    if (!notice.empty() && m_Hooks.m_ReportWarning && m_Notices.IsNew(fileName, notice))
        m_Hooks.m_ReportWarning(notice, context);
    // Kept as the file has it, so that what is shown and exported is the truth; the graphs leave
    // such values out of their scales.
    const int unphysical = taken->GetUnphysicalCount();
    if (unphysical > 0 && m_Hooks.m_ReportWarning)
        m_Hooks.m_ReportWarning(
            wxString::Format("the lap holds %d value%s out of any physical range, left out of the "
                             "graphs' scales",
                             unphysical, unphysical == 1 ? "" : "s"),
            context);
    m_FileHistory.AddFileToHistory(fileName);
    RememberFolderOf(fileName);
    added.push_back(taken);
}

std::size_t cFileIntake::GetQueueLength() const
{
    return m_Loader->GetQueueLength();
}

void cFileIntake::OnFileRenamed(wxCommandEvent& event)
{
    wxString oldPath, newPath;
    GetFileRenamed(event, oldPath, newPath);
    // A lap is called after its file: every view shows the new name at once.
    if (!newPath.empty() && cMgr::GetMgr()->RenameFile(oldPath, newPath))
        m_Hooks.m_ShowLaps({});
    // A renamed file is the same file under its new name; a deleted one is forgotten.
    if (const auto known = m_Stamps.find(oldPath); known != m_Stamps.end())
    {
        const cFileStamp stamp = known->second;
        m_Stamps.erase(known);
        if (!newPath.empty())
            m_Stamps[newPath] = stamp;
    }
    // The history has no replace: it is rebuilt oldest first, so that the order stays.
    wxArrayString files;
    for (std::size_t n = 0; n < m_FileHistory.GetCount(); ++n)
        files.Add(m_FileHistory.GetHistoryFile(n));
    if (files.Index(oldPath) == wxNOT_FOUND)
        return;
    while (m_FileHistory.GetCount() > 0)
        m_FileHistory.RemoveFileFromHistory(0);
    for (std::size_t n = files.GetCount(); n > 0; --n)
    {
        const wxString& file = files[n - 1];
        if (file != oldPath)
            m_FileHistory.AddFileToHistory(file);
        else if (!newPath.empty())
            m_FileHistory.AddFileToHistory(newPath);
    }
}

void cFileIntake::HoldWatchedFailure(const cLap& lap, const wxString& context)
{
    const wxString fileName = lap.GetFileName();
    // One that changed or went since it was queued was caught half-written or renamed away: its
    // next change brings it again.
    const auto known = m_Stamps.find(fileName);
    if (known == m_Stamps.end() || known->second != cFileStamp::Of(fileName))
        return;
    // One that stayed as it was may only be between two pieces: its error is held until the file
    // has stayed so for longer than a writer pauses, and then told once.
    m_Held[fileName] = {lap.GetLoadError(), context};
    m_Watch->WaitForQuiet(fileName);
}

void cFileIntake::OnWatchedFile(const wxString& path)
{
    if (m_Stopped)
        return;
    if (QueueFile(path))
        ++m_Watched[path];
}

void cFileIntake::OnAbandonedFile(const wxString& path)
{
    const auto held = m_Held.find(path);
    if (held == m_Held.end())
        return;
    const sHeldError error = held->second;
    m_Held.erase(held);
    m_Hooks.m_ReportError(error.m_Text, error.m_Context);
}

void cFileIntake::WatchFolder()
{
    const wxString start = IsWatching() ? GetWatchedFolder() : StartFolder();
    wxDirDialog dialog(m_Owner, "Watch folder for new laps", start,
                       wxDD_DEFAULT_STYLE | wxDD_DIR_MUST_EXIST);
    if (dialog.ShowModal() == wxID_OK)
        StartWatching(dialog.GetPath());
}

bool cFileIntake::StartWatching(const wxString& folder)
{
    const wxString problem = m_Watch->Start(folder);
    if (!problem.empty())
    {
        m_Hooks.m_ReportError(problem, wxString::Format("watching \"%s\"", folder));
        return false;
    }
    m_Progress.ShowOtherText(wxString::Format("Watching %s", GetWatchedFolder()));
    return true;
}

void cFileIntake::StopWatching()
{
    m_Watch->Stop();
    m_Held.clear();
    m_Progress.ShowOtherText(wxString());
}

bool cFileIntake::IsWatching() const
{
    return m_Watch->IsWatching();
}

wxString cFileIntake::GetWatchedFolder() const
{
    return m_Watch->GetFolder();
}

void cFileIntake::AddCommands(std::map<int, std::function<void()>>& commands)
{
    commands[ID_WATCHFOLDER] = [this] { WatchFolder(); };
    commands[ID_STOPWATCHING] = [this] { StopWatching(); };
}

void cFileIntake::UpdateMenus(wxMenuBar* bar) const
{
    bar->Enable(ID_STOPWATCHING, IsWatching());
}

void cFileIntake::ReadSettings(wxConfigBase* config)
{
    if (m_Settings.m_RestoreSession)
        m_SessionWatch = cSession::ReadWatchFolder(config);
    m_FileDlg->ReadSettings(config, kPrefixFileDialog);
    m_Notices.ReadSettings(config);
    // Read oldest first, so that every entry added goes on top and file0 ends up first.
    for (int n = kHistorySize; n >= 0; --n)
    {
        wxString name;
        if (config->Read(wxString::Format(kKeyFileHistory, n), &name))
            m_FileHistory.AddFileToHistory(name);
    }
    m_RecentMenu = new wxMenu;
    m_FileHistory.UseMenu(m_RecentMenu);
    m_FileHistory.AddFilesToMenu();
}

void cFileIntake::WriteSettings(wxConfigBase* config) const
{
    if (m_Settings.m_RestoreSession)
        cSession::WriteWatchFolder(config, GetWatchedFolder());
    m_FileDlg->WriteSettings(config, kPrefixFileDialog);
    m_Notices.WriteSettings(config);
    for (size_t n = 0; n < m_FileHistory.GetCount(); ++n)
        config->Write(wxString::Format(kKeyFileHistory, static_cast<int>(n)),
                      m_FileHistory.GetHistoryFile(n));
}
