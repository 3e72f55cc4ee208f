// The session's ideal lap as the window's reference: worked out as a job, kept while the laps,
// the legal-only switch and the units it was made of stay, and, while it is not there, the
// fastest lap in its place, named with why.

#include "ctempdir.h"
#include "lapfixture.h"
#include "sessionfixture.h"
#include "analysis/cideallap.h"
#include "lapdata/ccarstate.h"
#include "lapdata/clap.h"
#include "model/cmgr.h"
#include "util/cjobhold.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace
{
using sessionfixture::sSessionLap;

// The calls a job hands to the window's thread, run when the test says so.
class cWindowQueue
{
public:
    cJob::tPost Post()
    {
        return [this](std::function<void()> call)
        {
            std::lock_guard<std::mutex> lock(m_Lock);
            m_Calls.push_back(std::move(call));
            m_Posted.notify_all();
        };
    }
    // Runs the calls posted, waiting for more, until done says so; false when no call came
    // within the limit, which only turns a hang into a failure.
    bool RunUntil(const std::function<bool()>& done)
    {
        while (!done())
        {
            std::deque<std::function<void()>> calls;
            {
                std::unique_lock<std::mutex> lock(m_Lock);
                if (!m_Posted.wait_for(lock, std::chrono::seconds(60),
                                       [this] { return !m_Calls.empty(); }))
                    return false;
                calls.swap(m_Calls);
            }
            for (auto& call : calls)
                call();
        }
        return true;
    }

private:
    std::mutex m_Lock;
    std::condition_variable m_Posted;
    std::deque<std::function<void()>> m_Calls;
};

struct IdealReferenceTest : testing::Test
{
    ~IdealReferenceTest() override
    {
        cMgr::DeleteMgr();
        cCarState::s_SpeedInMph = false;
    }

    cLap* Add(const cRafWriter& w, const std::string& name)
    {
        auto lap = lapfixture::WriteAndRead(w, dir.File(name + ".raf"), name);
        EXPECT_TRUE(lap->IsLoaded()) << lap->GetLoadError();
        cLap* added = lap.get();
        mgr.AddLap(std::move(lap));
        return added;
    }
    // The fixture's session, the first count laps of it in the order driven.
    std::vector<cLap*> AddSession(std::size_t count = sessionfixture::Laps().size())
    {
        std::vector<cLap*> laps;
        for (std::size_t i = 0; i < count; ++i)
        {
            const sSessionLap& lap = sessionfixture::Laps()[i];
            laps.push_back(Add(sessionfixture::Write(lap), lap.m_Name));
        }
        return laps;
    }
    // The lap that drives every segment of the session best (legal laps): the clean T2 and the
    // sixth lap's finish.
    static int BestTimeMs() { return sessionfixture::Course(false, 47.5).Drive().splits[0]; }
    // "m:ss.mmm", written out here rather than by the program's formatter.
    static std::string Clock(double seconds)
    {
        const long ms = std::lround(seconds * 1000.0);
        char text[32];
        std::snprintf(text, sizeof text, "%ld:%02ld.%03ld", ms / 60000, (ms / 1000) % 60,
                      ms % 1000);
        return text;
    }
    static std::string Text(const wxString& text) { return std::string(text.utf8_str()); }

    cMgr& mgr = *cMgr::GetMgr();
    cTempDir dir;
};
} // namespace

TEST_F(IdealReferenceTest, TheIdealLapIsTheTimeReferenceAndTheFastestLapStandsInForSamples)
{
    const std::vector<cLap*> session = AddSession();
    mgr.SetReference(REFERENCE_IDEAL);
    EXPECT_EQ(mgr.GetIdealLap(), nullptr) << "nothing is worked out before the idle time asks";
    EXPECT_TRUE(mgr.UpdateIdeal(true));
    const std::shared_ptr<const cIdealLap> ideal = mgr.GetIdealLap();
    ASSERT_NE(ideal, nullptr);
    EXPECT_NEAR(ideal->GetTime(), BestTimeMs() / 1000.0, 0.002);
    EXPECT_EQ(Text(mgr.DescribeTimeReference()), "the ideal lap, " + Clock(ideal->GetTime()));
    // Lap 5 is the session's fastest: what every view that needs samples compares with.
    EXPECT_EQ(mgr.GetReferenceLap(), session[4]);
    EXPECT_EQ(mgr.GetMathReference(), session[4]);
    EXPECT_EQ(Text(mgr.DescribeReference()), "s5, the fastest lap: the ideal lap has no samples");
    EXPECT_FALSE(mgr.UpdateIdeal(true)) << "asked again for the same laps, it stays";
    EXPECT_EQ(mgr.GetIdealLap(), ideal);

    // Another choice gives it up; choosing it again finds it kept.
    mgr.SetReference(REFERENCE_FASTEST);
    EXPECT_EQ(mgr.GetIdealLap(), nullptr);
    EXPECT_EQ(Text(mgr.DescribeTimeReference()), "s5, the fastest lap");
    mgr.SetReference(REFERENCE_IDEAL);
    EXPECT_EQ(mgr.GetIdealLap(), ideal);
    // Closing every lap keeps the kind for the laps to come.
    mgr.Clear();
    EXPECT_EQ(mgr.GetReference().GetKind(), REFERENCE_IDEAL);
    EXPECT_EQ(mgr.GetIdealLap(), nullptr);
}

