#pragma once

#include "util/cjobrunner.h"
#include "util/cobjref.h"

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class cLap;
class cMathLibrary;

// Computes laps' math channel values in the background (cJobRunner), one lap after the other in
// the order asked, so that the window stays usable while a long lap or a heavy library computes.
//
// A job only reads its laps (the lap and its reference lap) and writes its values into buffers of
// its own; the main thread takes them with TakeResults and hands them to the laps. A lap may not
// be deleted while a job reads it: Forget, called first, cancels its jobs and waits only for the
// one in progress to reach its next look at its flag, between channels and between blocks of
// samples, which never takes more than a few milliseconds.
class cMathWorker
{
public:
    // notify runs on the worker after results are ready to take; it must only queue a call to
    // the main thread.
    explicit cMathWorker(std::function<void()> notify);
    // Cancels every job and waits for the one in progress to let go.
    ~cMathWorker();
    cMathWorker(const cMathWorker&) = delete;
    cMathWorker& operator=(const cMathWorker&) = delete;

    // Asks for the lap's values of every channel of the library; ref() reads reference, spd is
    // in mph or km/h as speedInMph says (the display option, read by the caller on the main
    // thread). A job for the lap asked for before is cancelled: only the latest counts.
    void Queue(const cLap* lap, const cLap* reference, std::shared_ptr<const cMathLibrary> library,
               bool speedInMph);
    // After this no job reads the lap, as itself or as a reference, and no result names it.
    void Forget(const cLap* lap);
    void ForgetAll();

    struct sResult
    {
        cObjRef<const cLap> m_Lap;
        std::vector<std::vector<float>> m_Values;
    };
    // The results ready since the last call, in the order they were computed.
    std::vector<sResult> TakeResults();
    // Whether a job is queued or in progress.
    bool IsBusy() const;

private:
    // A job queued or in progress, with what it reads; a cancelled one stays listed until it
    // lets go of its laps.
    struct sJob
    {
        cJob::tId m_Id;
        const cLap* m_Lap;
        const cLap* m_Reference;
        bool m_Cancelled = false;
    };

    void Compute(cJob& job, const cLap& lap, const cLap* reference, const cMathLibrary& library,
                 bool speedInMph);
    // With the lock held: cancels the job; one that has not started is forgotten at once.
    void CancelLocked(std::vector<sJob>::iterator& it);
    // Cancels the jobs that read the lap (every job for null); the ids of those that may still
    // read it.
    std::vector<cJob::tId> CancelReading(const cLap* lap);

    std::function<void()> m_Notify;
    // Guards everything below; held for list operations only, never while computing.
    mutable std::mutex m_Lock;
    std::vector<sJob> m_Jobs;
    std::vector<sResult> m_Results;
    // Last: it stops first, while what its jobs reach is still there.
    cJobRunner m_Runner;
};
