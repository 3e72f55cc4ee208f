// The one runner of background work: jobs in order, a cancel that never waits for a whole job, a
// result that reaches a target only while it is wanted, a job stuck in the system abandoned rather
// than waited for, and the hold that tests keep a job at. Real threads throughout; the test's own
// thread stands for the window's, its queue of calls for the event loop.

#include "util/cjobhold.h"
#include "util/cjobrunner.h"
#include "util/threadniceness.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace
{
// The calls jobs deliver, queued as an event loop would queue them, and run when the test says.
class cWindowQueue
{
public:
    cJob::tPost Post()
    {
        return [this](std::function<void()> call)
        {
            {
                const std::lock_guard<std::mutex> lock(m_Lock);
                m_Calls.push_back(std::move(call));
            }
            m_Changed.notify_all();
        };
    }
    // Waits until count calls are queued; false after a minute.
    bool WaitFor(std::size_t count)
    {
        std::unique_lock<std::mutex> lock(m_Lock);
        return m_Changed.wait_for(lock, std::chrono::minutes(1),
                                  [&] { return m_Calls.size() >= count; });
    }
    // Runs the calls queued, on the calling thread.
    void Run()
    {
        std::vector<std::function<void()>> calls;
        {
            const std::lock_guard<std::mutex> lock(m_Lock);
            calls.swap(m_Calls);
        }
        for (const auto& call : calls)
            call();
    }

private:
    std::mutex m_Lock;
    std::condition_variable m_Changed;
    std::vector<std::function<void()>> m_Calls;
};

// Set once something happened on another thread; waited for on the test's.
class cSignal
{
public:
    void Set() { m_Promise.set_value(); }
    bool Wait() { return m_Future.wait_for(std::chrono::minutes(1)) == std::future_status::ready; }
    bool IsSet() { return m_Future.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }

private:
    std::promise<void> m_Promise;
    std::shared_future<void> m_Future = m_Promise.get_future().share();
};

// Sets its signal when the last copy of it goes: tells when a job has let go of what it held.
struct sHeld
{
    explicit sHeld(std::shared_ptr<cSignal> gone) : m_Gone(std::move(gone)) {}
    ~sHeld() { m_Gone->Set(); }
    std::shared_ptr<cSignal> m_Gone;
};

// Work of many parts, each counted, looking at its flag (and at the named point) before each.
std::function<void(cJob&)> Parts(int count, const std::shared_ptr<std::atomic<int>>& done,
                                 const char* point = "test part")
{
    return [count, done, point](cJob& job)
    {
        for (int i = 0; i < count && job.Continue(point); ++i)
            ++*done;
    };
}
} // namespace

TEST(JobRunner, JobsRunOneAtATimeInTheOrderQueuedAndDeliverOnTheWindowsThread)
{
    cWindowQueue window;
    std::vector<int> delivered;
    auto running = std::make_shared<std::atomic<int>>(0);
    auto overlapped = std::make_shared<std::atomic<bool>>(false);
    {
        cJobRunner runner(window.Post());
        for (int n = 0; n < 6; ++n)
            runner.Queue(
                [n, &delivered, running, overlapped](cJob& job)
                {
                    if (++*running > 1)
                        *overlapped = true;
                    std::this_thread::yield();
                    --*running;
                    job.Deliver([n, &delivered] { delivered.push_back(n); });
                },
                n % 2 == 0 ? cJobRunner::JOBKIND_BOUNDED : cJobRunner::JOBKIND_MAYBLOCK);
        ASSERT_TRUE(window.WaitFor(6));
        // Nothing reaches the window until its thread runs the calls.
        EXPECT_TRUE(delivered.empty());
        window.Run();
    }
    EXPECT_EQ(delivered, (std::vector<int>{0, 1, 2, 3, 4, 5}));
    EXPECT_FALSE(*overlapped);
}

