// Math channels computed on the manager's worker thread: the values arrive with a notification
// from the worker, the main thread hands them to the laps, and laps may be closed while the
// worker reads them.

#include "ctempdir.h"
#include "lapfixture.h"
#include "lapdata/ccarstate.h"
#include "lapdata/clap.h"
#include "math/cmathexpr.h"
#include "math/cmathlibrary.h"
#include "model/cmgr.h"
#include "util/cjobhold.h"
#include "util/cjobrunner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace
{
struct MathWorkerTest : testing::Test
{
    MathWorkerTest()
    {
        mgr.SetMathNotify(
            [this]
            {
                std::lock_guard<std::mutex> lock(m_Lock);
                ++m_Notified;
                m_NotifiedOn = std::this_thread::get_id();
                m_Wake.notify_all();
            });
    }
    ~MathWorkerTest() override
    {
        cCarState::s_SpeedInMph = false;
        cMgr::DeleteMgr();
    }

    // A lap of Straight(samples, speed) whose lap time tells the reference.
    cLap* Add(const std::string& name, float speed, int lapTime, int samples = 20)
    {
        cRafWriter w = lapfixture::Straight(samples, speed);
        w.player = name;
        w.splits[0] = lapTime;
        const wxString path = dir.File(name + ".raf");
        EXPECT_TRUE(w.Write(path));
        auto lap = std::make_unique<cLap>(name);
        lap->Load(path);
        EXPECT_TRUE(lap->IsLoaded()) << lap->GetLoadError();
        cLap* added = lap.get();
        mgr.AddLap(std::move(lap));
        return added;
    }

    // Waits until the worker has said it has values and has nothing left to do.
    bool WaitUntilComputed()
    {
        std::unique_lock<std::mutex> lock(m_Lock);
        const bool done =
            m_Wake.wait_for(lock, std::chrono::seconds(60),
                            [this] { return m_Notified > 0 && !mgr.IsComputingMath(); });
        m_Notified = 0;
        return done;
    }

    static void SetLibrary(const char* text) { cMgr::GetMgr()->SetMathLibrary(Library(text)); }
    static cMathLibrary Library(const char* text) { return cMathLibrary::FromText(text); }
    static int Type(const char* name) { return cMgr::GetMgr()->GetChannels().FindCode(name); }
    static float Value(const cLap* lap, const char* channel, std::size_t index = 3)
    {
        return lap->GetSampleValue(index, Type(channel), WHEELTYPE_FL);
    }

    cMgr& mgr = *cMgr::GetMgr();
    cTempDir dir;
    std::mutex m_Lock;
    std::condition_variable m_Wake;
    int m_Notified = 0;
    std::thread::id m_NotifiedOn;
};
} // namespace

TEST_F(MathWorkerTest, ValuesComputedOnTheWorkerReachTheLapsWhenTaken)
{
    constexpr float kmh = 3.6f;
    SetLibrary("double = spd * 2\nbehind = ref(spd) - spd\n");
    cLap* slow = Add("slow", 10.0f, 70000);
    cLap* fast = Add("fast", 20.0f, 60000);
    ASSERT_TRUE(WaitUntilComputed());
    EXPECT_NE(m_NotifiedOn, std::this_thread::get_id());
    // Nothing reaches a lap until the main thread takes it.
    EXPECT_TRUE(std::isnan(Value(slow, "double")));
    const unsigned stamp = slow->GetMathStamp();
    EXPECT_TRUE(mgr.ApplyMathValues());
    EXPECT_NE(slow->GetMathStamp(), stamp);
    EXPECT_NEAR(Value(slow, "double"), 20.0f * kmh, 1e-3f);
    EXPECT_NEAR(Value(fast, "double"), 40.0f * kmh, 1e-3f);
    // The faster lap came second: the slow lap's values were computed again against it.
    EXPECT_NEAR(Value(slow, "behind"), 10.0f * kmh, 1e-3f);
    EXPECT_NEAR(Value(fast, "behind"), 0.0f, 1e-3f);
    EXPECT_FALSE(mgr.ApplyMathValues());
}

