// The XY plot: one channel against another over the track selection, the nearest-sample click,
// the markers at the track cursor, its tool bar and settings, and what its fast drawing lights.

#include "graph_fixture.h"

#include "app/cmainframe.h"
#include "ui/event.h"
#include "graphs/ccurve_xy.h"
#include "graphs/cgraph_xy.h"
#include "graphs/cgraphcontainer.h"
#include "graphs/cgraphtools_xy.h"
#include "graphs/crasterimage.h"
#include "lapdata/ccarstate.h"
#include "util/cassertreport.h"

#include <wx/checkbox.h>
#include <wx/choice.h>

#include <limits>
#include <map>

using namespace graphtest;

namespace
{
// Nine samples 10 m apart whose speed climbs by 10 km/h from `speed` and whose throttle swings
// between low and high: on a 400 × 200 plot of throttle against speed the points of one lap lie
// at least 40 pixels apart.
cRafWriter ZigZagLap(float speed, float firstDistance, float low = 0.2f, float high = 0.8f)
{
    cRafWriter w;
    w.trackLength = 100.0f;
    for (int m = 0; m < 9; ++m)
    {
        sRafSample s;
        s.distance = firstDistance + 10.0f * m;
        s.speed = (speed + 10.0f * m) / 3.6f;
        s.throttle = m % 2 == 0 ? low : high;
        s.y = s.distance;
        w.samples.push_back(s);
    }
    return w;
}

// Throttle against speed: the plot every test here uses.
void ShowThrottleAgainstSpeed(cGraphXY* graph)
{
    graph->SetChannels(LOGTYPE_SPEED, LOGTYPE_THROTTLE, WHEELTYPE_FL);
    graph->SetTrackSelection(0.0f, 100.0f);
}

class XYPlot : public testing::Test
{
protected:
    void SetUp() override
    {
        a = laps.Add(ZigZagLap(40.0f, 0.0f), "a");
        // Lap b runs at half throttle, 100 pixels away from a's points.
        b = laps.Add(ZigZagLap(45.0f, 5.0f, 0.5f, 0.5f), "b");
        h.graph->AddLap(a);
        h.graph->AddLap(b);
        ShowThrottleAgainstSpeed(h.graph);
    }

    // Where sample m of lap a or b lands.
    wxPoint PixelOfA(int m) const
    {
        return wxPoint(h.graph->XToPixel(40.0f + 10.0f * m),
                       h.graph->YToPixel(m % 2 == 0 ? 20.0f : 80.0f));
    }
    wxPoint PixelOfB(int m) const
    {
        return wxPoint(h.graph->XToPixel(45.0f + 10.0f * m), h.graph->YToPixel(50.0f));
    }

    cTestLaps laps;
    cLap* a = nullptr;
    cLap* b = nullptr;
    cKindHarness<cGraphXY> h{GRAPHTYPE_XY, wxSize(400, 200)};
};

// The pixels of each lap colour in a picture.
std::map<long, wxColour> LitPixels(const wxImage& image, const std::vector<wxColour>& colours)
{
    std::map<long, wxColour> lit;
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
            for (const wxColour& c : colours)
                if (image.GetRed(x, y) == c.Red() && image.GetGreen(x, y) == c.Green() &&
                    image.GetBlue(x, y) == c.Blue())
                    lit[static_cast<long>(y) * image.GetWidth() + x] = c;
    return lit;
}

// The distance from the centre of pixel (x, y) to the segment between two pixel centres.
double DistanceToSegment(int x, int y, const wxPoint& a, const wxPoint& b)
{
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double length2 = dx * dx + dy * dy;
    double t = length2 > 0.0 ? ((x - a.x) * dx + (y - a.y) * dy) / length2 : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(a.x + t * dx - x, a.y + t * dy - y);
}
} // namespace

TEST_F(XYPlot, ANewPlotShowsSpeedAgainstSpeedAndGearGetsWholeTicks)
{
    cKindHarness<cGraphXY> fresh(GRAPHTYPE_XY, wxSize(400, 200));
    EXPECT_EQ(fresh.graph->GetLogTypeX(), LOGTYPE_SPEED);
    EXPECT_EQ(fresh.graph->GetLogTypeY(), LOGTYPE_SPEED);
    EXPECT_TRUE(fresh.graph->GetConnect());

    h.graph->SetChannels(LOGTYPE_GEAR, LOGTYPE_THROTTLE, WHEELTYPE_FL);
    EXPECT_TRUE(h.graph->IsXIntegral());
    EXPECT_FALSE(h.graph->IsYIntegral());
    EXPECT_GE(h.graph->GetTickStepX(), 1.0f);
    EXPECT_EQ(h.graph->GetTickStepX(), std::floor(h.graph->GetTickStepX()));
}

