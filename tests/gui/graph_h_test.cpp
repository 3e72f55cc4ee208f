// The histogram: its bins for every kind of channel (and for the data a damaged lap brings),
// counting over the selection, the lap shown, alignment with the histograms of the same
// channel, its tool bar and its settings.

#include "graph_fixture.h"

#include "graphs/ccurve_h.h"
#include "graphs/cgraph_h.h"
#include "graphs/cgraph_xy.h"
#include "graphs/chistogrambins.h"
#include "graphs/cgraphcontainer.h"
#include "graphs/cgraphtools_h.h"
#include "lapdata/ccarstate.h"
#include "util/cassertreport.h"

#include <wx/choice.h>

#include <limits>
#include <numeric>

using namespace graphtest;

namespace
{
// Samples 1 m apart with the given speeds in km/h; the other channels as the writer leaves them
// (brake and clutch 0 throughout).
cRafWriter SpeedLap(const std::vector<float>& kmh)
{
    cRafWriter w;
    w.trackLength = static_cast<float>(kmh.size());
    for (std::size_t m = 0; m < kmh.size(); ++m)
    {
        sRafSample s;
        s.distance = static_cast<float>(m);
        s.speed = kmh[m] / 3.6f;
        s.y = s.distance;
        s.gear = static_cast<signed char>(2 + m % 6); // first to sixth gear
        w.samples.push_back(s);
    }
    return w;
}

// Speeds rising evenly from 0 to top.
std::vector<float> Ramp(float top, int samples)
{
    std::vector<float> kmh(static_cast<std::size_t>(samples));
    for (int m = 0; m < samples; ++m)
        kmh[static_cast<std::size_t>(m)] =
            top * static_cast<float>(m) / static_cast<float>(samples - 1);
    return kmh;
}

cCurveH* Shown(cGraphH* graph)
{
    for (int i = 0; i < graph->GetCurveCount(); ++i)
        if (graph->GetCurve(i)->GetLap() == graph->GetLap())
            return static_cast<cCurveH*>(graph->GetCurve(i));
    return nullptr;
}

class Histogram : public testing::Test
{
protected:
    cTestLaps laps;
    cKindHarness<cGraphH> h{GRAPHTYPE_H, wxSize(400, 200)};
};
} // namespace

TEST(HistogramBins, OneDigitStepsForEveryKindOfChannel)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct
    {
        const char* what;
        int log;
        float lo, hi;
        float start, end;
        int count;
    } const cases[] = {
        // 287 / 60 = 4.78: steps of 4 up to 72 × 4.
        {"speed to 287", LOGTYPE_SPEED, 0.0f, 287.0f, 0.0f, 288.0f, 72},
        // 2.9 / 30 = 0.0967: steps of 0.09, k = 33 + 0.5, 67 bins, the middle one on 0.
        {"lateral G", LOGTYPE_LATG, -2.7f, 2.9f, -3.015f, 3.015f, 67},
        {"gears 1 to 6", LOGTYPE_GEAR, 1.0f, 6.0f, -0.5f, 6.5f, 7},
        {"reverse to 6", LOGTYPE_GEAR, -1.0f, 6.0f, -1.5f, 6.5f, 8},
        // All below 0 on a channel counted from 0: its plain range, 75 / 60 = 1.25, steps of 1.
        {"all below 0", LOGTYPE_SPEED, -80.0f, -5.0f, -80.0f, -5.0f, 75},
        // 50 / 60 = 0.83: steps of 0.8 from -63 × 0.8 to 0.
        {"up to 0", LOGTYPE_SUSPTRAVEL, -50.0f, 0.0f, -50.4f, 0.0f, 63},
        // Never changes: one bin, a step wide, around the value.
        {"clutch untouched", LOGTYPE_CLUTCH, 0.0f, 0.0f, -0.5f, 0.5f, 1},
        {"full throttle", LOGTYPE_THROTTLE, 100.0f, 100.0f, 98.5f, 101.5f, 1},
        {"steer straight", LOGTYPE_STEER, 0.0f, 0.0f, -0.5f, 0.5f, 1},
        // A damaged lap: values that are no number give one bin around 0.
        {"no number", LOGTYPE_SPEED, nan, nan, -0.5f, 0.5f, 1},
    };
    for (const auto& c : cases)
    {
        float start = 0.0f;
        float end = 0.0f;
        int count = 0;
        cHistogramBins::Calc(c.lo, c.hi, c.log, start, end, count);
        EXPECT_NEAR(start, c.start, 1e-4) << c.what;
        EXPECT_NEAR(end, c.end, 1e-4) << c.what;
        EXPECT_EQ(count, c.count) << c.what;
    }
}