TEST_F(MathWorkerTest, UntilNewValuesArriveALapKeepsOnlyTheChannelsThatDidNotChange)
{
    SetLibrary("double = spd * 2\ntriple = spd * 3\n");
    cLap* lap = Add("lap", 10.0f, 60000);
    ASSERT_TRUE(WaitUntilComputed());
    mgr.ApplyMathValues();
    ASSERT_NEAR(Value(lap, "triple"), 108.0f, 1e-3f);

    // "double" gone, "triple" one place up, "double" back at the end with another expression.
    SetLibrary("triple = spd * 3\ndouble = thr\n");
    EXPECT_NEAR(Value(lap, "triple"), 108.0f, 1e-3f);
    EXPECT_TRUE(std::isnan(Value(lap, "double")));
    ASSERT_TRUE(WaitUntilComputed());
    mgr.ApplyMathValues();
    EXPECT_NEAR(Value(lap, "triple"), 108.0f, 1e-3f);
    EXPECT_NEAR(Value(lap, "double"), 0.0f, 1e-6f);
}

// Run it under the sanitizers: a lap deleted while the worker reads it, as the lap or as the
// reference, is a use after free.
TEST_F(MathWorkerTest, LapsClosedWhileTheirChannelsComputeAreNeitherReadNorGivenValues)
{
    // Long laps and a channel that takes a while, so that the closing meets the worker busy.
    constexpr int kSamples = 40000;
    SetLibrary("heavy = smooth(ddt(sin(spd) * cos(thr) + sqrt(abs(rpm))), 50) + ref(spd)\n");
    // Lap times past the 400 s their samples take, which a shorter lap time would contradict.
    cLap* fast = Add("fast", 20.0f, 460000, kSamples);
    cLap* slow = Add("slow", 10.0f, 470000, kSamples);
    cLap* other = Add("other", 12.0f, 465000, kSamples);
    EXPECT_TRUE(mgr.IsComputingMath());
    // The reference first: every lap's values are asked for again against the next fastest.
    mgr.RemoveLap(fast);
    mgr.RemoveLap(slow);
    ASSERT_TRUE(WaitUntilComputed());
    mgr.ApplyMathValues();
    ASSERT_EQ(mgr.GetLapCount(), 1u);
    EXPECT_EQ(mgr.GetMathReference(), other);
    EXPECT_TRUE(std::isfinite(Value(other, "heavy", kSamples / 2)));

    // All closed at once while the worker is busy.
    Add("again", 20.0f, 460000, kSamples);
    SetLibrary("heavy = smooth(ddt(sin(spd) * cos(thr)), 50)\n");
    EXPECT_TRUE(mgr.IsComputingMath());
    mgr.Clear();
    EXPECT_FALSE(mgr.IsComputingMath());
    EXPECT_FALSE(mgr.ApplyMathValues());
}

// Closing a lap cancels the jobs that read it: the close waits only for the job in progress to
// look at its flag, here before its next channel, never for the channels still to come.
TEST_F(MathWorkerTest, ClosingALapWaitsOnlyForItsJobsNextLookNotForItsOtherChannels)
{
    constexpr float kmh = 3.6f;
    SetLibrary("double = spd * 2\ntriple = spd * 3\nbehind = ref(spd) - spd\n");
    // The first job to look before a channel stays there until it is cancelled: the fast lap's,
    // the first one added, as the reference of both.
    cJobHold hold(cMathLibrary::kChannelPoint, cJobHold::HOLD_UNTILCANCELLED, 1);
    // Lap times past the 200 s their samples take.
    cLap* fast = Add("fast", 20.0f, 260000, 20000);
    cLap* slow = Add("slow", 10.0f, 270000, 20000);
    ASSERT_TRUE(hold.WaitForArrivals(1));
    mgr.RemoveLap(fast);
    ASSERT_TRUE(WaitUntilComputed());
    // One look of the fast lap's job, and the three channels of the slow lap's job computed
    // again against itself; its job against the fast lap never ran.
    EXPECT_EQ(hold.GetArrivals(), 4u);
    EXPECT_TRUE(mgr.ApplyMathValues());
    EXPECT_NEAR(Value(slow, "double"), 20.0f * kmh, 1e-3f);
    EXPECT_NEAR(Value(slow, "behind"), 0.0f, 1e-3f);
    EXPECT_FALSE(mgr.ApplyMathValues());
}

