#include "ctempdir.h"
#include "ctrackpathwriter.h"
#include "lapfixture.h"
#include "cbytesink.h"
#include "model/cmgr.h"
#include "util/cexception.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace
{
// A manager of its own for each test, and a simulator-like data folder: <data>/raf, <data>/smx.
struct MgrTest : testing::Test
{
    // Runs before the members are destroyed, so the manager and its laps are gone before the
    // temporary folder is. The mgr reference must not be used after this.
    ~MgrTest() override { cMgr::DeleteMgr(); }

    // Each name another driver's lap, so that no two are the same lap.
    std::unique_ptr<cLap> MakeLap(const wxString& name, const wxString& config = "GP Track",
                                  const wxString& folder = "data/raf")
    {
        // The name serves as player, file name and lap name at once; the default configuration
        // gives track code BL1, and "GP Track_REV" gives BL1R.
        cRafWriter w = lapfixture::Straight(10);
        w.config = config.ToStdString();
        w.player = name.ToStdString();
        return LapFrom(w, name, folder);
    }

    // The same name and folder overwrite the earlier file, which is how a test makes a loaded
    // lap's file change on disk.
    std::unique_ptr<cLap> LapFrom(const cRafWriter& w, const wxString& name,
                                  const wxString& folder = "data/raf")
    {
        const wxString path = dir.File(folder + "/" + name + ".raf");
        EXPECT_TRUE(w.Write(path));
        auto lap = std::make_unique<cLap>(name);
        lap->Load(path);
        EXPECT_TRUE(lap->IsLoaded()) << lap->GetLoadError();
        return lap;
    }

    // The node count is the mark by which a test tells which path file was loaded. Returns void
    // because ASSERT_TRUE needs it; a failure leaves only this helper, not the test.
    void WritePath(const wxString& relative, int nodes)
    {
        cTrackPathWriter w;
        w.nodes.resize(static_cast<std::size_t>(nodes));
        ASSERT_TRUE(w.Write(dir.File(relative)));
    }

    cMgr& mgr = *cMgr::GetMgr();
    cTempDir dir;
};
} // namespace

TEST_F(MgrTest, KeepsLapsSortedByNameIgnoringCase)
{
    EXPECT_TRUE(mgr.IsEmpty());
    // Without laps the length is 1, not 0.
    EXPECT_FLOAT_EQ(mgr.GetTrackLength(), 1.0f);
    for (const char* name : {"b", "A", "c"})
        mgr.AddLap(MakeLap(name));
    ASSERT_EQ(mgr.GetLapCount(), 3u);
    EXPECT_EQ(mgr.GetLap(0)->GetName(), "A");
    EXPECT_EQ(mgr.GetLap(1)->GetName(), "b");
    EXPECT_EQ(mgr.GetLap(2)->GetName(), "c");
    EXPECT_FLOAT_EQ(mgr.GetTrackLength(), 2000.0f);
    EXPECT_EQ(mgr.GetTrackName(), "Blackwood GP Track");
    EXPECT_EQ(mgr.FindLap(mgr.GetLap(1)), 1);
    EXPECT_EQ(mgr.FindLap(nullptr), -1);
    EXPECT_TRUE(mgr.IsFileLoaded(mgr.GetLap(0)->GetFileName()));
    // File names are compared with their case, unlike the lap names in the sort.
    EXPECT_FALSE(mgr.IsFileLoaded(mgr.GetLap(0)->GetFileName().Upper()));
}

