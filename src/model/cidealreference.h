#pragma once

#include "analysis/csessionanalysis.h"
#include "lapdata/creadkey.h"
#include "util/cjobrunner.h"

#include <wx/string.h>

#include <functional>
#include <memory>
#include <vector>

class cIdealLap;
class cLap;

// The session's ideal lap while it is the reference: the session analysis' own (cSessionAnalysis
// and its cIdealLap), worked out away from the window's thread and kept with the key of what it
// read, so that a lap added, closed or read again, the legal-only switch or the units make it
// stale. Nothing here waits for the work: until the ideal lap of the inputs now has arrived,
// there is none, and the views compare with the fastest lap meanwhile.
class cIdealReference
{
public:
    // What an ideal lap was made of: the laps in load order, the lap whose corners cut its
    // segments, the legal-only switch, and the stamps of those laps with the units.
    struct sKey
    {
        std::vector<const cLap*> m_Laps;
        const cLap* m_CutBy = nullptr;
        bool m_LegalOnly = false;
        cReadKey m_Read;
        bool operator==(const sKey& other) const;
        bool operator!=(const sKey& other) const { return !(*this == other); }
    };
    static sKey MakeKey(const std::vector<const cLap*>& laps, const cLap* cutBy, bool legalOnly);

    // post queues a call for the window's thread (as cJobRunner's), and arrived is called there
    // once an ideal lap has come in. Without post, Ask works the ideal lap out at once, on the
    // caller's thread.
    explicit cIdealReference(cJob::tPost post = {}, std::function<void()> arrived = {});
    ~cIdealReference();
    cIdealReference(const cIdealReference&) = delete;
    cIdealReference& operator=(const cIdealReference&) = delete;

    // Asks for the ideal lap of these inputs, unless it is known or on its way; a job for other
    // inputs is cancelled, never waited for.
    void Ask(const sKey& key);
    // The ideal lap made of these inputs; null while it is still to come, and when the inputs
    // give none (fewer than two laps measured corner by corner, no corners, no lap that counts).
    // The laps it was made of must still be loaded.
    std::shared_ptr<const cIdealLap> Find(const sKey& key) const;
    // Why Find gives nothing for these inputs, for the user: "the ideal lap is still being worked
    // out", or why there is none; empty when it gives one.
    wxString WhyNone(const sKey& key) const;
    // A lap is about to go: the work that reads it ends before this returns, and what was made
    // of it is dropped.
    void Forget();
    // Whether a job is queued or running.
    bool IsWorking() const;

private:
    void Keep(std::shared_ptr<const cSessionAnalysis> analysis, const sKey& key);

    std::function<void()> m_Arrived;
    // The analysis the ideal lap is part of, and the inputs it was made of.
    std::shared_ptr<const cSessionAnalysis> m_Analysis;
    sKey m_Made;
    // The inputs asked for last: made, or on their way.
    sKey m_Asked;
    bool m_HasAsked = false;
    // Null without a post: the work is then done at once.
    std::unique_ptr<cJobRunner> m_Runner;
    cJob::tId m_Job = 0;
};
