// The distance graph and its tool bar: differences from a reference lap, the channel Time,
// settings strings, sampling by stride and what a paint shows.

#include "graph_fixture.h"

#include "../model/lapfixture.h"
#include "graphs/ccurve_y.h"
#include "graphs/cgraphtools_y.h"
#include "lapdata/ccarstate.h"
#include "util/cassertreport.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>

using namespace graphtest;

namespace
{
// Checks a distance graph and its tool bar against two laps of equal length and sampling, whose
// speeds are 4 m/s apart at every distance. Lap a is added first, so it is curve 0 and index 0 in
// settings strings, and b is 1. Tests set the graph's state directly or through tool bar events.
// They then compare curve points with the lap's own values, or examine pixels and settings
// strings.
class DistanceGraph : public testing::Test
{
protected:
    void SetUp() override
    {
        a = laps.Add(WaveLap(2000, 1000.0f, 30.0f), "a");
        b = laps.Add(WaveLap(2000, 1000.0f, 34.0f), "b");
        h.graph->AddLap(a);
        h.graph->AddLap(b);
    }

    // Every point a curve draws over the whole lap.
    static std::vector<std::pair<float, float>> Points(cCurve* curve, int count = 100)
    {
        std::vector<std::pair<float, float>> points;
        // Begin sets the range and the wanted number of points and must come before the first
        // Next, which then fills x and y until it returns false.
        curve->Begin(0.0f, 1000.0f, count);
        float x = 0.0f;
        float y = 0.0f;
        while (curve->Next(x, y))
            points.emplace_back(x, y);
        return points;
    }

    // Declared before h, so that the graph is destroyed while its laps still exist.
    cTestLaps laps;
    cLap* a = nullptr;
    cLap* b = nullptr;
    cGraphHarness h;
};
} // namespace

TEST_F(DistanceGraph, DifferenceIsTakenAtEqualDistanceAndZeroForTheReferenceItself)
{
    // With a as reference its own curve must be exactly 0. Both laps swing alike, so b lies 34 -
    // 30 = 4 m/s, or 14.4 km/h, above it throughout.
    h.graph->SetDeltaLap(a);
    for (const auto& p : Points(h.graph->GetCurve(0)))
        EXPECT_EQ(p.second, 0.0f) << p.first;
    for (const auto& p : Points(h.graph->GetCurve(1)))
    {
        const float expected = b->GetValueAt(p.first, LOGTYPE_SPEED, WHEELTYPE_FL) -
                               a->GetValueAt(p.first, LOGTYPE_SPEED, WHEELTYPE_FL);
        EXPECT_NEAR(p.second, expected, 1e-3) << p.first;
    }
}

// The time difference takes the reference's time in lap by the rule of every other time at a
// distance: before the reference's first sample the car came from the line at an even pace. The
// difference read the first sample's time there, and showed a driver recorded from 5 m on 0.2 s
// ahead of himself on the line.
TEST(TimeDifference, TheReferencesTimeBeforeItsFirstSampleComesFromTheLine)
{
    cTestLaps laps;
    cGraphHarness h;
    // The lap at 20 m/s and the reference at 25 m/s, both from the line; the reference's samples
    // before 5 m are not in its file, so that its first sample is 0.2 s into the lap.
    cRafWriter reference = lapfixture::Paced({{1000, 25}});
    reference.samples.erase(reference.samples.begin(), reference.samples.begin() + 20);
    ASSERT_FLOAT_EQ(reference.samples.front().distance, 5.0f);
    cLap* ref = laps.Add(reference, "reference");
    cLap* lap = laps.Add(lapfixture::Paced({{1000, 20}}), "steady");
    h.graph->AddLap(lap);
    h.graph->AddLap(ref);
    h.graph->SetChannel(LOGTYPE_TIME, WHEELTYPE_FL);
    h.graph->SetDeltaLap(ref);
    cCurve* curve = h.graph->GetCurve(h.graph->FindCurve(lap));
    curve->Begin(0.0f, 20.0f, 1000);
    float x = 0.0f;
    float y = 0.0f;
    int points = 0;
    // d / 20 - d / 25 everywhere, on either side of the reference's first sample.
    while (curve->Next(x, y))
    {
        EXPECT_NEAR(y, x / 100.0, 1e-4) << x;
        ++points;
    }
    EXPECT_GT(points, 50);
}

