// A distance graph fits Y to the samples it shows after every change of what it shows along X,
// with room above and below them, until the user moves Y himself; "Fit" turns that on again. The
// values of the laps are known by hand, so are the ranges expected.

#include "graph_fixture.h"

#include "app/cmainframe.h"
#include "graphs/cgraphcontainer.h"
#include "lapdata/ccarstate.h"

#include <cmath>
#include <cstdlib>
#include <functional>

using namespace graphtest;

namespace
{
// 1000 m with a sample a metre at 60 km/h, but for a hill that peaks at 160 km/h at 250 m
// (from 200 m to 300 m) and a dip to 20 km/h at 650 m (from 600 m to 700 m).
cRafWriter HillAndDip()
{
    return MetreLap(1000,
                    [](sRafSample& s, int m)
                    {
                        double kmh = 60.0;
                        if (m >= 200 && m <= 300)
                            kmh = 160.0 - 2.0 * std::abs(m - 250);
                        if (m >= 600 && m <= 700)
                            kmh = 20.0 + 0.8 * std::abs(m - 650);
                        s.speed = static_cast<float>(kmh / 3.6);
                    });
}

// 1000 m at 60 km/h all the way.
cRafWriter Flat()
{
    cRafWriter w = HillAndDip();
    for (sRafSample& s : w.samples)
        s.speed = static_cast<float>(60.0 / 3.6);
    return w;
}

struct sRange
{
    float bottom;
    float top;
};

// What the graph shows from its bottom row to its top row.
sRange Shown(const cGraph* graph)
{
    return {graph->PixelToY(graph->GetClientSize().y), graph->PixelToY(0)};
}

// Within half a scroll unit, a two-hundredth of the range shown: the view scrolls in units of
// a hundredth of its height.
void ExpectShows(const cGraph* graph, const sRange& expected)
{
    const sRange shown = Shown(graph);
    const float tolerance = (expected.top - expected.bottom) / 200.0f + 1e-3f;
    EXPECT_NEAR(shown.bottom, expected.bottom, tolerance);
    EXPECT_NEAR(shown.top, expected.top, tolerance);
}

class FitY : public testing::Test
{
protected:
    void SetUp() override
    {
        hillAndDip = laps.Add(HillAndDip(), "hill_and_dip");
        hillAndDip->SetVisible(true);
        h.graph->AddLap(hillAndDip);
    }

    void Wheel(bool control, bool shift)
    {
        wxMouseEvent e = Mouse(h.graph, wxEVT_MOUSEWHEEL, 200, 100, false, shift, control);
        e.m_wheelRotation = 120;
        e.m_wheelDelta = 120;
        e.m_wheelAxis = wxMOUSE_WHEEL_VERTICAL;
        e.SetId(wxID_ANY);
        Send(h.graph, e);
    }
    void Command(int id)
    {
        wxCommandEvent e(wxEVT_MENU, id);
        e.SetEventObject(h.graph);
        Send(h.graph, e);
    }
    void ShiftBand()
    {
        wxMouseEvent press = Mouse(h.graph, wxEVT_LEFT_DOWN, 100, 50, true);
        wxMouseEvent drag = Mouse(h.graph, wxEVT_MOTION, 120, 70, true, true);
        wxMouseEvent band = Mouse(h.graph, wxEVT_MOTION, 300, 150, true, true);
        wxMouseEvent release = Mouse(h.graph, wxEVT_LEFT_UP, 300, 150);
        for (wxMouseEvent* e : {&press, &drag, &band, &release})
            Send(h.graph, *e);
    }

    cTestLaps laps;
    cGraphHarness h;
    cLap* hillAndDip = nullptr;
};
} // namespace

