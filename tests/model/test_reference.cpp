// The window's one reference lap, as the lap manager keeps it: the fastest lap by default and
// as faster laps arrive, a lap the user picks, a picked lap closed or read again, the session's
// reference by its file, how every view names it, and ref() of the math channels reading it.

#include "ctempdir.h"
#include "lapfixture.h"
#include "lapdata/clap.h"
#include "math/cmathlibrary.h"
#include "model/cmgr.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{
struct ReferenceTest : testing::Test
{
    ~ReferenceTest() override { cMgr::DeleteMgr(); }

    // A lap at a steady speed (m/s) with the lap time given (ms), read from its own file.
    std::unique_ptr<cLap> Read(const std::string& name, float speed, int lapTime)
    {
        cRafWriter w = lapfixture::Straight(20, speed);
        w.player = name;
        w.splits[0] = lapTime;
        auto lap = lapfixture::WriteAndRead(w, dir.File(name + ".raf"), name);
        EXPECT_TRUE(lap->IsLoaded()) << lap->GetLoadError();
        return lap;
    }

    cLap* Add(const std::string& name, float speed, int lapTime)
    {
        auto lap = Read(name, speed, lapTime);
        cLap* added = lap.get();
        mgr.AddLap(std::move(lap));
        return added;
    }

    static std::string NameOf(const cLap* lap)
    {
        return lap != nullptr ? std::string(lap->GetName().utf8_str()) : std::string("none");
    }

    cMgr& mgr = *cMgr::GetMgr();
    cTempDir dir;
};
} // namespace

TEST_F(ReferenceTest, TheFastestLapByDefaultFollowsFasterLapsAsTheyArrive)
{
    EXPECT_EQ(mgr.GetReference().GetKind(), REFERENCE_FASTEST);
    EXPECT_EQ(mgr.GetReferenceLap(), nullptr);
    // Lap time and name of each lap as it comes, and the reference after it.
    const struct
    {
        const char* name;
        int lapTime;
        const char* reference;
    } arrivals[] = {
        {"untimed", 0, "none"}, // only a timed lap can be the fastest
        {"slow", 70000, "slow"},    {"fast", 60000, "fast"},
        {"as-fast", 60000, "fast"}, // of equal times, the first loaded
        {"slower", 65000, "fast"},  {"fastest", 59999, "fastest"},
    };
    for (const auto& a : arrivals)
    {
        Add(a.name, 10.0f, a.lapTime);
        EXPECT_EQ(NameOf(mgr.GetReferenceLap()), a.reference) << a.name;
        EXPECT_EQ(mgr.GetMathReference(), mgr.GetReferenceLap()) << a.name;
    }
    EXPECT_EQ(mgr.DescribeReference(), "fastest, the fastest lap");
    EXPECT_EQ(mgr.GetReference().GetFile(), "");
}

TEST_F(ReferenceTest, APickedLapStaysThroughFasterLapsAndGivesTheFastestAgainWhenClosed)
{
    Add("fast", 20.0f, 60000);
    cLap* slow = Add("slow", 10.0f, 70000);
    mgr.SetReference(REFERENCE_LAP, slow);
    EXPECT_EQ(mgr.GetReference().GetKind(), REFERENCE_LAP);
    EXPECT_EQ(mgr.GetReferenceLap(), slow);
    EXPECT_EQ(mgr.DescribeReference(), "slow, the reference you chose");
    EXPECT_EQ(mgr.GetReference().GetFile(), slow->GetFileName());

    cLap* faster = Add("faster", 30.0f, 50000);
    EXPECT_EQ(mgr.GetReferenceLap(), slow);
    // Another lap closed leaves the choice alone; the picked one closed gives the fastest.
    mgr.RemoveLap(faster);
    EXPECT_EQ(mgr.GetReferenceLap(), slow);
    mgr.RemoveLap(slow);
    EXPECT_EQ(mgr.GetReference().GetKind(), REFERENCE_FASTEST);
    EXPECT_EQ(NameOf(mgr.GetReferenceLap()), "fast");
    EXPECT_EQ(mgr.DescribeReference(), "fast, the fastest lap");

    // "Fastest lap" chosen again after a pick; a pick with no lap is the fastest lap too.
    cLap* other = Add("other", 10.0f, 80000);
    mgr.SetReference(REFERENCE_LAP, other);
    mgr.SetReference(REFERENCE_FASTEST);
    EXPECT_EQ(NameOf(mgr.GetReferenceLap()), "fast");
    mgr.SetReference(REFERENCE_LAP, nullptr);
    EXPECT_EQ(mgr.GetReference().GetKind(), REFERENCE_FASTEST);
    // Closing every lap forgets the pick.
    mgr.SetReference(REFERENCE_LAP, other);
    mgr.Clear();
    EXPECT_EQ(mgr.GetReference().GetKind(), REFERENCE_FASTEST);
    EXPECT_EQ(mgr.GetReferenceLap(), nullptr);
    EXPECT_EQ(mgr.DescribeReference(), "no lap: none has a lap time");
}

