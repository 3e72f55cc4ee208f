// Each custom event posted to the main frame, and what its handler does.

#include "app/capp.h"
#include "app/clog.h"
#include "app/cmainframe.h"
#include "ui/event.h"
#include "graphs/cgraphcontainer.h"
#include "graphs/cgraph.h"
#include "graphs/cgraphview.h"
#include "guitestenv.h"
#include "lapdata/clap.h"
#include "model/cmgr.h"
#include "lapfiles.h"
#include "util/cassertreport.h"

#include <gtest/gtest.h>
#include <wx/aui/aui.h>
#include <wx/modalhook.h>

#include <algorithm>
#include <memory>

#include <thread>
#include <vector>

namespace
{
// A graph view that writes down what the frame tells it.
class cRecordingView : public cGraphView
{
public:
    explicit cRecordingView(wxWindow* parent) : cGraphView(parent, GRAPHTYPE_Y) {}

    // Every call adds one entry to both cursor and sources, so the same index, or back() of each,
    // describes the same call. The override doesn't call the base class, so the view itself takes
    // no cursor from the frame.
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
    // The graph container is the wx parent and destroys the view with itself, so tests never
    // delete the returned pointer.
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
        // ASSERT_TRUE needs a function returning void, and a failure leaves this helper only, not
        // the test that called it.
        ASSERT_TRUE(WaitForLoads());
    }

    // Builds a new list in display order on each call, so a result kept from earlier still shows
    // the old order after views are moved or removed.
    std::vector<cGraphView*> Views() const
    {
        std::vector<cGraphView*> views;
        for (int i = 0; i < m_Frame->GetGraphs()->GetViewCount(); ++i)
            views.push_back(m_Frame->GetGraphs()->GetView(i));
        return views;
    }

    // Returns a reference into the AUI manager, so a change such as Float() alters the pane's own
    // entry, but the window follows only after the manager's Update().
    wxAuiPaneInfo& Pane(const char* name) { return m_Frame->GetAuiMgr().GetPane(name); }
};
} // namespace

// A plain TEST rather than the fixture, because no main frame may exist while the events are
// posted.
TEST(cEventBeforeFrame, EventsPostedBeforeTheMainFrameExistsAreDropped)
{
    ASSERT_EQ(wxGetApp().GetMainFrame(), nullptr);
    PostOpenFile(lapfiles::Good("early"));
    PostSetTrackSelection(5.0f, 6.0f);
    Flush();

    cMainFrame* frame = OpenMainFrame();
    ASSERT_NE(frame, nullptr);
    // A second Flush, now that a receiver exists: an event wrongly kept from before would arrive
    // here and change the lap count or the selection 0 to 1 checked below.
    Flush();
    EXPECT_FALSE(wxIsBusy());
    EXPECT_EQ(cMgr::GetMgr()->GetLapCount(), 0u);
    EXPECT_EQ(frame->GetSelStart(), 0.0f);
    EXPECT_EQ(frame->GetSelEnd(), 1.0f);
    CloseMainFrame();
}