TEST_F(DistanceGraph, RemovingTheReferenceLapGivesPlainValuesAndResetsZoomY)
{
    h.graph->SetDeltaEnabled(true);
    h.graph->SetDeltaLap(a);
    h.graph->SetZoomY(3.0f);
    h.graph->RemoveLap(a);
    EXPECT_EQ(h.graph->GetDeltaLap(), nullptr);
    EXPECT_EQ(h.graph->GetZoomY(), 1.0f);
    // Only the reference is lost; the wish for differences stays on, and a lap added to the
    // emptied graph can meet it.
    EXPECT_TRUE(h.graph->IsDeltaEnabled());
    ASSERT_EQ(h.graph->GetCurveCount(), 1);
    const auto points = Points(h.graph->GetCurve(0));
    EXPECT_NEAR(points[10].second, b->GetValueAt(points[10].first, LOGTYPE_SPEED, WHEELTYPE_FL), 1e-3);
}

// A graph that wants a difference took the first lap it was given, whatever the reference
// everything else compared with.
TEST_F(DistanceGraph, AGraphWantingADifferenceComparesWithTheWindowsReferenceFromItsFirstLap)
{
    h.graph->RemoveAllLaps();
    h.graph->SetDeltaEnabled(true);
    // Of the laps' equal times, a came first: it is the fastest lap, the default reference.
    h.graph->AddLap(b);
    EXPECT_EQ(h.graph->GetDeltaLap(), a);
    h.graph->AddLap(a);
    EXPECT_EQ(h.graph->GetDeltaLap(), a);
    EXPECT_EQ(h.graph->GetOwnDeltaLap(), nullptr);
}

TEST_F(DistanceGraph, StrideDeliversAboutTheRequestedPointsAndReachesTheEnd)
{
    // Half an hour of samples, 180 to a metre. For 50 points the curve must step about 3600
    // samples at a time; up to two extra points are allowed for reaching the end.
    cLap* longLap = laps.Add(WaveLap(180000, 1000.0f, 32.0f), "long");
    cCurveY curve(longLap);
    for (const int count : {50, 200, 800})
    {
        const auto points = Points(&curve, count);
        EXPECT_GE(static_cast<int>(points.size()), count) << count;
        EXPECT_LE(static_cast<int>(points.size()), count + 2) << count;
    }
    // A visible range delivers its points from the sample before its start to one past its end.
    curve.Begin(400.0f, 500.0f, 100);
    float x = 0.0f;
    float y = 0.0f;
    ASSERT_TRUE(curve.Next(x, y));
    EXPECT_LE(x, 400.0f);
    float last = x;
    while (curve.Next(x, y))
        last = x;
    EXPECT_GT(last, 500.0f);
}

TEST_F(DistanceGraph, PaintShowsEveryVisibleLapInItsColour)
{
    const wxImage image = Render(h.graph);
    EXPECT_GT(CountPixels(image, a->GetColour()), 20);
    EXPECT_GT(CountPixels(image, b->GetColour()), 20);
    a->SetVisible(false);
    const wxImage hidden = Render(h.graph);
    // Not one pixel may remain, so this relies on the lap's colour being used for nothing else in
    // the picture.
    EXPECT_EQ(CountPixels(hidden, a->GetColour()), 0);
    EXPECT_GT(CountPixels(hidden, b->GetColour()), 20);
    a->SetVisible(true);
}

TEST_F(DistanceGraph, SelectionFillsTheWidth)
{
    h.graph->SetTrackSelection(250.0f, 500.0f);
    // 1000 m / 250 m = 4. At 400 pixels across, the tolerance of 2.5 m is four pixels.
    EXPECT_FLOAT_EQ(h.graph->GetZoomX(), 4.0f);
    EXPECT_NEAR(h.graph->GetShownStart(), 250.0f, 2.5f);
    EXPECT_NEAR(h.graph->GetShownEnd(), 500.0f, 2.5f);
    // A selection shorter than a hundredth of the lap shows more than the selection.
    h.graph->SetTrackSelection(600.0f, 601.0f);
    // 1000 m / 1 m would be a zoom of 1000; it stops at 100, which shows 10 m from the start of
    // the selection.
    EXPECT_FLOAT_EQ(h.graph->GetZoomX(), 100.0f);
    EXPECT_NEAR(h.graph->GetShownStart(), 600.0f, 0.1f);
}

