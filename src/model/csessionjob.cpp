/*
 * Works out the session analysis for one set of inputs at a time and hands it out for an equal key
 * alone. Ask starts the work, at once or as a job, Keep stores the result with its key, and Find
 * compares that key with the caller's. m_Asked and m_HasAsked hold what is wanted now, and a
 * delivery that no longer matches them is dropped.
 */
#include "csessionjob.h"

#include "lapdata/ccarstate.h"

bool cSessionJob::sKey::operator==(const sKey& other) const
{
    return m_Laps == other.m_Laps && m_CutBy == other.m_CutBy && m_LegalOnly == other.m_LegalOnly &&
           m_Read == other.m_Read;
}

cSessionJob::sKey cSessionJob::MakeKey(const std::vector<const cLap*>& laps, const cLap* cutBy,
                                       bool legalOnly)
{
    sKey key;
    key.m_Laps = laps;
    key.m_CutBy = cutBy;
    key.m_LegalOnly = legalOnly;
    key.m_Read = cReadKey(laps);
    key.m_Read.Add(cutBy);
    return key;
}

cSessionJob::cSessionJob(cJob::tPost post, std::function<void()> arrived)
    : m_Arrived(std::move(arrived))
{
    if (post)
        m_Runner = std::make_unique<cJobRunner>(std::move(post));
}

cSessionJob::~cSessionJob()
{
    // The jobs hold this, so they must end before the members go.
    if (m_Runner)
        m_Runner->CancelAllAndWait();
}

void cSessionJob::Ask(const sKey& key)
{
    if (m_HasAsked && key == m_Asked)
        return;
    m_Asked = key;
    m_HasAsked = true;
    cSessionAnalysis::sOptions options;
    options.m_LegalOnly = key.m_LegalOnly;
    options.m_Reference = key.m_CutBy;
    options.m_Mph = cCarState::s_SpeedInMph;
    if (!m_Runner)
    {
        auto analysis = std::make_shared<cSessionAnalysis>();
        analysis->Compute(key.m_Laps, options);
        Keep(std::move(analysis), key);
        return;
    }
    m_Runner->Cancel(m_Job);
    // The job gets its own copies; what it delivers is kept only while its inputs are still the
    // ones asked for.
    m_Job = m_Runner->Queue(
        [this, key, options](cJob& job)
        {
            auto analysis = std::make_shared<cSessionAnalysis>();
            if (!analysis->Compute(key.m_Laps, options, [&job] { return job.Continue(kJobPoint); }))
                return;
            job.Deliver(
                [this, key, analysis]
                {
                    // Another Ask or a Forget may have come between the queueing of this call and
                    // now.
                    if (m_HasAsked && key == m_Asked)
                        Keep(analysis, key);
                });
        },
        cJobRunner::JOBKIND_BOUNDED);
}

void cSessionJob::Keep(std::shared_ptr<const cSessionAnalysis> analysis, const sKey& key)
{
    // The analysis and its key are both set before m_Arrived runs, so a Find made from the
    // callback gets the new result.
    m_Analysis = std::move(analysis);
    m_Made = key;
    if (m_Arrived)
        m_Arrived();
}

std::shared_ptr<const cSessionAnalysis> cSessionJob::Find(const sKey& key) const
{
    return m_Analysis && key == m_Made ? m_Analysis : nullptr;
}

void cSessionJob::Forget()
{
    if (m_Runner)
        m_Runner->CancelAllAndWait();
    m_Analysis.reset();
    // Lets the same key be asked for again; without it Ask would return early and no analysis
    // would come.
    m_HasAsked = false;
}

bool cSessionJob::IsWorking() const
{
    return m_Runner && m_Runner->IsBusy();
}