TEST(JobRunner, ACancelStopsAJobAtItsNextLookAndWaitsForNothingElse)
{
    cJobRunner runner;
    auto done = std::make_shared<std::atomic<int>>(0);
    // Held at the look before its first part, as a job busy in the middle of its work would be.
    cJobHold hold("test part", cJobHold::HOLD_UNTILCANCELLED, 1);
    const cJob::tId id = runner.Queue(Parts(100000, done), cJobRunner::JOBKIND_BOUNDED);
    ASSERT_TRUE(hold.WaitForArrivals(1));
    EXPECT_TRUE(runner.IsActive(id));
    runner.CancelAndWait(id);
    EXPECT_FALSE(runner.IsActive(id));
    EXPECT_FALSE(runner.IsBusy());
    // Not one part more: the job looked at its flag as soon as it was let go.
    EXPECT_EQ(*done, 0);
    EXPECT_EQ(hold.GetArrivals(), 1u);

    // A job asked to end (as the user's Stop) ends as early, and still delivers.
    cWindowQueue window;
    cJobRunner ending(window.Post());
    cJobHold again("ending part", cJobHold::HOLD_UNTILCANCELLED, 1);
    const cJob::tId ended = ending.Queue(
        [](cJob& job)
        {
            int parts = 0;
            while (job.Continue("ending part"))
                ++parts;
            job.Deliver([] {});
            EXPECT_EQ(parts, 0);
        },
        cJobRunner::JOBKIND_BOUNDED);
    ASSERT_TRUE(again.WaitForArrivals(1));
    ending.End(ended);
    EXPECT_TRUE(window.WaitFor(1));
}

// The target of a result is what the job's owner holds: the owner cancels the job, or drops the
// runner, when the window or lap the result is for goes. A result queued before that is dropped
// on the window's thread; one delivered after is never queued.
TEST(JobRunner, AResultForATargetThatWentIsDropped)
{
    cWindowQueue window;
    int reached = 0;
    auto deliver = [&reached](cJob& job) { job.Deliver([&reached] { ++reached; }); };

    cJobRunner runner(window.Post());
    const cJob::tId first = runner.Queue(deliver, cJobRunner::JOBKIND_BOUNDED);
    ASSERT_TRUE(window.WaitFor(1));
    runner.CancelAndWait(first); // the job has delivered and ended; its call is still queued
    window.Run();
    EXPECT_EQ(reached, 0);

    // A cancelled job delivers nothing more.
    cJobHold hold("before delivering", cJobHold::HOLD_UNTILRELEASED, 1);
    auto refused = std::make_shared<cSignal>();
    const cJob::tId late = runner.Queue(
        [refused](cJob& job)
        {
            job.Continue("before delivering");
            if (!job.Deliver([] { ADD_FAILURE() << "delivered after its cancel"; }))
                refused->Set();
        },
        cJobRunner::JOBKIND_MAYBLOCK);
    ASSERT_TRUE(hold.WaitForArrivals(1));
    runner.Cancel(late);
    hold.Release();
    EXPECT_TRUE(refused->Wait());
    {
        // The owner goes with the runner: what its jobs queued is dropped too.
        cJobRunner gone(window.Post());
        gone.Queue(deliver, cJobRunner::JOBKIND_BOUNDED);
        ASSERT_TRUE(window.WaitFor(1));
    }
    window.Run();
    EXPECT_EQ(reached, 0);

    // Still wanted, a result arrives.
    runner.Queue(deliver, cJobRunner::JOBKIND_BOUNDED);
    ASSERT_TRUE(window.WaitFor(1));
    window.Run();
    EXPECT_EQ(reached, 1);
}

// A read from a share that no longer answers: cancelling it never waits, the jobs behind it run
// meanwhile on a thread of their own, and the runner's end waits for it no longer than its grace.
// The stuck thread ends on its own once the read returns, and lets go of what the job held.
TEST(JobRunner, AJobThatMayBlockIsAbandonedAndTheJobsBehindItRunMeanwhile)
{
    cWindowQueue window;
    auto gone = std::make_shared<cSignal>();
    auto secondGone = std::make_shared<cSignal>();
    auto stuck = std::make_unique<cJobHold>("read", cJobHold::HOLD_UNTILRELEASED, 1);
    auto done = std::make_shared<std::atomic<int>>(0);
    {
        cJobRunner runner(window.Post());
        const cJob::tId read = runner.Queue([held = std::make_shared<sHeld>(gone)](cJob& job)
                                            { job.Continue("read"); },
                                            cJobRunner::JOBKIND_MAYBLOCK);
        const cJob::tId next = runner.Queue(Parts(3, done), cJobRunner::JOBKIND_BOUNDED);
        ASSERT_TRUE(stuck->WaitForArrivals(1));
        runner.Cancel(read);
        runner.CancelAndWait(read); // for a job that may block, only a cancel
        EXPECT_TRUE(runner.IsActive(read));
        runner.Queue([](cJob& job) { job.Deliver([] {}); }, cJobRunner::JOBKIND_MAYBLOCK);
        ASSERT_TRUE(window.WaitFor(1));
        EXPECT_FALSE(runner.IsActive(next));
        EXPECT_EQ(*done, 3);

        // A second job stuck the same way, now the one the runner serves, at the runner's end.
        cJobHold second("read again", cJobHold::HOLD_UNTILRELEASED, 1);
        runner.Queue([held = std::make_shared<sHeld>(secondGone)](cJob& job)
                     { job.Continue("read again"); },
                     cJobRunner::JOBKIND_MAYBLOCK);
        ASSERT_TRUE(second.WaitForArrivals(1));
        EXPECT_FALSE(runner.Stop(0));
        EXPECT_EQ(runner.Queue(Parts(1, done), cJobRunner::JOBKIND_BOUNDED), 0u);
        EXPECT_FALSE(secondGone->IsSet());
    }
    EXPECT_TRUE(secondGone->Wait());
    // The first read is stuck still, long after its runner went.
    EXPECT_FALSE(gone->IsSet());
    stuck.reset();
    EXPECT_TRUE(gone->Wait());
    window.Run();
}