TEST_F(DistanceGraph, SettingsStringsRoundTripAndReadCodesOrNumbers)
{
    h.graph->SetChannel(LOGTYPE_THROTTLE, WHEELTYPE_RR);
    h.graph->SetDeltaLap(b);
    const wxString settings = h.graph->GetSettings();
    EXPECT_EQ(settings, wxString::Format("data=%s;wheel=%s;delta=1;",
                                         cCarState::GetLogCode(LOGTYPE_THROTTLE),
                                         cCarState::GetWheelCode(WHEELTYPE_RR)));
    // The difference: the lap taken from, and the graph's own lap (null: the window's reference,
    // a, the first loaded of the two laps' equal times).
    struct
    {
        const char* text;
        int log;
        int wheel;
        cLap* delta;
        cLap* own;
    } const cases[] = {
        {"", LOGTYPE_THROTTLE, WHEELTYPE_RR, b, b},
        {"DATA=SPD;", LOGTYPE_SPEED, WHEELTYPE_RR, b, b},
        {"data=3;", LOGTYPE_GEAR, WHEELTYPE_RR, b, b},
        {"data=77;wheel=99;", LOGTYPE_GEAR, WHEELTYPE_RR, b, b}, // out of range: kept
        // Numbers that an int would wrap round into the range are out of it just the same.
        {"data=4294967299;wheel=-4294967294;", LOGTYPE_GEAR, WHEELTYPE_RR, b, b},
        {"delta=0;type=1;size=5000;", LOGTYPE_GEAR, WHEELTYPE_RR, a, a},
        {"delta=7;", LOGTYPE_GEAR, WHEELTYPE_RR, a, nullptr}, // not loaded: the reference
        {"delta=1;", LOGTYPE_GEAR, WHEELTYPE_RR, b, b},
        {"delta=ref;", LOGTYPE_GEAR, WHEELTYPE_RR, a, nullptr},
        {"delta=-4294967295;", LOGTYPE_GEAR, WHEELTYPE_RR, nullptr, nullptr},
        {"delta=1;", LOGTYPE_GEAR, WHEELTYPE_RR, b, b},
        {"delta=-1;", LOGTYPE_GEAR, WHEELTYPE_RR, nullptr, nullptr},
    };
    for (const auto& c : cases)
    {
        h.graph->SetSettings(c.text);
        EXPECT_EQ(h.graph->GetLogType(), c.log) << c.text;
        EXPECT_EQ(h.graph->GetWheelType(), c.wheel) << c.text;
        EXPECT_EQ(h.graph->GetDeltaLap(), c.delta) << c.text;
        EXPECT_EQ(h.graph->GetOwnDeltaLap(), c.own) << c.text;
    }
    EXPECT_FALSE(h.graph->IsDeltaEnabled());
    h.graph->SetSettings(settings);
    EXPECT_EQ(h.graph->GetSettings(), settings);
    h.graph->SetDeltaLap(nullptr);
    EXPECT_EQ(h.graph->GetSettings(), wxString::Format("data=%s;wheel=%s;delta=ref;",
                                                       cCarState::GetLogCode(LOGTYPE_THROTTLE),
                                                       cCarState::GetWheelCode(WHEELTYPE_RR)));
}

TEST_F(DistanceGraph, ItsOwnSettingsChangeNothingVisible)
{
    h.graph->SetChannel(LOGTYPE_TIME, WHEELTYPE_FL);
    h.graph->SetDeltaLap(b);
    h.graph->SetTrackSelection(200.0f, 600.0f);
    const wxImage before = Render(h.graph);
    // Applying unchanged settings must leave zoom and scroll position alone too, or the picture
    // would differ.
    h.graph->SetSettings(h.graph->GetSettings());
    EXPECT_TRUE(SamePixels(Render(h.graph), before));
    EXPECT_EQ(h.graph->GetDeltaLap(), b);
}

// A session is restored before its laps are loaded again: a difference it names compares with
// the window's reference once there is one, and the string keeps saying so.
TEST(DistanceGraphSettings, ADifferenceReadBeforeItsLapsComparesWithTheReferenceOnceTheyCome)
{
    cGraphHarness h;
    cTestLaps laps;
    h.graph->SetSettings("data=thr;delta=0;");
    EXPECT_EQ(h.graph->GetDeltaLap(), nullptr);
    EXPECT_TRUE(h.graph->IsDeltaEnabled());
    EXPECT_EQ(h.graph->GetSettings(), "data=thr;wheel=fl;delta=ref;");
    cRafWriter slow = WaveLap(200, 1000.0f, 30.0f);
    slow.splits[0] = 3000;
    cLap* first = laps.Add(slow, "first");
    h.graph->AddLap(first);
    EXPECT_EQ(h.graph->GetDeltaLap(), first);
    // A faster lap is the reference from the moment it joins the graph.
    cRafWriter fast = WaveLap(200, 1000.0f, 40.0f);
    fast.splits[0] = 2000;
    cLap* second = laps.Add(fast, "second");
    h.graph->AddLap(second);
    EXPECT_EQ(h.graph->GetDeltaLap(), second);
    EXPECT_EQ(h.graph->GetSettings(), "data=thr;wheel=fl;delta=ref;");
}

