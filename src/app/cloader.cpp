#include "cloader.h"

#include "lapdata/clap.h"

#include <algorithm>
#include <mutex>

// What the worker and the loader share. The worker keeps it alive after an abandoned stop.
struct cLoader::sShared
{
    explicit sShared(tHandOver handOver) : m_HandOver(std::move(handOver)) {}

    // Takes the next name and marks it as being read; false when the queue is empty.
    bool TakeNext(wxString& fileName);
    void HandOver(std::unique_ptr<cLap> lap);
    // One job: reads the next file queued.
    void ReadNext(const cJob& job);

    tHandOver m_HandOver;
    // Guards everything below; held for single operations, never while reading.
    mutable std::mutex m_Lock;
    wxArrayString m_LoadQueue;
    std::vector<std::unique_ptr<cLap>> m_InFlight;
    // The file the worker reads now; empty between files.
    wxString m_Reading;
    bool m_Stop = false;
};

cLoader::cLoader(tHandOver handOver)
    : m_Shared(std::make_shared<sShared>(std::move(handOver))),
      m_Runner(cJob::tPost(), cJobRunner::JOBPRIORITY_LOWEST)
{
}

cLoader::~cLoader()
{
    Stop();
}

bool cLoader::Start()
{
    return m_Runner.Start();
}

cLoader::sUnfinished cLoader::Stop()
{
    sUnfinished unfinished;
    {
        const std::lock_guard<std::mutex> lock(m_Shared->m_Lock);
        // Once is enough: what the worker finishes after a stop is nobody's any more.
        if (m_Shared->m_Stop)
            return unfinished;
        m_Shared->m_Stop = true;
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
    }
    m_Runner.Stop(kStopWaitMs);
    return unfinished;
}

void cLoader::Queue(const wxString& fileName)
{
    {
        const std::lock_guard<std::mutex> lock(m_Shared->m_Lock);
        m_Shared->m_LoadQueue.Add(fileName);
    }
    // Each job takes the next name, so that the files are read in the order queued.
    m_Runner.Queue([shared = m_Shared](cJob& job) { shared->ReadNext(job); },
                   cJobRunner::JOBKIND_MAYBLOCK);
}

std::size_t cLoader::GetQueueLength() const
{
    const std::lock_guard<std::mutex> lock(m_Shared->m_Lock);
    return m_Shared->m_LoadQueue.GetCount();
}

wxString cLoader::GetReading() const
{
    const std::lock_guard<std::mutex> lock(m_Shared->m_Lock);
    if (!m_Shared->m_Reading.empty() || m_Shared->m_LoadQueue.IsEmpty())
        return m_Shared->m_Reading;
    return m_Shared->m_LoadQueue[0];
}

std::unique_ptr<cLap> cLoader::Claim(cLap* lap)
{
    const std::lock_guard<std::mutex> lock(m_Shared->m_Lock);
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
    const std::lock_guard<std::mutex> lock(m_Shared->m_Lock);
    std::vector<std::unique_ptr<cLap>> claimed;
    if (!m_Shared->m_Stop)
        claimed.swap(m_Shared->m_InFlight);
    return claimed;
}

void cLoader::sShared::ReadNext(const cJob& job)
{
    wxString fileName;
    if (!job.Continue(kFilePoint) || !TakeNext(fileName))
        return;
    auto lap = std::make_unique<cLap>(cLap::NameOf(fileName));
    lap->Load(fileName, cLap::eDetail::SAMPLES, &job.GetEndFlag());
    HandOver(std::move(lap));
}

bool cLoader::sShared::TakeNext(wxString& fileName)
{
    const std::lock_guard<std::mutex> lock(m_Lock);
    if (m_Stop || m_LoadQueue.IsEmpty())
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
        const std::lock_guard<std::mutex> lock(m_Lock);
        m_Reading.clear();
        // After a stop nobody will claim it: the stop has counted its file among the unfinished
        // ones, and it goes with the shared state.
        m_InFlight.push_back(std::move(lap));
        if (m_Stop)
            return;
    }
    m_HandOver(raw);
}
