// Math channels in the graphs: offered in the channel choices, drawn from the values the laps
// hold, and read and drawn again when those values change.

#include "graph_fixture.h"

#include "graphs/ccurve_h.h"
#include "graphs/cgraph_h.h"
#include "graphs/cgraph_xy.h"
#include "graphs/cgraphtools_h.h"
#include "graphs/cgraphtools_xy.h"
#include "graphs/cgraphtools_y.h"
#include "graphs/cruler.h"
#include "lapdata/ccarstate.h"
#include "math/cmathlibrary.h"

#include <wx/choice.h>
#include <wx/dcmemory.h>

#include <vector>

using namespace graphtest;

namespace
{
constexpr double kPi = 3.14159265358979;
constexpr float kLength = 1000.0f;

// The speed of WaveLap(…, kLength, base) at a distance, in km/h, as computed by hand.
double WaveKmh(double base, double distance)
{
    // Speeds in the lap are metres a second, hence the 3.6. With a base of 30 the sine swings
    // between 20 m/s (72 km/h) at 750 m and 40 m/s (144 km/h) at 250 m, and passes 30 m/s (108
    // km/h) at 500 m; the limits expected further down follow from these.
    return 3.6 * (base + 10.0 * std::sin(2.0 * kPi * distance / kLength));
}

void SetLibrary(const char* text)
{
    // The library belongs to the one shared manager, so a change reaches whatever reads it and
    // outlives the test that made it.
    cMgr::GetMgr()->SetMathLibrary(cMathLibrary::FromText(text));
}

// Picks an entry as a user would. A missing entry ends this helper but not the test that called
// it, so callers check the outcome themselves.
void Choose(wxChoice* choice, const wxString& text)
{
    ASSERT_NE(choice->FindString(text), wxNOT_FOUND) << text;
    choice->SetStringSelection(text);
    // Setting the selection from code sends no event, so the event is built and processed here;
    // without it the graph would not hear of the choice.
    wxCommandEvent event(wxEVT_CHOICE, choice->GetId());
    event.SetEventObject(choice);
    choice->GetEventHandler()->ProcessEvent(event);
}

// Every test leaves no math channels behind for the next.
struct cNoMathAfter
{
    // A destructor also runs when a failed ASSERT leaves the test early, which a call at the end
    // of the test would not.
    ~cNoMathAfter() { SetLibrary(""); }
};

std::vector<std::pair<float, float>> Points(cCurve* curve)
{
    std::vector<std::pair<float, float>> points;
    curve->Begin(0.0f, kLength, 200);
    float x = 0.0f;
    float y = 0.0f;
    while (curve->Next(x, y))
        points.emplace_back(x, y);
    return points;
}
} // namespace