TEST_F(XYPlot, AClickPicksTheNearestSampleWithinTwelvePixels)
{
    const wxPoint p = PixelOfA(4); // 40 m into the lap
    struct
    {
        int dx, dy;
        float expected;
    } const cases[] = {
        {0, 0, 40.0f},   {5, 5, 40.0f}, {12, 0, 40.0f},
        {0, -12, 40.0f}, {9, 9, -1.0f}, // 12.7 pixels away
        {0, 13, -1.0f},
    };
    for (const auto& c : cases)
        EXPECT_EQ(h.graph->NearestSampleDistance(p.x + c.dx, p.y + c.dy), c.expected)
            << c.dx << "," << c.dy;
}

TEST_F(XYPlot, AHiddenLapIsStillPickedButASampleOutsideTheSelectionIsNot)
{
    b->SetVisible(false);
    const wxPoint p = PixelOfB(3); // 35 m into the lap
    EXPECT_EQ(h.graph->NearestSampleDistance(p.x, p.y), 35.0f);

    h.graph->SetTrackSelection(0.0f, 30.0f);
    EXPECT_EQ(h.graph->NearestSampleDistance(p.x, p.y), -1.0f);
}

TEST_F(XYPlot, ANarrowerSelectionKeepsTheAxesAndFitZoomsOntoTheSelectedPoints)
{
    const float left = h.graph->PixelToX(0);
    h.graph->SetTrackSelection(20.0f, 40.0f);
    EXPECT_EQ(h.graph->PixelToX(0), left);

    h.graph->Fit();
    EXPECT_GT(h.graph->GetZoomX(), 1.0f);
    // Lap a's samples 2 to 4 and lap b's 2 and 3 (and the first beyond the end of each) lie
    // inside the window; lap a's first sample does not.
    const wxSize size = h.graph->GetClientSize();
    for (int m = 2; m <= 4; ++m)
    {
        const wxPoint p = PixelOfA(m);
        EXPECT_TRUE(p.x >= 0 && p.x <= size.x && p.y >= 0 && p.y <= size.y) << m;
    }
    EXPECT_LT(PixelOfA(0).x, 0);
}

TEST_F(XYPlot, FastDrawingLightsThePixelsOfAStraightforwardDrawing)
{
    // Small, zoomed and scrolled, so that lines leave the picture; with two samples on one
    // pixel and a lap that never moves, whose one pixel must still show.
    cTestLaps small;
    const auto wave = [](float phase, bool still)
    {
        cRafWriter w;
        w.trackLength = 100.0f;
        for (int m = 0; m < 40; ++m)
        {
            sRafSample s;
            s.distance = 2.5f * m;
            const int k = m == 21 ? 20 : m;
            s.speed = still ? 60.0f / 3.6f
                            : static_cast<float>((60.0 + 40.0 * std::sin(0.7 * k + phase)) / 3.6);
            s.throttle = still ? 0.5f : static_cast<float>(0.5 + 0.45 * std::sin(1.3 * k + phase));
            s.y = s.distance;
            w.samples.push_back(s);
        }
        return w;
    };
    cKindHarness<cGraphXY> plot(GRAPHTYPE_XY, wxSize(120, 80));
    for (cLap* lap : {small.Add(wave(0.0f, false), "w1"), small.Add(wave(2.0f, false), "w2"),
                      small.Add(wave(0.0f, true), "still")})
        plot.graph->AddLap(lap);
    ShowThrottleAgainstSpeed(plot.graph);
    plot.graph->SetZoomX(1.6f);
    plot.graph->SetZoomY(1.3f);
    plot.graph->UpdateScales();
    plot.graph->SetOrigin(30.0f, 15.0f);

    for (const bool connect : {true, false})
    {
        plot.graph->SetConnect(connect);
        const wxSize size = plot.graph->GetClientSize();
        // The straightforward drawing: every curve in turn, every point through the graph's
        // own conversion; a line lights the pixels whose centre lies within half a pixel of it,
        // a dot is the device context's own point.
        wxBitmap bitmap(size);
        std::vector<wxColour> colours;
        std::map<long, wxColour> expected;
        {
            wxMemoryDC dc(bitmap);
            dc.SetBackground(*wxWHITE_BRUSH);
            dc.Clear();
            for (int i = 0; i < plot.graph->GetCurveCount(); ++i)
            {
                cCurve* curve = plot.graph->GetCurve(i);
                const wxColour colour = curve->GetPen().GetColour();
                colours.push_back(colour);
                dc.SetPen(curve->GetPen());
                std::vector<wxPoint> points;
                float x = 0.0f;
                float y = 0.0f;
                curve->Begin(0.0f, 100.0f, 0);
                while (curve->Next(x, y))
                    points.emplace_back(plot.graph->XToPixel(x), plot.graph->YToPixel(y));
                for (std::size_t p = 1; p < points.size(); ++p)
                {
                    if (!connect)
                    {
                        dc.DrawPoint(points[p]);
                        continue;
                    }
                    for (int py = 0; py < size.y; ++py)
                        for (int px = 0; px < size.x; ++px)
                            if (DistanceToSegment(px, py, points[p - 1], points[p]) < 0.5)
                                expected[static_cast<long>(py) * size.x + px] = colour;
                }
            }
        }
        if (!connect)
            expected = LitPixels(bitmap.ConvertToImage(), colours);
        const auto drawn = LitPixels(Render(plot.graph), colours);
        EXPECT_GT(drawn.size(), connect ? 150u : 30u);
        EXPECT_TRUE(drawn == expected) << (connect ? "lines" : "dots") << ": drawn " << drawn.size()
                                       << " expected " << expected.size();
    }
}

