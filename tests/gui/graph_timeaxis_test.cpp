// The distance graph against time: each lap drawn against its own time in lap, the track cursor
// and the selection still distances shown at the axis lap's time, the choice kept in the
// settings string, and the time difference always against distance.

#include "graph_fixture.h"

#include "../model/lapfixture.h"
#include "graphs/cgraphtools_y.h"
#include "graphs/cplotmath.h"
#include "lapdata/ccarstate.h"
#include "ui/event.h"

#include <wx/app.h>
#include <wx/choice.h>

#include <vector>

using namespace graphtest;

namespace
{
// The loader gives every sample after the first 10 ms more than the one before; a lap that
// starts at distance 0 therefore reaches a distance at the time the fixture adds up below.
constexpr double kSampleTime = 0.01;

struct sStretch
{
    double until; // metres
    double speed; // m/s
};

// A lap of 1000 m driven at the given speeds, one sample every 10 ms, with the throttle full
// from stepUp to stepDown and closed elsewhere.
cRafWriter DrivenLap(const std::vector<sStretch>& stretches, double stepUp, double stepDown)
{
    cRafWriter w;
    w.trackLength = 1000.0f;
    double d = 0.0;
    for (const sStretch& stretch : stretches)
        for (; d < stretch.until - 1e-9; d += stretch.speed * kSampleTime)
        {
            sRafSample s;
            s.distance = static_cast<float>(d);
            s.speed = static_cast<float>(stretch.speed);
            s.y = s.distance;
            s.throttle = d >= stepUp && d < stepDown ? 1.0f : 0.0f;
            w.samples.push_back(s);
        }
    w.splits[0] = static_cast<int>(w.samples.size() * 10);
    return w;
}

// Longer than the longest lap a file holds drives at 20 m/s.
constexpr float kLongTrack = 36010.0f;

// 25 m/s all the way: 40 s, and time is distance / 25.
const std::vector<sStretch> kSteady = {{1000.0, 25.0}};
// 50 m/s but for 10 m/s from 400 m to 600 m: 8 s, then 20 s over the slow stretch, then 8 s.
const std::vector<sStretch> kSlowStretch = {{400.0, 50.0}, {600.0, 10.0}, {1000.0, 50.0}};

// The time the slow-stretch lap reaches a distance, by hand from its speeds.
double SlowStretchTime(double d)
{
    if (d <= 400.0)
        return d / 50.0;
    if (d <= 600.0)
        return 8.0 + (d - 400.0) / 10.0;
    return 28.0 + (d - 600.0) / 50.0;
}

// The columns where the lap's line crosses the row halfway between closed and full throttle:
// the throttle's steps. A step between two columns is a steep line, whose smoothed pixels are
// tints of the lap's blue; the grid is grey.
std::vector<int> StepColumns(cGraphY* graph, const cLap* lap)
{
    EXPECT_EQ(lap->GetColour(), *wxBLUE);
    const wxImage image = Render(graph);
    const int row = (graph->YToPixel(0.0f) + graph->YToPixel(100.0f)) / 2;
    std::vector<int> columns;
    for (int x = 0; x < image.GetWidth(); ++x)
        if (image.GetBlue(x, row) - image.GetRed(x, row) > 60)
            columns.push_back(x);
    return columns;
}

class TimeAxis : public testing::Test
{
protected:
    cLap* AddLap(const std::vector<sStretch>& stretches, double up, double down, const char* name)
    {
        cLap* lap = laps.Add(DrivenLap(stretches, up, down), name);
        h.graph->AddLap(lap);
        return lap;
    }

    cTestLaps laps;
    cGraphHarness h{wxSize(400, 200)};
};

// Receives what the graph posts to the main frame, in its place.
class cPosted
{
public:
    explicit cPosted(wxWindow* window) : m_Window(window)
    {
        m_Window->Bind(EVT_TSC_SETTRACKCURSORPOS, &cPosted::OnCursor, this);
        m_Window->Bind(EVT_TSC_SETTRACKSELECTION, &cPosted::OnSelection, this);
        SetAppEventTarget(m_Window);
    }
    ~cPosted()
    {
        SetAppEventTarget(nullptr);
        m_Window->Unbind(EVT_TSC_SETTRACKCURSORPOS, &cPosted::OnCursor, this);
        m_Window->Unbind(EVT_TSC_SETTRACKSELECTION, &cPosted::OnSelection, this);
    }
    cPosted(const cPosted&) = delete;
    cPosted& operator=(const cPosted&) = delete;

