// The stack of graph views in the main window: views and bars alternate in the sizer through
// every change, dragging a bar shares two neighbours' height, and moving keeps every height.

#include "graph_fixture.h"

#include "graphs/cgraphcontainer.h"
#include "ui/menuids.h"

#include <algorithm>
#include <climits>

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

using namespace graphtest;

namespace
{
class GraphContainer : public testing::Test
{
protected:
    void SetUp() override
    {
        WriteLaterStartConfig();
        frame = OpenMainFrame();
        ASSERT_NE(frame, nullptr);
        graphs = frame->GetGraphs();
    }
    void TearDown() override { CloseMainFrame(); }

    // Views at the even items, 4-pixel spacers between them, in the order of the views.
    void ExpectAlternating() const
    {
        wxSizer* sizer = graphs->GetSizer();
        const int count = graphs->GetViewCount();
        ASSERT_EQ(static_cast<int>(sizer->GetItemCount()), count > 0 ? 2 * count - 1 : 0);
        for (int i = 0; i < count; ++i)
        {
            EXPECT_EQ(sizer->GetItem(static_cast<std::size_t>(2 * i))->GetWindow(), graphs->GetView(i));
            if (i > 0)
            {
                const wxSizerItem* spacer = sizer->GetItem(static_cast<std::size_t>(2 * i - 1));
                EXPECT_TRUE(spacer->IsSpacer());
                EXPECT_EQ(spacer->GetSize().y, 4);
            }
        }
    }

    cMainFrame* frame = nullptr;
    cGraphContainer* graphs = nullptr;
};
} // namespace

TEST_F(GraphContainer, ViewsAndBarsAlternateThroughAddRemoveAndMove)
{
    ASSERT_EQ(graphs->GetViewCount(), 1);
    frame->AddGraph(GRAPHTYPE_Y, 10000, true);
    frame->AddGraph(GRAPHTYPE_Y, 20000, true);
    frame->AddGraph(GRAPHTYPE_Y, 30000, true);
    ExpectAlternating();
    cGraphView* first = graphs->GetView(0);
    cGraphView* last = graphs->GetView(3);
    graphs->MoveView(first, -1); // already at the top
    graphs->MoveView(last, +1);  // already at the bottom
    EXPECT_EQ(graphs->GetView(0), first);
    EXPECT_EQ(graphs->GetView(3), last);
    graphs->MoveView(last, -2);
    EXPECT_EQ(graphs->IndexOfView(last), 1);
    EXPECT_EQ(graphs->GetProportion(1), 30000); // the height goes with the view
    ExpectAlternating();
    frame->RemoveGraph(0, true); // the first: the spacer below it goes
    ExpectAlternating();
    frame->RemoveGraph(1, true); // the middle one: the spacer above it goes
    ExpectAlternating();
    frame->RemoveGraph(0, true);
    ExpectAlternating();
    // The one that is left fills the container and cannot be closed or moved.
    ASSERT_EQ(graphs->GetViewCount(), 1);
    EXPECT_EQ(graphs->GetProportion(0), 10000);
    cGraph* graph = graphs->GetView(0)->GetGraph();
    EXPECT_FALSE(graph->GetMenu().IsEnabled(cGraph::ID_MOVEUP));
    EXPECT_FALSE(graph->GetMenu().IsEnabled(cGraph::ID_MOVEDOWN));
    EXPECT_FALSE(graph->GetMenu().IsEnabled(cGraph::ID_EQUALHEIGHTS));
}

TEST_F(GraphContainer, SharedProportionsFollowTheDraggedHeights)
{
    struct
    {
        int total;
        int heightA;
        int heightB;
        int proportionA;
        int proportionB;
    } const cases[] = {{20000, 300, 100, 15000, 5000},
                       {20000, 100, 300, 5000, 15000},
                       {30001, 200, 100, 20000, 10001},
                       {2000000000, 999, 1, 1998000000, 2000000},
                       // No height at all used to divide by zero.
                       {101, 0, 0, 50, 51}};
    for (const auto& c : cases)
    {
        int a = 0;
        int b = 0;
        cGraphContainer::ShareProportions(c.total, c.heightA, c.heightB, a, b);
        EXPECT_EQ(a, c.proportionA);
        EXPECT_EQ(b, c.proportionB);
    }
}