// The message names the track of the laps loaded and says what to do; a real lap beside the
// demo laps is refused as one of another track, and the other way round.
TEST_F(MgrTest, RefusesALapOfAnotherTrackAndLeavesItWithTheCaller)
{
    const auto lapOf = [&](const char* name, const char* track, const char* config)
    {
        cRafWriter w = lapfixture::Straight(10);
        w.track = track;
        w.config = config;
        w.player = name;
        return LapFrom(w, name);
    };
    const struct
    {
        const char* loadedTrack;
        const char* loadedConfig;
        const char* track;
        const char* config;
        const char* refusal;
    } cases[] = {
        {"Blackwood", "GP Track", "Blackwood", "GP Track_REV",
         "File is from another track than the laps loaded (Blackwood GP Track): File > Open "
         "shows it on its own"},
        {"Demo", "Circuit", "Blackwood", "GP Track",
         "File is from another track than the laps loaded (Demo Circuit): File > Open shows it "
         "on its own"},
        {"Blackwood", "GP Track", "Demo", "Circuit",
         "File is from another track than the laps loaded (Blackwood GP Track): File > Open "
         "shows it on its own"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.track) + " " + c.config + " after " + c.loadedTrack);
        mgr.Clear();
        mgr.AddLap(lapOf("one", c.loadedTrack, c.loadedConfig));
        auto other = lapOf("two", c.track, c.config);
        try
        {
            mgr.AddLap(std::move(other));
            ADD_FAILURE() << "a lap of another track was taken";
        }
        catch (const cException& e)
        {
            EXPECT_EQ(e.GetMessage(), c.refusal);
        }
        ASSERT_TRUE(other);
        EXPECT_TRUE(other->m_PtrChecker.IsValid());
        EXPECT_EQ(mgr.GetLapCount(), 1u);
    }
}

