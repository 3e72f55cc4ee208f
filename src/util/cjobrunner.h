#pragma once

#include "cjob.h"

#include <functional>
#include <memory>
#include <thread>

// Runs background work away from the window's thread: jobs queued to one runner run one at a
// time, in the order queued, on a thread of the runner's own. The one stop policy of the program:
// - a job is asked to end through a flag it looks at between the parts of its work (cJob), so
//   that cancelling never waits for a whole job;
// - its results reach the window's thread only through cJob::Deliver, by the post function the
//   runner is given, and only while the job is wanted: its owner cancels it when the window or
//   lap it reports to goes;
// - a job that may block on a disk or a network share is never waited for on the window's thread
//   longer than a stop's grace: cancelled while it runs, its thread is abandoned (it ends on its
//   own once the work returns, keeping alive only what the job holds) and the next job runs on a
//   new thread. Only a job that cannot block (a computation) is waited for, and then only until
//   its next look at the flag.
// Nothing here knows of windows: the post function is the caller's (a CallAfter on its window).
// The owner cancels, ends and stops from its own thread; any thread may start, queue and wait.
class cJobRunner
{
public:
    enum eKind
    {
        JOBKIND_BOUNDED,  // computes: ends soon after it is asked to
        JOBKIND_MAYBLOCK, // reads files or folders: may wait for ever on the system
    };
    enum ePriority
    {
        JOBPRIORITY_NORMAL,
        JOBPRIORITY_LOWEST, // so that reading never makes the window sluggish
    };
    using tWork = std::function<void(cJob& job)>;

    // post queues a call for the window's thread from any thread; without one, jobs deliver
    // nothing and report their results their own way.
    explicit cJobRunner(cJob::tPost post = cJob::tPost(), ePriority priority = JOBPRIORITY_NORMAL);
    // Stop with the grace of kAbandonAfterMs.
    ~cJobRunner();
    cJobRunner(const cJobRunner&) = delete;
    cJobRunner& operator=(const cJobRunner&) = delete;

    // Starts the thread now rather than with the first job; false when the system cannot start
    // one (each Queue tries again).
    bool Start();
    // Queues the work after every job queued before; 0 after a stop, when nothing runs any more.
    cJob::tId Queue(tWork work, eKind kind);
    // Asks the job to end early; it still delivers what it has.
    void End(cJob::tId id);
    // Cancels the job, queued or running; never waits.
    void Cancel(cJob::tId id);
    void CancelAll();
    // Cancels the job and returns once its work has let go of what it reads: at its next look at
    // its flag. A job that may block is only cancelled.
    void CancelAndWait(cJob::tId id);
    // Cancels every job, and waits for the one running unless it may block.
    void CancelAllAndWait();
    // Waits until the job has done its work; for a job that cannot block, queued behind none
    // that may.
    void Wait(cJob::tId id);
    // Cancels every job and takes no more. Waits for a job running that cannot block until its
    // next look at the flag, for one that may block at most waitMs; then it is abandoned. True when
    // nothing was abandoned.
    bool Stop(int waitMs);

    // Whether the job's work is queued or has not returned yet, cancelled or not.
    bool IsActive(cJob::tId id) const;
    // Whether a job is queued or running, cancelled or not.
    bool IsBusy() const;

    // How long a stop waits for a job that may block before it abandons it.
    static constexpr int kAbandonAfterMs = 500;

    struct sShared;

private:
    void StartLane();
    void CancelLocked(cJob::tId id);

    std::shared_ptr<sShared> m_Shared;
    // The thread serving the queue now; an abandoned one is detached.
    std::thread m_Thread;
};