TEST_F(IdealReferenceTest, WithoutAnIdealLapTheTimeDifferenceTakesTheFastestLapAndSaysWhy)
{
    const struct
    {
        const char* name;
        std::function<void(IdealReferenceTest&)> add;
        const char* named; // the start of what the time difference compares with
    } cases[] = {
        {"a single lap", [](IdealReferenceTest& t) { t.AddSession(1); },
         "s1, the fastest lap: no ideal lap of one lap"},
        {"laps without corners",
         [](IdealReferenceTest& t)
         {
             cRafWriter fast = lapfixture::Straight(400, 30.0f),
                        slow = lapfixture::Straight(400, 25.0f);
             fast.splits[0] = 60000;
             slow.splits[0] = 61000;
             slow.player = "other";
             t.Add(fast, "fast");
             t.Add(slow, "slow");
         },
         "fast, the fastest lap: no ideal lap ("},
        {"no timed lap",
         [](IdealReferenceTest& t)
         {
             cRafWriter w = lapfixture::Straight(20, 20.0f);
             w.splits[0] = 0;
             t.Add(w, "untimed");
         },
         "no lap: none has a lap time"},
    };
    for (const auto& c : cases)
    {
        mgr.Clear();
        c.add(*this);
        mgr.SetReference(REFERENCE_IDEAL);
        mgr.UpdateIdeal(false);
        EXPECT_EQ(mgr.GetIdealLap(), nullptr) << c.name;
        EXPECT_EQ(Text(mgr.DescribeTimeReference()).rfind(c.named, 0), 0u)
            << c.name << ": " << Text(mgr.DescribeTimeReference());
    }
}

TEST_F(IdealReferenceTest, TheIdealLapArrivesAfterTheChoiceAndAnyInputItReadMakesItStale)
{
    cWindowQueue window;
    int arrivals = 0;
    mgr.SetSessionNotify(window.Post(), [&arrivals] { ++arrivals; });
    std::vector<cLap*> session = AddSession(5);
    mgr.SetReference(REFERENCE_IDEAL);
    EXPECT_FALSE(mgr.UpdateIdeal(true));
    EXPECT_EQ(mgr.GetIdealLap(), nullptr);
    EXPECT_EQ(Text(mgr.DescribeTimeReference()),
              "s5, the fastest lap: the ideal lap is still being worked out");
    ASSERT_TRUE(window.RunUntil([&arrivals] { return arrivals == 1; }));
    ASSERT_NE(mgr.GetIdealLap(), nullptr);

    // Each change of what it read: the ideal lap no longer holds until it is worked out again.
    const struct
    {
        const char* name;
        std::function<void()> change;
        bool legalOnly;
    } changes[] = {
        {"the legal-only switch", [] {}, false},
        {"the units", [] { cCarState::s_SpeedInMph = true; }, false},
        {"a lap added",
         [&] { session.push_back(Add(sessionfixture::Write(sessionfixture::Laps()[5]), "s6")); },
         false},
        {"a lap closed", [&] { mgr.RemoveLap(session[1]); }, false},
    };
    int expected = arrivals;
    for (const auto& c : changes)
    {
        c.change();
        mgr.UpdateIdeal(c.legalOnly);
        EXPECT_EQ(mgr.GetIdealLap(), nullptr) << c.name;
        EXPECT_TRUE(Text(mgr.DescribeTimeReference()).find("still being worked out") !=
                    std::string::npos)
            << c.name;
        ++expected;
        ASSERT_TRUE(window.RunUntil([&] { return arrivals == expected; })) << c.name;
        EXPECT_NE(mgr.GetIdealLap(), nullptr) << c.name;
    }
    // Without s2 but with s6, the finish is s6's and T2 clean: the session's best lap again.
    EXPECT_NEAR(mgr.GetIdealLap()->GetTime(), BestTimeMs() / 1000.0, 0.002);
    EXPECT_EQ(mgr.GetIdealLap()->GetSegments().back().m_Owner, session.back());
}

TEST_F(IdealReferenceTest, ALapClosedWhileTheIdealLapIsWorkedOutEndsTheWorkFirst)
{
    cWindowQueue window;
    int arrivals = 0;
    mgr.SetSessionNotify(window.Post(), [&arrivals] { ++arrivals; });
    const std::vector<cLap*> session = AddSession();
    mgr.SetReference(REFERENCE_IDEAL);
    {
        // The job reads every lap; the closing waits for it to let go, and nothing it made is
        // kept.
        cJobHold hold(cSessionJob::kJobPoint);
        mgr.UpdateIdeal(true);
        ASSERT_TRUE(hold.WaitForArrivals(1));
        mgr.RemoveLap(session[0]);
    }
    EXPECT_FALSE(mgr.IsWorkingOutIdeal());
    EXPECT_EQ(mgr.GetIdealLap(), nullptr);
    mgr.UpdateIdeal(true);
    ASSERT_TRUE(window.RunUntil([&arrivals] { return arrivals == 1; }));
    ASSERT_NE(mgr.GetIdealLap(), nullptr);
    for (const cIdealLap::sSegment& segment : mgr.GetIdealLap()->GetSegments())
        EXPECT_NE(segment.m_Owner, session[0]) << segment.m_Name;
}

TEST(ReferenceKind, EveryKindComesBackFromTheCodeTheSettingsKeep)
{
    const struct
    {
        eReferenceKind kind;
        const char* code;
    } kinds[] = {
        {REFERENCE_FASTEST, "fastest"}, {REFERENCE_LAP, "lap"}, {REFERENCE_IDEAL, "ideal"}};
    for (const auto& k : kinds)
    {
        EXPECT_EQ(cReferenceLap::KindCode(k.kind), k.code);
        EXPECT_EQ(cReferenceLap::KindFromCode(k.code), k.kind) << k.code;
    }
    // A file of an older program knows no "ideal"; one of a newer may hold a kind unknown here.
    for (const char* code : {"Ideal", "ideal ", "best", "2"})
        EXPECT_EQ(cReferenceLap::KindFromCode(code), REFERENCE_FASTEST) << code;
}
