#pragma once

#include "analysis/csessionanalysis.h"
#include "lapdata/creadkey.h"
#include "util/cjobrunner.h"

#include <functional>
#include <memory>
#include <vector>

class cLap;

// The session analysis (cSessionAnalysis) of the laps loaded, worked out as a job away from the
// window's thread and kept with the key of what it read, so that a lap added, closed or read
// again, the legal-only switch or the units make it stale. The Session pane shows one; the lap
// manager keeps one for its ideal lap while that is the reference. Nothing here waits for the
// work: until the analysis of the inputs now has arrived, there is none.
class cSessionJob
{
public:
    // What an analysis was made of: the laps in load order, the lap whose corners cut its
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

    // The point of the work where a test may hold it (cJobHold).
    static constexpr const char* kJobPoint = "session";

    // post queues a call for the window's thread (as cJobRunner's), and arrived is called there
    // once an analysis has come in. Without post, Ask works the analysis out at once, on the
    // caller's thread.
    explicit cSessionJob(cJob::tPost post = {}, std::function<void()> arrived = {});
    ~cSessionJob();
    cSessionJob(const cSessionJob&) = delete;
    cSessionJob& operator=(const cSessionJob&) = delete;

    // Asks for the analysis of these inputs, unless it is known or on its way; a job for other
    // inputs is cancelled, never waited for.
    void Ask(const sKey& key);
    // Whether the analysis of these inputs is known or on its way.
    bool IsAsked(const sKey& key) const { return m_HasAsked && key == m_Asked; }
    // The analysis made of these inputs; null while it is still to come. The laps it was made of
    // must still be loaded.
    std::shared_ptr<const cSessionAnalysis> Find(const sKey& key) const;
    // A lap is about to go: the work that reads it ends before this returns, and what was made
    // of it is dropped.
    void Forget();
    // Whether a job is queued or running.
    bool IsWorking() const;

private:
    void Keep(std::shared_ptr<const cSessionAnalysis> analysis, const sKey& key);

    std::function<void()> m_Arrived;
    std::shared_ptr<const cSessionAnalysis> m_Analysis;
    sKey m_Made;
    // The inputs asked for last: made, or on their way.
    sKey m_Asked;
    bool m_HasAsked = false;
    // Null without a post: the work is then done at once.
    std::unique_ptr<cJobRunner> m_Runner;
    cJob::tId m_Job = 0;
};
