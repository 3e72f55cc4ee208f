/*
 * Writes small track path files to a temporary folder and checks what cTrackPath makes of them.
 * ThreeNodes gives a valid path in memory, a test alters the writer's fields or the built bytes,
 * and LoadBytes puts the result on disk and returns the answer of Load. Damage to the layout must
 * make Load fail, whereas odd values in an intact file still load and show up in HasFinishLine and
 * GetBounds.
 */
#include "ctempdir.h"
#include "ctrackpathwriter.h"
#include "lapdata/ctrackpath.h"

#include "cbytesink.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

namespace
{
// A straight at x = 100 with nodes at y = 0, 10 and 20. Finish index 2 is the last valid one, so 3
// is the first outside.
cTrackPathWriter ThreeNodes()
{
    cTrackPathWriter w;
    for (int i = 0; i < 3; ++i)
    {
        sPathNode n;
        n.x = 100.0f;
        n.y = 10.0f * i;
        n.dirX = 0.0f;
        n.dirY = 1.0f;
        n.edgeA = -5.0f;
        n.edgeB = 7.0f;
        w.nodes.push_back(n);
    }
    w.finishIndex = 2;
    return w;
}

// A write that fails marks the test failed by itself; otherwise a test expecting a refusal would
// pass merely because there was no file.
bool LoadBytes(const cTempDir& dir, const std::vector<char>& bytes, cTrackPath& path)
{
    const wxString file = dir.File("smx/BL1.pth");
    EXPECT_TRUE(cByteSink::WriteFile(file, bytes));
    return path.Load(file);
}
} // namespace

TEST(TrackPath, PlacesEdgesAQuarterTurnClockwiseFromTheDirection)
{
    cTempDir dir;
    cTrackPath path;
    ASSERT_TRUE(LoadBytes(dir, ThreeNodes().Build(), path));
    EXPECT_FALSE(path.IsOpened());
    EXPECT_EQ(path.GetNodeCount(), 3);
    EXPECT_EQ(path.GetFinishIndex(), 2);
    EXPECT_TRUE(path.HasFinishLine());
    // Heading along +y, the first edge at -5 lies 5 m towards -x.
    EXPECT_FLOAT_EQ(path.GetLeftX()[1], 95.0f);
    EXPECT_FLOAT_EQ(path.GetLeftY()[1], 10.0f);
    EXPECT_FLOAT_EQ(path.GetRightX()[1], 107.0f);
    EXPECT_FLOAT_EQ(path.GetRightY()[2], 20.0f);
}

TEST(TrackPath, RefusesDamagedFiles)
{
    using Edit = std::function<void(cTrackPathWriter&)>;
    const Edit none = [](cTrackPathWriter&) {};
    const std::size_t whole = ThreeNodes().Build().size();
    const struct
    {
        const char* what;
        Edit edit;
        // The cut to 16 + 40 * 2 + 20 = 116 bytes ends halfway through the third node.
        std::size_t cutTo; // keep only this many bytes; 0 keeps all
    } cases[] = {
        {"magic", [](cTrackPathWriter& w) { w.magic = "LFSRAF"; }, 0},
        {"byte 6", [](cTrackPathWriter& w) { w.byte6 = 1; }, 0},
        {"byte 7", [](cTrackPathWriter& w) { w.byte7 = 2; }, 0},
        {"no nodes", [](cTrackPathWriter& w) { w.SetNodeCount(0); }, 0},
        {"negative count", [](cTrackPathWriter& w) { w.SetNodeCount(-4); }, 0},
        // A count the file cannot hold must be refused before anything is allocated for it.
        {"huge count", [](cTrackPathWriter& w) { w.SetNodeCount(0x7fffffff); }, 0},
        {"cut inside the nodes", none, 16 + 40 * 2 + 20},
        {"cut before the last field", none, whole - 1},
        {"cut inside the header", none, 10},
    };
    for (const auto& c : cases)
    {
        cTempDir dir;
        cTrackPathWriter w = ThreeNodes();
        // The edit works on the writer, so a false node count gets built into the bytes; the cut
        // is made afterwards, on the finished bytes.
        c.edit(w);
        std::vector<char> bytes = w.Build();
        if (c.cutTo)
            bytes.resize(c.cutTo);
        cTrackPath path;
        EXPECT_FALSE(LoadBytes(dir, bytes, path)) << c.what;
    }
    cTrackPath missing;
    EXPECT_FALSE(missing.Load("/nonexistent/BL1.pth"));
}

TEST(TrackPath, FinishIndexOutsideTheNodesMeansNoFinishLine)
{
    // The load still succeeds and the index is kept as read; only HasFinishLine tells that it
    // points at no node.
    for (const int finish : {-1, 3, 1000000})
    {
        cTempDir dir;
        cTrackPathWriter w = ThreeNodes();
        w.finishIndex = finish;
        cTrackPath path;
        ASSERT_TRUE(LoadBytes(dir, w.Build(), path));
        EXPECT_EQ(path.GetFinishIndex(), finish);
        EXPECT_FALSE(path.HasFinishLine());
    }
}

TEST(TrackPath, BoundsHoldEveryEdgeAndLeaveOutWhatNoRoadHas)
{
    cTempDir dir;
    // The three nodes' edges run from x 95 to 107 and y 0 to 20; a fourth node's edges lie
    // beyond any physical range, a fifth's are no number.
    cTrackPathWriter w = ThreeNodes();
    sPathNode far = w.nodes.back();
    far.edgeB = 1e30f;
    w.nodes.push_back(far);
    sPathNode nan = w.nodes.front();
    // The quarter turn takes an edge's y offset from dirX, so this NaN reaches the y of both
    // edges.
    nan.dirX = std::numeric_limits<float>::quiet_NaN();
    w.nodes.push_back(nan);
    cTrackPath path;
    ASSERT_TRUE(LoadBytes(dir, w.Build(), path));
    float minX = 0.0f, maxX = 0.0f, minY = 0.0f, maxY = 0.0f;
    ASSERT_TRUE(path.GetBounds(minX, maxX, minY, maxY));
    EXPECT_FLOAT_EQ(minX, 95.0f);
    EXPECT_FLOAT_EQ(maxX, 107.0f);
    EXPECT_FLOAT_EQ(minY, 0.0f);
    EXPECT_FLOAT_EQ(maxY, 20.0f);

    // A path whose every edge is out of range has no box.
    cTrackPathWriter lost;
    lost.nodes.push_back(far);
    // The copied node still has its first edge at -5, an ordinary position, so that one is thrown
    // out too and no usable edge is left.
    lost.nodes.back().edgeA = -1e30f;
    cTrackPath nothing;
    ASSERT_TRUE(LoadBytes(dir, lost.Build(), nothing));
    EXPECT_FALSE(nothing.GetBounds(minX, maxX, minY, maxY));
}