    int cursors = 0;
    float cursor = -1.0f;
    float firstCursor = -1.0f;
    int selections = 0;
    float start = 0.0f;
    float end = 0.0f;

private:
    void OnCursor(wxCommandEvent& event)
    {
        bool recentre = false;
        GetSetTrackCursorPos(event, cursor, recentre);
        if (cursors == 0)
            firstCursor = cursor;
        ++cursors;
    }
    void OnSelection(wxCommandEvent& event)
    {
        GetSetTrackSelection(event, start, end);
        ++selections;
    }

    wxWindow* m_Window;
};
} // namespace

TEST(TimeAxisDrawing, EachLapIsDrawnAgainstItsOwnTimeInLap)
{
    struct
    {
        const char* name;
        const std::vector<sStretch>& stretches;
        bool time;
        double up, down;         // metres
        double upX, downX, maxX; // where the steps and the end of the lap lie on the axis
    } const cases[] = {
        {"steady, distance", kSteady, false, 300.0, 800.0, 300.0, 800.0, 1000.0},
        {"steady, time", kSteady, true, 300.0, 800.0, 12.0, 32.0, 40.0},
        // The slow stretch takes 20 of the 36 seconds: the step after it, at 80 % of the lap,
        // lies at 89 % of the time.
        {"slow stretch, distance", kSlowStretch, false, 300.0, 800.0, 300.0, 800.0, 1000.0},
        {"slow stretch, time", kSlowStretch, true, 300.0, 800.0, SlowStretchTime(300.0),
         SlowStretchTime(800.0), 36.0},
    };
    for (const auto& c : cases)
    {
        cTestLaps laps;
        cGraphHarness h(wxSize(400, 200));
        cLap* lap = laps.Add(DrivenLap(c.stretches, c.up, c.down), "lap");
        h.graph->AddLap(lap);
        h.graph->SetChannel(LOGTYPE_THROTTLE, WHEELTYPE_FL);
        h.graph->SetTimeAxis(c.time);
        EXPECT_EQ(h.graph->IsXTime(), c.time) << c.name;
        // The whole lap fills the window: the last sample lies a sample short of the end.
        EXPECT_NEAR(h.graph->PixelToX(h.graph->GetClientSize().x), c.maxX, c.maxX * 0.01) << c.name;
        const std::vector<int> columns = StepColumns(h.graph, lap);
        ASSERT_FALSE(columns.empty()) << c.name;
        const int up = h.graph->XToPixel(static_cast<float>(c.upX));
        const int down = h.graph->XToPixel(static_cast<float>(c.downX));
        for (const int x : columns)
            EXPECT_TRUE(std::abs(x - up) <= 1 || std::abs(x - down) <= 1)
                << c.name << ": a step at column " << x << ", expected " << up << " and " << down;
        EXPECT_LE(columns.front(), up + 1) << c.name;
        EXPECT_GE(columns.back(), down - 1) << c.name;
    }
}

