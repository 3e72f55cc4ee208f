// The mouse gestures every graph shares: the rubber band, the wheel, the reset gestures, and the
// report of a changed view once per idle time.

#include "graph_fixture.h"

#include "ui/event.h"
#include "util/cassertreport.h"

#include <wx/weakref.h>

#include <cmath>

using namespace graphtest;

namespace
{
// Counts the track selections the views post to the main frame while both live.
class cSelectionPosts
{
public:
    explicit cSelectionPosts(cMainFrame* frame) : m_Frame(frame)
    {
        frame->Bind(EVT_TSC_SETTRACKSELECTION, &cSelectionPosts::OnPost, this);
    }
    ~cSelectionPosts()
    {
        if (m_Frame)
            m_Frame->Unbind(EVT_TSC_SETTRACKSELECTION, &cSelectionPosts::OnPost, this);
    }
    cSelectionPosts(const cSelectionPosts&) = delete;
    cSelectionPosts& operator=(const cSelectionPosts&) = delete;

    int GetCount() const { return m_Count; }

private:
    void OnPost(wxCommandEvent& event)
    {
        ++m_Count;
        event.Skip();
    }

    // The test closes the window before the counter goes.
    wxWeakRef<cMainFrame> m_Frame;
    int m_Count = 0;
};

// A distance graph of 1000 m over 400 pixels: 2.5 m a pixel at zoom 1.
class GraphGesture : public testing::Test
{
protected:
    void SetUp() override { h.graph->AddLap(laps.Add(WaveLap(2000, 1000.0f, 30.0f), "a")); }

    void Press(int x, int y)
    {
        wxMouseEvent e = Mouse(h.graph, wxEVT_LEFT_DOWN, x, y, true);
        Send(h.graph, e);
    }
    void Drag(int x, int y, bool shift = false)
    {
        wxMouseEvent e = Mouse(h.graph, wxEVT_MOTION, x, y, true, shift);
        Send(h.graph, e);
    }
    void Release(int x, int y)
    {
        wxMouseEvent e = Mouse(h.graph, wxEVT_LEFT_UP, x, y);
        Send(h.graph, e);
    }
    void Wheel(int rotation, bool control, bool shift = false)
    {
        wxMouseEvent e = Mouse(h.graph, wxEVT_MOUSEWHEEL, 200, 100, false, shift, control);
        e.m_wheelRotation = rotation;
        e.m_wheelDelta = 120;
        e.m_wheelAxis = wxMOUSE_WHEEL_VERTICAL;
        // Not the graph's own id, so no redirection sends it elsewhere.
        e.SetId(wxID_ANY);
        Send(h.graph, e);
    }
    // Three notches and a scroll before the program is next idle. Zoomed 1.953125 times, 1000 m
    // over 400 pixels are 1.28 m a pixel in scroll units of 4 pixels; the scroll at zoom 1.5625
    // put 64 m at the left edge, 50 pixels into the canvas: 12.5 units, taken to 13, 66.56 m.
    void ZoomAndScroll()
    {
        Wheel(120, true);
        Wheel(120, true);
        Wheel(-120, false);
        Wheel(120, true);
    }
    float Left() const { return h.graph->PixelToX(0); }
    float Right() const { return h.graph->PixelToX(h.graph->GetClientSize().x); }
    float Bottom() const { return h.graph->PixelToY(h.graph->GetClientSize().y); }

    cTestLaps laps;
    cGraphHarness h;
};

struct sBandCase
{
    const char* name;
    wxPoint press;
    wxPoint release;
    bool shift;
    float zoomX;
    float zoomY;
    float left; // the distance at the left edge afterwards
};

const sBandCase kBandCases[] = {
    {"X band left to right", {100, 50}, {300, 80}, false, 2.0f, 1.0f, 250.0f},
    {"X band right to left", {300, 50}, {100, 20}, false, 2.0f, 1.0f, 250.0f},
    {"X band lower than 10 rows zooms all the same", {100, 50}, {300, 52}, false, 2.0f, 1.0f, 250.0f},
    {"X band narrower than 10 pixels", {100, 50}, {105, 150}, false, 1.0f, 1.0f, 0.0f},
    {"band past the edge is clamped", {100, 50}, {700, 50}, false, 4.0f / 3.0f, 1.0f, 250.0f},
    {"XY band", {100, 50}, {300, 150}, true, 2.0f, 2.0f, 250.0f},
    {"XY band lower than 10 rows", {100, 50}, {300, 55}, true, 1.0f, 1.0f, 0.0f},
};
} // namespace