// Inside a channel a job looks at its flag before each block of samples: asked to end, it
// computes not one block more.
TEST_F(MathWorkerTest, AJobAskedToEndComputesNotOneBlockMore)
{
    // Short enough to be computed on one thread, long enough for eight blocks.
    const cLap* lap = Add("lap", 10.0f, 60000, 8000);
    const cMathExpr expression("spd * 2");
    cJobRunner runner;
    cJobHold hold(cMathExpr::kBlockPoint, cJobHold::HOLD_UNTILRELEASED, 1);
    std::vector<float> values;
    const cJob::tId id =
        runner.Queue([&](cJob& job) { values = expression.Evaluate(*lap, nullptr, false, &job); },
                     cJobRunner::JOBKIND_BOUNDED);
    ASSERT_TRUE(hold.WaitForArrivals(1));
    runner.Cancel(id);
    hold.Release();
    runner.CancelAndWait(id);
    EXPECT_EQ(hold.GetArrivals(), 1u);
    ASSERT_EQ(values.size(), 8000u);
    EXPECT_TRUE(std::all_of(values.begin(), values.end(), [](float v) { return std::isnan(v); }));
}

// The unit is read on the main thread when a job is queued, and a change of unit has every lap
// computed again; the values computed before stay until the new ones arrive.
TEST_F(MathWorkerTest, ValuesFollowTheSpeedUnit)
{
    constexpr float kMph = 3.6f * 0.6215040397762585f;
    SetLibrary("double = spd * 2\n");
    cLap* lap = Add("lap", 10.0f, 60000);
    ASSERT_TRUE(WaitUntilComputed());
    mgr.ApplyMathValues();
    ASSERT_NEAR(Value(lap, "double"), 72.0f, 1e-3f);

    cCarState::s_SpeedInMph = true;
    mgr.SpeedUnitChanged();
    EXPECT_NEAR(Value(lap, "double"), 72.0f, 1e-3f);
    ASSERT_TRUE(WaitUntilComputed());
    EXPECT_TRUE(mgr.ApplyMathValues());
    EXPECT_NEAR(Value(lap, "double"), 20.0f * kMph, 1e-3f);

    // A lap added meanwhile is computed in the unit of the moment too.
    cLap* another = Add("another", 20.0f, 50000);
    ASSERT_TRUE(WaitUntilComputed());
    mgr.ApplyMathValues();
    EXPECT_NEAR(Value(another, "double"), 40.0f * kMph, 1e-3f);

    cCarState::s_SpeedInMph = false;
    mgr.SpeedUnitChanged();
    ASSERT_TRUE(WaitUntilComputed());
    mgr.ApplyMathValues();
    EXPECT_NEAR(Value(lap, "double"), 72.0f, 1e-3f);
    EXPECT_NEAR(Value(another, "double"), 144.0f, 1e-3f);
}

TEST_F(MathWorkerTest, WithoutANotificationValuesAreComputedAtOnce)
{
    mgr.SetMathNotify(nullptr);
    SetLibrary("double = spd * 2\n");
    cLap* lap = Add("lap", 10.0f, 60000);
    EXPECT_FALSE(mgr.IsComputingMath());
    EXPECT_NEAR(Value(lap, "double"), 72.0f, 1e-3f);
}