TEST_F(DistanceGraph, ValueTextsFollowTheTickStep)
{
    h.graph->SetChannel(LOGTYPE_GEAR, WHEELTYPE_FL);
    const wxString gear = h.graph->GetValueText(a);
    // Gears are whole numbers, so neither the value nor the difference below may show decimals.
    EXPECT_EQ(gear.Find('.'), wxNOT_FOUND) << gear;
    h.graph->SetDeltaLap(a);
    EXPECT_EQ(h.graph->GetValueText(a), "0");
}

TEST_F(DistanceGraph, ToolBarTurnsTimeIntoADifference)
{
    auto* tools = new cGraphToolsY(h.view, h.graph);
    wxChoice* channel = tools->GetChannelChoice();
    auto pick = [&](const wxString& text) {
        channel->SetStringSelection(text);
        wxCommandEvent e(wxEVT_CHOICE, cGraphToolsY::ID_CHANNEL);
        e.SetEventObject(channel);
        channel->GetEventHandler()->ProcessEvent(e);
    };
    // The window's reference, named, then the two laps.
    ASSERT_EQ(tools->GetLapChoice()->GetCount(), 3u);
    EXPECT_EQ(tools->GetLapChoice()->GetString(0), "a, the fastest lap");
    EXPECT_EQ(tools->GetLapChoice()->GetString(2), "b");
    EXPECT_FALSE(tools->GetDeltaCheck()->GetValue());
    pick(cCarState::GetLogName(LOGTYPE_TIME));
    EXPECT_EQ(h.graph->GetLogType(), LOGTYPE_TIME);
    EXPECT_TRUE(tools->GetDeltaCheck()->GetValue());
    EXPECT_EQ(h.graph->GetDeltaLap(), a);
    EXPECT_EQ(tools->GetLapChoice()->GetSelection(), 0);
    EXPECT_TRUE(tools->GetLapChoice()->IsEnabled());
    pick(cCarState::GetLogName(LOGTYPE_SPEED));
    EXPECT_FALSE(tools->GetDeltaCheck()->GetValue());
    EXPECT_EQ(h.graph->GetDeltaLap(), nullptr);
    // A separator is no channel: the graph keeps Speed and the choice shows it again.
    pick("----------------------------------");
    EXPECT_EQ(h.graph->GetLogType(), LOGTYPE_SPEED);
    EXPECT_EQ(channel->GetStringSelection(), cCarState::GetLogName(LOGTYPE_SPEED));
}

// A graph restored as a time difference kept "Difference with" ticked when switched to Speed, and
// showed speed differences nobody asked for.
TEST_F(DistanceGraph, TimeTicksTheDifferenceAndAnotherChannelGetsBackWhatTheGraphHad)
{
    auto* tools = new cGraphToolsY(h.view, h.graph);
    const auto pick = [&](int log)
    {
        tools->GetChannelChoice()->SetStringSelection(cCarState::GetLogName(log));
        wxCommandEvent e(wxEVT_CHOICE, cGraphToolsY::ID_CHANNEL);
        e.SetEventObject(tools->GetChannelChoice());
        tools->GetChannelChoice()->GetEventHandler()->ProcessEvent(e);
    };
    const wxString time = cCarState::GetLogCode(LOGTYPE_TIME);
    // The settings the graph starts from, and "Difference with" on Time and then on Speed.
    const struct
    {
        wxString settings;
        bool onTime;
        bool onSpeed;
    } cases[] = {
        {"data=spd;delta=-1;", true, false},
        {"data=spd;delta=ref;", true, true},
        {"data=" + time + ";delta=ref;", true, false}, // a session of a time difference
        {"data=" + time + ";delta=-1;", false, false}, // unticked on Time by the user
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.settings);
        h.graph->SetSettings("data=thr;delta=-1;");
        h.graph->SetSettings(c.settings);
        tools->UpdateFromGraph();
        pick(LOGTYPE_TIME);
        EXPECT_EQ(tools->GetDeltaCheck()->GetValue(), c.onTime);
        EXPECT_EQ(h.graph->GetDeltaLap() != nullptr, c.onTime);
        pick(LOGTYPE_SPEED);
        EXPECT_EQ(tools->GetDeltaCheck()->GetValue(), c.onSpeed);
        EXPECT_EQ(h.graph->GetDeltaLap() != nullptr, c.onSpeed);
    }
}