TEST_F(XYPlot, ManyPointsDrawnOnTwoThreadsLightWhatOneThreadLights)
{
    // Laps long enough for the plot to share the drawing between two threads, crossing the
    // line between their halves many times; each lap's pixels must be where one thread in lap
    // order puts them. They are of a layout of their own: the fixture's laps go first, as the
    // lap manager takes no lap of another layout beside them.
    h.graph->RemoveAllLaps();
    cMgr::GetMgr()->Clear();
    cTestLaps many;
    const auto lissajous = [](double phase)
    {
        cRafWriter w;
        w.trackLength = 3000.0f;
        for (int m = 0; m < 60000; ++m)
        {
            sRafSample s;
            s.distance = 0.05f * m;
            s.speed = static_cast<float>((120.0 + 80.0 * std::sin(0.0021 * m + phase)) / 3.6);
            s.throttle = static_cast<float>(0.5 + 0.45 * std::sin(0.0037 * m));
            s.y = s.distance;
            w.samples.push_back(s);
        }
        w.splits[0] = 600000;
        return w;
    };
    cKindHarness<cGraphXY> plot(GRAPHTYPE_XY, wxSize(300, 200));
    for (int n = 0; n < 2; ++n)
        plot.graph->AddLap(many.Add(lissajous(n * 1.3), wxString::Format("l%d", n)));
    plot.graph->SetChannels(LOGTYPE_SPEED, LOGTYPE_THROTTLE, WHEELTYPE_FL);
    plot.graph->SetTrackSelection(0.0f, 3000.0f);
    const wxSize size = plot.graph->GetClientSize();
    cRasterImage image;
    ASSERT_TRUE(image.Begin(size, *wxWHITE));
    std::vector<wxColour> colours;
    {
        cRasterImage& whole = image;
        std::vector<wxPoint> line;
        for (int i = 0; i < plot.graph->GetCurveCount(); ++i)
        {
            auto* curve = static_cast<cCurveXY*>(plot.graph->GetCurve(i));
            colours.push_back(curve->GetPen().GetColour());
            whole.SetColour(colours.back());
            curve->Draw(whole, plot.graph->GetPixelMap(), 0.0f, 3000.0f, line);
        }
    }
    wxBitmap bitmap(size);
    {
        wxMemoryDC dc(bitmap);
        image.End(dc);
    }
    const auto expected = LitPixels(bitmap.ConvertToImage(), colours);
    const auto drawn = LitPixels(Render(plot.graph), colours);
    EXPECT_GT(drawn.size(), 2000u);
    EXPECT_TRUE(drawn == expected) << "drawn " << drawn.size() << " expected " << expected.size();
}