TEST(GraphMath, ADistanceGraphDrawsAMathChannelChosenInItsToolBarAndRedrawsWhenItChanges)
{
    // Declared first and so destroyed last: the graph and the laps are gone before the library is
    // replaced.
    cNoMathAfter clean;
    cTestLaps laps;
    SetLibrary("twice [km/h] = spd * 2\n");
    cLap* lap = laps.Add(WaveLap(2000, kLength, 30.0f), "wave");
    cGraphHarness h;
    h.graph->AddLap(lap);
    auto* tools = static_cast<cGraphToolsY*>(h.view->GetTools());
    tools->UpdateFromGraph();
    Choose(tools->GetChannelChoice(), "twice");
    ASSERT_EQ(h.graph->GetLogType(), LOGTYPE_MATH);
    // The channel is stored by its name, since the log type is the same LOGTYPE_MATH whichever
    // math channel is chosen.
    EXPECT_EQ(h.graph->GetSettings(), "data=twice;wheel=fl;delta=-1;");

    const auto points = Points(h.graph->GetCurve(0));
    // With no points the loop below would pass without checking anything.
    ASSERT_GT(points.size(), 50u);
    for (const auto& p : points)
        EXPECT_NEAR(p.second, 2.0 * WaveKmh(30.0, p.first), 0.05) << p.first;
    // The crest of the wave: 40 m/s is 144 km/h, doubled 288.
    EXPECT_NEAR(h.graph->GetCurve(0)->GetMaxY(), 2.0 * 3.6 * 40.0, 0.1);
    // The value the legend shows for the lap, under the mouse: somewhere on the curve.
    double shown = 0.0;
    // The conversion succeeds only if the whole text is a number, so a unit in it would fail here.
    // The accepted range is 143.5 to 288.5.
    ASSERT_TRUE(h.graph->GetValueText(lap).ToCDouble(&shown)) << h.graph->GetValueText(lap);
    EXPECT_GE(shown, 2.0 * 3.6 * 20.0 - 0.5);
    EXPECT_LE(shown, 2.0 * 3.6 * 40.0 + 0.5);

    // The same channel computed otherwise: its curve is read and its layer drawn again, on the
    // screen as well.
    const auto paint = [&h]
    {
        // Refresh merely marks the window as needing a paint; Update carries it out at once.
        h.graph->Refresh();
        h.graph->Update();
        Flush();
    };
    paint();
    const wxImage before = Render(h.graph);
    // Counted after the first paint and after Render, so that a higher count later can come only
    // from what follows the change.
    const int draws = h.graph->GetLayerDrawCount();
    // Name and unit stay the same and only the formula differs, so the graph's settings give no
    // hint of the change. At 250 m the curve must go from 288 to 432.
    SetLibrary("twice [km/h] = spd * 3\n");
    h.view->UpdatePane();
    for (const auto& p : Points(h.graph->GetCurve(0)))
        EXPECT_NEAR(p.second, 3.0 * WaveKmh(30.0, p.first), 0.05) << p.first;
    paint();
    EXPECT_GT(h.graph->GetLayerDrawCount(), draws);
    EXPECT_FALSE(SamePixels(Render(h.graph), before));
}

// A difference reads the reference lap as well as its own: new values of the reference alone are
// read and drawn again. The curve, and the picture kept of it, noted their own lap's values only
// and went on subtracting the reference's old ones.
TEST(GraphMath, ADifferenceIsReadAndDrawnAgainWhenOnlyTheReferencesValuesChange)
{
    cNoMathAfter clean;
    cTestLaps laps;
    SetLibrary("twice [km/h] = spd * 2\n");
    cLap* lap = laps.Add(WaveLap(2000, kLength, 30.0f), "wave");
    cLap* reference = laps.Add(WaveLap(2000, kLength, 20.0f), "slower");
    cGraphHarness h;
    h.graph->AddLap(lap);
    h.graph->AddLap(reference);
    h.graph->SetChannel(LOGTYPE_MATH, WHEELTYPE_FL);
    h.graph->SetDeltaLap(reference);
    cCurve* curve = h.graph->GetCurve(h.graph->FindCurve(lap));
    // Both waves rise and fall together, 10 m/s apart.
    for (const auto& p : Points(curve))
        EXPECT_NEAR(p.second, 2.0 * 3.6 * 10.0, 0.05) << p.first;

    h.graph->Refresh();
    h.graph->Update();
    Flush();
    const wxImage before = Capture(h.graph);
    const int draws = h.graph->GetLayerDrawCount();
    reference->SetMathValues({std::vector<float>(reference->GetStateCount(), 0.0f)});
    h.view->UpdatePane();
    for (const auto& p : Points(curve))
        EXPECT_NEAR(p.second, 2.0 * WaveKmh(30.0, p.first), 0.05) << p.first;
    h.graph->Refresh();
    h.graph->Update();
    Flush();
    EXPECT_GT(h.graph->GetLayerDrawCount(), draws);
    EXPECT_FALSE(SamePixels(Capture(h.graph), before));
}