TEST_F(GraphGesture, RubberBandZoomsToTheBand)
{
    for (const sBandCase& c : kBandCases)
    {
        h.graph->ResetZoom(wxBOTH);
        h.graph->SetOrigin(0.0f, Bottom());
        const float bottom = Bottom();
        const float bandBottom = h.graph->PixelToY(c.release.y);
        Press(c.press.x, c.press.y);
        EXPECT_EQ(h.graph->GetRubberBandState(), RBBMODE_PREPARE) << c.name;
        Drag(c.press.x + 1, c.press.y + 1, c.shift);
        EXPECT_EQ(h.graph->GetRubberBandState(), c.shift ? RBBMODE_XY : RBBMODE_X) << c.name;
        EXPECT_TRUE(h.graph->HasCapture()) << c.name;
        Drag(c.release.x, c.release.y, c.shift);
        Release(c.release.x, c.release.y);
        EXPECT_EQ(h.graph->GetRubberBandState(), RBBMODE_NONE) << c.name;
        EXPECT_FALSE(h.graph->HasCapture()) << c.name;
        EXPECT_FLOAT_EQ(h.graph->GetZoomX(), c.zoomX) << c.name;
        EXPECT_FLOAT_EQ(h.graph->GetZoomY(), c.zoomY) << c.name;
        // Within one scroll unit: a hundredth of the window.
        const float unit = 1000.0f / c.zoomX / 100.0f;
        EXPECT_NEAR(Left(), c.left, unit) << c.name;
        // An X band keeps the bottom; an XY band brings the band's bottom down to the edge.
        const float unitY = (h.graph->PixelToY(0) - Bottom()) / 100.0f;
        EXPECT_NEAR(Bottom(), c.zoomY == 1.0f ? bottom : bandBottom, unitY) << c.name;
    }
}

TEST_F(GraphGesture, PressAndReleaseWithoutMotionIsAClick)
{
    WriteLaterStartConfig();
    cMainFrame* frame = OpenMainFrame();
    ASSERT_NE(frame, nullptr);
    Press(200, 100);
    Release(200, 100);
    EXPECT_EQ(h.graph->GetRubberBandState(), RBBMODE_NONE);
    Flush();
    // The click posts the distance under it as the cursor, asking to recentre.
    EXPECT_NEAR(frame->GetTrackCursorPos(), 500.0f, 2.5f);
    EXPECT_EQ(h.graph->GetZoomX(), 1.0f);
    CloseMainFrame();
}

TEST_F(GraphGesture, EscapeEndsAPressWithoutAClick)
{
    WriteLaterStartConfig();
    cMainFrame* frame = OpenMainFrame();
    ASSERT_NE(frame, nullptr);
    // The first window fills most of the screen; moved away from the display's pointer, in its
    // middle, its own graph takes no move of the pointer for a cursor.
    frame->SetSize(wxRect(0, 0, 800, 500));
    Flush();
    Press(200, 100);
    wxKeyEvent escape(wxEVT_KEY_DOWN);
    escape.m_keyCode = WXK_ESCAPE;
    Send(h.graph, escape);
    EXPECT_EQ(h.graph->GetRubberBandState(), RBBMODE_NONE);
    Release(200, 100);
    Flush();
    EXPECT_LT(frame->GetTrackCursorPos(), 0.0f);
    CloseMainFrame();
}

