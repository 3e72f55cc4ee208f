#include "cjobrunner.h"

#include "threadniceness.h"

#include <wx/debug.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <system_error>
#include <utility>
#include <vector>

namespace
{
struct sQueued
{
    std::shared_ptr<cJob> m_Job;
    cJobRunner::tWork m_Work;
    cJobRunner::eKind m_Kind;
};

struct sRunning
{
    std::shared_ptr<cJob> m_Job;
    cJobRunner::eKind m_Kind;
    // The thread it runs on; an older number than the runner's is an abandoned thread.
    unsigned m_Lane;
};
} // namespace

// What the runner and its threads share; an abandoned thread keeps it alive until it ends.
struct cJobRunner::sShared
{
    sShared(cJob::tPost post, ePriority priority)
        : m_Post(std::make_shared<const cJob::tPost>(std::move(post))), m_Priority(priority)
    {
    }

    const sRunning* RunningOn(unsigned lane) const
    {
        for (const sRunning& r : m_Running)
            if (r.m_Lane == lane)
                return &r;
        return nullptr;
    }
    bool IsRunning(cJob::tId id) const
    {
        return std::any_of(m_Running.begin(), m_Running.end(),
                           [id](const sRunning& r) { return r.m_Job->GetId() == id; });
    }

    void Serve(unsigned lane);

    const std::shared_ptr<const cJob::tPost> m_Post;
    const ePriority m_Priority;
    // Guards everything below; held for queue operations, never while a job works.
    mutable std::mutex m_Lock;
    // Wakes the thread for a job or a stop, and whoever waits for a job to let go.
    std::condition_variable m_Wake;
    std::deque<sQueued> m_Queue;
    // Jobs whose work has not returned: at most one of the thread serving the queue, and any of
    // the threads abandoned.
    std::vector<sRunning> m_Running;
    // Every job that may still have a call on its way to the window's thread (a call it delivered
    // keeps it alive), so that a cancel reaches a job that has ended too.
    std::vector<std::weak_ptr<cJob>> m_Known;
    // The number of the thread serving the queue.
    unsigned m_Lane = 0;
    bool m_LaneUp = false;
    bool m_Stopped = false;
    cJob::tId m_NextId = 1;
};

void cJobRunner::sShared::Serve(unsigned lane)
{
    if (m_Priority == JOBPRIORITY_LOWEST)
        SetThreadNiceness(kLowestNiceness);
    std::unique_lock<std::mutex> lock(m_Lock);
    for (;;)
    {
        m_Wake.wait(lock, [&] { return m_Stopped || m_Lane != lane || !m_Queue.empty(); });
        if (m_Stopped || m_Lane != lane)
            return;
        sQueued next = std::move(m_Queue.front());
        m_Queue.pop_front();
        m_Running.push_back({next.m_Job, next.m_Kind, lane});
        lock.unlock();
        try
        {
            next.m_Work(*next.m_Job);
        }
        catch (...)
        {
            // A job that fails ends alone; the thread goes on with the next.
        }
        // What the work holds goes before anyone learns that it is done.
        next.m_Work = nullptr;
        lock.lock();
        m_Running.erase(std::find_if(m_Running.begin(), m_Running.end(),
                                     [&](const sRunning& r) { return r.m_Job == next.m_Job; }));
        m_Wake.notify_all();
    }
}

cJobRunner::cJobRunner(cJob::tPost post, ePriority priority)
    : m_Shared(std::make_shared<sShared>(std::move(post), priority))
{
}

cJobRunner::~cJobRunner()
{
    Stop(kAbandonAfterMs);
}

void cJobRunner::StartLane()
{
    wxASSERT(!m_Thread.joinable());
    try
    {
        m_Thread =
            std::thread([shared = m_Shared, lane = m_Shared->m_Lane] { shared->Serve(lane); });
        m_Shared->m_LaneUp = true;
    }
    catch (const std::system_error&)
    {
        // Out of threads: the jobs wait for the next Queue to try again.
    }
}

bool cJobRunner::Start()
{
    const std::lock_guard<std::mutex> lock(m_Shared->m_Lock);
    if (!m_Shared->m_Stopped && !m_Shared->m_LaneUp)
        StartLane();
    return m_Shared->m_LaneUp;
}

cJob::tId cJobRunner::Queue(tWork work, eKind kind)
{
    const std::lock_guard<std::mutex> lock(m_Shared->m_Lock);
    if (m_Shared->m_Stopped)
        return 0;
    const cJob::tId id = m_Shared->m_NextId++;
    auto job = std::make_shared<cJob>(id, m_Shared->m_Post);
    auto& known = m_Shared->m_Known;
    known.erase(std::remove_if(known.begin(), known.end(),
                               [](const std::weak_ptr<cJob>& k) { return k.expired(); }),
                known.end());
    known.push_back(job);
    m_Shared->m_Queue.push_back({std::move(job), std::move(work), kind});
    if (!m_Shared->m_LaneUp)
        StartLane();
    m_Shared->m_Wake.notify_all();
    return id;
}