TEST(GraphMath, TheXYPlotTakesMathChannelsOnBothAxesAndTheHistogramBinsThem)
{
    cNoMathAfter clean;
    cTestLaps laps;
    SetLibrary("twice = spd * 2\nneg = -spd\n");
    cLap* lap = laps.Add(WaveLap(2000, kLength, 30.0f), "wave");

    cKindHarness<cGraphXY> xy(GRAPHTYPE_XY, wxSize(300, 300));
    xy.graph->AddLap(lap);
    auto* xyTools = static_cast<cGraphToolsXY*>(xy.view->GetTools());
    xyTools->UpdateFromGraph();
    // The axes get different channels, so a mix-up of X and Y would show in the settings and in
    // the values.
    Choose(xyTools->GetXChoice(), "twice");
    Choose(xyTools->GetYChoice(), "neg");
    EXPECT_EQ(xy.graph->GetSettings(), "data_x=twice;data_y=neg;wheel=fl;connect=1;");
    float x = 0.0f;
    float y = 0.0f;
    // At 500 m the sine is zero: 108 km/h gives 216 on X and -108 on Y.
    ASSERT_TRUE(xy.graph->GetCurve(0)->GetPointAt(500.0f, x, y));
    EXPECT_NEAR(x, 2.0 * WaveKmh(30.0, 500.0), 0.05);
    EXPECT_NEAR(y, -WaveKmh(30.0, 500.0), 0.05);
    EXPECT_NEAR(xy.graph->GetCurve(0)->GetMinX(), 2.0 * 3.6 * 20.0, 0.1);
    // Negation turns the slowest speed, 72 km/h, into the highest value, -72.
    EXPECT_NEAR(xy.graph->GetCurve(0)->GetMaxY(), -3.6 * 20.0, 0.1);

    cKindHarness<cGraphH> histogram(GRAPHTYPE_H, wxSize(300, 300));
    histogram.graph->AddLap(lap);
    auto* hTools = static_cast<cGraphToolsH*>(histogram.view->GetTools());
    hTools->UpdateFromGraph();
    Choose(hTools->GetChannelChoice(), "twice");
    EXPECT_EQ(histogram.graph->GetSettings(), "data=twice;wheel=fl;lap=0;");
    // The bins are counted as the selection is drawn; a sine's samples over one whole period
    // average its middle.
    histogram.graph->SetTrackSelection(0.0f, kLength);
    // Called for its side effect; the image is dropped. The mean read below needs the bins this
    // drawing counts.
    Render(histogram.graph);
    auto* curve = static_cast<cCurveH*>(histogram.graph->GetCurve(0));
    EXPECT_NEAR(curve->GetMean(), 2.0 * 3.6 * 30.0, 0.5);
    EXPECT_NEAR(curve->GetMinX(), 2.0 * 3.6 * 20.0, 0.1);
    EXPECT_NEAR(curve->GetMaxX(), 2.0 * 3.6 * 40.0, 0.1);
}

TEST(GraphMath, SettingsNamingAChannelThatIsGoneFallBackToSpeed)
{
    cNoMathAfter clean;
    cTestLaps laps;
    cLap* lap = laps.Add(WaveLap(200, kLength, 30.0f), "wave");
    cGraphHarness y;
    cKindHarness<cGraphXY> xy(GRAPHTYPE_XY, wxSize(300, 300));
    cKindHarness<cGraphH> histogram(GRAPHTYPE_H, wxSize(300, 300));
    for (cGraph* graph : std::vector<cGraph*>{y.graph, xy.graph, histogram.graph})
        graph->AddLap(lap);
    // Moves each graph off speed first, so that finding speed later proves a fallback and not a
    // value left from the start.
    y.view->SetSettings("data=thr;");
    xy.view->SetSettings("data_x=thr;data_y=brk;");
    histogram.view->SetSettings("data=thr;");

    y.view->SetSettings("data=gone;");
    xy.view->SetSettings("data_x=gone;data_y=gone;");
    histogram.view->SetSettings("data=gone;");
    EXPECT_EQ(y.graph->GetLogType(), LOGTYPE_SPEED);
    EXPECT_EQ(xy.graph->GetLogTypeX(), LOGTYPE_SPEED);
    EXPECT_EQ(xy.graph->GetLogTypeY(), LOGTYPE_SPEED);
    EXPECT_EQ(histogram.graph->GetLogType(), LOGTYPE_SPEED);
    auto* tools = static_cast<cGraphToolsY*>(y.view->GetTools());
    // The tool bar is not updated by hand here, so applying the settings must itself have brought
    // the choice into line.
    EXPECT_EQ(tools->GetChannelChoice()->GetStringSelection(), "Speed");
}