TEST(HistogramBins, HugeRangesStayFewAndCoverEveryValue)
{
    const float big = std::numeric_limits<float>::max();
    const struct
    {
        int log;
        float lo, hi;
    } cases[] = {{LOGTYPE_SPEED, 0.0f, big},      {LOGTYPE_LATG, -big, big},
                 {LOGTYPE_SPEED, -big, 1.0f},     {LOGTYPE_GEAR, -128.0f, 127.0f},
                 {LOGTYPE_SPEED, 0.0f, 1.0e-40f}, {LOGTYPE_LATG, -1.0e30f, 3.0f}};
    for (const auto& c : cases)
    {
        float start = 0.0f;
        float end = 0.0f;
        int count = 0;
        cHistogramBins::Calc(c.lo, c.hi, c.log, start, end, count);
        EXPECT_GE(count, 1) << c.hi;
        EXPECT_LE(count, cHistogramBins::kMaxBins) << c.hi;
        EXPECT_TRUE(std::isfinite(start) && std::isfinite(end)) << c.hi;
        EXPECT_LE(start, c.lo) << c.hi;
        EXPECT_GE(end, c.hi) << c.hi;
    }
}

TEST(HistogramBins, EveryValueFindsABinInsideTheArray)
{
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct
    {
        float value, start, width;
        int count, bin;
    } cases[] = {
        {0.0f, 0.0f, 10.0f, 5, 0},  {49.9f, 0.0f, 10.0f, 5, 4}, {50.0f, 0.0f, 10.0f, 5, 4},
        {-3.0f, 0.0f, 10.0f, 5, 0}, {1e30f, 0.0f, 10.0f, 5, 4}, {-1e30f, 0.0f, 10.0f, 5, 0},
        {nan, 0.0f, 10.0f, 5, 0},   {inf, 0.0f, 10.0f, 5, 4},   {5.0f, 0.0f, 0.0f, 5, 4},
        {0.0f, 0.0f, 0.0f, 5, 0},   {7.0f, 0.0f, nan, 5, 0},    {7.0f, -1e38f, 1e-45f, 200, 199},
    };
    for (const auto& c : cases)
        EXPECT_EQ(cHistogramBins::BinOf(c.value, c.start, c.width, c.count), c.bin)
            << c.value << " from " << c.start << " by " << c.width;
}

TEST_F(Histogram, TheLargestValueFallsIntoTheLastBinAndEverySampleCounts)
{
    // 0.5 to 286.5 km/h a kilometre an hour apart, then 287: 72 bins of 4 km/h.
    std::vector<float> kmh;
    for (int m = 0; m < 287; ++m)
        kmh.push_back(0.5f + static_cast<float>(m));
    kmh.push_back(287.0f);
    h.graph->AddLap(laps.Add(SpeedLap(kmh), "ramp"));
    h.graph->SetTrackSelection(0.0f, 288.0f);
    Render(h.graph);
    const cCurveH* curve = Shown(h.graph);
    ASSERT_NE(curve, nullptr);
    ASSERT_EQ(curve->GetBinCount(), 72);
    const std::vector<int>& bins = curve->GetBins();
    EXPECT_EQ(std::accumulate(bins.begin(), bins.end(), 0), 288);
    // 284 to 288 holds 284.5, 285.5, 286.5 and the top speed.
    EXPECT_EQ(bins.back(), 4);
    EXPECT_NEAR(curve->GetMean(), (287 * 143.5 + 287.0) / 288.0, 1e-2);
}

