#include "util/chelpoffer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace
{
// A gate the spare thread's work waits at until the test opens it.
class cGate
{
public:
    void Open()
    {
        {
            const std::lock_guard<std::mutex> lock(m_Lock);
            m_Open = true;
        }
        m_Changed.notify_all();
    }
    void Wait()
    {
        std::unique_lock<std::mutex> lock(m_Lock);
        m_Changed.wait(lock, [&] { return m_Open; });
    }

private:
    std::mutex m_Lock;
    std::condition_variable m_Changed;
    bool m_Open = false;
};

// Polls until the condition holds; false after ten seconds.
template <typename F> bool Eventually(F condition)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!condition())
    {
        if (std::chrono::steady_clock::now() > until)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// Whether the thread sleeps (waits for a lock, a condition or a timer), as the kernel reports it.
bool IsAsleep(pid_t tid)
{
    std::ifstream stat("/proc/self/task/" + std::to_string(tid) + "/stat");
    std::string text;
    std::getline(stat, text);
    // The state follows the command name, which is in parentheses and may hold spaces.
    const std::size_t end = text.rfind(')');
    return end != std::string::npos && end + 2 < text.size() && text[end + 2] == 'S';
}
} // namespace

TEST(HelpOffer, SpareThreadRunsTheWorkOnceOnAnotherThread)
{
    std::atomic<int> runs{0};
    std::atomic<bool> elsewhere{false};
    const std::thread::id self = std::this_thread::get_id();
    cHelpOffer offer(
        [&]
        {
            elsewhere = std::this_thread::get_id() != self;
            ++runs;
        });
    ASSERT_TRUE(offer.IsOpen());
    ASSERT_TRUE(Eventually([&] { return runs == 1; }));
    offer.Withdraw();
    EXPECT_TRUE(elsewhere);
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(offer.IsOpen());
}

TEST(HelpOffer, BusySpareThreadTurnsASecondOfferDownAndWithdrawWaitsForTheWork)
{
    cGate gate;
    std::atomic<bool> started{false}, finished{false}, secondRan{false};
    cHelpOffer first(
        [&]
        {
            started = true;
            gate.Wait();
            finished = true;
        });
    ASSERT_TRUE(Eventually([&] { return started.load(); }));
    {
        cHelpOffer second([&] { secondRan = true; });
        EXPECT_FALSE(second.IsOpen());
    }
    // Withdrawn while the work runs, the offer returns only once the work is done. The gate
    // opens once this thread sleeps inside Withdraw, or once Withdraw has returned without
    // waiting; either way the work had not finished before.
    const pid_t self = static_cast<pid_t>(syscall(SYS_gettid));
    std::atomic<bool> withdrawing{false}, returned{false};
    std::thread opener(
        [&]
        {
            EXPECT_TRUE(Eventually([&] { return returned || (withdrawing && IsAsleep(self)); }));
            gate.Open();
        });
    withdrawing = true;
    first.Withdraw();
    const bool finishedOnReturn = finished;
    returned = true;
    opener.join();
    EXPECT_TRUE(finishedOnReturn);
    EXPECT_FALSE(secondRan);

    // Free again, the spare thread takes the next offer.
    std::atomic<bool> thirdRan{false};
    cHelpOffer third([&] { thirdRan = true; });
    EXPECT_TRUE(third.IsOpen());
    EXPECT_TRUE(Eventually([&] { return thirdRan.load(); }));
}

TEST(HelpOffer, SpareThreadRunsNoHigherThanTheThreadItHelps)
{
    // A thread at the lowest priority, as the loader runs, offers work that notes the priority
    // it runs at. (Afterwards the spare thread stays there: a thread cannot raise it again.)
    std::atomic<int> seen{-100};
    std::thread low(
        [&]
        {
            setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), 19);
            cHelpOffer offer(
                [&] { seen = getpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid))); });
            ASSERT_TRUE(offer.IsOpen());
            ASSERT_TRUE(Eventually([&] { return seen != -100; }));
        });
    low.join();
    EXPECT_EQ(seen, 19);
}
