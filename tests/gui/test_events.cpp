// Each custom event posted to the main frame, and what its handler does.

#include "app/capp.h"
#include "app/clog.h"
#include "app/cmainframe.h"
#include "app/event.h"
#include "graphs/cgraphcontainer.h"
#include "graphs/cgraphview.h"
#include "guitestenv.h"
#include "lapdata/clap.h"
#include "lapdata/cmgr.h"
#include "lapfiles.h"
#include "util/cassertreport.h"

#include <gtest/gtest.h>
#include <wx/aui/aui.h>

#include <thread>
#include <vector>

namespace
{
// A graph view that writes down what the frame tells it.
class cRecordingView : public cGraphView
{
public:
    explicit cRecordingView(wxWindow* parent) : cGraphView(parent, GRAPHTYPE_Y) {}

    void SetTrackCursorPos(cGraphView* source, float distance, bool recentre) override
    {
        cursor.push_back({distance, recentre});
        sources.push_back(source);
    }
    void SetTrackSelection(float start, float end) override { selection.push_back({start, end}); }
    void LapVisibilityChanged(cLap* lap, bool shown) override
    {
        visibility.push_back({lap, shown});
    }
    void SyncFrom(cGraphView* other) override { syncedFrom.push_back(other); }

    std::vector<std::pair<float, bool>> cursor;
    std::vector<cGraphView*> sources;
    std::vector<std::pair<float, float>> selection;
    std::vector<std::pair<cLap*, bool>> visibility;
    std::vector<cGraphView*> syncedFrom;
};

class cEventTest : public cFrameTest
{
protected:
    cRecordingView* AddRecordingView()
    {
        auto* view = new cRecordingView(m_Frame->GetGraphs());
        m_Frame->GetGraphs()->AddView(view, 10000);
        return view;
    }

    // Loads laps of the given names, one sample every 0.2 m.
    void LoadLaps(std::initializer_list<const char*> names, int samples = 2000)
    {
        for (const char* name : names)
            m_Frame->QueueFile(lapfiles::Good(name, samples));
        ASSERT_TRUE(WaitForLoads());
    }

    std::vector<cGraphView*> Views() const
    {
        std::vector<cGraphView*> views;
        for (int i = 0; i < m_Frame->GetGraphs()->GetViewCount(); ++i)
            views.push_back(m_Frame->GetGraphs()->GetView(i));
        return views;
    }

    wxAuiPaneInfo& Pane(const char* name) { return m_Frame->GetAuiMgr().GetPane(name); }
};
} // namespace

TEST(cEventBeforeFrame, EventsPostedBeforeTheMainFrameExistsAreDropped)
{
    ASSERT_EQ(wxGetApp().GetMainFrame(), nullptr);
    PostOpenFile(lapfiles::Good("early"));
    PostSetTrackSelection(5.0f, 6.0f);
    Flush();

    cMainFrame* frame = OpenMainFrame();
    ASSERT_NE(frame, nullptr);
    Flush();
    EXPECT_FALSE(wxIsBusy());
    EXPECT_EQ(cMgr::GetMgr()->GetLapCount(), 0u);
    EXPECT_EQ(frame->GetSelStart(), 0.0f);
    EXPECT_EQ(frame->GetSelEnd(), 1.0f);
    CloseMainFrame();
}

