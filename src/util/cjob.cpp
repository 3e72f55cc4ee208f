/*
 * Carries requests to stop into the work and its results out: a cancel sets both flags, so queued
 * calls are dropped too, while an end sets only the one Continue reads.
 */
#include "cjob.h"

#include "cjobhold.h"

#include <utility>

cJob::cJob(tId id, std::shared_ptr<const tPost> post) : m_Id(id), m_Post(std::move(post)) {}

bool cJob::Continue(const char* point) const
{
    if (point != nullptr)
        cJobHold::Reach(point, m_End);
    return !m_End.load(std::memory_order_relaxed);
}

bool cJob::Deliver(std::function<void()> onWindow)
{
    const std::lock_guard<std::mutex> lock(m_DeliverLock);
    if (m_Cancelled || !m_Post || !*m_Post)
        return false;
    (*m_Post)(
        [job = shared_from_this(), onWindow = std::move(onWindow)]
        {
            // Cancelled on the window's thread, by the owner of what the call would touch.
            if (!job->IsCancelled())
                onWindow();
        });
    return true;
}

void cJob::Cancel()
{
    {
        const std::lock_guard<std::mutex> lock(m_DeliverLock);
        m_Cancelled = true;
        m_End = true;
    }
    // Comes after m_End is set: a held job woken earlier would find the flag unset and wait on.
    cJobHold::WakeAll();
}

void cJob::End()
{
    m_End = true;
    cJobHold::WakeAll();
}
