#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

// What a piece of background work sees of itself while cJobRunner runs it: whether it is still
// wanted, and the one way its results reach the window's thread.
//
// A job is asked to end in one of two ways. Cancelled, nothing more of it is wanted: it stops at
// its next look at the flag and whatever it delivers is dropped, also what it delivered before
// and the window's thread has not run yet. Ended, it stops early as well but still delivers what
// it has (a folder walk the user stopped lists what it found).
class cJob : public std::enable_shared_from_this<cJob>
{
public:
    using tId = std::uint64_t;
    // Queues a call for the window's thread; safe from any thread.
    using tPost = std::function<void(std::function<void()>)>;

    cJob(tId id, std::shared_ptr<const tPost> post);
    cJob(const cJob&) = delete;
    cJob& operator=(const cJob&) = delete;

    tId GetId() const { return m_Id; }

    // Whether the work should go on; the work looks between its parts, so that asking it to end
    // never waits for the whole of it. A named point is also where a test may hold the job
    // (cJobHold).
    bool Continue(const char* point = nullptr) const;
    // The flag Continue reads, for work that takes a flag of its own kind (a folder walk).
    const std::atomic<bool>& GetEndFlag() const { return m_End; }
    bool IsCancelled() const { return m_Cancelled.load(); }

    // Queues onWindow for the window's thread, where it runs unless the job has been cancelled by
    // then. Calls delivered by one job run in the order delivered. False, and nothing queued, once
    // the job is cancelled, or when its runner has no way to the window's thread.
    bool Deliver(std::function<void()> onWindow);

private:
    friend class cJobRunner;
    // Once Cancel returns, the job delivers nothing more.
    void Cancel();
    void End();

    const tId m_Id;
    const std::shared_ptr<const tPost> m_Post;
    // Orders a delivery against a cancel: either the call is queued before the cancel, and then
    // dropped on the window's thread, or the job sees it is cancelled.
    std::mutex m_DeliverLock;
    std::atomic<bool> m_Cancelled{false};
    std::atomic<bool> m_End{false};
};