TEST_F(cEventTest, CursorAndSelectionTravelAsFloatsAndReachEveryView)
{
    LoadLaps({"lap"});
    cRecordingView* view = AddRecordingView();

    PostSetTrackSelection(100.25f, 200.5f);
    Flush();
    EXPECT_EQ(m_Frame->GetSelStart(), 100.25f);
    EXPECT_EQ(m_Frame->GetSelEnd(), 200.5f);
    ASSERT_FALSE(view->selection.empty());
    EXPECT_EQ(view->selection.back(), std::make_pair(100.25f, 200.5f));

    // Inside the selection: the selection stays.
    PostSetTrackCursorPos(150.75f, true);
    Flush();
    EXPECT_EQ(m_Frame->GetTrackCursorPos(), 150.75f);
    EXPECT_EQ(m_Frame->GetSelStart(), 100.25f);
    ASSERT_FALSE(view->cursor.empty());
    EXPECT_EQ(view->cursor.back(), std::make_pair(150.75f, true));
    EXPECT_EQ(view->sources.back(), nullptr); // the mouse is over no graph view

    // A negative distance clears the cursor everywhere, without recentring.
    PostSetTrackCursorPos(-1.0f, false);
    Flush();
    EXPECT_EQ(m_Frame->GetTrackCursorPos(), -1.0f);
    EXPECT_EQ(view->cursor.back(), std::make_pair(-1.0f, false));
}

TEST_F(cEventTest, AReversedSelectionFailsItsAssertion)
{
    cAssertReport::cCapture capture;
    PostSetTrackSelection(10.0f, 10.0f);
    EXPECT_TRUE(capture.Fired("end - start > 2.0e-6"));
    Flush();
}

TEST_F(cEventTest, ShowLapSetsOneLapOrAllAndTellsEveryView)
{
    LoadLaps({"a", "b"});
    cRecordingView* view = AddRecordingView();
    cLap* a = cMgr::GetMgr()->GetLap(0);
    cLap* b = cMgr::GetMgr()->GetLap(1);

    PostShowLap(a, false);
    Flush();
    EXPECT_FALSE(a->IsVisible());
    EXPECT_TRUE(b->IsVisible());
    PostShowLap(nullptr, true);
    Flush();
    EXPECT_TRUE(a->IsVisible());
    EXPECT_TRUE(b->IsVisible());
    const std::vector<std::pair<cLap*, bool>> expected{{a, false}, {nullptr, true}};
    EXPECT_EQ(view->visibility, expected);
}

TEST_F(cEventTest, DeletingTheLastLapResetsSelectionAndCursor)
{
    LoadLaps({"a", "b"});
    PostSetTrackCursorPos(50.0f, false);
    PostDeleteLap(cMgr::GetMgr()->GetLap(0));
    Flush();
    ASSERT_EQ(cMgr::GetMgr()->GetLapCount(), 1u);
    EXPECT_EQ(cMgr::GetMgr()->GetLap(0)->GetName(), "b");
    EXPECT_EQ(m_Frame->GetTrackCursorPos(), 50.0f);

    PostDeleteLap(cMgr::GetMgr()->GetLap(0));
    Flush();
    EXPECT_EQ(cMgr::GetMgr()->GetLapCount(), 0u);
    EXPECT_EQ(m_Frame->GetSelStart(), 0.0f);
    EXPECT_EQ(m_Frame->GetSelEnd(), 1.0f);
    EXPECT_EQ(m_Frame->GetTrackCursorPos(), -1.0f);
    EXPECT_EQ(m_Frame->GetTitle(), "Trackscope");
}

TEST_F(cEventTest, CloseViewRemovesAGraphHidesAFloatingPaneAndLeavesADockedOne)
{
    cGraphView* second = m_Frame->AddGraph(GRAPHTYPE_Y, 10000, true);
    ASSERT_EQ(Views().size(), 2u);
    PostCloseView(second);
    Flush();
    EXPECT_EQ(Views().size(), 1u);

    cPane* legend = m_Frame->GetPanes()[0];
    ASSERT_TRUE(Pane("legend").IsShown());
    PostCloseView(legend);
    Flush();
    EXPECT_TRUE(Pane("legend").IsShown());

    Pane("legend").Float();
    m_Frame->GetAuiMgr().Update();
    PostCloseView(legend);
    Flush();
    EXPECT_FALSE(Pane("legend").IsShown());
}

