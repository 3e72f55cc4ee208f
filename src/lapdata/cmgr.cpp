/*
 * Owns the loaded laps, kept in name order without regard to case, and the one track path they
 * share. The first lap added settles the track and has its path loaded; later laps must carry the
 * same track code. Removing the last lap drops the path as well, so the next lap may come from
 * another track.
 */
#include "cmgr.h"
#include "physicalrange.h"

#include "util/cexception.h"

#include <wx/debug.h>
#include <wx/filename.h>

cMgr* cMgr::s_Mgr = nullptr;

cMgr* cMgr::GetMgr()
{
    if (!s_Mgr)
        s_Mgr = new cMgr();
    return s_Mgr;
}

void cMgr::DeleteMgr()
{
    delete s_Mgr;
}

cMgr::cMgr()
{
    Clear();
}

cMgr::~cMgr()
{
    Clear();
    // Clearing the pointer here lets GetMgr build a new manager after DeleteMgr.
    if (s_Mgr == this)
        s_Mgr = nullptr;
}

void cMgr::AddLap(std::unique_ptr<cLap>&& lap)
{
    wxASSERT(lap->IsLoaded());
    // Thrown before the move, so the set is unchanged and the caller still owns the refused lap.
    if (!m_Laps.IsEmpty() && lap->GetTrackCode() != m_Laps.Item(0)->GetTrackCode())
        throw cException("File contains data from a different track (%s)", lap->GetTrackCode());

    m_Laps.Add(std::move(lap));
    m_Laps.Sort([](const cLap& a, const cLap& b)
                { return a.GetName().CmpNoCase(b.GetName()) < 0; });
    // Only the first lap gets here with a count of 1; lap itself is null after the move, hence the
    // read from the array.
    if (m_Laps.GetCount() == 1)
        LoadTrackPath(*m_Laps.Item(0));
}

void cMgr::LoadTrackPath(const cLap& lap)
{
    wxASSERT(m_TrackPath == 0);
    // The simulator keeps laps in <data>/raf and track paths in <data>/smx.
    wxFileName folder(lap.GetFileName());
    // With track code BL1, data/raf/a.raf leads to data/smx/BL1.pth.
    folder.SetFullName(wxString());
    folder.RemoveLastDir();
    folder.AppendDir("smx");
    const wxString filePart = lap.GetTrackCode() + ".pth";

    // A remembered folder that has vanished is forgotten, so that the next successful load can
    // record another.
    if (!m_SmxFolder.empty() && !wxFileName::DirExists(m_SmxFolder))
        m_SmxFolder.clear();

    wxFileName candidate(folder.GetPath(), filePart);
    if (!candidate.FileExists() && !m_SmxFolder.empty())
        candidate = wxFileName(m_SmxFolder, filePart);
    if (!candidate.FileExists())
        return;

    auto path = std::make_unique<cTrackPath>();
    // Loaded into a local first: on failure m_TrackPath stays null and the laps remain usable
    // without it.
    if (!path->Load(candidate.GetFullPath()))
        return;
    m_TrackPath = std::move(path);
    // Clear leaves this folder alone, so it still serves laps lying outside the simulator's
    // folders.
    if (m_SmxFolder.empty())
        m_SmxFolder = candidate.GetPath();
}

void cMgr::RemoveLap(cLap* lap)
{
    wxASSERT(lap != 0);
    const int index = m_Laps.Index(lap);
    wxASSERT(index != (-1));
    if (index < 0)
        return;
    // This deletes the lap, so the caller's pointer dangles from here on.
    m_Laps.RemoveAt(static_cast<std::size_t>(index));
    // The path must go with the last lap, since LoadTrackPath expects none when the next first lap
    // arrives.
    if (m_Laps.IsEmpty())
        Clear();
}

void cMgr::Clear()
{
    m_Laps.Clear();
    m_TrackPath.reset();
}

cLap* cMgr::GetLap(std::size_t index) const
{
    wxASSERT(index < m_Laps.GetCount());
    return index < m_Laps.GetCount() ? m_Laps.Item(index) : nullptr;
}

std::vector<const cLap*> cMgr::GetShownLaps() const
{
    std::vector<const cLap*> shown;
    for (std::size_t n = 0; n < m_Laps.GetCount(); ++n)
        if (m_Laps.Item(n)->IsVisible())
            shown.push_back(m_Laps.Item(n));
    return shown;
}

cLap* cMgr::Find(const cObjRef<cLap>& ref) const
{
    for (std::size_t n = 0; n < m_Laps.GetCount(); ++n)
        if (ref.Is(m_Laps.Item(n)))
            return m_Laps.Item(n);
    return nullptr;
}

bool cMgr::IsFileLoaded(const wxString& path) const
{
    for (std::size_t i = 0; i < m_Laps.GetCount(); ++i)
        if (m_Laps.Item(i)->GetFileName() == path)
            return true;
    return false;
}

void cMgr::RenameFile(const wxString& oldPath, const wxString& newPath)
{
    for (std::size_t i = 0; i < m_Laps.GetCount(); ++i)
        if (m_Laps.Item(i)->GetFileName() == oldPath)
            m_Laps.Item(i)->SetFileName(newPath);
}

float cMgr::GetTrackLength() const
{
    return m_Laps.IsEmpty() ? 1.0f : GetViewLength(*m_Laps.Item(0));
}

wxString cMgr::GetTrackName() const
{
    wxASSERT(!m_Laps.IsEmpty());
    return m_Laps.IsEmpty() ? wxString() : m_Laps.Item(0)->GetTrackName();
}