// The distances are quarters and halves, which a float holds exactly, so EXPECT_EQ is fair. An
// event that carried whole numbers would turn 100.25 into 100 and fail.
TEST_F(cEventTest, CursorAndSelectionTravelAsFloatsAndReachEveryView)
{
    LoadLaps({"lap"});
    cRecordingView* view = AddRecordingView();

    PostSetTrackSelection(100.25f, 200.5f);
    Flush();
    EXPECT_EQ(m_Frame->GetSelStart(), 100.25f);
    EXPECT_EQ(m_Frame->GetSelEnd(), 200.5f);
    ASSERT_FALSE(view->selection.empty());
    // Only the last message counts; the frame may have told the view a selection more than once.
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

// The two ends are equal here: 10 - 10 = 0 is not above 2.0e-6, so an empty selection is refused
// too. The check fires inside the posting call, which is why it is tested before Flush.
TEST_F(cEventTest, AReversedSelectionFailsItsAssertion)
{
    cAssertReport::cCapture capture;
    PostSetTrackSelection(10.0f, 10.0f);
    EXPECT_TRUE(capture.Fired("end - start > 2.0e-6"));
    Flush();
}

// A null lap stands for all laps. The frame passes it on as null in a single message, not as one
// message per lap, so exactly two entries are expected.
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

// Deleting one of two laps must leave the cursor at 50; only when no lap remains do the selection
// return to 0 to 1, the cursor to -1 and the title to the bare program name.
TEST_F(cEventTest, DeletingTheLastLapResetsSelectionAndCursor)
{
    LoadLaps({"a", "b"});
    PostSetTrackCursorPos(50.0f, false);
    PostDeleteLap(cMgr::GetMgr()->GetLap(0));
    Flush();
    ASSERT_EQ(cMgr::GetMgr()->GetLapCount(), 1u);
    EXPECT_EQ(cMgr::GetMgr()->GetLap(0)->GetName(), "b");
    EXPECT_EQ(m_Frame->GetTrackCursorPos(), 50.0f);

    // Lap "b" has moved up to index 0, so the same expression now names the other lap.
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

    // Relies on the legend being the first pane in the frame's list; the checks by name below look
    // at the same pane.
    cPane* legend = m_Frame->GetPanes()[0];
    ASSERT_TRUE(Pane("legend").IsShown());
    PostCloseView(legend);
    Flush();
    EXPECT_TRUE(Pane("legend").IsShown());

    Pane("legend").Float();
    // Applies the floating state before the close request, which is handled differently for docked
    // and floating panes.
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

    PostMoveGraph(cObjRef<cGraphView>::Of(first), +1);
    Flush();
    // From first, second, third, a move of +1 swaps first with second.
    EXPECT_EQ(Views(), (std::vector<cGraphView*>{second, first, third}));
    // Third is already last and second already first, so both moves, queued together, must leave
    // the order as it is.
    PostMoveGraph(cObjRef<cGraphView>::Of(third), +1);
    PostMoveGraph(cObjRef<cGraphView>::Of(second), -1);
    Flush();
    EXPECT_EQ(Views(), (std::vector<cGraphView*>{second, first, third}));
}

// The added weights lie on either side of 10000, so neither graph can pass unless the handler
// really sets it.
TEST_F(cEventTest, EqualHeightsGivesEveryGraphTheSameWeight)
{
    m_Frame->AddGraph(GRAPHTYPE_Y, 5000, false);
    m_Frame->AddGraph(GRAPHTYPE_Y, 20000, true);
    PostEqualHeights();
    Flush();
    for (int i = 0; i < m_Frame->GetGraphs()->GetViewCount(); ++i)
        EXPECT_EQ(m_Frame->GetGraphs()->GetProportion(i), 10000);
}

// The view the sync starts from gets the call as well, with itself as the argument, and each view
// gets it exactly once.
TEST_F(cEventTest, SyncGraphsHandsTheOriginToEveryView)
{
    cRecordingView* a = AddRecordingView();
    cRecordingView* b = AddRecordingView();
    PostSyncGraphs(cObjRef<cGraphView>::Of(a));
    Flush();
    EXPECT_EQ(a->syncedFrom, std::vector<cGraphView*>{a});
    EXPECT_EQ(b->syncedFrom, std::vector<cGraphView*>{a});
}

TEST_F(cEventTest, OpenFileQueuesTheFileAndUpdateLayoutRefreshesTheTitle)
{
    PostOpenFile(lapfiles::Good("handed"));
    // The event only queues the file and loading finishes later, so the test runs the event loop
    // until the lap appears instead of relying on one Flush.
    ASSERT_TRUE(RunUntil([] { return cMgr::GetMgr()->GetLapCount() == 1; }));
    ASSERT_TRUE(WaitForLoads());

    // A wrong title is set first, so that the right one can only come from the layout update.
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
    // An empty name is accepted without an assertion. The zero count also proves that the one
    // found below comes from the unknown name.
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
          sCase{236, "wxAssertFailure"}, sCase{110, "wxAssertFailure"}, sCase{118, "wxAssertFailure"}})
    {
        SCOPED_TRACE(c.id);
        // A new capture for each id, so an assertion from an earlier round can't satisfy this one.
        cAssertReport::cCapture capture;
        const bool legendShown = Pane("legend").IsShown();
        wxCommandEvent command(wxEVT_MENU, c.id);
        // ProcessEvent runs the handlers before it returns, so no Flush is needed ahead of the
        // checks.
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
    // The worker has ended by now, but the text reaches the pane through the main thread's event
    // loop, which must run first.
    ASSERT_TRUE(RunUntil(
        [this] { return m_Frame->GetLog()->GetText().Contains("checked on the worker"); }));
    EXPECT_TRUE(capture.Fired("wxAssertFailure"));
}

