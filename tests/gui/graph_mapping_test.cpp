// The graph base: ticks, zoom clamps, the mapping between values and pixels, and the scroll
// position SetOrigin chooses.

#include "graphs/cplotmath.h"
#include "graph_fixture.h"

#include <cmath>
#include <limits>

using namespace graphtest;

namespace
{
struct sTickCase
{
    float range;
    int pixels;
    bool integral;
    float step;
    int subTicks;
};

const sTickCase kTickCases[] = {
    {1000.0f, 800, false, 100.0f, 10}, // 80 pixels a step: ten sub-divisions fit
    {1000.0f, 200, false, 100.0f, 2},  // 20 pixels: 10 becomes 2
    {1000.0f, 50, false, 100.0f, 1},   // 5 pixels: 10 becomes 2, then 1
    {4.0f, 800, true, 1.0f, 1},        // 0.5 floored to 0, raised to 1; 5 cut to the step
    {7.3f, 800, false, 0.9f, 9},       // a leading 9 keeps its nine sub-divisions
    {7.3f, 60, false, 0.9f, 1},        // 9 becomes 3, then 1
    {64.0f, 100, false, 8.0f, 4},      // 8 becomes 4, which is exactly 3 pixels each
    {50.0f, 100, false, 6.0f, 2},      // 6 becomes 2
    {50.0f, 400, true, 6.0f, 6},       // integral steps keep sub-divisions up to the step
};
} // namespace

TEST(GraphTicks, CalcTicksGivesStepAndSubdivisions)
{
    for (const sTickCase& c : kTickCases)
    {
        float step = 0.0f;
        int subTicks = 0;
        cPlotMath::CalcTicks(c.range, c.pixels, c.integral, step, subTicks);
        EXPECT_NEAR(step, c.step, c.step * 1e-5) << c.range << " over " << c.pixels;
        EXPECT_EQ(subTicks, c.subTicks) << c.range << " over " << c.pixels;
    }
}

TEST(GraphZoom, SetZoomClampsAndReportsChange)
{
    cGraphHarness h;
    struct
    {
        float zoom;
        bool changed;
        float result;
    } const cases[] = {
        {0.5f, false, 1.0f}, // below 1 is 1, which it already was
        {std::numeric_limits<float>::quiet_NaN(), false, 1.0f},
        {2.0f, true, 2.0f},
        {2.0f, false, 2.0f},
        {150.0f, true, 100.0f},
        {101.0f, false, 100.0f},
        {-3.0f, true, 1.0f},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(h.graph->SetZoomX(c.zoom), c.changed) << c.zoom;
        EXPECT_EQ(h.graph->GetZoomX(), c.result) << c.zoom;
        EXPECT_EQ(h.graph->SetZoomY(c.zoom), c.changed) << c.zoom;
        EXPECT_EQ(h.graph->GetZoomY(), c.result) << c.zoom;
    }
}

TEST(GraphMapping, EmptyGraphMapsUnitSquareOntoWindow)
{
    cGraphHarness h(wxSize(400, 200));
    cGraph* g = h.graph;
    ASSERT_EQ(g->GetClientSize(), wxSize(400, 200));
    struct
    {
        float value;
        int column;
        int row;
    } const cases[] = {{0.0f, 0, 200}, {0.25f, 100, 150}, {0.5f, 200, 100}, {1.0f, 400, 0}};
    for (const auto& c : cases)
    {
        EXPECT_EQ(g->XToPixel(c.value), c.column) << c.value;
        EXPECT_EQ(g->YToPixel(c.value), c.row) << c.value;
        EXPECT_FLOAT_EQ(g->PixelToX(c.column), c.value);
        EXPECT_FLOAT_EQ(g->PixelToY(c.row), c.value);
    }
    float x = -1.0f;
    float y = -1.0f;
    g->GetOrigin(x, y);
    EXPECT_FLOAT_EQ(x, 0.0f);
    EXPECT_FLOAT_EQ(y, 0.0f);
}