TEST_F(TimeAxis, CursorAndSelectionAreDistancesShownAtTheAxisLapsTime)
{
    AddLap(kSlowStretch, 300.0, 800.0, "slow");
    // A second lap, steady, is drawn but does not place the cursor: the first lap does.
    AddLap(kSteady, 300.0, 800.0, "steady");
    h.graph->SetTimeAxis(true);

    // The selection of the slow stretch shows the 20 s it took.
    h.graph->SetTrackSelection(400.0f, 600.0f);
    EXPECT_NEAR(h.graph->GetShownStart(), 8.0f, 0.15f);
    EXPECT_NEAR(h.graph->GetShownEnd(), 28.0f, 0.15f);
    for (const float d : {0.0f, 200.0f, 450.0f, 599.0f, 900.0f})
    {
        EXPECT_NEAR(h.graph->DistanceToX(d), SlowStretchTime(d), 0.011) << d;
        EXPECT_NEAR(h.graph->XToDistance(static_cast<float>(SlowStretchTime(d))), d, 0.5f) << d;
    }

    // The cursor's line stands at the slow lap's time at the cursor.
    h.graph->SetTrackSelection(0.0f, 1000.0f);
    h.graph->Refresh();
    h.graph->Update();
    const wxImage before = Capture(h.graph);
    h.graph->SetCrossHair(true);
    h.graph->SetTrackCursorPos(nullptr, 500.0f, false);
    ASSERT_TRUE(h.graph->IsCrossHairDrawn());
    const wxImage shown = Capture(h.graph);
    const int expected = h.graph->XToPixel(18.0f);
    std::vector<int> changed;
    for (int x = 0; x < shown.GetWidth(); ++x)
        if (shown.GetRed(x, 3) != before.GetRed(x, 3) ||
            shown.GetGreen(x, 3) != before.GetGreen(x, 3))
            changed.push_back(x);
    ASSERT_EQ(changed.size(), 1u);
    EXPECT_NEAR(changed[0], expected, 1);
    h.graph->SetCrossHair(false);

    // A click and a changed view publish distances.
    cPosted posted(h.frame);
    h.graph->OnClick(h.graph->XToPixel(18.0f), 50);
    ASSERT_TRUE(RunUntil([&posted] { return posted.cursors > 0; }));
    // What the idle time of that wait published is delivered and forgotten: the selection below
    // is what counts.
    wxTheApp->ProcessPendingEvents();
    posted.selections = 0;
    // A pixel is 0.09 s, 0.9 m on the slow stretch. The click's post comes first: the scroll bar
    // the zoom above brought may come to the graph only now, and its resize takes the cursor away.
    EXPECT_NEAR(posted.firstCursor, 500.0f, 1.0f);
    h.graph->SetTrackSelection(400.0f, 600.0f);
    h.graph->MarkViewChanged();
    ASSERT_TRUE(RunUntil([&posted] { return posted.selections > 0; }));
    EXPECT_NEAR(posted.start, 400.0f, 2.0f);
    EXPECT_NEAR(posted.end, 600.0f, 2.0f);
}

TEST_F(TimeAxis, TheReferenceLapPlacesTheAxis)
{
    AddLap(kSlowStretch, 300.0, 800.0, "slow");
    cLap* steady = AddLap(kSteady, 300.0, 800.0, "steady");
    h.graph->SetTimeAxis(true);
    EXPECT_NEAR(h.graph->DistanceToX(500.0f), 18.0f, 0.011f);
    h.graph->SetDeltaLap(steady);
    EXPECT_NEAR(h.graph->DistanceToX(500.0f), 20.0f, 0.011f);
    h.graph->SetTrackSelection(400.0f, 600.0f);
    EXPECT_NEAR(h.graph->GetShownStart(), 16.0f, 0.15f);
    EXPECT_NEAR(h.graph->GetShownEnd(), 24.0f, 0.15f);
}

TEST_F(TimeAxis, SwitchingTheAxisKeepsTheSelectionAndRedrawsTheKeptPicture)
{
    AddLap(kSlowStretch, 300.0, 800.0, "slow");
    h.graph->SetChannel(LOGTYPE_THROTTLE, WHEELTYPE_FL);
    h.graph->SetTrackSelection(200.0f, 700.0f);
    h.graph->Refresh();
    h.graph->Update();
    const int draws = h.graph->GetLayerDrawCount();
    h.graph->SetTimeAxis(true);
    EXPECT_NEAR(h.graph->GetShownStart(), SlowStretchTime(200.0), 0.15);
    EXPECT_NEAR(h.graph->GetShownEnd(), SlowStretchTime(700.0), 0.15);
    h.graph->Update();
    EXPECT_GT(h.graph->GetLayerDrawCount(), draws);
    EXPECT_TRUE(SamePixels(Capture(h.graph), Render(h.graph)));
    // And back: the same distances.
    h.graph->SetTimeAxis(false);
    EXPECT_NEAR(h.graph->GetShownStart(), 200.0f, 3.0f);
    EXPECT_NEAR(h.graph->GetShownEnd(), 700.0f, 3.0f);
}