namespace
{
// Holds the frame's events of one type back until the test lets them through, as the queue does
// when the user acts faster than the frame handles.
class cHeldEvents : public wxEventFilter
{
public:
    // wx filters see the events of every handler in the program and are kept as raw pointers, so
    // the destructor must take this one out again. Events still held then are destroyed unhandled.
    explicit cHeldEvents(wxEventType type) : m_Type(type) { wxEvtHandler::AddFilter(this); }
    ~cHeldEvents() override { wxEvtHandler::RemoveFilter(this); }

    // Event_Processed stops the event before any handler sees it. A clone is kept because the
    // original belongs to the sender or the queue and is gone after this call.
    int FilterEvent(wxEvent& event) override
    {
        if (m_Releasing || event.GetEventType() != m_Type)
            return Event_Skip;
        m_Held.emplace_back(event.Clone());
        return Event_Processed;
    }

    std::size_t Count() const { return m_Held.size(); }
    // Hands the oldest held event to its receiver.
    void ReleaseOne(wxEvtHandler* receiver)
    {
        // Without this flag the filter would catch the released event again. While it is set,
        // further events of the held type pass as well.
        m_Releasing = true;
        // At least one event must be held, since front() of an empty vector is undefined; the
        // tests assert Count() first. The event is erased only after its handler has finished with
        // it.
        receiver->ProcessEvent(*m_Held.front());
        m_Held.erase(m_Held.begin());
        m_Releasing = false;
    }

private:
    wxEventType m_Type;
    bool m_Releasing = false;
    std::vector<std::unique_ptr<wxEvent>> m_Held;
};

// Answers every modal dialog at once with Cancel, and counts them.
class cDialogCanceller : public wxModalDialogHook
{
public:
    cDialogCanceller() { Register(); }
    ~cDialogCanceller() override { Unregister(); }
    int Enter(wxDialog* /*dialog*/) override
    {
        ++m_Shown;
        // Any value but wxID_NONE keeps the dialog from opening and becomes the result of
        // ShowModal, so the test can't hang in a modal loop.
        return wxID_CANCEL;
    }
    void Exit(wxDialog* /*dialog*/) override {}
    int m_Shown = 0;
};
} // namespace

// A close of a lap that waited behind a close of the same lap must not close the lap loaded in
// between, even when the new lap sits at the old one's address.
TEST_F(cEventTest, AnEventNamingAClosedLapDoesNothingToTheLapLoadedSince)
{
    LoadLaps({"a", "b"});
    cLap* a = cMgr::GetMgr()->GetLap(0);
    // Read while the lap still exists; after the close the pointer must not be followed.
    const std::uint64_t serialOfA = a->m_PtrChecker.GetSerial();
    {
        cHeldEvents held(EVT_TSC_DELETELAP);
        PostDeleteLap(a);
        PostDeleteLap(a);
        Flush();
        ASSERT_EQ(held.Count(), 2u);
        // The first close removes "a". The second still carries the old pointer when it is
        // released, after "c" has been loaded, and the laps left must be "b" and "c".
        held.ReleaseOne(m_Frame);
        ASSERT_EQ(cMgr::GetMgr()->GetLapCount(), 1u);
        LoadLaps({"c"});
        held.ReleaseOne(m_Frame);
    }
    ASSERT_EQ(cMgr::GetMgr()->GetLapCount(), 2u);

    // The same close, as if the new lap had been given the closed lap's address.
    cLap* c = cMgr::GetMgr()->GetLap(1);
    for (wxEventType type : {EVT_TSC_DELETELAP, EVT_TSC_SHOWLAP})
    {
        wxCommandEvent stale(type, m_Frame->GetId());
        stale.SetClientData(c);
        // The pointer is that of a live lap, but the serial is the closed one's, so the handler
        // can tell the two apart only by the serial. The lap count checks the delete event and the
        // visibility the show event.
        stale.SetExtraLong(static_cast<long>(serialOfA));
        m_Frame->ProcessWindowEvent(stale);
    }
    EXPECT_EQ(cMgr::GetMgr()->GetLapCount(), 2u);
    EXPECT_TRUE(c->IsVisible());
}