TEST_F(GraphGesture, ControlWheelZoomsXAroundTheLeftEdge)
{
    h.graph->SetZoomX(2.0f);
    h.graph->UpdateScales();
    h.graph->SetOrigin(300.0f, Bottom());
    const float left = Left();
    const float bottom = Bottom();
    Wheel(120, true);
    EXPECT_FLOAT_EQ(h.graph->GetZoomX(), 2.5f);
    EXPECT_NEAR(Left(), left, 1000.0f / 2.5f / 100.0f);
    EXPECT_FLOAT_EQ(Bottom(), bottom);
    Wheel(-120, true);
    EXPECT_FLOAT_EQ(h.graph->GetZoomX(), 2.0f);
    EXPECT_NEAR(Left(), left, 1000.0f / 2.0f / 100.0f);
}

TEST_F(GraphGesture, WheelZoomStopsAtItsLimits)
{
    struct
    {
        float zoom;
        int rotation;
        float result;
    } const cases[] = {{1.0f, -120, 1.0f}, {1.0f, 120, 1.25f}, {90.0f, 120, 100.0f},
                       {100.0f, 120, 100.0f}};
    for (const auto& c : cases)
    {
        h.graph->ResetZoom(wxBOTH);
        h.graph->SetZoomX(c.zoom);
        h.graph->UpdateScales();
        Wheel(c.rotation, true);
        EXPECT_FLOAT_EQ(h.graph->GetZoomX(), c.result) << c.zoom << " " << c.rotation;
    }
    // With Shift too, the wheel zooms Y instead.
    h.graph->ResetZoom(wxBOTH);
    Wheel(120, true, true);
    EXPECT_FLOAT_EQ(h.graph->GetZoomX(), 1.0f);
    EXPECT_FLOAT_EQ(h.graph->GetZoomY(), 1.25f);
}

TEST_F(GraphGesture, WheelScrollsATenthOfTheWindow)
{
    h.graph->SetZoomX(2.0f);
    h.graph->UpdateScales();
    h.graph->SetOrigin(0.0f, Bottom());
    Wheel(-120, false);
    // Ten units of 4 pixels at 1.25 m a pixel.
    EXPECT_FLOAT_EQ(Left(), 50.0f);
    Wheel(120, false);
    EXPECT_FLOAT_EQ(Left(), 0.0f);
    Wheel(120, false);
    EXPECT_FLOAT_EQ(Left(), 0.0f);
}

TEST_F(GraphGesture, DoubleClickAndMiddleButtonResetTheZoom)
{
    for (const wxEventType type : {wxEVT_LEFT_DCLICK, wxEVT_MIDDLE_DOWN})
    {
        h.graph->SetZoomX(3.0f);
        h.graph->SetZoomY(2.0f);
        h.graph->UpdateScales();
        wxMouseEvent e = Mouse(h.graph, type, 10, 10);
        Send(h.graph, e);
        EXPECT_EQ(h.graph->GetZoomX(), 1.0f);
        EXPECT_EQ(h.graph->GetZoomY(), 1.0f);
    }
}

TEST_F(GraphGesture, ChangedViewIsPublishedOncePerIdleTime)
{
    // Y as the gestures leave it: fitted to the view, it would bring scroll bars of its own, whose
    // room moves the view again.
    h.graph->SetFitY(false);
    WriteLaterStartConfig();
    cMainFrame* frame = OpenMainFrame();
    ASSERT_NE(frame, nullptr);
    Flush();
    cSelectionPosts posts(frame);
    ZoomAndScroll();
    Flush();
    EXPECT_EQ(posts.GetCount(), 1);
    const float start = Left();
    const float end = h.graph->PixelToX(h.graph->GetClientSize().x);
    EXPECT_FLOAT_EQ(frame->GetSelStart(), start);
    EXPECT_FLOAT_EQ(frame->GetSelEnd(), end);
    // A vertical zoom reports nothing of its own. The first brings a scroll bar beside the graph,
    // whose narrower view is reported once the bar took its room; with the bar in place, a
    // vertical zoom leaves the selection alone.
    Wheel(120, true, true);
    ASSERT_TRUE(RunUntil([&] { return h.graph->GetClientSize().x < 400; }, 10000))
        << "no scroll bar took room beside the zoomed graph";
    EXPECT_TRUE(RunUntil([&] { return frame->GetSelStart() == Left(); }, 10000))
        << "the graph shows " << Left() << " m, the selection starts at " << frame->GetSelStart()
        << " m";
    EXPECT_FLOAT_EQ(frame->GetSelEnd(), Right());
    const int reported = posts.GetCount();
    Wheel(120, true, true);
    Flush();
    EXPECT_EQ(posts.GetCount(), reported);
    CloseMainFrame();
}

