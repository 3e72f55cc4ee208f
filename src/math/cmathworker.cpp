#include "cmathworker.h"

#include "cmathexpr.h"
#include "cmathprogram.h"
#include "cmathlibrary.h"
#include "lapdata/clap.h"

#include <algorithm>

cMathWorker::cMathWorker(std::function<void()> notify) : m_Notify(std::move(notify))
{
    // The jobs only compute: the library they are given was compiled on the main thread. Whether
    // muParser's byte code may be run is settled once, here, at start.
    cMathProgram::IsKnownParser();
    m_Runner.Start();
}

cMathWorker::~cMathWorker()
{
    ForgetAll();
}

void cMathWorker::Queue(const cLap* lap, const cLap* reference,
                        std::shared_ptr<const cMathLibrary> library, bool speedInMph)
{
    const std::lock_guard<std::mutex> lock(m_Lock);
    // The values asked for before are stale once computed: the job stops where it is.
    for (auto it = m_Jobs.begin(); it != m_Jobs.end();)
        if (it->m_Lap == lap && !it->m_Cancelled)
            CancelLocked(it);
        else
            ++it;
    const cJob::tId id =
        m_Runner.Queue([this, lap, reference, library = std::move(library), speedInMph](cJob& job)
                       { Compute(job, *lap, reference, *library, speedInMph); },
                       cJobRunner::JOBKIND_BOUNDED);
    m_Jobs.push_back({id, lap, reference});
}

void cMathWorker::CancelLocked(std::vector<sJob>::iterator& it)
{
    m_Runner.Cancel(it->m_Id);
    // A job in progress goes from the list itself once it has let go of its laps.
    if (m_Runner.IsActive(it->m_Id))
    {
        it->m_Cancelled = true;
        ++it;
    }
    else
        it = m_Jobs.erase(it);
}

void cMathWorker::Compute(cJob& job, const cLap& lap, const cLap* reference,
                          const cMathLibrary& library, bool speedInMph)
{
    sResult result{cObjRef<const cLap>::Of(&lap), {}};
    try
    {
        result.m_Values = library.Evaluate(lap, reference, speedInMph, &job);
    }
    catch (const std::exception&)
    {
        // Out of memory, say: the lap shows no values, and the worker goes on.
    }
    {
        const std::lock_guard<std::mutex> lock(m_Lock);
        m_Jobs.erase(std::remove_if(m_Jobs.begin(), m_Jobs.end(),
                                    [&job](const sJob& j) { return j.m_Id == job.GetId(); }),
                     m_Jobs.end());
        // Cancelled, the values are unfinished, and nobody wants them.
        if (job.IsCancelled())
            return;
        m_Results.push_back(std::move(result));
    }
    if (m_Notify)
        m_Notify();
}

std::vector<cJob::tId> cMathWorker::CancelReading(const cLap* lap)
{
    const std::lock_guard<std::mutex> lock(m_Lock);
    std::vector<cJob::tId> ids;
    for (auto it = m_Jobs.begin(); it != m_Jobs.end();)
    {
        if (lap != nullptr && it->m_Lap != lap && it->m_Reference != lap)
        {
            ++it;
            continue;
        }
        ids.push_back(it->m_Id);
        CancelLocked(it);
    }
    return ids;
}

void cMathWorker::Forget(const cLap* lap)
{
    // Waited for outside the lock, which the job takes to hand its values over.
    for (const cJob::tId id : CancelReading(lap))
        m_Runner.CancelAndWait(id);
    const std::lock_guard<std::mutex> lock(m_Lock);
    m_Results.erase(std::remove_if(m_Results.begin(), m_Results.end(),
                                   [lap](const sResult& r) { return r.m_Lap.Is(lap); }),
                    m_Results.end());
}

void cMathWorker::ForgetAll()
{
    CancelReading(nullptr);
    m_Runner.CancelAllAndWait();
    const std::lock_guard<std::mutex> lock(m_Lock);
    m_Results.clear();
}

std::vector<cMathWorker::sResult> cMathWorker::TakeResults()
{
    const std::lock_guard<std::mutex> lock(m_Lock);
    std::vector<sResult> results;
    results.swap(m_Results);
    return results;
}

bool cMathWorker::IsBusy() const
{
    const std::lock_guard<std::mutex> lock(m_Lock);
    return !m_Jobs.empty();
}