// Two layouts under one track code, told apart by the length the header gives, and a lap file
// copied into a second folder: each refused as the user reads it, the lap left with the caller.
TEST_F(MgrTest, RefusesALapOfAnotherLayoutAndTheSameLapFromAnotherFile)
{
    cRafWriter first = lapfixture::Straight(10);
    first.player = "Ana";
    first.trackLength = 2000.0f;
    const auto changed = [&](const std::function<void(cRafWriter&)>& change)
    {
        cRafWriter w = first;
        change(w);
        return w;
    };
    const struct
    {
        const char* name;
        cRafWriter lap;
        const char* folder;
        const char* refusal; // empty: taken
    } cases[] = {
        {"longer_layout", changed([](cRafWriter& w) { w.trackLength = 2011.0f; }), "data/raf",
         "File is from another layout of this track (BL1 of 2011 m, the laps loaded 2000 m)"},
        {"shorter_layout", changed([](cRafWriter& w) { w.trackLength = 1800.0f; }), "data/raf",
         "File is from another layout of this track (BL1 of 1800 m, the laps loaded 2000 m)"},
        {"copy", first, "copy/raf",
         "File holds the same lap as \"first\" (same player, car, lap time and samples)"},
        {"length_within_tolerance",
         changed(
             [](cRafWriter& w)
             {
                 w.trackLength = 2009.0f;
                 w.player = "Tomas";
             }),
         "data/raf", ""},
        {"other_player", changed([](cRafWriter& w) { w.player = "Tomas"; }), "data/raf", ""},
        {"other_car", changed([](cRafWriter& w) { w.car = "XR GT"; }), "data/raf", ""},
        {"other_lap_time", changed([](cRafWriter& w) { w.splits[0] += 1; }), "data/raf", ""},
        {"one_sample_differs", changed([](cRafWriter& w) { w.samples[7].throttle = 0.5f; }),
         "data/raf", ""},
        {"one_sample_more", changed([](cRafWriter& w) { w.samples.push_back(w.samples.back()); }),
         "data/raf", ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        mgr.Clear();
        mgr.AddLap(LapFrom(first, "first"));
        auto lap = LapFrom(c.lap, c.name, c.folder);
        try
        {
            mgr.AddLap(std::move(lap));
            EXPECT_STREQ(c.refusal, "") << "taken";
        }
        catch (const cException& e)
        {
            EXPECT_EQ(e.GetMessage(), c.refusal);
            ASSERT_TRUE(lap);
            EXPECT_TRUE(lap->m_PtrChecker.IsValid());
        }
        EXPECT_EQ(mgr.GetLapCount(), *c.refusal ? 1u : 2u);
    }
}

// A file read again after it changed comes with its old lap still loaded: alike or not, the new
// copy is taken, and the old one goes once it is in.
TEST_F(MgrTest, TheSameFileReadAgainIsNoSecondLap)
{
    cRafWriter w = lapfixture::Straight(10);
    mgr.AddLap(LapFrom(w, "one"));
    w.trackLength *= 2.0f;
    auto again = LapFrom(w, "one");
    EXPECT_NO_THROW(mgr.AddLap(std::move(again)));
    EXPECT_EQ(mgr.GetLapCount(), 2u);
}

TEST_F(MgrTest, FindsTheTrackPathBesideTheLapsAndRemembersItsFolder)
{
    WritePath("data/smx/BL1.pth", 5);
    mgr.AddLap(MakeLap("one"));
    ASSERT_NE(mgr.GetTrackPath(), nullptr);
    EXPECT_EQ(mgr.GetTrackPath()->GetNodeCount(), 5);
    EXPECT_EQ(mgr.GetSmxFolder(), dir.Path() + "/data/smx");

    // The last lap taken away takes the track path with it; the next first lap finds its own.
    mgr.RemoveLap(mgr.GetLap(0));
    EXPECT_EQ(mgr.GetTrackPath(), nullptr);
    WritePath("data/smx/BL1R.pth", 7);
    // The reversed track is accepted only because no BL1 lap is left; seven nodes instead of five
    // prove that the path was looked up anew.
    mgr.AddLap(MakeLap("rev", "GP Track_REV"));
    ASSERT_NE(mgr.GetTrackPath(), nullptr);
    EXPECT_EQ(mgr.GetTrackPath()->GetNodeCount(), 7);
}

TEST_F(MgrTest, FallsBackOnTheRememberedFolderAndForgetsOneThatIsGone)
{
    WritePath("elsewhere/smx/BL1.pth", 4);
    // No smx folder lies beside laps/raf, so this one is used, and it stays remembered.
    mgr.SetSmxFolder(dir.Path() + "/elsewhere/smx");
    mgr.AddLap(MakeLap("one", "GP Track", "laps/raf"));
    ASSERT_NE(mgr.GetTrackPath(), nullptr);
    EXPECT_EQ(mgr.GetTrackPath()->GetNodeCount(), 4);
    EXPECT_EQ(mgr.GetSmxFolder(), dir.Path() + "/elsewhere/smx");

    // The path is looked up for a first lap, so the manager must be emptied before the missing
    // folder can be tried.
    mgr.Clear();
    mgr.SetSmxFolder(dir.Path() + "/gone");
    mgr.AddLap(MakeLap("two", "GP Track", "laps/raf"));
    EXPECT_EQ(mgr.GetTrackPath(), nullptr);
    EXPECT_EQ(mgr.GetSmxFolder(), "");
}

TEST_F(MgrTest, AnUnreadableTrackPathIsSilentlyLeftOut)
{
    ASSERT_TRUE(cByteSink::WriteFile(dir.File("data/smx/BL1.pth"), {'n', 'o', 'p', 'e'}));
    mgr.AddLap(MakeLap("one"));
    EXPECT_EQ(mgr.GetTrackPath(), nullptr);
    // A folder is not remembered for a file that could not be read, though the lap itself is kept.
    EXPECT_EQ(mgr.GetSmxFolder(), "");
    EXPECT_EQ(mgr.GetLapCount(), 1u);
}

TEST_F(MgrTest, ShownLapsAreTheVisibleOnesInTheManagersOrder)
{
    EXPECT_TRUE(mgr.GetShownLaps().empty());
    for (const char* name : {"c", "a", "d", "b"})
        mgr.AddLap(MakeLap(name));
    // Sorted a, b, c, d; hiding b and d leaves a and c, still in that order.
    mgr.GetLap(1)->SetVisible(false);
    // Hiding a lap does not move the others, so index 3 is still d after b was hidden.
    mgr.GetLap(3)->SetVisible(false);
    std::vector<wxString> names;
    for (const cLap* lap : mgr.GetShownLaps())
        names.push_back(lap->GetName());
    EXPECT_EQ(names, (std::vector<wxString>{"a", "c"}));

    for (std::size_t n = 0; n < mgr.GetLapCount(); ++n)
        mgr.GetLap(n)->SetVisible(false);
    // With every lap hidden the list is empty; it does not fall back to all laps.
    EXPECT_TRUE(mgr.GetShownLaps().empty());
}