TEST_F(cEventTest, MoveGraphMovesOnePlaceAndStopsAtTheEnds)
{
    cGraphView* first = Views()[0];
    cGraphView* second = m_Frame->AddGraph(GRAPHTYPE_Y, 10000, false);
    cGraphView* third = m_Frame->AddGraph(GRAPHTYPE_Y, 10000, true);

    PostMoveGraph(first, +1);
    Flush();
    EXPECT_EQ(Views(), (std::vector<cGraphView*>{second, first, third}));
    PostMoveGraph(third, +1);
    PostMoveGraph(second, -1);
    Flush();
    EXPECT_EQ(Views(), (std::vector<cGraphView*>{second, first, third}));
}

TEST_F(cEventTest, EqualHeightsGivesEveryGraphTheSameWeight)
{
    m_Frame->AddGraph(GRAPHTYPE_Y, 5000, false);
    m_Frame->AddGraph(GRAPHTYPE_Y, 20000, true);
    PostEqualHeights();
    Flush();
    for (int i = 0; i < m_Frame->GetGraphs()->GetViewCount(); ++i)
        EXPECT_EQ(m_Frame->GetGraphs()->GetProportion(i), 10000);
}

TEST_F(cEventTest, SyncGraphsHandsTheOriginToEveryView)
{
    cRecordingView* a = AddRecordingView();
    cRecordingView* b = AddRecordingView();
    PostSyncGraphs(a);
    Flush();
    EXPECT_EQ(a->syncedFrom, std::vector<cGraphView*>{a});
    EXPECT_EQ(b->syncedFrom, std::vector<cGraphView*>{a});
}

TEST_F(cEventTest, OpenFileQueuesTheFileAndUpdateLayoutRefreshesTheTitle)
{
    PostOpenFile(lapfiles::Good("handed"));
    ASSERT_TRUE(RunUntil([] { return cMgr::GetMgr()->GetLapCount() == 1; }));
    ASSERT_TRUE(WaitForLoads());

    m_Frame->SetTitle("stale");
    PostUpdateLayout();
    Flush();
    EXPECT_EQ(m_Frame->GetTitle(), "Trackscope @ Blackwood GP Track");
}

TEST_F(cEventTest, ApplyingAPresetNotInTheListFailsItsAssertion)
{
    cAssertReport::cCapture capture;
    PostPreset(0, wxString());
    Flush();
    EXPECT_EQ(capture.Count(), 0u);
    PostPreset(1, "No such preset");
    Flush();
    EXPECT_TRUE(capture.Fired("index != (-1)"));
}

TEST_F(cEventTest, AnUnknownMenuIdReportsTheAssertionAndDoesNothing)
{
    struct sCase
    {
        int id;
        const char* cond;
    };
    for (const sCase& c :
         {sCase{119, "wxAssertFailure"}, sCase{122, "wxAssertFailure"},
          sCase{236, "wxAssertFailure"}, sCase{110, "window != 0"}, sCase{118, "window != 0"}})
    {
        SCOPED_TRACE(c.id);
        cAssertReport::cCapture capture;
        const bool legendShown = Pane("legend").IsShown();
        wxCommandEvent command(wxEVT_MENU, c.id);
        m_Frame->GetEventHandler()->ProcessEvent(command);
        EXPECT_TRUE(capture.Fired(c.cond));
        EXPECT_EQ(Views().size(), 1u);
        EXPECT_EQ(Pane("legend").IsShown(), legendShown);
        EXPECT_FALSE(m_Frame->IsFullScreen());
    }
}

TEST_F(cEventTest, AnAssertionOnAnotherThreadAppearsInTheMessagesPane)
{
    cAssertReport::cCapture capture;
    std::thread worker([] { wxFAIL_MSG("checked on the worker"); });
    worker.join();
    ASSERT_TRUE(RunUntil(
        [this] { return m_Frame->GetLog()->GetText().Contains("checked on the worker"); }));
    EXPECT_TRUE(capture.Fired("wxAssertFailure"));
}