// Each range: the values in view, from the formula, and 6 % of their span above and below.
TEST_F(FitY, EveryChangeOfTheStretchFitsYToTheSamplesInView)
{
    struct
    {
        const char* what;
        float start, end;
        sRange shown;
    } const cases[] = {
        // 20 .. 60, 2.4 either side.
        {"the dip", 550.0f, 750.0f, {17.6f, 62.4f}},
        // 60 .. 160, 6 either side.
        {"the hill", 150.0f, 350.0f, {54.0f, 166.0f}},
        // 60 alone: one either side, and 0.12 beyond.
        {"a flat stretch", 400.0f, 500.0f, {58.88f, 61.12f}},
        // 20 .. 160, 8.4 either side, which is the whole range.
        {"the whole lap", 0.0f, 1000.0f, {11.6f, 168.4f}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        h.graph->SetTrackSelection(c.start, c.end);
        ExpectShows(h.graph, c.shown);
    }
    // The whole lap is the graph unzoomed: no scroll bar for a pixel or two.
    EXPECT_EQ(h.graph->GetZoomY(), 1.0f);
}

TEST_F(FitY, YFitsTheLapsShownAndLeavesHiddenOnesOut)
{
    cLap* flat = laps.Add(Flat(), "flat");
    flat->SetVisible(true);
    h.graph->AddLap(flat);
    h.graph->SetTrackSelection(550.0f, 750.0f);
    ExpectShows(h.graph, {17.6f, 62.4f});
    hillAndDip->SetVisible(false);
    h.view->LapVisibilityChanged(hillAndDip, false);
    ExpectShows(h.graph, {58.88f, 61.12f});
}

// Y stays where the user put it, through every later change of the stretch, until "Fit".
TEST_F(FitY, MovingYByHandStopsTheFitAndFitStartsItAgain)
{
    struct
    {
        const char* what;
        std::function<void()> gesture;
    } const gestures[] = {
        {"a band drawn with Shift", [this] { ShiftBand(); }},
        {"Shift+Control and the wheel", [this] { Wheel(true, true); }},
        {"Shift and the wheel", [this] { Wheel(false, true); }},
        {"Reset zoom Y", [this] { Command(cGraph::ID_RESETZOOMY); }},
    };
    for (const auto& g : gestures)
    {
        SCOPED_TRACE(g.what);
        h.graph->SetTrackSelection(550.0f, 750.0f);
        ASSERT_TRUE(h.graph->IsFitY());
        g.gesture();
        EXPECT_FALSE(h.graph->IsFitY());
        const sRange kept = Shown(h.graph);
        h.graph->SetTrackSelection(150.0f, 350.0f);
        ExpectShows(h.graph, kept);
        EXPECT_TRUE(h.graph->GetSettings().Contains("fity=0;")) << h.graph->GetSettings();

        h.graph->Fit();
        EXPECT_TRUE(h.graph->IsFitY());
        ExpectShows(h.graph, {54.0f, 166.0f});
        h.graph->ResetZoom(wxBOTH);
    }
}

TEST_F(FitY, TheMenuTickTurnsItOffAndOn)
{
    h.graph->SetTrackSelection(550.0f, 750.0f);
    Command(cGraph::ID_FITY);
    EXPECT_FALSE(h.graph->IsFitY());
    h.graph->SetTrackSelection(150.0f, 350.0f);
    ExpectShows(h.graph, {17.6f, 62.4f});
    // Turned on again, it fits at once.
    Command(cGraph::ID_FITY);
    EXPECT_TRUE(h.graph->IsFitY());
    ExpectShows(h.graph, {54.0f, 166.0f});
}

TEST_F(FitY, TheSettingsStringKeepsItAndOldStringsReadAsOn)
{
    struct
    {
        bool before;
        const char* settings;
        bool after;
    } const cases[] = {
        {true, "data=spd;wheel=fl;delta=-1;fity=0;", false},
        {false, "data=spd;wheel=fl;delta=-1;fity=1;", true},
        // Written before Y followed the view.
        {false, "data=spd;wheel=fl;delta=-1;", true},
        {false, "", true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.settings);
        h.graph->SetFitY(c.before);
        h.graph->SetSettings(c.settings);
        EXPECT_EQ(h.graph->IsFitY(), c.after);
    }
    h.graph->SetFitY(true);
    EXPECT_EQ(h.graph->GetSettings(), "data=spd;wheel=fl;delta=-1;");
    h.graph->SetFitY(false);
    EXPECT_EQ(h.graph->GetSettings(), "data=spd;wheel=fl;delta=-1;fity=0;");
}

// In the main window: a band dragged along X zooms there, and the graph publishes its stretch at
// the next idle time; every distance graph then shows Y fitted to it.
TEST(FitYInTheWindow, AZoomByDragRefitsYInEveryDistanceGraph)
{
    WriteLaterStartConfig();
    cMainFrame* frame = OpenMainFrame();
    ASSERT_NE(frame, nullptr);
    {
        cTestLaps laps;
        cLap* lap = laps.Add(HillAndDip(), "hill_and_dip");
        lap->SetVisible(true);
        frame->GetGraphs()->ForEachView([lap](cGraphView& view) { view.AddLap(lap); });
        // A second graph takes the laps loaded.
        frame->AddGraph(GRAPHTYPE_Y, 10000, true);
        frame->SetTrackSelection(0.0f, 1000.0f);
        frame->UpdateAll();
        Flush();
        cGraph* graph = frame->GetGraphs()->GetView(0)->GetGraph();
        cGraph* other = frame->GetGraphs()->GetView(1)->GetGraph();
        // A band over the dip: 550 m to 750 m of the graph's width.
        const int w = graph->GetClientSize().x;
        const int from = graph->XToPixel(550.0f);
        const int to = graph->XToPixel(750.0f);
        ASSERT_GT(to - from, 10) << w;
        wxMouseEvent press = Mouse(graph, wxEVT_LEFT_DOWN, from, 20, true);
        wxMouseEvent drag = Mouse(graph, wxEVT_MOTION, from + 5, 30, true);
        wxMouseEvent band = Mouse(graph, wxEVT_MOTION, to, 40, true);
        wxMouseEvent release = Mouse(graph, wxEVT_LEFT_UP, to, 40);
        for (wxMouseEvent* e : {&press, &drag, &band, &release})
            Send(graph, *e);
        // The stretch shown is the band's to the pixel; its values are those of the dip.
        for (cGraph* each : {graph, other})
            EXPECT_TRUE(RunUntil(
                [each]
                {
                    const sRange shown = Shown(each);
                    return std::fabs(shown.bottom - 17.6f) < 0.5f &&
                           std::fabs(shown.top - 62.4f) < 0.5f;
                },
                10000))
                << Shown(each).bottom << " to " << Shown(each).top;
        frame->CloseAll();
    }
    CloseMainFrame();
}
