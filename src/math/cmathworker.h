#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class cLap;
class cMathLibrary;

// Computes laps' math channel values on a thread of its own, one lap after the other in the
// order asked, so that the window stays usable while a long lap or a heavy library computes.
//
// The worker only reads the laps of a job (the lap and its reference lap) and writes its values
// into buffers of its own; the main thread takes them with TakeResults and hands them to the
// laps. A lap may not be deleted while a job reads it: Forget, called first, drops its jobs and
// waits for the one in progress, which never takes longer than computing one lap.
class cMathWorker
{
public:
    // notify runs on the worker after results are ready to take; it must only queue a call to
    // the main thread.
    explicit cMathWorker(std::function<void()> notify);
    // Drops what is queued and waits for the job in progress.
    ~cMathWorker();
    cMathWorker(const cMathWorker&) = delete;
    cMathWorker& operator=(const cMathWorker&) = delete;

    // Asks for the lap's values of every channel of the library; ref() reads reference, spd is
    // in mph or km/h as speedInMph says (the display option, read by the caller on the main
    // thread). A job for the lap still queued is dropped: only the latest counts.
    void Queue(const cLap* lap, const cLap* reference, std::shared_ptr<const cMathLibrary> library,
               bool speedInMph);
    // After this no job reads the lap, as itself or as a reference, and no result names it.
    void Forget(const cLap* lap);
    void ForgetAll();

    struct sResult
    {
        const cLap* m_Lap = nullptr;
        std::vector<std::vector<float>> m_Values;
    };
    // The results ready since the last call, in the order they were computed.
    std::vector<sResult> TakeResults();
    // Whether a job is queued or in progress.
    bool IsBusy() const;

private:
    struct sJob
    {
        const cLap* m_Lap;
        const cLap* m_Reference;
        std::shared_ptr<const cMathLibrary> m_Library;
        bool m_SpeedInMph;
    };

    void Run();
    bool Reads(const sJob& job, const cLap* lap) const;

    std::function<void()> m_Notify;
    // Guards everything below; held for queue operations only, never while computing.
    mutable std::mutex m_Lock;
    // Wakes the worker for a job or a stop, and a Forget waiting for the job in progress.
    std::condition_variable m_Wake;
    std::deque<sJob> m_Queue;
    std::unique_ptr<sJob> m_Current;
    std::vector<sResult> m_Results;
    bool m_Stop = false;
    std::thread m_Thread;
};
