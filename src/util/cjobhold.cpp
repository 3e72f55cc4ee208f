#include "cjobhold.h"

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <vector>

struct cJobHold::sState
{
    std::string m_Point;
    eRelease m_Release;
    std::size_t m_Count;
    bool m_Released = false;
    std::size_t m_Arrivals = 0;
};

namespace
{
// Every hold of the process. One lock and one condition for all: holds are for tests, and a job
// passes untouched while there is none.
struct sRegistry
{
    std::mutex m_Lock;
    // A job arrived, a hold was released, or a job was asked to end.
    std::condition_variable m_Changed;
    std::vector<std::shared_ptr<cJobHold::sState>> m_Holds;
    std::atomic<std::size_t> m_Count{0};
};

sRegistry& Registry()
{
    static sRegistry registry;
    return registry;
}
} // namespace

cJobHold::cJobHold(const std::string& point, eRelease release, std::size_t count)
    : m_State(std::make_shared<sState>(sState{point, release, count}))
{
    sRegistry& registry = Registry();
    const std::lock_guard<std::mutex> lock(registry.m_Lock);
    registry.m_Holds.push_back(m_State);
    ++registry.m_Count;
}

cJobHold::~cJobHold()
{
    Release();
    sRegistry& registry = Registry();
    const std::lock_guard<std::mutex> lock(registry.m_Lock);
    auto& holds = registry.m_Holds;
    holds.erase(std::remove(holds.begin(), holds.end(), m_State), holds.end());
    --registry.m_Count;
}

void cJobHold::Release()
{
    sRegistry& registry = Registry();
    {
        const std::lock_guard<std::mutex> lock(registry.m_Lock);
        m_State->m_Released = true;
    }
    registry.m_Changed.notify_all();
}

std::size_t cJobHold::GetArrivals() const
{
    const std::lock_guard<std::mutex> lock(Registry().m_Lock);
    return m_State->m_Arrivals;
}

bool cJobHold::WaitForArrivals(std::size_t count, std::chrono::milliseconds limit) const
{
    sRegistry& registry = Registry();
    std::unique_lock<std::mutex> lock(registry.m_Lock);
    return registry.m_Changed.wait_for(lock, limit, [&] { return m_State->m_Arrivals >= count; });
}

void cJobHold::Reach(const char* point, const std::atomic<bool>& end)
{
    sRegistry& registry = Registry();
    if (registry.m_Count.load() == 0)
        return;
    std::unique_lock<std::mutex> lock(registry.m_Lock);
    // Kept while the job waits: the hold may go meanwhile.
    std::vector<std::shared_ptr<sState>> holding;
    for (const auto& state : registry.m_Holds)
        if (state->m_Point == point && ++state->m_Arrivals <= state->m_Count)
            holding.push_back(state);
    // Whoever waits for arrivals learns of this one, held or not.
    registry.m_Changed.notify_all();
    for (const auto& state : holding)
        registry.m_Changed.wait(lock,
                                [&] {
                                    return state->m_Released ||
                                           (state->m_Release == HOLD_UNTILCANCELLED && end.load());
                                });
}

void cJobHold::WakeAll()
{
    sRegistry& registry = Registry();
    if (registry.m_Count.load() == 0)
        return;
    // Under the lock, so that a job between its look at its flag and its wait does not miss this.
    const std::lock_guard<std::mutex> lock(registry.m_Lock);
    registry.m_Changed.notify_all();
}
