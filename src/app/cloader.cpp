#include "cloader.h"

#include "lapdata/clap.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

// What the worker and the loader share. The worker keeps it alive after an abandoned stop.
struct cLoader::sShared
{
    explicit sShared(tHandOver handOver) : m_HandOver(std::move(handOver)) {}

    // Takes the next name and marks it as being read; false when the queue is empty.
    bool TakeNext(wxString& fileName);
    void HandOver(std::unique_ptr<cLap> lap);
    void Run();

    tHandOver m_HandOver;
    // Guards everything below; held for single operations, never while reading.
    mutable std::mutex m_Lock;
    // Wakes the worker when a name arrives or a stop is asked for, and the loader when the
    // worker ends.
    std::condition_variable m_Wake;
    wxArrayString m_LoadQueue;
    std::vector<std::unique_ptr<cLap>> m_InFlight;
    // The file the worker reads now; empty between files.
    wxString m_Reading;
    bool m_Stop = false;
    bool m_Ended = false;
};

namespace
{
// The worker checks for a stop request at least this often while idle.
constexpr auto kIdlePoll = std::chrono::milliseconds(100);
// The lowest scheduling priority, so that reading never makes the window sluggish.
constexpr int kLowestPriority = 19;
} // namespace

cLoader::cLoader(tHandOver handOver) : m_Shared(std::make_shared<sShared>(std::move(handOver))) {}

cLoader::~cLoader()
{
    Stop();
}

bool cLoader::Start()
{
    try
    {
        m_Thread = std::thread([shared = m_Shared] { shared->Run(); });
    }
    catch (const std::system_error&)
    {
        return false;
    }
    return true;
}

cLoader::sUnfinished cLoader::Stop()
{
    std::unique_lock<std::mutex> lock(m_Shared->m_Lock);
    // Once is enough: what the worker finishes after a stop is nobody's any more.
    if (m_Shared->m_Stop)
        return sUnfinished();
    m_Shared->m_Stop = true;
    m_Shared->m_Wake.notify_all();
    const bool ended = m_Shared->m_Wake.wait_for(lock, std::chrono::milliseconds(kStopWaitMs),
                                                 [this] { return m_Shared->m_Ended; });
    sUnfinished unfinished;
    for (const auto& lap : m_Shared->m_InFlight)
        if (lap->IsLoaded())
            unfinished.m_Files.Add(lap->GetFileName());
    if (!m_Shared->m_Reading.empty())
        unfinished.m_Files.Add(m_Shared->m_Reading);
    for (const wxString& name : m_Shared->m_LoadQueue)
        unfinished.m_Files.Add(name);
    unfinished.m_Count = m_Shared->m_InFlight.size() + m_Shared->m_LoadQueue.GetCount() +
                         (m_Shared->m_Reading.empty() ? 0 : 1);
    m_Shared->m_InFlight.clear();
    m_Shared->m_LoadQueue.Clear();
    m_Shared->m_Reading.clear();
    lock.unlock();
    if (m_Thread.joinable())
    {
        if (ended)
            m_Thread.join();
        else
            m_Thread.detach();
    }
    return unfinished;
}

void cLoader::Queue(const wxString& fileName)
{
    std::lock_guard<std::mutex> lock(m_Shared->m_Lock);
    m_Shared->m_LoadQueue.Add(fileName);
    m_Shared->m_Wake.notify_all();
}

std::size_t cLoader::GetQueueLength() const
{
    std::lock_guard<std::mutex> lock(m_Shared->m_Lock);
    return m_Shared->m_LoadQueue.GetCount();
}

wxString cLoader::GetReading() const
{
    std::lock_guard<std::mutex> lock(m_Shared->m_Lock);
    if (!m_Shared->m_Reading.empty() || m_Shared->m_LoadQueue.IsEmpty())
        return m_Shared->m_Reading;
    return m_Shared->m_LoadQueue[0];
}

std::unique_ptr<cLap> cLoader::Claim(cLap* lap)
{
    std::lock_guard<std::mutex> lock(m_Shared->m_Lock);
    auto& inFlight = m_Shared->m_InFlight;
    auto it = std::find_if(inFlight.begin(), inFlight.end(),
                           [lap](const std::unique_ptr<cLap>& p) { return p.get() == lap; });
    if (it == inFlight.end())
        return nullptr;
    std::unique_ptr<cLap> claimed = std::move(*it);
    inFlight.erase(it);
    return claimed;
}

std::vector<std::unique_ptr<cLap>> cLoader::ClaimAll()
{
    std::lock_guard<std::mutex> lock(m_Shared->m_Lock);
    std::vector<std::unique_ptr<cLap>> claimed;
    if (!m_Shared->m_Stop)
        claimed.swap(m_Shared->m_InFlight);
    return claimed;
}

void cLoader::sShared::Run()
{
    setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), kLowestPriority);
    for (;;)
    {
        wxString fileName;
        if (!TakeNext(fileName))
            break;
        auto lap = std::make_unique<cLap>(cLap::NameOf(fileName));
        lap->Load(fileName);
        HandOver(std::move(lap));
    }
    std::lock_guard<std::mutex> lock(m_Lock);
    m_Ended = true;
    m_Wake.notify_all();
}

bool cLoader::sShared::TakeNext(wxString& fileName)
{
    std::unique_lock<std::mutex> lock(m_Lock);
    while (!m_Stop && m_LoadQueue.IsEmpty())
        m_Wake.wait_for(lock, kIdlePoll);
    if (m_Stop)
        return false;
    fileName = m_LoadQueue[0];
    m_LoadQueue.RemoveAt(0);
    m_Reading = fileName;
    return true;
}

void cLoader::sShared::HandOver(std::unique_ptr<cLap> lap)
{
    cLap* raw = lap.get();
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        m_Reading.clear();
        m_InFlight.push_back(std::move(lap));
        // After a stop nobody will claim it: a stop still waiting counts it among the unfinished
        // files; after an abandoned stop it goes with the shared state.
        if (m_Stop)
            return;
    }
    m_HandOver(raw);
}