// The counts are kept from one paint to the next: whatever they were counted for changing must
// count them again.
TEST_F(Histogram, KeptCountsFollowTheSelectionTheChannelAndTheSpeedUnit)
{
    // 0 to 100 km/h, 10 km/h a metre.
    h.graph->AddLap(laps.Add(SpeedLap(Ramp(100.0f, 11)), "ramp"));
    struct
    {
        float end;
        int log;
        int count;
        double mean;
    } const cases[] = {
        {10.0f, LOGTYPE_SPEED, 11, 50.0}, {10.0f, LOGTYPE_SPEED, 11, 50.0}, // painted again
        {4.5f, LOGTYPE_SPEED, 5, 20.0},   {4.5f, LOGTYPE_BRAKE, 5, 0.0},
        {4.5f, LOGTYPE_SPEED, 5, 20.0},   {10.0f, LOGTYPE_SPEED, 11, 50.0},
    };
    for (const auto& c : cases)
    {
        h.graph->SetChannel(c.log, WHEELTYPE_FL);
        h.graph->SetTrackSelection(0.0f, c.end);
        Render(h.graph);
        const cCurveH* curve = Shown(h.graph);
        EXPECT_EQ(curve->GetCount(), c.count) << c.end << " " << c.log;
        EXPECT_NEAR(curve->GetMean(), c.mean, 1e-3) << c.end << " " << c.log;
    }

    // The unit changes under counts kept in km/h: 0, 10, ... 100 km/h in mph fall into the
    // bins of those speeds times 0.62150404.
    cCurveH* curve = Shown(h.graph);
    curve->Begin(0.0f, 10.0f, 0);
    cCarState::s_SpeedInMph = true;
    curve->Begin(0.0f, 10.0f, 0);
    cCarState::s_SpeedInMph = false;
    std::vector<int> expected(static_cast<std::size_t>(curve->GetBinCount()), 0);
    const float width =
        (curve->GetBinEnd() - curve->GetBinStart()) / static_cast<float>(curve->GetBinCount());
    for (int m = 0; m <= 10; ++m)
        ++expected[static_cast<std::size_t>(
            cHistogramBins::BinOf(10.0f * static_cast<float>(m) * 0.62150404f, curve->GetBinStart(),
                                  width, curve->GetBinCount()))];
    EXPECT_EQ(curve->GetBins(), expected);
}

TEST_F(Histogram, ASelectionWithoutSamplesDrawsNoBarAndMarksTheMeanAtZero)
{
    cLap* lap = laps.Add(SpeedLap(Ramp(100.0f, 11)), "ramp");
    h.graph->AddLap(lap);
    // Between the samples at 4 m and 5 m.
    h.graph->SetTrackSelection(4.2f, 4.8f);
    const wxImage image = Render(h.graph);
    const cCurveH* curve = Shown(h.graph);
    EXPECT_EQ(curve->GetCount(), 0);
    EXPECT_EQ(curve->GetMean(), 0.0f);
    // The lap's colour shows only in the mean's mark and its dotted line, in the column of 0.
    const wxColour colour = lap->GetColour();
    const int zero = h.graph->XToPixel(0.0f);
    int farthest = 0;
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
            if (image.GetRed(x, y) == colour.Red() && image.GetGreen(x, y) == colour.Green() &&
                image.GetBlue(x, y) == colour.Blue())
                farthest = std::max(farthest, std::abs(x - zero));
    EXPECT_LE(farthest, 3);
}

// The share axis ends a little above the fullest bar of the lap shown, over the selection: a new
// histogram shows its bars, and resetting its zoom comes back to that, never to 0 - 100 %.
TEST_F(Histogram, TheShareAxisIsFittedToTheFullestBarWithRoomAbove)
{
    // 0, 10, ... 100 km/h: a bin of 1 km/h each, every one 1/11 of the samples.
    cLap* ramp = laps.Add(SpeedLap(Ramp(100.0f, 11)), "ramp");
    // 50 km/h four times and 100 once: 80 % in one bin; on the ramp's track, as the manager holds
    // laps of one layout only.
    cRafWriter steadyLap = SpeedLap({50.0f, 50.0f, 50.0f, 50.0f, 100.0f});
    steadyLap.trackLength = 11.0f;
    cLap* steady = laps.Add(steadyLap, "steady");
    h.graph->AddLap(ramp);
    h.graph->AddLap(steady);
    const auto top = [this] { return h.graph->PixelToY(0); };
    const auto bottom = [this] { return h.graph->PixelToY(h.graph->GetClientSize().y); };
    h.graph->SetTrackSelection(0.0f, 11.0f);
    // 6 % of the fullest share above it.
    EXPECT_NEAR(top(), 100.0f / 11.0f * 1.06f, 1e-3f);
    EXPECT_NEAR(bottom(), 0.0f, 1e-3f);
    // The mean's mark stands at the top edge, over the mean's column.
    const wxImage image = Render(h.graph);
    const int mean = h.graph->XToPixel(50.0f);
    EXPECT_EQ(wxColour(image.GetRed(mean, 2), image.GetGreen(mean, 2), image.GetBlue(mean, 2)),
              ramp->GetColour());

    // The first five samples, 0 to 40 km/h: a fifth each.
    h.graph->SetTrackSelection(0.0f, 4.5f);
    EXPECT_NEAR(top(), 21.2f, 1e-3f);
    // The user zooms and resets: back to the bars, not to 100 %.
    h.graph->ZoomYBy(4.0f);
    EXPECT_LT(top(), 10.0f);
    h.graph->ResetZoom(wxBOTH);
    EXPECT_NEAR(top(), 21.2f, 1e-3f);
    // "Fit" fits the same.
    h.graph->Fit();
    EXPECT_EQ(h.graph->GetZoomY(), 1.0f);
    EXPECT_NEAR(top(), 21.2f, 1e-3f);

    // Another lap shown, other bars.
    h.graph->SetTrackSelection(0.0f, 11.0f);
    h.graph->SetLap(steady);
    EXPECT_NEAR(top(), 84.8f, 1e-3f);
}

