#include "cloader.h"

#include "lapdata/clap.h"

#include <wx/filename.h>

#include <algorithm>

namespace
{
// The worker checks for a stop request at least this often while idle.
constexpr unsigned long kIdlePollMs = 100;
} // namespace

cLoader::cLoader(tHandOver handOver) : m_HandOver(std::move(handOver)) {}

cLoader::~cLoader()
{
    Stop();
}

bool cLoader::Start()
{
    if (CreateThread(wxTHREAD_JOINABLE) != wxTHREAD_NO_ERROR)
        return false;
    GetThread()->SetPriority(wxPRIORITY_MIN);
    return GetThread()->Run() == wxTHREAD_NO_ERROR;
}

std::size_t cLoader::Stop()
{
    wxThread* thread = GetThread();
    if (thread != nullptr && thread->IsRunning())
    {
        m_Wake.Post();
        // Blocking wait: yielding here would run the event handlers of a window being destroyed.
        thread->Delete(nullptr, wxTHREAD_WAIT_BLOCK);
    }
    wxCriticalSectionLocker lock(m_LoadLock);
    const std::size_t unfinished = m_LoadQueue.GetCount() + m_InFlight.size();
    m_LoadQueue.Clear();
    m_InFlight.clear();
    return unfinished;
}

void cLoader::Queue(const wxString& fileName)
{
    {
        wxCriticalSectionLocker lock(m_LoadLock);
        m_LoadQueue.Add(fileName);
    }
    m_Wake.Post();
}

std::size_t cLoader::GetQueueLength() const
{
    wxCriticalSectionLocker lock(m_LoadLock);
    return m_LoadQueue.GetCount();
}

std::unique_ptr<cLap> cLoader::Claim(cLap* lap)
{
    wxCriticalSectionLocker lock(m_LoadLock);
    auto it = std::find_if(m_InFlight.begin(), m_InFlight.end(),
                           [lap](const std::unique_ptr<cLap>& p) { return p.get() == lap; });
    if (it == m_InFlight.end())
        return nullptr;
    std::unique_ptr<cLap> claimed = std::move(*it);
    m_InFlight.erase(it);
    return claimed;
}

void* cLoader::Entry()
{
    for (;;)
    {
        if (GetThread()->TestDestroy())
            return nullptr;
        wxString fileName;
        if (!TakeNext(fileName))
        {
            m_Wake.WaitTimeout(kIdlePollMs);
            continue;
        }
        auto lap = std::make_unique<cLap>(wxFileName(fileName).GetName());
        lap->Load(fileName);
        HandOver(std::move(lap));
    }
}

bool cLoader::TakeNext(wxString& fileName)
{
    wxCriticalSectionLocker lock(m_LoadLock);
    if (m_LoadQueue.IsEmpty())
        return false;
    fileName = m_LoadQueue[0];
    m_LoadQueue.RemoveAt(0);
    return true;
}

void cLoader::HandOver(std::unique_ptr<cLap> lap)
{
    cLap* raw = lap.get();
    {
        wxCriticalSectionLocker lock(m_LoadLock);
        m_InFlight.push_back(std::move(lap));
    }
    m_HandOver(raw);
}
