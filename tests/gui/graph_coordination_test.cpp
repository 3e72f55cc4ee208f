// The main frame keeps the track cursor and the selection and hands every change to every view.

#include "graph_fixture.h"

#include "graphs/cgraphcontainer.h"
#include "graphs/cruler.h"
#include "util/cassertreport.h"

using namespace graphtest;

namespace
{
// Opens the main frame on one generated lap 1000 m long and checks how selection, cursor,
// cross-hair, rulers and lap list travel from the frame to its graphs. SetUp gives the lap to the
// views already open and selects its whole length, so each test starts from the same state. The
// tests then change the frame, or send a mouse event to one graph, and read the result back from
// the frame and the graphs. Where a result depends on queued or idle work, Flush has to run before
// it is read.
class ViewCoordination : public testing::Test
{
protected:
    void SetUp() override
    {
        WriteLaterStartConfig();
        frame = OpenMainFrame();
        ASSERT_NE(frame, nullptr);
        lap = laps.Add(WaveLap(2000, 1000.0f, 30.0f), "a");
        for (int i = 0; i < frame->GetGraphs()->GetViewCount(); ++i)
            frame->GetGraphs()->GetView(i)->AddLap(lap);
        frame->SetTrackSelection(0.0f, 1000.0f);
        frame->UpdateAll();
        Flush();
    }
    // The laps are closed while the frame still exists; the laps member is destroyed only after
    // this has returned.
    void TearDown() override
    {
        frame->CloseAll();
        CloseMainFrame();
    }

    cGraph* Graph(int i) const { return frame->GetGraphs()->GetView(i)->GetGraph(); }

    cMainFrame* frame = nullptr;
    cTestLaps laps;
    cLap* lap = nullptr;
};
} // namespace

TEST_F(ViewCoordination, CursorMovesTheSelectionOnlyWhenRecentringOutsideIt)
{
    struct
    {
        float selStart, selEnd;
        float cursor;
        bool recentre;
        float newStart, newEnd;
        float newCursor;
    } const cases[] = {
        {200, 400, 300, true, 200, 400, 300},     // inside: never moves
        {200, 400, 390, true, 200, 400, 390},
        {200, 400, 700, false, 200, 400, 700},    // outside but no recentring
        {200, 400, 700, true, 600, 800, 700},     // slides so its middle is the cursor
        {200, 400, 50, true, 0, 200, 50},        // stops at the start
        {200, 400, 990, true, 800, 1000, 990},    // stops at the lap length
        // Wider than the lap: the end wins, and the cursor, still outside, goes to the middle.
        {0, 1200, 1300, true, -200, 1000, 400},
    };
    // With recentring, the 200 m selection around cursor 700 becomes 700 - 100 to 700 + 100.
    // Around 50 it would be -50 to 150 and is pushed to 0 to 200; around 990 it would be 890 to
    // 1090 and is pushed back to 800 to 1000. The 1200 m one would be 700 to 1900; ending it at
    // 1000 puts its start at -200 and its middle at 400.
    for (const auto& c : cases)
    {
        // This may itself move the cursor left by the previous case, which doesn't matter because
        // the next call sets it anew.
        frame->SetTrackSelection(c.selStart, c.selEnd);
        frame->SetTrackCursorPos(nullptr, c.cursor, c.recentre);
        EXPECT_FLOAT_EQ(frame->GetSelStart(), c.newStart) << c.cursor;
        EXPECT_FLOAT_EQ(frame->GetSelEnd(), c.newEnd) << c.cursor;
        EXPECT_FLOAT_EQ(frame->GetTrackCursorPos(), c.newCursor);
    }
}

TEST_F(ViewCoordination, SelectionExcludingTheCursorMovesItToTheMiddle)
{
    frame->SetTrackCursorPos(nullptr, 100.0f, false);
    // The cursor at 100 lies outside 400 to 600, so it goes to (400 + 600) / 2 = 500 and the
    // selection stays as given.
    frame->SetTrackSelection(400.0f, 600.0f);
    EXPECT_FLOAT_EQ(frame->GetTrackCursorPos(), 500.0f);
    EXPECT_FLOAT_EQ(frame->GetSelStart(), 400.0f);
}