TEST_F(Histogram, ALapAddedLaterDoesNotChangeTheLapShownAndRemovingItShowsTheFirst)
{
    cLap* first = laps.Add(SpeedLap(Ramp(100.0f, 11)), "first");
    cLap* second = laps.Add(SpeedLap(Ramp(200.0f, 11)), "second");
    h.graph->AddLap(first);
    h.graph->AddLap(second);
    EXPECT_EQ(h.graph->GetLap(), first);
    h.graph->SetLap(second);
    h.graph->RemoveLap(second);
    EXPECT_EQ(h.graph->GetLap(), first);
    EXPECT_TRUE(Shown(h.graph)->IsShown());
}

TEST_F(Histogram, DamagedValuesGiveFewBinsCoveringTheRestAndNoAssertion)
{
    cAssertReport::cCapture asserts;
    // All speeds below 0, a brake never used, and speeds that are no number or absurd.
    h.graph->AddLap(laps.Add(SpeedLap({-40.0f, -10.0f, -25.0f, -12.0f}), "backwards"));
    h.graph->SetTrackSelection(0.0f, 4.0f);
    Render(h.graph);
    EXPECT_LE(Shown(h.graph)->GetBinStart(), -40.0f);
    EXPECT_GE(Shown(h.graph)->GetBinEnd(), -10.0f);
    EXPECT_EQ(Shown(h.graph)->GetCount(), 4);

    h.graph->SetChannel(LOGTYPE_BRAKE, WHEELTYPE_FL);
    Render(h.graph);
    EXPECT_EQ(h.graph->GetBinCount(), 1);
    EXPECT_EQ(Shown(h.graph)->GetBins().front(), 4);

    cKindHarness<cGraphH> wild(GRAPHTYPE_H, wxSize(400, 200));
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    cRafWriter wildLap = SpeedLap({10.0f, nan, 1.0e30f, inf, 20.0f});
    // Of the layout of the lap above, as the lap manager takes laps beside each other.
    wildLap.trackLength = 4.0f;
    cLap* lap = laps.Add(wildLap, "wild");
    wild.graph->AddLap(lap);
    wild.graph->SetLap(lap);
    wild.graph->SetTrackSelection(0.0f, 5.0f);
    Render(wild.graph);
    EXPECT_LE(wild.graph->GetBinCount(), cHistogramBins::kMaxBins);
    // The two usable speeds count: 1e30 is out of any physical range, and would squeeze every
    // lap's samples into one bin.
    EXPECT_EQ(Shown(wild.graph)->GetCount(), 2);
    EXPECT_EQ(asserts.Count(), 0u);
}

TEST_F(Histogram, ToolBarChoosesTheChannelAndTheLapShown)
{
    cLap* first = laps.Add(SpeedLap(Ramp(100.0f, 11)), "first");
    cLap* second = laps.Add(SpeedLap(Ramp(200.0f, 11)), "second");
    h.graph->AddLap(first);
    h.graph->AddLap(second);
    auto* tools = static_cast<cGraphToolsH*>(h.view->GetTools());
    tools->UpdateFromGraph();
    const auto choose = [&](wxChoice* choice, int index)
    {
        choice->SetSelection(index);
        wxCommandEvent event(wxEVT_CHOICE, choice->GetId());
        event.SetEventObject(choice);
        choice->GetEventHandler()->ProcessEvent(event);
    };
    ASSERT_EQ(tools->GetLapChoice()->GetCount(), 2u);
    choose(tools->GetLapChoice(), 1);
    EXPECT_EQ(h.graph->GetLap(), second);

    choose(tools->GetChannelChoice(),
           tools->GetChannelChoice()->FindString(cCarState::GetLogName(LOGTYPE_TYRELOAD)));
    EXPECT_EQ(h.graph->GetLogType(), LOGTYPE_TYRELOAD);
    EXPECT_TRUE(tools->GetWheelChoice()->IsEnabled());
    // A separator is no channel.
    choose(tools->GetChannelChoice(), 7);
    EXPECT_EQ(h.graph->GetLogType(), LOGTYPE_TYRELOAD);
}