// A scroll bar that comes or goes beside a graph after it published its view gives it a new
// size: one below keeps every distance where it was, one beside moves the view, which is then
// published again. The left edge stands half-way between two scroll units, where putting it
// back after a resize took the other unit: the selection was 5.12 m off what the graph showed.
TEST_F(GraphGesture, AViewThatAResizeMovesIsPublishedAgain)
{
    // Y as the gestures leave it: fitted to the view, it would bring scroll bars of its own, whose
    // room moves the view again.
    h.graph->SetFitY(false);
    WriteLaterStartConfig();
    cMainFrame* frame = OpenMainFrame();
    ASSERT_NE(frame, nullptr);
    const auto showsSelection = [&]
    {
        return std::fabs(frame->GetSelStart() - Left()) < 1e-3f &&
               std::fabs(frame->GetSelEnd() - Right()) < 1e-3f;
    };
    ZoomAndScroll();
    const auto report = [&]
    {
        return wxString::Format("the graph shows %g m to %g m, the selection is %g m to %g m",
                                Left(), Right(), frame->GetSelStart(), frame->GetSelEnd());
    };
    // The program's classic scroll bar below a zoomed graph takes room from it.
    ASSERT_TRUE(RunUntil([&] { return h.graph->GetClientSize().y < 200; }, 10000))
        << "no scroll bar took room below the zoomed graph";
    ASSERT_TRUE(RunUntil(showsSelection, 10000)) << report();
    EXPECT_FLOAT_EQ(Left(), 66.56f);
    // Each size is given from where the bar left the graph: on its way to a new size the toolkit
    // may pass through one it had before.
    const wxSize graph = h.graph->GetClientSize();
    const wxSize window = h.frame->GetClientSize();
    struct
    {
        const char* name;
        wxSize delta;
        bool moves;
    } const cases[] = {
        {"room taken below", {0, -10}, false},
        {"room given back below", {0, 0}, false},
        // 390 pixels: 16.25 units of 3 pixels, taken to 16, 63.02 m.
        {"room taken beside", {-10, 0}, true},
        {"room given back beside", {0, 0}, true},
    };
    for (const auto& c : cases)
    {
        h.frame->SetClientSize(window + c.delta);
        EXPECT_TRUE(RunUntil(
            [&] { return h.graph->GetClientSize() == graph + c.delta && showsSelection(); }, 10000))
            << c.name << ": " << report();
        if (!c.moves)
        {
            EXPECT_FLOAT_EQ(Left(), 66.56f) << c.name;
        }
    }
    CloseMainFrame();
}

TEST_F(GraphGesture, ContextMenuCommandsResetAndFit)
{
    auto command = [this](int id) {
        wxCommandEvent e(wxEVT_MENU, id);
        e.SetEventObject(h.graph);
        Send(h.graph, e);
    };
    h.graph->SetZoomX(3.0f);
    h.graph->SetZoomY(2.0f);
    h.graph->UpdateScales();
    command(cGraph::ID_RESETZOOMY);
    EXPECT_EQ(h.graph->GetZoomX(), 3.0f);
    EXPECT_EQ(h.graph->GetZoomY(), 1.0f);
    command(cGraph::ID_RESETZOOM);
    EXPECT_EQ(h.graph->GetZoomX(), 1.0f);
    // Fit of the whole lap leaves X alone and zooms Y onto the curve.
    command(cGraph::ID_FIT);
    EXPECT_NEAR(h.graph->GetZoomX(), 1.0f, 0.01f);
    EXPECT_GE(h.graph->GetZoomY(), 1.0f);
    cAssertReport::cCapture capture;
    command(999);
    EXPECT_TRUE(capture.Fired("wxAssertFailure"));
}
