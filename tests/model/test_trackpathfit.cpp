#include "ctempdir.h"
#include "ctrackpathwriter.h"
#include "lapfixture.h"
#include "lapdata/clap.h"
#include "model/cmgr.h"
#include "lapdata/ctrackpath.h"
#include "analysis/ctrackpathfit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

namespace
{
using lapfixture::kPi;

// A round circuit of radius 100 m about (cx, cy), 10 m wide, a node every 2 degrees.
cTrackPathWriter Ring(float cx, float cy)
{
    cTrackPathWriter w;
    for (int deg = 0; deg < 360; deg += 2)
    {
        const double a = deg * kPi / 180.0;
        sPathNode n;
        n.x = static_cast<float>(cx + 100.0 * std::cos(a));
        n.y = static_cast<float>(cy + 100.0 * std::sin(a));
        n.dirX = static_cast<float>(-std::sin(a));
        n.dirY = static_cast<float>(std::cos(a));
        n.edgeA = -5.0f;
        n.edgeB = 5.0f;
        w.nodes.push_back(n);
    }
    return w;
}

// One lap round the origin at the given radius, 20 m/s: 3142 samples for the 100 m circle. The
// last share of its samples, if any, lies the given way further out.
cRafWriter LapAt(double radius, double strayShare = 0.0, double strayBy = 0.0)
{
    const int samples = static_cast<int>(2.0 * kPi * radius / 0.2);
    cRafWriter w = lapfixture::Circle(samples, static_cast<float>(radius), true);
    const std::size_t from = static_cast<std::size_t>(samples * (1.0 - strayShare));
    for (std::size_t i = from; i < w.samples.size(); ++i)
    {
        const double scale = (radius + strayBy) / radius;
        w.samples[i].x = static_cast<float>(w.samples[i].x * scale);
        w.samples[i].y = static_cast<float>(w.samples[i].y * scale);
    }
    w.trackLength = static_cast<float>(2.0 * kPi * radius);
    return w;
}

struct TrackPathFitTest : testing::Test
{
    ~TrackPathFitTest() override { cMgr::DeleteMgr(); }

    std::unique_ptr<cLap> Lap(const cRafWriter& w, const wxString& file)
    {
        const wxString path = dir.File(file);
        EXPECT_TRUE(w.Write(path));
        auto lap = std::make_unique<cLap>(wxFileName(path).GetName());
        lap->Load(path);
        EXPECT_TRUE(lap->IsLoaded()) << lap->GetLoadError();
        return lap;
    }
    wxString Path(const cTrackPathWriter& w, const wxString& file)
    {
        const wxString path = dir.File(file);
        EXPECT_TRUE(w.Write(path));
        return path;
    }

    cTempDir dir;
};
} // namespace

// The share of a lap on a path's road, with the expected share worked out from where the lap's
// samples lie: the road reaches 5 m either side of the 100 m circle, and a sample up to 5 m off
// it still counts.
TEST_F(TrackPathFitTest, APathFitsALapMostOfWhichLiesOnOrNearItsRoad)
{
    const struct
    {
        const char* name;
        cRafWriter lap;
        float cx;
        double share;
        bool fits;
    } cases[] = {
        {"on_the_middle", LapAt(100.0), 0.0f, 1.0, true},
        {"on_the_grass_beside_the_outer_edge", LapAt(109.0), 0.0f, 1.0, true},
        {"inside_the_inner_edge_by_9_m", LapAt(86.0), 0.0f, 0.0, false},
        {"a_circuit_of_the_same_shape_elsewhere", LapAt(100.0), 300.0f, 0.0, false},
        {"a_spin_off_for_the_last_tenth", LapAt(100.0, 0.1, 30.0), 0.0f, 0.9, true},
        {"off_the_road_for_the_last_third", LapAt(100.0, 0.34, 30.0), 0.0f, 0.66, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::unique_ptr<cLap> lap = Lap(c.lap, wxString("raf/") + c.name + ".raf");
        cTrackPath path;
        ASSERT_TRUE(path.Load(Path(Ring(c.cx, 0.0f), "smx/ring.pth")));
        // 400 samples judged: a share to within one of them.
        EXPECT_NEAR(cTrackPathFit::ShareOnRoad(path, *lap), c.share, 1.0 / 400 + 1e-9);
        EXPECT_EQ(cTrackPathFit::Fits(path, *lap), c.fits);
    }
}

// A track path of another circuit under the lap's track code gives no road, and one line saying
// why, once; the path of the right circuit in the remembered folder is still found.
TEST_F(TrackPathFitTest, TheManagerTakesOnlyAPathThatFitsTheFirstLapAndSaysWhyOnce)
{
    cMgr& mgr = *cMgr::GetMgr();
    const wxString beside = Path(Ring(300.0f, 0.0f), "data/smx/BL1.pth");
    mgr.AddLap(Lap(LapAt(100.0), "data/raf/one.raf"));
    EXPECT_EQ(mgr.GetTrackPath(), nullptr);
    EXPECT_EQ(mgr.TakeTrackPathNotice(),
              "The track path " + beside + " does not match the lap's track; no road drawn");
    EXPECT_EQ(mgr.TakeTrackPathNotice(), "");
    EXPECT_EQ(mgr.GetSmxFolder(), "") << "a folder whose path did not fit is not remembered";

    // A remembered folder of another circuit, and laps in a folder without smx/ beside it.
    mgr.Clear();
    const wxString remembered = Path(Ring(0.0f, 500.0f), "demo/smx/BL1.pth");
    mgr.SetSmxFolder(dir.Path() + "/demo/smx");
    mgr.AddLap(Lap(LapAt(100.0), "real/raf/two.raf"));
    EXPECT_EQ(mgr.GetTrackPath(), nullptr);
    EXPECT_EQ(mgr.TakeTrackPathNotice(),
              "The track path " + remembered + " does not match the lap's track; no road drawn");

    // The remembered folder holds the right circuit: taken, whatever lies beside the laps.
    mgr.Clear();
    Path(Ring(0.0f, 0.0f), "right/smx/BL1.pth");
    mgr.SetSmxFolder(dir.Path() + "/right/smx");
    mgr.AddLap(Lap(LapAt(100.0), "data/raf/three.raf"));
    ASSERT_NE(mgr.GetTrackPath(), nullptr);
    EXPECT_EQ(mgr.GetTrackPath()->GetNodeCount(), 180);
    EXPECT_EQ(mgr.TakeTrackPathNotice(), "");
}