// At its end the runner waits for a job that cannot block, but only until its next look.
TEST(JobRunner, TheEndWaitsForAComputationOnlyUntilItsNextLook)
{
    auto done = std::make_shared<std::atomic<int>>(0);
    auto returned = std::make_shared<cSignal>();
    cJobHold hold("test part", cJobHold::HOLD_UNTILCANCELLED, 1);
    {
        cJobRunner runner;
        runner.Queue(
            [done, returned, work = Parts(100000, done)](cJob& job)
            {
                work(job);
                returned->Set();
            },
            cJobRunner::JOBKIND_BOUNDED);
        ASSERT_TRUE(hold.WaitForArrivals(1));
    }
    EXPECT_TRUE(returned->IsSet());
    EXPECT_EQ(*done, 0);
}

// A hold keeps only the jobs at its own point, and only as many as it is given; the others pass.
// Released, it lets them go and counts every later arrival.
TEST(JobRunner, AHoldKeepsOnlyItsPointsArrivalsUntilReleased)
{
    cJobRunner runner;
    cJobRunner other;
    auto first = std::make_shared<std::atomic<int>>(0);
    auto second = std::make_shared<std::atomic<int>>(0);
    // Queued last, so that it runs once the runner's other jobs are done.
    const auto finished = [](cJobRunner& r)
    {
        auto signal = std::make_shared<cSignal>();
        r.Queue([signal](cJob&) { signal->Set(); }, cJobRunner::JOBKIND_BOUNDED);
        return signal;
    };
    cJobHold hold("held here", cJobHold::HOLD_UNTILRELEASED, 1);
    runner.Queue(Parts(5, first, "held here"), cJobRunner::JOBKIND_BOUNDED);
    ASSERT_TRUE(hold.WaitForArrivals(1));
    // Elsewhere nothing waits: other points, and this point's arrivals beyond the first.
    other.Queue(Parts(5, second, "passed"), cJobRunner::JOBKIND_BOUNDED);
    other.Queue(Parts(2, second, "held here"), cJobRunner::JOBKIND_BOUNDED);
    ASSERT_TRUE(finished(other)->Wait());
    EXPECT_EQ(*second, 7);
    EXPECT_EQ(hold.GetArrivals(), 3u);
    EXPECT_EQ(*first, 0);
    hold.Release();
    ASSERT_TRUE(finished(runner)->Wait());
    EXPECT_EQ(*first, 5);
    EXPECT_EQ(hold.GetArrivals(), 7u);
}

TEST(JobRunner, ALowestPriorityRunnerWorksAtTheLowestPriority)
{
    auto niceness = std::make_shared<std::promise<int>>();
    std::future<int> seen = niceness->get_future();
    cJobRunner runner(cJob::tPost(), cJobRunner::JOBPRIORITY_LOWEST);
    runner.Queue([niceness](cJob&) { niceness->set_value(GetThreadNiceness()); },
                 cJobRunner::JOBKIND_MAYBLOCK);
    ASSERT_EQ(seen.wait_for(std::chrono::minutes(1)), std::future_status::ready);
    EXPECT_EQ(seen.get(), kLowestNiceness);
}
