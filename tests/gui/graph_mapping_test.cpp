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
    {7.3f, 800, false, 0.5f, 5},       // 0.91 a step would be wanted: 0.5, never 0.9
    {7.3f, 60, false, 0.5f, 1},        // 4 pixels a step: 5 becomes 1
    {64.0f, 100, false, 5.0f, 1},      // 8 a step would be wanted: 5, never 8
    {50.0f, 400, true, 5.0f, 5},       // integral steps keep sub-divisions up to the step
    {200.0f, 400, false, 25.0f, 5},    // 25 reads better than 20 over 200
    {20.0f, 400, false, 2.0f, 2},      // never 2.5: its labels would need a decimal
    {16.0f, 400, true, 2.0f, 2},       // a gear axis in steps of 2
    {0.2f, 400, false, 0.02f, 2},      // small ranges keep round steps
};

// The mantissa of a step, 1 <= m < 10.
double Mantissa(double step)
{
    return step / std::pow(10.0, std::floor(std::log10(step) + 1e-9));
}

// A step is 1, 2 or 5 times a power of ten, or 25 times one with no decimals in its labels;
// every label of the walk, printed with the ruler's decimals, reads its tick's value.
void ExpectRoundTicks(float range, int pixels, bool integral)
{
    float step = 0.0f;
    int subTicks = 0;
    cPlotMath::CalcTicks(range, pixels, integral, step, subTicks);
    const double m = Mantissa(step);
    const bool quarter = std::fabs(m - 2.5) < 1e-5 && step >= 25.0f * 0.99999f;
    const bool round = std::fabs(m - 1.0) < 1e-5 || std::fabs(m - 2.0) < 1e-5 ||
                       std::fabs(m - 5.0) < 1e-5 || std::fabs(m - 10.0) < 1e-4;
    EXPECT_TRUE(round || quarter) << range << " gives a step of " << step;
    const double steps = range / step;
    if (!integral || range >= 8.0f)
    {
        EXPECT_GE(steps, 8.0 * 0.9999) << range << " step " << step;
        EXPECT_LE(steps, 20.0 * 1.0001) << range << " step " << step;
    }
    const int decimals = cPlotMath::LabelDecimals(step);
    for (int k = 1; k <= 3; ++k)
    {
        const double value = k * static_cast<double>(step);
        const double read = std::stod(cPlotMath::FormatLabel(value, decimals).ToStdString());
        EXPECT_NEAR(read, value, value * 1e-5) << "label of " << value;
    }
    EXPECT_TRUE(subTicks == 1 || subTicks == 2 || subTicks == 5 || subTicks == 10) << subTicks;
}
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

// What each channel spans in each of its units, zoomed out and in: speed in km/h and mph (0 to
// 300 km/h is 0 to 186.4 mph), revs, steering in degrees, pedals in percent, suspension travel in
// millimetres, forces in g, tyre temperatures, distance along a 3.1 km lap, lap time, and a time
// difference of a few seconds.
TEST(GraphTicks, StepsAreRoundForEveryUnitAndRange)
{
    struct
    {
        const char* what;
        float min, max;
        bool integral;
    } const channels[] = {
        {"speed km/h", 0.0f, 300.0f, false},
        {"speed mph", 0.0f, 186.41f, false},
        {"speed mph, a stretch", 45.3f, 108.7f, false},
        {"revs", 0.0f, 8500.0f, false},
        {"steering", -540.0f, 540.0f, false},
        {"throttle", 0.0f, 100.0f, false},
        {"suspension", 12.7f, 143.1f, false},
        {"lateral g", -2.71f, 2.93f, false},
        {"tyre temperature", 18.5f, 104.2f, false},
        {"distance", 0.0f, 3102.6f, false},
        {"lap time", 0.0f, 98.734f, false},
        {"time difference", -2.31f, 1.72f, false},
        {"gear", -1.0f, 7.0f, true},
    };
    for (const auto& c : channels)
        for (const float zoom : {1.0f, 1.7f, 3.0f, 7.3f, 25.0f, 100.0f})
            for (const int pixels : {90, 240, 700, 1800})
            {
                SCOPED_TRACE(c.what);
                ExpectRoundTicks((c.max - c.min) / zoom, pixels, c.integral && zoom == 1.0f);
            }
    // Every range from a thousandth to a million, a few percent apart.
    for (double range = 1e-3; range < 1e6; range *= 1.0173)
        ExpectRoundTicks(static_cast<float>(range), 500, false);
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
    // The top row is the maximum, the bottom row the minimum: one either side of the value, and
    // the distance graph's room around its values, 6 % of that range of two, beyond.
    EXPECT_NEAR(h.graph->PixelToY(0), value + 1.12f, 1e-4);
    EXPECT_NEAR(h.graph->PixelToY(200), value - 1.12f, 1e-4);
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