void cJobRunner::End(cJob::tId id)
{
    const std::lock_guard<std::mutex> lock(m_Shared->m_Lock);
    for (const sQueued& q : m_Shared->m_Queue)
        if (q.m_Job->GetId() == id)
            q.m_Job->End();
    for (const sRunning& r : m_Shared->m_Running)
        if (r.m_Job->GetId() == id)
            r.m_Job->End();
}

void cJobRunner::CancelLocked(cJob::tId id)
{
    // Queued, running or done: a call it delivered may still be on its way.
    for (const std::weak_ptr<cJob>& known : m_Shared->m_Known)
        if (const std::shared_ptr<cJob> job = known.lock(); job && job->GetId() == id)
            job->Cancel();
    auto& queue = m_Shared->m_Queue;
    queue.erase(std::remove_if(queue.begin(), queue.end(),
                               [id](const sQueued& q) { return q.m_Job->GetId() == id; }),
                queue.end());
    const sRunning* running = m_Shared->RunningOn(m_Shared->m_Lane);
    if (running == nullptr || running->m_Job->GetId() != id || running->m_Kind != JOBKIND_MAYBLOCK)
        return;
    // The thread may be stuck in the system for good: it is left to end on its own, and the jobs
    // queued behind it go on on a new one.
    ++m_Shared->m_Lane;
    m_Shared->m_LaneUp = false;
    if (m_Thread.joinable())
        m_Thread.detach();
    if (!queue.empty())
        StartLane();
}

void cJobRunner::Cancel(cJob::tId id)
{
    const std::lock_guard<std::mutex> lock(m_Shared->m_Lock);
    CancelLocked(id);
}

void cJobRunner::CancelAll()
{
    const std::lock_guard<std::mutex> lock(m_Shared->m_Lock);
    std::vector<cJob::tId> ids;
    for (const std::weak_ptr<cJob>& known : m_Shared->m_Known)
        if (const std::shared_ptr<cJob> job = known.lock())
            ids.push_back(job->GetId());
    for (const cJob::tId id : ids)
        CancelLocked(id);
}

void cJobRunner::CancelAndWait(cJob::tId id)
{
    std::unique_lock<std::mutex> lock(m_Shared->m_Lock);
    CancelLocked(id);
    // A job that may block now runs on an abandoned thread, no longer the one serving the queue.
    const sRunning* running = m_Shared->RunningOn(m_Shared->m_Lane);
    if (running == nullptr || running->m_Job->GetId() != id)
        return;
    m_Shared->m_Wake.wait(lock, [&] { return !m_Shared->IsRunning(id); });
}

void cJobRunner::CancelAllAndWait()
{
    CancelAll();
    std::unique_lock<std::mutex> lock(m_Shared->m_Lock);
    const unsigned lane = m_Shared->m_Lane;
    m_Shared->m_Wake.wait(lock, [&] { return m_Shared->RunningOn(lane) == nullptr; });
}

void cJobRunner::Wait(cJob::tId id)
{
    std::unique_lock<std::mutex> lock(m_Shared->m_Lock);
    m_Shared->m_Wake.wait(lock,
                          [&]
                          {
                              return !m_Shared->IsRunning(id) &&
                                     std::none_of(
                                         m_Shared->m_Queue.begin(), m_Shared->m_Queue.end(),
                                         [id](const sQueued& q) { return q.m_Job->GetId() == id; });
                          });
}

bool cJobRunner::Stop(int waitMs)
{
    std::unique_lock<std::mutex> lock(m_Shared->m_Lock);
    std::deque<sQueued> dropped;
    if (!m_Shared->m_Stopped)
    {
        m_Shared->m_Stopped = true;
        for (const std::weak_ptr<cJob>& known : m_Shared->m_Known)
            if (const std::shared_ptr<cJob> job = known.lock())
                job->Cancel();
        dropped.swap(m_Shared->m_Queue);
        m_Shared->m_Wake.notify_all();
    }
    const unsigned lane = m_Shared->m_Lane;
    const auto idle = [&] { return m_Shared->RunningOn(lane) == nullptr; };
    const auto blocks = [&]
    {
        const sRunning* running = m_Shared->RunningOn(lane);
        return running == nullptr || running->m_Kind == JOBKIND_MAYBLOCK;
    };
    m_Shared->m_Wake.wait(lock, blocks);
    const bool ended = m_Shared->m_Wake.wait_for(lock, std::chrono::milliseconds(waitMs), idle);
    m_Shared->m_LaneUp = false;
    lock.unlock();
    if (m_Thread.joinable())
    {
        if (ended)
            m_Thread.join();
        else
            m_Thread.detach();
    }
    return ended;
}

bool cJobRunner::IsActive(cJob::tId id) const
{
    const std::lock_guard<std::mutex> lock(m_Shared->m_Lock);
    return m_Shared->IsRunning(id) ||
           std::any_of(m_Shared->m_Queue.begin(), m_Shared->m_Queue.end(),
                       [id](const sQueued& q) { return q.m_Job->GetId() == id; });
}

bool cJobRunner::IsBusy() const
{
    const std::lock_guard<std::mutex> lock(m_Shared->m_Lock);
    return !m_Shared->m_Queue.empty() || !m_Shared->m_Running.empty();
}