TEST_F(TimeAxis, TheSettingsStringKeepsTheAxisAndOldStringsReadAsDistance)
{
    AddLap(kSteady, 300.0, 800.0, "steady");
    EXPECT_EQ(h.graph->GetSettings(), "data=spd;wheel=fl;delta=-1;");
    h.graph->SetTimeAxis(true);
    const wxString settings = h.graph->GetSettings();
    EXPECT_EQ(settings, "data=spd;wheel=fl;delta=-1;xaxis=time;");
    struct
    {
        const char* text;
        bool time;
    } const cases[] = {
        {"data=spd;wheel=fl;delta=-1;", false}, // written before the graph had a time axis
        {"data=thr;xaxis=time;", true},
        {"xaxis=distance;", false},
        {"xaxis=time;", true},
        {"xaxis=sideways;", false},
    };
    for (const auto& c : cases)
    {
        h.graph->SetSettings(c.text);
        EXPECT_EQ(h.graph->IsTimeAxisChosen(), c.time) << c.text;
        EXPECT_EQ(h.graph->IsXTime(), c.time) << c.text;
    }
    h.graph->SetSettings(settings);
    EXPECT_EQ(h.graph->GetSettings(), settings);
}

TEST_F(TimeAxis, TheTimeDifferenceStaysOnDistanceAndTheToolBarSaysSo)
{
    AddLap(kSlowStretch, 300.0, 800.0, "slow");
    AddLap(kSteady, 300.0, 800.0, "steady");
    auto* tools = static_cast<cGraphToolsY*>(h.view->GetTools());
    wxChoice* axis = tools->GetAxisChoice();
    EXPECT_TRUE(axis->IsEnabled());
    EXPECT_EQ(axis->GetSelection(), static_cast<int>(cGraphToolsY::AXIS_DISTANCE));

    // The user chooses Time.
    axis->SetSelection(cGraphToolsY::AXIS_TIME);
    wxCommandEvent choose(wxEVT_CHOICE, cGraphToolsY::ID_AXIS);
    choose.SetEventObject(axis);
    choose.SetInt(cGraphToolsY::AXIS_TIME);
    axis->GetEventHandler()->ProcessEvent(choose);
    EXPECT_TRUE(h.graph->IsXTime());
    EXPECT_NEAR(h.graph->PixelToX(h.graph->GetClientSize().x), 40.0f, 0.5f);

    // The channel Time goes back to distance.
    h.graph->SetChannel(LOGTYPE_TIME, WHEELTYPE_FL);
    tools->UpdateFromGraph();
    EXPECT_FALSE(h.graph->IsXTime());
    EXPECT_TRUE(h.graph->IsTimeAxisChosen());
    EXPECT_NEAR(h.graph->PixelToX(h.graph->GetClientSize().x), 1000.0f, 10.0f);
    EXPECT_FALSE(axis->IsEnabled());
    EXPECT_EQ(axis->GetSelection(), static_cast<int>(cGraphToolsY::AXIS_DISTANCE));
    EXPECT_EQ(axis->GetToolTipText(), "The time difference is always drawn against distance");

    // Another channel: the choice the user made holds again.
    h.graph->SetChannel(LOGTYPE_SPEED, WHEELTYPE_FL);
    tools->UpdateFromGraph();
    EXPECT_TRUE(h.graph->IsXTime());
    EXPECT_TRUE(axis->IsEnabled());
    EXPECT_EQ(axis->GetSelection(), static_cast<int>(cGraphToolsY::AXIS_TIME));
}