TEST(GraphMapping, ConversionsTruncateTowardZero)
{
    cGraphHarness h(wxSize(400, 200));
    // 400 pixels for a unit: 0.00374 is 1.496 pixels, cut to 1; -0.00374 is cut to -1.
    EXPECT_EQ(h.graph->XToPixel(0.00374f), 1);
    EXPECT_EQ(h.graph->XToPixel(-0.00374f), -1);
    EXPECT_EQ(h.graph->YToPixel(0.9925f), 1);
    EXPECT_EQ(h.graph->YToPixel(1.0075f), -1);
}

TEST(GraphMapping, SetOriginScrollsToTheNearestUnit)
{
    cGraphHarness h(wxSize(400, 200));
    cGraph* g = h.graph;
    g->SetZoomX(2.0f);
    g->UpdateScales();
    // 800 canvas columns; a scroll unit is 4 pixels and the window 100 units wide, so the
    // view can start from unit 0 to unit 100.
    struct
    {
        int canvas; // the column the value lies at
        int unit;   // where the view starts afterwards
    } const cases[] = {{5, 1}, {6, 2}, {7, 2}, {9, 2}, {10, 3}, {200, 50}, {720, 100}, {-80, 0}};
    for (const auto& c : cases)
    {
        g->SetOrigin(0.0f, 0.0f);
        const float x = (c.canvas + (c.canvas < 0 ? -0.5f : 0.5f)) / 800.0f;
        g->SetOrigin(x, 0.0f);
        int vx = -1;
        int vy = -1;
        h.view->GetViewStart(&vx, &vy);
        EXPECT_EQ(vx, c.unit) << "column " << c.canvas;
        EXPECT_EQ(vy, 0);
        EXPECT_EQ(g->XToPixel(x), c.canvas - 4 * c.unit);
    }
}

TEST(GraphMapping, ZoomedAndScrolledGraphShowsItsPartOfTheCanvas)
{
    cGraphHarness h(wxSize(400, 200));
    cGraph* g = h.graph;
    g->SetZoomX(2.0f);
    g->SetZoomY(4.0f);
    g->UpdateScales();
    g->SetOrigin(0.5f, 0.25f);
    float x = 0.0f;
    float y = 0.0f;
    g->GetOrigin(x, y);
    EXPECT_FLOAT_EQ(x, 0.5f);
    EXPECT_FLOAT_EQ(y, 0.25f);
    EXPECT_EQ(g->XToPixel(0.75f), 200);
    EXPECT_EQ(g->YToPixel(0.5f), 0);
    EXPECT_FLOAT_EQ(g->PixelToX(400), 1.0f);
}

TEST(GraphRanges, FlatCurveGetsARangeOfTwo)
{
    cTestLaps laps;
    cRafWriter flat = WaveLap(500, 1000.0f, 20.0f);
    for (auto& s : flat.samples)
        s.throttle = 0.25f;
    cLap* lap = laps.Add(flat, "flat");
    cGraphHarness h;
    h.graph->SetChannel(LOGTYPE_THROTTLE, WHEELTYPE_FL);
    h.graph->AddLap(lap);
    const float value = lap->GetValueAt(100.0f, LOGTYPE_THROTTLE, WHEELTYPE_FL);
    // The top row is the maximum, the bottom row the minimum.
    EXPECT_NEAR(h.graph->PixelToY(0), value + 1.0f, 1e-4);
    EXPECT_NEAR(h.graph->PixelToY(200), value - 1.0f, 1e-4);
    EXPECT_FLOAT_EQ(h.graph->PixelToX(0), 0.0f);
    EXPECT_FLOAT_EQ(h.graph->PixelToX(400), 1000.0f);
}

TEST(GraphRanges, EmptyGraphIgnoresFit)
{
    cGraphHarness h;
    h.graph->SetZoomX(3.0f);
    h.graph->Fit();
    EXPECT_EQ(h.graph->GetZoomX(), 3.0f);
}
