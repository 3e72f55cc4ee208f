// Distance graphs stacked in the centre show the same distance at the same x, however the main
// window's layout changes around them.

#include "graph_fixture.h"

#include "graphs/cgraphcontainer.h"
#include "panes/clegend.h"
#include "ui/menuids.h"

#include <vector>

using namespace graphtest;

namespace
{
class GraphsInStep : public testing::Test
{
protected:
    void SetUp() override
    {
        frame = OpenMainFrame();
        ASSERT_NE(frame, nullptr);
        frame->SetSize(wxSize(1100, 760));
        a = laps.Add(WaveLap(3000, 1500.0f, 40.0f), "a");
        b = laps.Add(WaveLap(3000, 1500.0f, 44.0f), "b");
        frame->AddGraph(GRAPHTYPE_Y, 10000, false);
        frame->AddGraph(GRAPHTYPE_Y, 10000, false);
        for (int i = 0; i < Graphs()->GetViewCount(); ++i)
            for (cLap* lap : {a, b})
                Graphs()->GetView(i)->AddLap(lap);
        // The last graph shows the time difference to lap a.
        DistanceGraphs().back()->SetDeltaLap(a);
        frame->UpdateAll();
        Flush();
        frame->SetTrackSelection(412.0f, 637.0f);
        Flush();
    }
    void TearDown() override
    {
        frame->CloseAll();
        CloseMainFrame();
    }

    cGraphContainer* Graphs() const { return frame->GetGraphs(); }

    std::vector<cGraphY*> DistanceGraphs() const
    {
        std::vector<cGraphY*> graphs;
        Graphs()->ForEachView(
            [&graphs](cGraphView& view)
            {
                if (view.GetType() == GRAPHTYPE_Y && view.GetGraph() != nullptr)
                    graphs.push_back(static_cast<cGraphY*>(view.GetGraph()));
            });
        return graphs;
    }

    // Where each distance graph draws the grid line at distance on the screen.
    std::vector<int> GridLineX(float distance) const
    {
        std::vector<int> xs;
        for (cGraphY* graph : DistanceGraphs())
            xs.push_back(graph->ClientToScreen(wxPoint(graph->XToPixel(distance), 0)).x);
        return xs;
    }

    void ExpectInStep(const char* after)
    {
        Flush();
        const std::vector<cGraphY*> graphs = DistanceGraphs();
        ASSERT_GE(graphs.size(), 2u);
        // A grid line inside the selection: a multiple of the first graph's tick step.
        const float step = graphs[0]->GetTickStepX();
        for (cGraphY* graph : graphs)
            EXPECT_FLOAT_EQ(graph->GetTickStepX(), step) << after;
        const float line = std::ceil(520.0f / step) * step;
        const std::vector<int> xs = GridLineX(line);
        for (std::size_t i = 1; i < xs.size(); ++i)
            EXPECT_EQ(xs[i], xs[0])
                << after << ": graph " << i << " draws " << line << " m at " << xs[i]
                << ", graph 0 at " << xs[0] << " left " << graphs[i]->PixelToX(0) << " / "
                << graphs[0]->PixelToX(0) << " zoom " << graphs[i]->GetZoomX() << " / "
                << graphs[0]->GetZoomX() << " width " << graphs[i]->GetClientSize().x << " / "
                << graphs[0]->GetClientSize().x;
        // And each still shows the selection it was given, to the scroll unit.
        for (cGraphY* graph : graphs)
        {
            const float unit = graph->PixelToX(graph->GetClientSize().x / 100) - graph->PixelToX(0);
            EXPECT_NEAR(graph->PixelToX(0), frame->GetSelStart(), unit) << after;
        }
    }

    cMainFrame* frame = nullptr;
    cTestLaps laps;
    cLap* a = nullptr;
    cLap* b = nullptr;
};

void Command(wxWindow* window, int id)
{
    wxCommandEvent event(wxEVT_MENU, id);
    event.SetEventObject(window);
    window->GetEventHandler()->ProcessEvent(event);
}

cLegend* FindLegend(cMainFrame* frame)
{
    for (cPane* pane : frame->GetPanes())
        if (auto* legend = dynamic_cast<cLegend*>(pane))
            return legend;
    return nullptr;
}
} // namespace

TEST_F(GraphsInStep, AfterEveryChangeOfLayout)
{
    ExpectInStep("the selection");
    // Shift+F4: an XY plot joins the stack, and every view's height changes.
    Command(frame, ID_ADDXYPLOT);
    ExpectInStep("an XY plot added");
    // The dashboard widens the legend's column, and so narrows the graphs.
    cLegend* legend = FindLegend(frame);
    ASSERT_NE(legend, nullptr);
    frame->GetAuiMgr().GetPane(legend).Show();
    frame->GetAuiMgr().Update();
    Command(legend, cLegend::ID_DASHBOARD);
    ExpectInStep("the dashboard shown");
    Command(frame, ID_ADDGRAPH);
    ExpectInStep("a graph added");
    for (const wxSize size : {wxSize(900, 640), wxSize(1237, 811), wxSize(1011, 700)})
    {
        frame->SetSize(size);
        frame->Layout();
        ExpectInStep("a resize");
    }
    Command(legend, cLegend::ID_DASHBOARD);
    ExpectInStep("the dashboard hidden");
}