TEST_F(ViewCoordination, EveryDistanceGraphFollowsTheSelectionAndANewViewShowsIt)
{
    frame->AddGraph(GRAPHTYPE_Y, 10000, true);
    frame->SetCrosshair(true);
    frame->SetTrackSelection(250.0f, 500.0f);
    frame->SetTrackCursorPos(nullptr, 300.0f, false);
    // Added after the cross-hair and the selection were set, this view can't have received those
    // calls and must get the state when it is created or updated.
    cGraphView* added = frame->AddGraph(GRAPHTYPE_Y, 10000, false);
    EXPECT_TRUE(added->GetGraph()->IsCrossHairDrawn());
    frame->UpdateAll();
    Flush();
    for (int i = 0; i < frame->GetGraphs()->GetViewCount(); ++i)
    {
        cGraph* g = Graph(i);
        // The tolerance is two hundredths of the 250 m selected, 5 m.
        const float unit = 250.0f / 100.0f * 2;
        EXPECT_NEAR(g->GetShownStart(), 250.0f, unit) << i;
        EXPECT_NEAR(g->GetShownEnd(), 500.0f, unit) << i;
    }
}

TEST_F(ViewCoordination, ScrollingOneGraphScrollsTheOthersAtTheNextIdleTime)
{
    frame->AddGraph(GRAPHTYPE_Y, 10000, true);
    // A quarter of the lap leaves room to scroll; with the whole lap selected the start could not
    // move forward.
    frame->SetTrackSelection(0.0f, 250.0f);
    Flush();
    cGraph* first = Graph(0);
    wxMouseEvent wheel = Mouse(first, wxEVT_MOUSEWHEEL, 10, 10);
    // One notch backwards, which moves the selection towards the end of the lap and keeps its
    // width.
    wheel.m_wheelRotation = -120;
    wheel.m_wheelDelta = 120;
    wheel.SetId(wxID_ANY);
    Send(first, wheel);
    Flush();
    EXPECT_GT(frame->GetSelStart(), 0.0f);
    EXPECT_NEAR(Graph(1)->GetShownStart(), first->GetShownStart(), 2.0f);
    EXPECT_NEAR(frame->GetSelEnd() - frame->GetSelStart(), 250.0f, 3.0f);
}

TEST_F(ViewCoordination, ClosingAllLapsResetsSelectionCursorAndZoom)
{
    frame->SetTrackSelection(100.0f, 200.0f);
    frame->SetTrackCursorPos(nullptr, 150.0f, false);
    frame->CloseAll();
    // Without laps the selection falls back to 0 to 1, so it keeps a width above zero, and the
    // cursor goes below zero, off the track. TearDown calls CloseAll again, so it must also work
    // with nothing loaded.
    EXPECT_FLOAT_EQ(frame->GetSelStart(), 0.0f);
    EXPECT_FLOAT_EQ(frame->GetSelEnd(), 1.0f);
    EXPECT_LT(frame->GetTrackCursorPos(), 0.0f);
    EXPECT_EQ(Graph(0)->GetZoomX(), 1.0f);
    EXPECT_EQ(Graph(0)->GetCurveCount(), 0);
}

TEST_F(ViewCoordination, NewViewShowsTheLoadedLapsOnceEachInManagerOrder)
{
    // The test hands this lap to no view itself: both curves checked below come from AddGraph.
    cLap* second = laps.Add(WaveLap(2000, 1000.0f, 36.0f), "b");
    cGraphView* added = frame->AddGraph(GRAPHTYPE_Y, 10000, true);
    cGraph* g = added->GetGraph();
    ASSERT_EQ(g->GetCurveCount(), 2);
    EXPECT_EQ(g->GetCurve(0)->GetLap(), lap);
    EXPECT_EQ(g->GetCurve(1)->GetLap(), second);

    // Given again, a lap it shows is refused with a report, not kept and drawn twice.
    cAssertReport::cCapture capture;
    added->AddLap(second);
    EXPECT_EQ(capture.Count(), 1u);
    EXPECT_EQ(g->GetCurveCount(), 2);
}

TEST_F(ViewCoordination, XRulersOptionHidesTheRulerAndTheGraphTakesItsRow)
{
    cGraphView* view = frame->GetGraphs()->GetView(0);
    // Measured with the ruler shown, this height must be exceeded without it and matched exactly
    // once it is back.
    const int height = view->GetGraph()->GetClientSize().y;
    frame->SetXRulers(false);
    Flush();
    EXPECT_FALSE(view->GetRulerX()->IsShown());
    EXPECT_GT(view->GetGraph()->GetClientSize().y, height);
    frame->SetXRulers(true);
    Flush();
    EXPECT_TRUE(view->GetRulerX()->IsShown());
    EXPECT_EQ(view->GetGraph()->GetClientSize().y, height);
}
