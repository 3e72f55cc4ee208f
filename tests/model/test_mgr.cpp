#include "ctempdir.h"
#include "ctrackpathwriter.h"
#include "lapfixture.h"
#include "cbytesink.h"
#include "lapdata/cmgr.h"
#include "util/cexception.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
// A manager of its own for each test, and a simulator-like data folder: <data>/raf, <data>/smx.
struct MgrTest : testing::Test
{
    ~MgrTest() override { cMgr::DeleteMgr(); }

    std::unique_ptr<cLap> MakeLap(const wxString& name, const wxString& config = "GP Track",
                                  const wxString& folder = "data/raf")
    {
        cRafWriter w = lapfixture::Straight(10);
        w.config = config.ToStdString();
        const wxString path = dir.File(folder + "/" + name + ".raf");
        EXPECT_TRUE(w.Write(path));
        auto lap = std::make_unique<cLap>(name);
        lap->Load(path);
        EXPECT_TRUE(lap->IsLoaded()) << lap->GetLoadError();
        return lap;
    }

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
    EXPECT_FALSE(mgr.IsFileLoaded(mgr.GetLap(0)->GetFileName().Upper()));
}

TEST_F(MgrTest, RefusesALapOfAnotherTrackAndLeavesItWithTheCaller)
{
    mgr.AddLap(MakeLap("one"));
    auto reversed = MakeLap("two", "GP Track_REV");
    try
    {
        mgr.AddLap(std::move(reversed));
        FAIL() << "a lap of another track was taken";
    }
    catch (const cException& e)
    {
        EXPECT_EQ(e.GetMessage(), "File contains data from a different track (BL1R)");
    }
    ASSERT_TRUE(reversed);
    EXPECT_TRUE(reversed->m_PtrChecker.IsValid());
    EXPECT_EQ(mgr.GetLapCount(), 1u);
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
    mgr.AddLap(MakeLap("rev", "GP Track_REV"));
    ASSERT_NE(mgr.GetTrackPath(), nullptr);
    EXPECT_EQ(mgr.GetTrackPath()->GetNodeCount(), 7);
}

TEST_F(MgrTest, FallsBackOnTheRememberedFolderAndForgetsOneThatIsGone)
{
    WritePath("elsewhere/smx/BL1.pth", 4);
    mgr.SetSmxFolder(dir.Path() + "/elsewhere/smx");
    mgr.AddLap(MakeLap("one", "GP Track", "laps/raf"));
    ASSERT_NE(mgr.GetTrackPath(), nullptr);
    EXPECT_EQ(mgr.GetTrackPath()->GetNodeCount(), 4);
    EXPECT_EQ(mgr.GetSmxFolder(), dir.Path() + "/elsewhere/smx");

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
    mgr.GetLap(3)->SetVisible(false);
    std::vector<wxString> names;
    for (const cLap* lap : mgr.GetShownLaps())
        names.push_back(lap->GetName());
    EXPECT_EQ(names, (std::vector<wxString>{"a", "c"}));

    for (std::size_t n = 0; n < mgr.GetLapCount(); ++n)
        mgr.GetLap(n)->SetVisible(false);
    EXPECT_TRUE(mgr.GetShownLaps().empty());
}