TEST_F(GraphContainer, DraggingABarSharesTheNeighboursHeight)
{
    frame->AddGraph(GRAPHTYPE_Y, 10000, true);
    frame->AddGraph(GRAPHTYPE_Y, 10000, true);
    graphs->SetProportion(0, 10000);
    graphs->SetProportion(1, 10000);
    graphs->SetProportion(2, 7000);
    graphs->Layout();
    const wxRect a = graphs->GetView(0)->GetRect();
    const wxRect b = graphs->GetView(1)->GetRect();
    const int leastB = graphs->GetView(1)->GetLeastHeight();
    const int barY = b.y - 2;
    ASSERT_GT(b.height, leastB + 20) << "no room to drag in";
    wxMouseEvent down = Mouse(graphs, wxEVT_LEFT_DOWN, 50, barY, true);
    Send(graphs, down);
    ASSERT_TRUE(graphs->IsDragging());
    // A drag that would leave the upper view a pixel below its least height changes nothing.
    wxMouseEvent tooHigh =
        Mouse(graphs, wxEVT_MOTION, 50, a.y + graphs->GetView(0)->GetLeastHeight() - 1, true);
    Send(graphs, tooHigh);
    EXPECT_EQ(graphs->GetProportion(0), 10000);
    // Down to 10 pixels above the lower view's least height.
    const int y = b.y + b.height - leastB - 10;
    wxMouseEvent drag = Mouse(graphs, wxEVT_MOTION, 50, y, true);
    Send(graphs, drag);
    wxMouseEvent up = Mouse(graphs, wxEVT_LEFT_UP, 50, y);
    Send(graphs, up);
    EXPECT_FALSE(graphs->IsDragging());
    const int heightA = y - a.y;
    const int heightB = b.y + b.height - y;
    EXPECT_EQ(graphs->GetProportion(0), 20000 * heightA / (heightA + heightB));
    EXPECT_EQ(graphs->GetProportion(0) + graphs->GetProportion(1), 20000);
    EXPECT_EQ(graphs->GetProportion(2), 7000);
}

// The only view's "Close" shows, disabled: a button that vanished read as cut off.
TEST_F(GraphContainer, CloseButtonShowsAlwaysAndClosesOnlyWithMoreThanOneView)
{
    auto close = [this](int i) { return graphs->GetView(i)->GetTools()->GetCloseButton(); };
    EXPECT_TRUE(close(0)->IsShown());
    EXPECT_FALSE(close(0)->IsEnabled());
    frame->AddGraph(GRAPHTYPE_Y, 10000, true);
    for (int i : {0, 1})
    {
        EXPECT_TRUE(close(i)->IsShown());
        EXPECT_TRUE(close(i)->IsEnabled());
    }
    graphs->EqualizeHeights();
    EXPECT_EQ(graphs->GetProportion(0), 10000);
}

TEST_F(GraphContainer, GraphMenuMovesItsViewAndEqualisesHeights)
{
    frame->AddGraph(GRAPHTYPE_Y, 10000, true);
    frame->AddGraph(GRAPHTYPE_Y, 30000, true);
    cGraphView* first = graphs->GetView(0);
    wxCommandEvent down(wxEVT_MENU, cGraph::ID_MOVEDOWN);
    Send(first->GetGraph(), down);
    Flush();
    EXPECT_EQ(graphs->IndexOfView(first), 1);
    wxCommandEvent equal(wxEVT_MENU, cGraph::ID_EQUALHEIGHTS);
    Send(first->GetGraph(), equal);
    Flush();
    for (int i = 0; i < graphs->GetViewCount(); ++i)
        EXPECT_EQ(graphs->GetProportion(i), 10000) << i;
}