// A file that changed is read again and its new lap replaces the old; the reference the user
// picked stays that file's lap.
TEST_F(ReferenceTest, APickedLapReadAgainStaysTheReference)
{
    Add("fast", 20.0f, 60000);
    cLap* slow = Add("slow", 10.0f, 70000);
    mgr.SetReference(REFERENCE_LAP, slow);
    std::unique_ptr<cLap> again = Read("slow", 10.0f, 70000);
    cLap* copy = again.get();
    mgr.AddLap(std::move(again));
    mgr.RemoveLap(slow);
    EXPECT_EQ(mgr.GetReference().GetKind(), REFERENCE_LAP);
    EXPECT_EQ(mgr.GetReferenceLap(), copy);
}

// A session names its reference by file and is restored before its laps arrive.
TEST_F(ReferenceTest, TheSessionsReferenceIsPickedWhenItsFileArrives)
{
    const wxString wanted = dir.File("slow.raf");
    mgr.PickReferenceWhenLoaded(wanted);
    EXPECT_EQ(mgr.GetReference().GetKind(), REFERENCE_FASTEST);
    EXPECT_EQ(mgr.GetReference().GetFile(), wanted);
    Add("fast", 20.0f, 60000);
    EXPECT_EQ(NameOf(mgr.GetReferenceLap()), "fast");
    cLap* slow = Add("slow", 10.0f, 70000);
    EXPECT_EQ(mgr.GetReferenceLap(), slow);
    EXPECT_EQ(mgr.GetReference().GetKind(), REFERENCE_LAP);

    // Already loaded: picked at once. Another choice made before the file comes forgets it.
    mgr.SetReference(REFERENCE_FASTEST);
    mgr.PickReferenceWhenLoaded(slow->GetFileName());
    EXPECT_EQ(mgr.GetReferenceLap(), slow);
    mgr.PickReferenceWhenLoaded(dir.File("later.raf"));
    mgr.SetReference(REFERENCE_FASTEST);
    Add("later", 5.0f, 90000);
    EXPECT_EQ(NameOf(mgr.GetReferenceLap()), "fast");
}

TEST_F(ReferenceTest, RefReadsThePickedLapAndTheValuesFollowTheChoice)
{
    mgr.SetMathLibrary(cMathLibrary::FromText("behind = ref(spd) - spd\n"));
    const int behind = mgr.GetChannels().FindCode("behind");
    const float kmh = 3.6f;
    cLap* fast = Add("fast", 20.0f, 60000);
    cLap* slow = Add("slow", 10.0f, 70000);
    EXPECT_NEAR(slow->GetSampleValue(3, behind, WHEELTYPE_FL), 10.0f * kmh, 1e-3f);
    mgr.SetReference(REFERENCE_LAP, slow);
    EXPECT_NEAR(slow->GetSampleValue(3, behind, WHEELTYPE_FL), 0.0f, 1e-3f);
    EXPECT_NEAR(fast->GetSampleValue(3, behind, WHEELTYPE_FL), -10.0f * kmh, 1e-3f);
    mgr.RemoveLap(slow);
    EXPECT_NEAR(fast->GetSampleValue(3, behind, WHEELTYPE_FL), 0.0f, 1e-3f);
}

TEST(ReferenceKind, KindsAsTheSettingsStoreThem)
{
    EXPECT_EQ(cReferenceLap::KindCode(REFERENCE_FASTEST), "fastest");
    EXPECT_EQ(cReferenceLap::KindCode(REFERENCE_LAP), "lap");
    EXPECT_EQ(cReferenceLap::KindFromCode("lap"), REFERENCE_LAP);
    for (const char* code : {"fastest", "", "ideal?", "LAP"})
        EXPECT_EQ(cReferenceLap::KindFromCode(code), REFERENCE_FASTEST) << code;
}