// The time axis reads the lap's one clock: over the longest lap a file holds, its last sample
// lies 1799.99 s after the first (a float summed 10 ms at a time put it 1.45 s later).
TEST(TimeAxisClock, TheLongestLapEndsAtItsLastSamplesTime)
{
    // At 20 m/s from 1 m past the line: the first sample at 0.05 s.
    constexpr int kSamples = 180000;
    cRafWriter w = lapfixture::Straight(kSamples);
    w.trackLength = kLongTrack;
    w.splits[0] = 1800100;
    cTestLaps laps;
    cGraphHarness h(wxSize(400, 200));
    cLap* lap = laps.Add(w, "long");
    h.graph->AddLap(lap);
    h.graph->SetTimeAxis(true);
    ASSERT_TRUE(h.graph->IsXTime());
    const cCarState* last = lap->GetState(kSamples - 1);
    EXPECT_NEAR(last->m_TimeInLap, 0.05 + 1799.99, 1e-3);
    EXPECT_EQ(h.graph->DistanceToX(last->GetDistance()), last->m_TimeInLap);

    // The curve's points lie at their samples' times, the last one too; on this axis a walk's
    // range is in seconds.
    cCurve* curve = h.graph->GetCurve(0);
    curve->Begin(last->m_TimeInLap - 1.0f, last->m_TimeInLap, 100);
    float x = 0.0f;
    float y = 0.0f;
    float lastX = 0.0f;
    while (curve->Next(x, y))
        lastX = x;
    EXPECT_EQ(lastX, last->m_TimeInLap);
}

// A first sample timed after its lap's end (0.2 m at 1e-5 m/s: 20000 s into a lap of 40 s) put
// the lap 20000 s along the axis and squeezed every lap beside it into a pixel; that clock, and
// the one of a first speed of 1e-30, starts at 0, and the lap fills the axis as any other.
TEST(TimeAxisClock, AFirstSampleTimedOutOfRangeStartsTheClockAtZero)
{
    for (const float speed : {1e-5f, 1e-30f})
    {
        cRafWriter w = DrivenLap(kSteady, 300.0, 800.0);
        w.samples[0].distance = 0.2f;
        w.samples[0].speed = speed;
        cTestLaps laps;
        cGraphHarness h(wxSize(400, 200));
        cLap* lap = laps.Add(w, "lap");
        h.graph->AddLap(lap);
        h.graph->SetTimeAxis(true);
        EXPECT_EQ(lap->GetState(0)->m_TimeInLap, 0.0f) << speed;
        EXPECT_NEAR(h.graph->PixelToX(h.graph->GetClientSize().x), 40.0, 0.4) << speed;
    }
}

// Before its first sample a lap is timed from the line at an even pace, as its clock says: the
// first two samples drawn out backwards put the line 0.06 s before the lap began, and a track
// shorter than the first sample's distance gave the axis a negative end.
TEST(TimeAxisClock, BeforeItsFirstSampleTheLapIsTimedFromTheLine)
{
    // From 1 m past the line at 25 m/s (0.04 s), the next sample 0.1 m on, 10 ms later.
    cRafWriter w = DrivenLap(kSteady, 300.0, 800.0);
    w.samples.erase(w.samples.begin(), w.samples.begin() + 4);
    w.samples[1].distance = 1.1f;
    cTestLaps laps;
    cGraphHarness h(wxSize(400, 200));
    h.graph->AddLap(laps.Add(w, "late"));
    h.graph->SetTimeAxis(true);
    EXPECT_NEAR(h.graph->DistanceToX(0.0f), 0.0f, 1e-6f);
    EXPECT_NEAR(h.graph->DistanceToX(0.5f), 0.02f, 1e-6f);
    EXPECT_NEAR(h.graph->DistanceToX(1.05f), 0.045f, 1e-6f);

    // The same lap on a track of 0.5 m: the axis ends at the time of its length, after the line.
    w.trackLength = 0.5f;
    w.player = "short";
    cGraphHarness shortTrack(wxSize(400, 200));
    shortTrack.graph->AddLap(laps.Add(w, "short"));
    shortTrack.graph->SetTimeAxis(true);
    EXPECT_NEAR(shortTrack.graph->DistanceToX(0.5f), 0.02f, 1e-6f);
}

TEST(TimeLabels, MinutesAndSecondsRoundedOnce)
{
    struct
    {
        double seconds;
        int decimals;
        const char* text;
    } const cases[] = {
        {0.0, 0, "0:00"},     {65.3, 1, "1:05.3"},     {65.3, 0, "1:05"},      {59.96, 1, "1:00.0"},
        {59.6, 0, "1:00"},    {98.912, 3, "1:38.912"}, {125.25, 2, "2:05.25"}, {-3.5, 1, "-0:03.5"},
        {-0.01, 1, "0:00.0"}, {600.0, 1, "10:00.0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(cPlotMath::FormatTime(c.seconds, c.decimals), c.text) << c.seconds;
}