TEST_F(GraphContainer, FirstDistanceGraphAndGraphToExportFollowTheStackAndTheFocus)
{
    // An XY plot and a histogram above the only distance graph.
    frame->AddGraph(GRAPHTYPE_XY, 10000, true);
    frame->AddGraph(GRAPHTYPE_H, 10000, true);
    cGraphView* distance = frame->AddGraph(GRAPHTYPE_Y, 10000, true);
    frame->RemoveGraph(0, true);
    ASSERT_EQ(graphs->GetViewCount(), 3);
    EXPECT_EQ(graphs->GetFirstDistanceGraph(), distance);
    // A second distance graph below it changes nothing; moved to the top, it is the first.
    cGraphView* second = frame->AddGraph(GRAPHTYPE_Y, 10000, true);
    EXPECT_EQ(graphs->GetFirstDistanceGraph(), distance);
    graphs->MoveView(second, -3);
    EXPECT_EQ(graphs->GetFirstDistanceGraph(), second);

    // With the focus in a graph, that graph is exported; elsewhere, the top one.
    wxWindow* histogram = graphs->GetView(2)->GetGraph();
    ASSERT_EQ(graphs->GetView(2)->GetType(), GRAPHTYPE_H);
    // Without a window manager the keyboard follows the pointer, which goes back where it was
    // afterwards: the tests after this one find the graph under the mouse by it.
    const wxPoint pointer = wxGetMousePosition();
    wxUIActionSimulator sim;
    sim.MouseMove(histogram->GetScreenRect().GetPosition() + wxPoint(20, 20));
    frame->Raise();
    histogram->SetFocus();
    ASSERT_TRUE(RunUntil([histogram] { return wxWindow::FindFocus() == histogram; }));
    EXPECT_EQ(graphs->GetGraphToExport(), graphs->GetView(2));
    auto* field = new wxTextCtrl(frame, wxID_ANY);
    field->SetFocus();
    ASSERT_TRUE(RunUntil([field] { return wxWindow::FindFocus() == field; }));
    EXPECT_EQ(graphs->GetGraphToExport(), graphs->GetView(0));
    field->Destroy();
    sim.MouseMove(pointer);

    // The stack is second, XY, H, distance: without the two distance graphs there is none.
    frame->RemoveGraph(3, true);
    frame->RemoveGraph(0, true);
    EXPECT_EQ(graphs->GetFirstDistanceGraph(), nullptr);
}

// Four graphs and a pane below them squashed every graph to some 50 pixels: each keeps a readable
// height, about 120 pixels, and the stack scrolls to show them all; with room enough, the views
// share the pane's height and nothing scrolls.
TEST(GraphStack, ManyGraphsScrollRatherThanSquashTheirGraphs)
{
    WriteConfigFile("[windows/main/size]\nx=1280\ny=800\n");
    cMainFrame* frame = OpenMainFrame();
    ASSERT_NE(frame, nullptr);
    cGraphContainer* graphs = frame->GetGraphs();
    for (const int kind : {GRAPHTYPE_XY, GRAPHTYPE_H, GRAPHTYPE_Y})
        frame->AddGraph(kind, 10000, true);
    wxCommandEvent corners(wxEVT_MENU, ID_CORNERS);
    frame->ProcessWindowEvent(corners);
    Flush();
    const auto lowestGraph = [graphs]
    {
        int lowest = INT_MAX;
        for (int i = 0; i < graphs->GetViewCount(); ++i)
            lowest = std::min(lowest, graphs->GetView(i)->GetGraph()->GetSize().y);
        return lowest;
    };
    EXPECT_GE(lowestGraph(), 120);
    const int client = graphs->GetClientSize().y;
    ASSERT_GT(graphs->GetVirtualSize().y, client);
    // Scrolled to the end, the last view ends at the bottom of the pane.
    graphs->Scroll(0, graphs->GetVirtualSize().y);
    Flush();
    const wxRect last = graphs->GetView(3)->GetRect();
    EXPECT_LE(last.GetBottom(), client);
    EXPECT_GE(last.y, 0);

    // Without the pane and with two graphs, they share the whole height.
    frame->ProcessWindowEvent(corners);
    frame->RemoveGraph(0, true);
    frame->RemoveGraph(0, true);
    Flush();
    EXPECT_EQ(graphs->GetVirtualSize().y, graphs->GetClientSize().y);
    const wxRect top = graphs->GetView(0)->GetRect();
    const wxRect bottom = graphs->GetView(1)->GetRect();
    EXPECT_EQ(top.y, 0);
    EXPECT_EQ(bottom.GetBottom() + 1, graphs->GetClientSize().y);
    EXPECT_GE(lowestGraph(), 120);
    CloseMainFrame();
}