TEST_F(XYPlot, ValuesThatAreNoNumberOrHugeNeitherBreakTheRangesNorTheDrawing)
{
    cRafWriter hostile = ZigZagLap(40.0f, 0.0f);
    hostile.samples[2].speed = std::numeric_limits<float>::quiet_NaN();
    hostile.samples[3].speed = std::numeric_limits<float>::infinity();
    hostile.samples[5].throttle = 1e30f;
    cAssertReport::cCapture asserts;
    cKindHarness<cGraphXY> plot(GRAPHTYPE_XY, wxSize(400, 200));
    plot.graph->AddLap(laps.Add(hostile, "hostile"));
    ShowThrottleAgainstSpeed(plot.graph);
    Render(plot.graph);
    // Speeds 40 to 120 km/h of the samples that have one; a throttle of 1e32 % is left out.
    EXPECT_FLOAT_EQ(plot.graph->GetCurve(0)->GetMinX(), 40.0f);
    EXPECT_FLOAT_EQ(plot.graph->GetCurve(0)->GetMaxX(), 120.0f);
    EXPECT_EQ(plot.graph->NearestSampleDistance(0, 0), -1.0f);
    EXPECT_EQ(asserts.Count(), 0u);
}

TEST_F(XYPlot, AfterSwitchingToMphTheSpeedsAreReadAgain)
{
    const float kmh = h.graph->GetCurve(0)->GetMaxX();
    cCarState::s_SpeedInMph = true;
    h.view->UpdatePane();
    cCarState::s_SpeedInMph = false;
    EXPECT_NEAR(h.graph->GetCurve(0)->GetMaxX(), kmh * 0.6215040397762585, 1e-3);
}

TEST_F(XYPlot, ToolBarChoosesChannelsAndDotsAndIgnoresSeparators)
{
    auto* tools = static_cast<cGraphToolsXY*>(h.view->GetTools());
    const auto choose = [&](wxChoice* choice, const wxString& text)
    {
        choice->SetStringSelection(text);
        wxCommandEvent event(wxEVT_CHOICE, choice->GetId());
        event.SetEventObject(choice);
        choice->GetEventHandler()->ProcessEvent(event);
    };
    choose(tools->GetXChoice(), cCarState::GetLogName(LOGTYPE_LATG));
    choose(tools->GetYChoice(), cCarState::GetLogName(LOGTYPE_LONGG));
    EXPECT_EQ(h.graph->GetLogTypeX(), LOGTYPE_LATG);
    EXPECT_EQ(h.graph->GetLogTypeY(), LOGTYPE_LONGG);
    EXPECT_FALSE(tools->GetWheelChoice()->IsEnabled());

    choose(tools->GetXChoice(), "----------------------------------");
    EXPECT_EQ(h.graph->GetLogTypeX(), LOGTYPE_LATG);
    EXPECT_EQ(tools->GetXChoice()->GetStringSelection(), cCarState::GetLogName(LOGTYPE_LATG));

    choose(tools->GetYChoice(), cCarState::GetLogName(LOGTYPE_TYRELOAD));
    EXPECT_TRUE(tools->GetWheelChoice()->IsEnabled());

    tools->GetDotsCheck()->SetValue(true);
    wxCommandEvent dots(wxEVT_CHECKBOX, cGraphToolsXY::ID_DOTS);
    dots.SetEventObject(tools->GetDotsCheck());
    dots.SetInt(1);
    tools->GetDotsCheck()->GetEventHandler()->ProcessEvent(dots);
    EXPECT_FALSE(h.graph->GetConnect());
}

namespace
{
class XYPlotInFrame : public cFrameTest
{
protected:
    void SetUp() override
    {
        cFrameTest::SetUp();
        lap = laps.Add(ZigZagLap(40.0f, 0.0f), "a");
        m_Frame->GetGraphs()->GetView(0)->AddLap(lap);
        view = m_Frame->AddGraph(GRAPHTYPE_XY, 10000, true);
        plot = static_cast<cGraphXY*>(view->GetGraph());
        ShowThrottleAgainstSpeed(plot);
        m_Frame->SetTrackSelection(0.0f, 100.0f);
        Flush();
    }
    void TearDown() override
    {
        m_Frame->CloseAll();
        cFrameTest::TearDown();
    }

    cTestLaps laps;
    cLap* lap = nullptr;
    cGraphView* view = nullptr;
    cGraphXY* plot = nullptr;
};
} // namespace

