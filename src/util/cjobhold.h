#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <memory>
#include <string>

// A test's hold on background work: every job that reaches the named point of its work while the
// hold lasts waits there until the hold is released, so that a test sees a job in the middle of
// its work without relying on the work being slow. A job held until cancelled stands for work
// that looks at its cancellation flag (a computation): asking it to end lets it go on at once. A
// job held until released stands for work that does not (a read from a disk that no longer
// answers): it stays until the hold is released or goes.
//
// Jobs pass every point untouched while no hold exists; holds are for tests only.
class cJobHold
{
public:
    enum eRelease
    {
        HOLD_UNTILCANCELLED,
        HOLD_UNTILRELEASED,
    };

    // Holds the first count arrivals at the point; later ones pass.
    explicit cJobHold(const std::string& point, eRelease release = HOLD_UNTILCANCELLED,
                      std::size_t count = kEvery);
    // Releases the jobs held.
    ~cJobHold();
    cJobHold(const cJobHold&) = delete;
    cJobHold& operator=(const cJobHold&) = delete;

    // Lets the jobs held go on, and every later one pass.
    void Release();
    // How many times a job reached the point since the hold was made, released or not.
    std::size_t GetArrivals() const;
    // Waits on the calling thread until the point was reached count times; false when that took
    // longer than the limit, which only turns a hang into a failure.
    bool WaitForArrivals(std::size_t count,
                         std::chrono::milliseconds limit = std::chrono::minutes(1)) const;

    // A job at the named point: returns once no hold keeps it there. end is the job's flag of
    // being asked to end.
    static void Reach(const char* point, const std::atomic<bool>& end);
    // A job was asked to end: the jobs held until then look at their flags again.
    static void WakeAll();

    static constexpr std::size_t kEvery = static_cast<std::size_t>(-1);

    struct sState;

private:
    std::shared_ptr<sState> m_State;
};