// The lap choice of a graph: its first entry follows the window's reference, any other is the
// graph's own lap, named in the choice; the own lap closed gives the reference back.
TEST_F(DistanceGraph, TheLapChoicePicksTheGraphsOwnLapOrTheWindowsReference)
{
    auto* tools = static_cast<cGraphToolsY*>(h.view->GetTools());
    wxChoice* choice = tools->GetLapChoice();
    const auto choose = [&](int item)
    {
        choice->SetSelection(item);
        wxCommandEvent e(wxEVT_CHOICE, cGraphToolsY::ID_LAP);
        e.SetEventObject(choice);
        choice->GetEventHandler()->ProcessEvent(e);
    };
    h.graph->SetDeltaEnabled(true);
    tools->UpdateFromGraph();
    EXPECT_EQ(h.graph->DescribeDeltaLap(), "a, the fastest lap");
    choose(2);
    EXPECT_EQ(h.graph->GetDeltaLap(), b);
    EXPECT_EQ(h.graph->GetOwnDeltaLap(), b);
    EXPECT_EQ(choice->GetStringSelection(), "b");
    EXPECT_EQ(h.graph->DescribeDeltaLap(), "b, chosen for this graph");
    choose(0);
    EXPECT_EQ(h.graph->GetDeltaLap(), a);
    EXPECT_EQ(h.graph->GetOwnDeltaLap(), nullptr);

    // Never a flat line: the lap chosen goes, the curves compare with the reference again.
    choose(1);
    EXPECT_EQ(h.graph->GetOwnDeltaLap(), a);
    cRafWriter w = WaveLap(2000, 1000.0f, 38.0f);
    w.player = "third";
    cLap* c = laps.Add(w, "c");
    h.graph->AddLap(c);
    h.graph->RemoveLap(a);
    cMgr::GetMgr()->RemoveLap(a);
    h.view->UpdatePane();
    EXPECT_EQ(h.graph->GetOwnDeltaLap(), nullptr);
    ASSERT_EQ(h.graph->GetDeltaLap(), b);
    EXPECT_EQ(choice->GetSelection(), 0);
    const auto points = Points(h.graph->GetCurve(1));
    EXPECT_NEAR(points[10].second,
                c->GetValueAt(points[10].first, LOGTYPE_SPEED, WHEELTYPE_FL) -
                    b->GetValueAt(points[10].first, LOGTYPE_SPEED, WHEELTYPE_FL),
                1e-3);
    EXPECT_NEAR(points[10].second, 4.0f * 3.6f, 1e-2); // 4 m/s faster, in km/h
}

TEST_F(DistanceGraph, ToolBarOffersFitAndCloseOnlyWhenTheyCanAct)
{
    auto* tools = new cGraphToolsY(h.view, h.graph);
    EXPECT_TRUE(tools->GetFitButton()->IsEnabled());
    a->SetVisible(false);
    b->SetVisible(false);
    tools->UpdateFromGraph();
    EXPECT_FALSE(tools->GetFitButton()->IsEnabled());
    a->SetVisible(true);
    b->SetVisible(true);
    tools->SetFirstLast(true, true);
    EXPECT_TRUE(tools->GetCloseButton()->IsShown());
    EXPECT_FALSE(tools->GetCloseButton()->IsEnabled());
    tools->SetFirstLast(true, false);
    EXPECT_TRUE(tools->GetCloseButton()->IsEnabled());
}

TEST_F(DistanceGraph, LapChoiceSelectsTheReferenceOrTheFirstLap)
{
    auto* tools = static_cast<cGraphToolsY*>(h.view->GetTools());
    wxChoice* choice = tools->GetLapChoice();
    EXPECT_EQ(cGraphTools::FillLapChoice(choice, b), 1);
    EXPECT_EQ(choice->GetSelection(), 1);
    EXPECT_EQ(cGraphTools::FillLapChoice(choice, nullptr), -1);
    EXPECT_EQ(choice->GetSelection(), 0);
    h.graph->RemoveAllLaps();
    cMgr::GetMgr()->Clear();
    EXPECT_EQ(cGraphTools::FillLapChoice(choice, nullptr), -1);
    EXPECT_EQ(choice->GetSelection(), wxNOT_FOUND);
    EXPECT_TRUE(choice->IsEmpty());
}