TEST_F(XYPlotInFrame, MarkersFollowClicksButNotTheMouseGlidingOverADistanceGraph)
{
    m_Frame->SetTrackCursorPos(nullptr, 30.0f, true);
    EXPECT_EQ(plot->GetCursorDist(), 30.0f);
    // The mouse over a distance graph moves the cursor without recentring.
    m_Frame->SetTrackCursorPos(nullptr, 50.0f, false);
    EXPECT_EQ(plot->GetCursorDist(), 30.0f);

    // A click on the plot itself, at lap a's sample 6 (60 m): every view gets the cursor.
    const wxPoint p(plot->XToPixel(100.0f), plot->YToPixel(20.0f));
    wxMouseEvent down = Mouse(plot, wxEVT_LEFT_DOWN, p.x, p.y, true);
    wxMouseEvent up = Mouse(plot, wxEVT_LEFT_UP, p.x, p.y);
    Send(plot, down);
    Send(plot, up);
    ASSERT_TRUE(RunUntil([&] { return m_Frame->GetTrackCursorPos() == 60.0f; }));
    EXPECT_EQ(plot->GetCursorDist(), 60.0f);

    // A selection that leaves the marker out brings it to its middle at once.
    m_Frame->SetTrackSelection(0.0f, 20.0f);
    EXPECT_EQ(plot->GetCursorDist(), 10.0f);
}

TEST_F(XYPlotInFrame, ClosingTheLastLapTakesTheMarkerAway)
{
    m_Frame->SetTrackCursorPos(nullptr, 30.0f, true);
    PostDeleteLap(lap);
    ASSERT_TRUE(RunUntil([] { return cMgr::GetMgr()->IsEmpty(); }));
    EXPECT_EQ(plot->GetCursorDist(), -1.0f);
}

namespace
{
// Throttle from 0 to 90 % and brake from 0 to 20 % over a 90 m lap, a sample a metre.
cRafWriter PedalsLap()
{
    return MetreLap(90,
                    [](sRafSample& s, int m)
                    {
                        s.speed = 20.0f;
                        s.throttle = static_cast<float>(m) / 100.0f;
                        s.brake = static_cast<float>(m % 21) / 100.0f;
                    });
}

// Pixels a unit long along X, and along Y, measured over 50 units.
double PixelsPerUnitX(const cGraph* graph)
{
    return (graph->XToPixel(60.0f) - graph->XToPixel(10.0f)) / 50.0;
}
double PixelsPerUnitY(const cGraph* graph)
{
    return (graph->YToPixel(-20.0f) - graph->YToPixel(30.0f)) / 50.0;
}

class XYScale : public testing::Test
{
protected:
    void SetUp() override
    {
        h.graph->AddLap(laps.Add(PedalsLap(), "pedals"));
        h.graph->SetChannels(LOGTYPE_THROTTLE, LOGTYPE_BRAKE, WHEELTYPE_FL);
        h.graph->SetTrackSelection(0.0f, 90.0f);
    }
    cTestLaps laps;
    cKindHarness<cGraphXY> h{GRAPHTYPE_XY, wxSize(400, 200)};
};
} // namespace

// Lateral against longitudinal G drew the friction circle as an ellipse: two channels of one unit
// keep one scale. Throttle 0 - 90 % on 400 pixels gives 4.44 a unit, brake 0 - 20 % on 200 would
// give 10: both get 4.44, and the brake's axis shows 45 % around the middle of its values.
TEST_F(XYScale, ChannelsOfOneUnitKeepOneScaleThroughZoomsAndFits)
{
    EXPECT_NEAR(PixelsPerUnitX(h.graph), 400.0 / 90.0, 0.05);
    EXPECT_NEAR(PixelsPerUnitY(h.graph), 400.0 / 90.0, 0.05);
    EXPECT_NEAR(h.graph->PixelToY(0), 32.5f, 0.3f);
    EXPECT_NEAR(h.graph->PixelToY(200), -12.5f, 0.3f);

    const auto expectOneScale = [this](const char* after)
    {
        EXPECT_EQ(h.graph->GetZoomX(), h.graph->GetZoomY()) << after;
        EXPECT_NEAR(PixelsPerUnitX(h.graph) / PixelsPerUnitY(h.graph), 1.0, 0.02) << after;
    };
    // A band twice as wide as it is high, as a user draws one.
    wxMouseEvent press = Mouse(h.graph, wxEVT_LEFT_DOWN, 100, 60, true);
    wxMouseEvent drag = Mouse(h.graph, wxEVT_MOTION, 120, 70, true);
    wxMouseEvent band = Mouse(h.graph, wxEVT_MOTION, 300, 160, true);
    wxMouseEvent release = Mouse(h.graph, wxEVT_LEFT_UP, 300, 160);
    for (wxMouseEvent* e : {&press, &drag, &band, &release})
        Send(h.graph, *e);
    // The band fits in the window, which shows more along its shorter side.
    EXPECT_EQ(h.graph->GetZoomX(), 2.0f);
    expectOneScale("the band");
    h.graph->ZoomYBy(1.25f);
    expectOneScale("the wheel along Y");
    h.graph->ResetZoom(wxVERTICAL);
    EXPECT_EQ(h.graph->GetZoomX(), 1.0f);
    expectOneScale("resetting Y");
    h.graph->SetTrackSelection(10.0f, 60.0f);
    h.graph->Fit();
    expectOneScale("Fit");
    // Throttle 10 to 61 % and its brake values all in view.
    for (const float throttle : {10.5f, 60.5f})
    {
        const int x = h.graph->XToPixel(throttle);
        EXPECT_TRUE(x >= 0 && x <= 400) << throttle;
    }
    for (const float brake : {0.0f, 20.0f})
    {
        const int y = h.graph->YToPixel(brake);
        EXPECT_TRUE(y >= 0 && y <= 200) << brake;
    }
}

