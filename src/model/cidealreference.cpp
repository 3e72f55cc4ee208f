/*
 * Works out an ideal lap from a set of laps and keeps the latest result under the key it was made
 * of. Ask starts the work, Keep stores what comes back, and Find and WhyNone answer from it only
 * for a key equal to the stored one, so a result of older inputs does not pass for the new ones. A
 * job fills an analysis of its own and touches the members only in the call it delivers.
 */
#include "cidealreference.h"

#include "analysis/cideallap.h"
#include "lapdata/ccarstate.h"

#include <algorithm>

namespace
{
const char* const kJobPoint = "ideal";

// How many laps the ideal lap could take its segments from; with one, it is that lap.
std::size_t MeasuredLaps(const cSessionAnalysis& analysis)
{
    return static_cast<std::size_t>(
        std::count_if(analysis.GetLaps().begin(), analysis.GetLaps().end(),
                      [](const cSessionAnalysis::sLap& lap) { return lap.m_Column >= 0; }));
}
} // namespace

bool cIdealReference::sKey::operator==(const sKey& other) const
{
    return m_Laps == other.m_Laps && m_CutBy == other.m_CutBy && m_LegalOnly == other.m_LegalOnly &&
           m_Read == other.m_Read;
}

cIdealReference::sKey cIdealReference::MakeKey(const std::vector<const cLap*>& laps,
                                               const cLap* cutBy, bool legalOnly)
{
    sKey key;
    key.m_Laps = laps;
    key.m_CutBy = cutBy;
    key.m_LegalOnly = legalOnly;
    key.m_Read = cReadKey(laps);
    // The cutting lap need not be among the laps, so its stamp is added too; the pointers alone
    // would not show a lap read again.
    key.m_Read.Add(cutBy);
    return key;
}

cIdealReference::cIdealReference(cJob::tPost post, std::function<void()> arrived)
    : m_Arrived(std::move(arrived))
{
    if (post)
        m_Runner = std::make_unique<cJobRunner>(std::move(post));
}

cIdealReference::~cIdealReference()
{
    // The jobs hold this object's address, so none may outlive it.
    if (m_Runner)
        m_Runner->CancelAllAndWait();
}

void cIdealReference::Ask(const sKey& key)
{
    if (m_HasAsked && key == m_Asked)
        return;
    // Set before the work starts: without a runner, Keep calls m_Arrived inside this call, and an
    // Ask made from there with the same key returns above.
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
                    if (m_HasAsked && key == m_Asked)
                        Keep(analysis, key);
                });
        },
        cJobRunner::JOBKIND_BOUNDED);
}

void cIdealReference::Keep(std::shared_ptr<const cSessionAnalysis> analysis, const sKey& key)
{
    m_Analysis = std::move(analysis);
    m_Made = key;
    // Called last, so that Find already sees the new analysis; it is called as well when the
    // analysis holds no ideal lap.
    if (m_Arrived)
        m_Arrived();
}

std::shared_ptr<const cIdealLap> cIdealReference::Find(const sKey& key) const
{
    if (!m_Analysis || key != m_Made || m_Analysis->GetIdeal().IsEmpty() ||
        MeasuredLaps(*m_Analysis) < 2)
        return nullptr;
    // Shares the analysis' life: the ideal lap is part of it.
    return std::shared_ptr<const cIdealLap>(m_Analysis, &m_Analysis->GetIdeal());
}

wxString cIdealReference::WhyNone(const sKey& key) const
{
    // The same tests as in Find, in the same order; a condition added to one belongs in the other.
    if (!m_Analysis || key != m_Made)
        return "the ideal lap is still being worked out";
    if (m_Analysis->GetIdeal().IsEmpty())
        return "no ideal lap (" + m_Analysis->GetCornerStatus() + ")";
    if (MeasuredLaps(*m_Analysis) < 2)
        return "no ideal lap of one lap";
    return wxString();
}

void cIdealReference::Forget()
{
    if (m_Runner)
        m_Runner->CancelAllAndWait();
    m_Analysis.reset();
    // Lets the next Ask start afresh even for an equal key, and a delivery that runs before it
    // drops its result.
    m_HasAsked = false;
}

bool cIdealReference::IsWorking() const
{
    return m_Runner && m_Runner->IsBusy();
}
