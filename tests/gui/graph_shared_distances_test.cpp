// Every view of a lap reads the lap's one array of distances: a distance series keeps an array of
// X of its own only on a time axis, and the XY plot finds each point's distance by its sample.
// Switching the axis back and forth, or closing one lap while views hold others, leaves every
// view showing what a view made afresh would.

#include "graph_fixture.h"

#include "graphs/cdistanceseries.h"
#include "graphs/cgraph_xy.h"
#include "graphs/cpixelmap.h"
#include "graphs/cplotbounds.h"
#include "lapdata/ccarstate.h"

#include <cmath>
#include <vector>

using namespace graphtest;

namespace
{
// A lap of 1000 m whose speed swings between 10 and 50 m/s, one sample every 10 ms: the time in
// lap is far from proportional to the distance. Different phases give laps that differ
// everywhere.
cRafWriter SwingingLap(double phase)
{
    cRafWriter w;
    w.trackLength = 1000.0f;
    for (double d = 0.0; d < 1000.0;)
    {
        sRafSample s;
        const double speed = 30.0 + 20.0 * std::sin(2.0 * 3.14159265358979 * d / 300.0 + phase);
        s.distance = static_cast<float>(d);
        s.speed = static_cast<float>(speed);
        s.throttle = static_cast<float>(0.5 + 0.5 * std::cos(d / 40.0 + phase));
        s.y = s.distance;
        w.samples.push_back(s);
        d += speed * 0.01;
    }
    w.splits[0] = static_cast<int>(w.samples.size() * 10);
    return w;
}

// Everything a series gives a view, as numbers: its length, both conversions, its walk, its
// bounds and its pixel columns over the whole lap and over part of it.
std::vector<double> Describe(cDistanceSeries& series)
{
    std::vector<double> out;
    const float length = series.GetLength();
    out.push_back(length);
    for (const float d : {0.0f, 123.4f, 517.0f, 999.0f})
    {
        out.push_back(series.ToAxis(d));
        out.push_back(series.ToDistance(series.ToAxis(d)));
    }
    series.Begin(0.2f * length, 0.7f * length, 300);
    float x = 0.0f;
    float y = 0.0f;
    while (series.Next(x, y))
    {
        out.push_back(x);
        out.push_back(y);
    }
    cPlotBounds bounds;
    series.AddBounds(0.1f * length, 0.9f * length, bounds);
    float minX = 0.0f, maxX = 0.0f, minY = 0.0f, maxY = 0.0f;
    bounds.Get(minX, maxX, minY, maxY);
    out.insert(out.end(), {minX, maxX, minY, maxY});
    for (const float start : {0.0f, 0.37f * length})
    {
        const cPixelMap map(400.0 / length, start, 0, 2.0, 100.0f, 0);
        std::vector<wxPoint> points;
        series.Columns(map, start, length, points);
        for (const wxPoint& p : points)
        {
            out.push_back(p.x);
            out.push_back(p.y);
        }
    }
    return out;
}

// A series of the lap's throttle made afresh on the given axis.
std::vector<double> Fresh(const cLap* lap, bool time)
{
    cDistanceSeries series(lap);
    series.SetChannel(LOGTYPE_THROTTLE, 0);
    series.SetTimeAxis(time);
    return Describe(series);
}

// Two distance graphs of the throttle, the second on a time axis, and the XY plot of throttle
// against speed, each holding the laps the lap manager holds when they are made.
struct cViews
{
    cViews()
    {
        time.graph->SetTimeAxis(true);
        for (cGraphY* graph : {distance.graph, time.graph})
            graph->SetChannel(LOGTYPE_THROTTLE, 0);
        xy.graph->SetChannels(LOGTYPE_SPEED, LOGTYPE_THROTTLE, WHEELTYPE_FL);
    }

    cGraphHarness distance;
    cGraphHarness time;
    cKindHarness<cGraphXY> xy{GRAPHTYPE_XY, wxSize(300, 300)};
    const std::vector<cGraph*> graphs = {distance.graph, time.graph, xy.graph};
};
} // namespace

TEST(SharedDistances, SwitchingTheAxisBackAndForthGivesWhatASeriesMadeOnThatAxisGives)
{
    cTestLaps laps;
    const cLap* lap = laps.Add(SwingingLap(0.0), "swinging");
    const std::vector<double> onDistance = Fresh(lap, false);
    const std::vector<double> onTime = Fresh(lap, true);
    // The two axes differ, or the comparisons below would prove nothing.
    ASSERT_NE(onDistance, onTime);

    cDistanceSeries switched(lap);
    switched.SetChannel(LOGTYPE_THROTTLE, 0);
    // A second series of the same lap stays on distance all along: it reads the same array of
    // distances as the switched one whenever that one is on distance.
    cDistanceSeries beside(lap);
    beside.SetChannel(LOGTYPE_THROTTLE, 0);
    for (const bool time : {true, false, true, true, false, false, true, false})
    {
        switched.SetTimeAxis(time);
        EXPECT_EQ(switched.IsTimeAxis(), time);
        EXPECT_EQ(Describe(switched), time ? onTime : onDistance) << (time ? "time" : "distance");
        EXPECT_EQ(Describe(beside), onDistance)
            << "beside, after a switch to " << (time ? "time" : "distance");
        // Values read again keep the axis.
        switched.Read();
        EXPECT_EQ(Describe(switched), time ? onTime : onDistance) << "read again";
    }
}

TEST(SharedDistances, ClosingALapLeavesEveryViewOfTheOtherLapsAsAViewOfThemAloneShowsThem)
{
    cTestLaps laps;
    cLap* a = laps.Add(SwingingLap(0.0), "a");
    cLap* b = laps.Add(SwingingLap(1.0), "b");
    cLap* c = laps.Add(SwingingLap(2.0), "c");
    // Two distance graphs, one on a time axis, and the XY plot share the laps' arrays; each is
    // drawn once before the close, so that whatever a paint keeps is kept.
    const cViews views;
    for (cGraph* graph : views.graphs)
    {
        ASSERT_EQ(graph->GetCurveCount(), 3);
        Render(graph);
        graph->RemoveLap(b);
    }
    cMgr::GetMgr()->RemoveLap(b);
    // The same views made afresh with a and c, their pictures drawn at the same scales.
    const cViews alone;
    // A lap loaded after the closed one may take the memory its samples and distances held;
    // the views are not given it.
    laps.Add(SwingingLap(3.0), "d");
    const std::vector<cGraph*>& graphs = views.graphs;
    for (std::size_t i = 0; i < graphs.size(); ++i)
    {
        for (cGraph* graph : {graphs[i], alone.graphs[i]})
        {
            graph->SetTrackSelection(100.0f, 900.0f);
            graph->UpdateScales();
        }
        const wxImage kept = Render(graphs[i]);
        const wxImage made = Render(alone.graphs[i]);
        EXPECT_TRUE(SamePixels(kept, made)) << "view " << i;
        // Both laps are drawn.
        EXPECT_GT(CountPixels(made, a->GetColour()), 50) << "view " << i;
        EXPECT_GT(CountPixels(made, c->GetColour()), 50) << "view " << i;
    }
}