TEST_F(XYScale, TwoUnitsOrTheTickOffFillBothAxesAndTheSettingsKeepTheTick)
{
    auto* tools = static_cast<cGraphToolsXY*>(h.view->GetTools());
    tools->UpdateFromGraph();
    EXPECT_TRUE(tools->GetSameScaleCheck()->IsEnabled());
    EXPECT_TRUE(tools->GetSameScaleCheck()->GetValue());

    tools->GetSameScaleCheck()->SetValue(false);
    wxCommandEvent off(wxEVT_CHECKBOX, cGraphToolsXY::ID_SAMESCALE);
    off.SetEventObject(tools->GetSameScaleCheck());
    tools->GetSameScaleCheck()->GetEventHandler()->ProcessEvent(off);
    EXPECT_FALSE(h.graph->GetSameScale());
    // 0 - 20 % of brake fill the 200 pixels.
    EXPECT_NEAR(PixelsPerUnitY(h.graph), 10.0, 0.05);
    EXPECT_EQ(h.graph->GetSettings(), "data_x=thr;data_y=brk;wheel=fl;connect=1;samescale=0;");

    // Strings from before the tick read as on; speed against throttle is of two units.
    h.graph->SetSettings("data_x=spd;data_y=thr;wheel=fl;connect=1;");
    EXPECT_TRUE(h.graph->GetSameScale());
    EXPECT_FALSE(h.graph->IsSameScale());
    tools->UpdateFromGraph();
    EXPECT_FALSE(tools->GetSameScaleCheck()->IsEnabled());
    EXPECT_FALSE(tools->GetSameScaleCheck()->GetValue());
    // Throttle 0 - 90 % fills the height.
    EXPECT_NEAR((h.graph->YToPixel(0.0f) - h.graph->YToPixel(90.0f)) / 90.0, 200.0 / 90.0, 0.02);
}

// Choosing the channels fits the plot to the selected points. A whole lap selected from the edges
// of a distance graph, read back a fraction of a metre inside the lap's ends, left out its first
// and last points, and the plot zoomed in by their few pixels: a scroll bar over a plot nobody
// had zoomed.
TEST_F(XYScale, ChoosingTheChannelsOfTheWholeLapLeavesThePlotUnzoomed)
{
    auto* tools = static_cast<cGraphToolsXY*>(h.view->GetTools());
    h.graph->SetTrackSelection(0.5f, 89.5f);
    for (const int log : {LOGTYPE_SPEED, LOGTYPE_THROTTLE})
    {
        tools->GetYChoice()->SetStringSelection(cCarState::GetLogName(log));
        wxCommandEvent event(wxEVT_CHOICE, cGraphToolsXY::ID_YCHANNEL);
        event.SetEventObject(tools->GetYChoice());
        tools->GetYChoice()->GetEventHandler()->ProcessEvent(event);
        ASSERT_EQ(h.graph->GetLogTypeY(), log);
        EXPECT_EQ(h.graph->GetZoomX(), 1.0f) << log;
        EXPECT_EQ(h.graph->GetZoomY(), 1.0f) << log;
        EXPECT_EQ(h.graph->GetVirtualSize(), h.graph->GetClientSize()) << log;
    }
}