namespace
{
wxImage RenderRuler(cRuler* ruler)
{
    wxBitmap bitmap(ruler->GetClientSize());
    {
        // The inner block ends the DC's life, and with it its hold on the bitmap, before the
        // bitmap is converted.
        wxMemoryDC memory(bitmap);
        memory.SetBackground(*wxWHITE_BRUSH);
        // A new bitmap's content is undefined; without a common background two renderings could
        // differ where nothing was drawn.
        memory.Clear();
        ruler->Draw(memory);
    }
    return bitmap.ConvertToImage();
}
} // namespace

TEST(GraphMath, EachAxisShowsTheUnitOfItsChannelOnItsRuler)
{
    cNoMathAfter clean;
    cTestLaps laps;
    // Dividing by 3.6 turns km/h into m/s, which suits the m/s2 given in brackets; "plain" has no
    // brackets and so no unit.
    SetLibrary("accel [m/s2] = ddt(spd / 3.6)\nplain = spd * 2\n");
    cLap* lap = laps.Add(WaveLap(2000, kLength, 30.0f), "wave");
    cGraphHarness y;
    cKindHarness<cGraphXY> xy(GRAPHTYPE_XY, wxSize(300, 300));
    cKindHarness<cGraphH> histogram(GRAPHTYPE_H, wxSize(300, 300));
    for (cGraph* graph : std::vector<cGraph*>{y.graph, xy.graph, histogram.graph})
        graph->AddLap(lap);

    y.view->SetSettings("data=accel;");
    xy.view->SetSettings("data_x=thr;data_y=accel;");
    histogram.view->SetSettings("data=accel;");
    // The histogram has its channel along the bottom and a percentage on the left, whereas the
    // distance graph has its channel on the left and expects no unit below.
    const struct
    {
        cGraph* graph;
        int side;
        const char* unit;
    } cases[] = {
        {y.graph, wxLEFT, "m/s2"},           {y.graph, wxBOTTOM, ""},
        {xy.graph, wxLEFT, "m/s2"},          {xy.graph, wxBOTTOM, "%"},
        {histogram.graph, wxBOTTOM, "m/s2"}, {histogram.graph, wxLEFT, "%"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.graph->GetAxisUnit(c.side), wxString::FromUTF8(c.unit))
            << c.graph->GetSettings() << " side " << c.side;

    // Built-in channels' units as the rest of the program writes them, the speed's in the unit
    // chosen.
    y.view->SetSettings("data=spd;");
    EXPECT_EQ(y.graph->GetAxisUnit(wxLEFT), "km/h");
    cCarState::s_SpeedInMph = true;
    EXPECT_EQ(y.graph->GetAxisUnit(wxLEFT), "mph");
    // The flag is static and would carry over into later tests. The EXPECT before it does not
    // leave the test on failure, so this line is still reached.
    cCarState::s_SpeedInMph = false;

    // The ruler draws the unit: the same values without one draw otherwise.
    y.view->SetSettings("data=accel;");
    Flush();
    const wxImage withUnit = RenderRuler(y.view->GetRulerY());
    // The formula of "accel" is unchanged, so the values and ticks stay the same and a difference
    // between the two images comes from the unit.
    SetLibrary("accel = ddt(spd / 3.6)\nplain = spd * 2\n");
    y.view->UpdatePane();
    ASSERT_EQ(y.graph->GetAxisUnit(wxLEFT), "");
    Flush();
    const wxImage without = RenderRuler(y.view->GetRulerY());
    EXPECT_FALSE(SamePixels(withUnit, without));
    // Only the top of the ruler, where the unit stands, differs.
    const int textHeight = y.view->GetRulerY()->GetTextExtent("m/s2").y;
    // Two text heights are cut off the top: with text 15 pixels high, the comparison starts at row
    // 30.
    const wxImage lower = withUnit.GetSubImage(
        wxRect(0, 2 * textHeight, withUnit.GetWidth(), withUnit.GetHeight() - 2 * textHeight));
    EXPECT_TRUE(
        SamePixels(lower, without.GetSubImage(wxRect(0, 2 * textHeight, without.GetWidth(),
                                                     without.GetHeight() - 2 * textHeight))));
}

namespace
{
// Pixels of text: nothing else a graph draws is as dark.
int DarkPixels(const wxImage& image)
{
    int n = 0;
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
            if (image.GetRed(x, y) < 60 && image.GetGreen(x, y) < 60 && image.GetBlue(x, y) < 60)
                ++n;
    return n;
}

} // namespace

// A channel without one finite value: chosen in a distance graph, the fit to its made-up bounds
// zoomed the graph to 31 m of a 3 km track, and every view followed; NaN drew a line along the
// top edge. The graph says there is nothing to show and keeps its range.
TEST(GraphMath, AChannelWithoutAFiniteValueSaysSoAndKeepsTheDistanceRange)
{
    cNoMathAfter clean;
    cTestLaps laps;
    SetLibrary("infinite = 1/0\nnone = sqrt(-1)\nfast = spd > 120 ? spd : sqrt(-1)\n");
    cLap* lap = laps.Add(WaveLap(2000, kLength, 30.0f), "wave");
    cGraphHarness h;
    h.graph->AddLap(lap);
    auto* tools = static_cast<cGraphToolsY*>(h.view->GetTools());
    tools->UpdateFromGraph();
    const int textPixels = [&]
    {
        Choose(tools->GetChannelChoice(), "Speed");
        EXPECT_FALSE(h.graph->HasNothingToShow());
        return DarkPixels(Render(h.graph));
    }();
    for (const char* channel : {"infinite", "none"})
    {
        SCOPED_TRACE(channel);
        Choose(tools->GetChannelChoice(), channel);
        EXPECT_EQ(h.graph->GetZoomX(), 1.0f);
        EXPECT_NEAR(h.graph->GetShownStart(), 0.0f, 1.0f);
        EXPECT_NEAR(h.graph->GetShownEnd(), kLength, 1.0f);
        EXPECT_TRUE(h.graph->HasNothingToShow());
        const wxImage image = Render(h.graph);
        EXPECT_EQ(CountPixels(image, lap->GetColour()), 0);
        EXPECT_GT(DarkPixels(image), textPixels + 20);
    }
    // Fast stretches only, the rest no number: the wave's speed is above 120 km/h from 5 % to
    // 45 % of the lap, where the line is drawn, and nowhere else, where it broke.
    Choose(tools->GetChannelChoice(), "fast");
    EXPECT_FALSE(h.graph->HasNothingToShow());
    const wxImage image = Render(h.graph);
    EXPECT_EQ(DarkPixels(image), textPixels);
    const auto drawn = [&](float from, float to)
    {
        const int left = h.graph->XToPixel(from * kLength);
        const int right = h.graph->XToPixel(to * kLength);
        return CountPixels(image.GetSubImage(wxRect(left, 0, right - left, image.GetHeight())),
                           lap->GetColour());
    };
    EXPECT_GT(drawn(0.1f, 0.4f), 0);
    EXPECT_EQ(drawn(0.5f, 0.99f), 0);
}

// Nor does a histogram of such a channel mark a mean, which it drew at 0.
TEST(GraphMath, AHistogramOfAChannelWithoutAFiniteValueDrawsNoMean)
{
    cNoMathAfter clean;
    cTestLaps laps;
    SetLibrary("infinite = 1/0\n");
    cLap* lap = laps.Add(WaveLap(2000, kLength, 30.0f), "wave");
    cKindHarness<cGraphH> histogram(GRAPHTYPE_H, wxSize(300, 300));
    histogram.graph->AddLap(lap);
    histogram.graph->SetTrackSelection(0.0f, kLength);
    histogram.view->SetSettings("data=infinite;");
    EXPECT_TRUE(histogram.graph->HasNothingToShow());
    const wxImage image = Render(histogram.graph);
    EXPECT_EQ(CountPixels(image, lap->GetColour()), 0);
    EXPECT_GT(DarkPixels(image), 20);
}
