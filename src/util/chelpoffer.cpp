#include "chelpoffer.h"

#include "threadniceness.h"

#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

namespace
{
// The spare thread: started at the first offer, it sleeps until work is offered and is stopped
// and joined when the program ends.
class cSpareThread
{
public:
    static cSpareThread& Get()
    {
        static cSpareThread spare;
        return spare;
    }

    bool Offer(const cHelpOffer* owner, std::function<void()> work)
    {
        {
            const std::lock_guard<std::mutex> lock(m_Lock);
            if (m_Owner)
                return false;
            m_Owner = owner;
            m_Work = std::move(work);
            m_Niceness = GetThreadNiceness();
            m_Taken = false;
        }
        m_Wake.notify_one();
        return true;
    }

    void Withdraw(const cHelpOffer* owner)
    {
        std::unique_lock<std::mutex> lock(m_Lock);
        if (m_Owner != owner)
            return;
        if (!m_Taken)
        {
            m_Owner = nullptr;
            m_Work = nullptr;
            return;
        }
        m_Done.wait(lock, [&] { return m_Owner != owner; });
    }

private:
    cSpareThread() : m_Thread([this] { Run(); }) {}
    ~cSpareThread()
    {
        {
            const std::lock_guard<std::mutex> lock(m_Lock);
            m_Stop = true;
        }
        m_Wake.notify_one();
        m_Thread.join();
    }

    void Run()
    {
        m_OwnNiceness = GetThreadNiceness();
        std::unique_lock<std::mutex> lock(m_Lock);
        for (;;)
        {
            m_Wake.wait(lock, [&] { return m_Stop || (m_Owner && !m_Taken); });
            if (m_Stop)
                return;
            m_Taken = true;
            const std::function<void()> work = std::move(m_Work);
            m_Work = nullptr;
            // Help never runs ahead of the thread it helps: the loader reads at the lowest
            // priority so that the window stays responsive. Without privileges a thread cannot
            // raise its priority again, so the spare thread keeps the lowest it has been given.
            if (m_Niceness > m_OwnNiceness)
            {
                SetThreadNiceness(m_Niceness);
                m_OwnNiceness = GetThreadNiceness();
            }
            lock.unlock();
            work();
            lock.lock();
            m_Owner = nullptr;
            m_Done.notify_all();
        }
    }

    std::mutex m_Lock;
    std::condition_variable m_Wake; // an offer was made, or the program ends
    std::condition_variable m_Done; // the spare thread left the work it had taken
    const cHelpOffer* m_Owner = nullptr;
    std::function<void()> m_Work;
    int m_Niceness = 0; // of the thread that made the offer
    bool m_Taken = false;
    bool m_Stop = false;
    int m_OwnNiceness = 0; // the spare thread's own
    std::thread m_Thread;  // last: it starts running once everything above is ready
};
} // namespace

cHelpOffer::cHelpOffer(std::function<void()> work)
{
    if (!work)
        return;
    try
    {
        m_Open = cSpareThread::Get().Offer(this, std::move(work));
    }
    catch (const std::system_error&)
    {
        // The system could not start the spare thread (out of threads or address space): the
        // offering thread does the job alone, and a later offer tries again.
        m_Open = false;
    }
}

cHelpOffer::~cHelpOffer()
{
    Withdraw();
}

void cHelpOffer::Withdraw()
{
    if (m_Open)
        cSpareThread::Get().Withdraw(this);
    m_Open = false;
}