TEST_F(cEventTest, EventsNamingARemovedGraphViewAreIgnored)
{
    cGraphView* second = m_Frame->AddGraph(GRAPHTYPE_Y, 10000, true);
    cGraphView* third = m_Frame->AddGraph(GRAPHTYPE_Y, 10000, true);
    cRecordingView* recording = AddRecordingView();
    for (wxEventType type : {EVT_TSC_MOVEGRAPH, EVT_TSC_SYNCGRAPHS, EVT_TSC_CLOSEVIEW})
    {
        SCOPED_TRACE(type);
        cHeldEvents held(type);
        if (type == EVT_TSC_MOVEGRAPH)
            PostMoveGraph(cObjRef<cGraphView>::Of(second), -1);
        else if (type == EVT_TSC_SYNCGRAPHS)
            PostSyncGraphs(cObjRef<cGraphView>::Of(second));
        else
            PostCloseView(second);
        Flush();
        ASSERT_EQ(held.Count(), 1u);
        // Index 1 is second, the view the held event names, so the event is released when its view
        // is gone.
        m_Frame->RemoveGraph(1, true);
        // Taken after the removal, so an equal list means that the released event itself changed
        // nothing.
        const std::vector<cGraphView*> before = Views();
        held.ReleaseOne(m_Frame);
        EXPECT_EQ(Views(), before);
        EXPECT_TRUE(recording->syncedFrom.empty());
        second = m_Frame->AddGraph(GRAPHTYPE_Y, 10000, true);
        // A new graph goes to the end, index 3 of 4, and -2 brings it back to index 1, where the
        // next round's RemoveGraph expects it.
        m_Frame->GetGraphs()->MoveView(second, -2);
    }
    EXPECT_EQ(Views().size(), 4u);
    EXPECT_NE(std::find(Views().begin(), Views().end(), third), Views().end());
}

// The context menus of the graphs number their commands apart from the main menu's, so a command
// passed on to the frame can never open a file or close the laps.
TEST_F(cEventTest, APopUpCommandThatReachesTheFrameDoesNothing)
{
    LoadLaps({"a"});
    cDialogCanceller dialogs;
    std::vector<int> ids{cGraphContainer::ID_EQUALHEIGHTS};
    // Covers the graph menu's ids as one unbroken range, so a command numbered outside it would
    // not be tested here.
    for (int id = cGraph::ID_RESETZOOM; id <= cGraph::ID_MOVEDOWN; ++id)
        ids.push_back(id);
    for (int id : ids)
    {
        SCOPED_TRACE(id);
        cAssertReport::cCapture capture;
        wxCommandEvent command(wxEVT_MENU, id);
        // False means that no handler of the frame took the command; the capture shows that it
        // raised no assertion either.
        EXPECT_FALSE(m_Frame->GetEventHandler()->ProcessEvent(command));
        EXPECT_EQ(capture.Count(), 0u);
    }
    // Lets anything a command may have posted run before the dialogs, laps and views are counted.
    Flush();
    EXPECT_EQ(dialogs.m_Shown, 0);
    EXPECT_EQ(cMgr::GetMgr()->GetLapCount(), 1u);
    EXPECT_EQ(Views().size(), 1u);
}
