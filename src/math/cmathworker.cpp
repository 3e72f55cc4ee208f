#include "cmathworker.h"

#include "cmathexpr.h"
#include "cmathlibrary.h"

#include <algorithm>

cMathWorker::cMathWorker(std::function<void()> notify) : m_Notify(std::move(notify))
{
    // The expressions' table of names is built from the channel list once, here on the main
    // thread, before any job compiles on the worker.
    cMathExpr::IsReservedName("spd");
    m_Thread = std::thread([this] { Run(); });
}

cMathWorker::~cMathWorker()
{
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        m_Stop = true;
        m_Queue.clear();
    }
    m_Wake.notify_all();
    m_Thread.join();
}

void cMathWorker::Queue(const cLap* lap, const cLap* reference,
                        std::shared_ptr<const cMathLibrary> library, bool speedInMph)
{
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        m_Queue.erase(std::remove_if(m_Queue.begin(), m_Queue.end(),
                                     [lap](const sJob& job) { return job.m_Lap == lap; }),
                      m_Queue.end());
        m_Queue.push_back({lap, reference, std::move(library), speedInMph});
    }
    m_Wake.notify_all();
}

bool cMathWorker::Reads(const sJob& job, const cLap* lap) const
{
    return job.m_Lap == lap || job.m_Reference == lap;
}

void cMathWorker::Forget(const cLap* lap)
{
    std::unique_lock<std::mutex> lock(m_Lock);
    m_Queue.erase(std::remove_if(m_Queue.begin(), m_Queue.end(),
                                 [this, lap](const sJob& job) { return Reads(job, lap); }),
                  m_Queue.end());
    m_Wake.wait(lock, [this, lap] { return !m_Current || !Reads(*m_Current, lap); });
    m_Results.erase(std::remove_if(m_Results.begin(), m_Results.end(),
                                   [lap](const sResult& r) { return r.m_Lap == lap; }),
                    m_Results.end());
}

void cMathWorker::ForgetAll()
{
    std::unique_lock<std::mutex> lock(m_Lock);
    m_Queue.clear();
    m_Wake.wait(lock, [this] { return !m_Current; });
    m_Results.clear();
}

std::vector<cMathWorker::sResult> cMathWorker::TakeResults()
{
    std::lock_guard<std::mutex> lock(m_Lock);
    std::vector<sResult> results;
    results.swap(m_Results);
    return results;
}

bool cMathWorker::IsBusy() const
{
    std::lock_guard<std::mutex> lock(m_Lock);
    return m_Current || !m_Queue.empty();
}

void cMathWorker::Run()
{
    std::unique_lock<std::mutex> lock(m_Lock);
    for (;;)
    {
        m_Wake.wait(lock, [this] { return m_Stop || !m_Queue.empty(); });
        if (m_Stop)
            return;
        m_Current = std::make_unique<sJob>(std::move(m_Queue.front()));
        m_Queue.pop_front();
        lock.unlock();
        sResult result{m_Current->m_Lap, {}};
        try
        {
            result.m_Values = m_Current->m_Library->Evaluate(
                *m_Current->m_Lap, m_Current->m_Reference, m_Current->m_SpeedInMph);
        }
        catch (const std::exception&)
        {
            // Out of memory, say: the lap shows no values, and the worker goes on.
        }
        lock.lock();
        // A newer job for the same lap, queued meanwhile, makes this result stale.
        const bool stale =
            std::any_of(m_Queue.begin(), m_Queue.end(),
                        [&result](const sJob& job) { return job.m_Lap == result.m_Lap; });
        if (!stale)
            m_Results.push_back(std::move(result));
        m_Current.reset();
        m_Wake.notify_all();
        if (!stale && m_Notify)
        {
            lock.unlock();
            m_Notify();
            lock.lock();
        }
    }
}