TEST_F(Histogram, SettingsOfBothKindsComeBackAsWritten)
{
    cLap* first = laps.Add(SpeedLap(Ramp(100.0f, 11)), "first");
    cLap* second = laps.Add(SpeedLap(Ramp(200.0f, 11)), "second");
    h.graph->AddLap(first);
    h.graph->AddLap(second);
    h.graph->SetSettings("DATA=THR;wheel=rr;lap=1;size=3;");
    EXPECT_EQ(h.graph->GetSettings(), "data=thr;wheel=rr;lap=1;");
    // Unknown codes, a lap beyond the last and no lap at all keep what is shown.
    for (const char* kept : {"data=3;wheel=xx;lap=7;", "lap=-1;", "lap=99999999999999999999;"})
    {
        h.graph->SetSettings(kept);
        EXPECT_EQ(h.graph->GetSettings(), "data=thr;wheel=rr;lap=1;") << kept;
    }

    cKindHarness<cGraphXY> plot(GRAPHTYPE_XY, wxSize(400, 200));
    plot.graph->SetSettings("data_x=lag;data_y=log;wheel=fl;connect=0;");
    EXPECT_EQ(plot.graph->GetSettings(), "data_x=lag;data_y=log;wheel=fl;connect=0;");
    plot.graph->SetSettings("data_x=3;");
    EXPECT_EQ(plot.graph->GetLogTypeX(), LOGTYPE_LATG);
}

namespace
{
// Histograms in the main window, aligned through the events it passes on.
class HistogramsInFrame : public cFrameTest
{
protected:
    cGraphH* Add(const wxString& settings)
    {
        cGraphView* view = m_Frame->AddGraph(GRAPHTYPE_H, 10000, true);
        view->SetSettings(settings);
        return static_cast<cGraphH*>(view->GetGraph());
    }
    void TearDown() override
    {
        m_Frame->CloseAll();
        cFrameTest::TearDown();
    }

    cTestLaps laps;
};

// The range the bins of a histogram cover, and their number.
struct sBins
{
    float start, end;
    int count;
    bool operator==(const sBins& o) const
    {
        return start == o.start && end == o.end && count == o.count;
    }
};
sBins BinsOf(cGraphH* graph)
{
    const cCurveH* curve = Shown(graph);
    return {curve->GetBinStart(), curve->GetBinEnd(), curve->GetBinCount()};
}
} // namespace

TEST_F(HistogramsInFrame, SameChannelAlignsItsBinsOtherChannelsAreLeftAlone)
{
    // Tyre loads: front left up to 3000 N, rear right up to 7000 N.
    cRafWriter w = SpeedLap(Ramp(100.0f, 50));
    for (std::size_t m = 0; m < w.samples.size(); ++m)
    {
        w.samples[m].wheels[0].load = 3000.0f * static_cast<float>(m) / 49.0f;
        w.samples[m].wheels[3].load = 7000.0f * static_cast<float>(m) / 49.0f;
    }
    cLap* lap = laps.Add(w, "loads");
    m_Frame->GetGraphs()->GetView(0)->AddLap(lap);
    cGraphH* front = Add("data=tld;wheel=fl;");
    cGraphH* rear = Add("data=tld;wheel=rr;");
    cGraphH* speed = Add("data=spd;");
    m_Frame->SetTrackSelection(0.0f, 50.0f);
    // Tyre load is signed, so bins lie around 0. Alone, the front would bin +-3050 N; it widens
    // to the rear's: 7000 / 30 = 233, steps of 200, k = 35 + 0.5, +-7100 N in 71 bins.
    ASSERT_TRUE(RunUntil([&] { return BinsOf(front) == BinsOf(rear); }));
    Flush();
    EXPECT_TRUE(BinsOf(front) == (sBins{-7100.0f, 7100.0f, 71}));
    EXPECT_TRUE(BinsOf(rear) == (sBins{-7100.0f, 7100.0f, 71}));
    // Speed 0 to 100 km/h: 100 / 60 = 1.67, steps of 1.
    EXPECT_TRUE(BinsOf(speed) == (sBins{0.0f, 100.0f, 100}));
}
