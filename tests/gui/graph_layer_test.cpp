// Every graph keeps the picture under its overlays: a paint that changes nothing the curves
// show (a window exposed again, a part repainted, the cursor moved) copies what was drawn; a
// change of what they show draws them again. Either way the window shows what Draw draws.

#include "graph_fixture.h"

#include "graphs/cgraph_h.h"
#include "graphs/cgraph_xy.h"

#include <functional>

using namespace graphtest;

namespace
{
// The same pixels but near the right and the bottom edge, where a zoomed graph's view lays its
// scroll bars over the graph.
bool SameInside(const wxImage& a, const wxImage& b)
{
    constexpr int kMargin = 12;
    if (a.GetSize() != b.GetSize())
        return false;
    for (int y = 0; y < a.GetHeight() - kMargin; ++y)
        for (int x = 0; x < a.GetWidth() - kMargin; ++x)
            if (a.GetRed(x, y) != b.GetRed(x, y) || a.GetGreen(x, y) != b.GetGreen(x, y) ||
                a.GetBlue(x, y) != b.GetBlue(x, y))
                return false;
    return true;
}

// Paints the window through the event loop after invalidate() asked for it.
void PaintAfter(wxWindow* window, const std::function<void()>& invalidate)
{
    int paints = 0;
    auto count = [&paints](wxPaintEvent& event)
    {
        ++paints;
        event.Skip();
    };
    window->Bind(wxEVT_PAINT, count);
    invalidate();
    EXPECT_TRUE(RunUntil([&paints] { return paints > 0; }));
    window->Unbind(wxEVT_PAINT, count);
}

// The checks every kind must pass, on a graph in a shown frame holding two laps.
template <class tGraph> void CheckLayer(cKindHarness<tGraph>& h, cLap* a)
{
    cGraph* graph = h.graph;
    PaintAfter(graph, [graph] { graph->Refresh(); });
    const int first = graph->GetLayerDrawCount();
    ASSERT_GE(first, 1);
    EXPECT_TRUE(SameInside(Capture(graph), Render(graph)));

    // Exposed again, as when a window that covered it goes: the frame is invalidated, the
    // graph's own content is not.
    PaintAfter(graph, [&h] { h.frame->Refresh(); });
    // A part of it, and the track cursor moved with the crosshair on.
    PaintAfter(graph, [graph] { graph->RefreshRect(wxRect(10, 10, 50, 50)); });
    graph->SetCrossHair(true);
    graph->SetTrackCursorPos(nullptr, 400.0f, true);
    Flush();
    graph->SetTrackCursorPos(nullptr, -1.0f, true);
    graph->SetCrossHair(false);
    Flush();
    EXPECT_EQ(graph->GetLayerDrawCount(), first);
    EXPECT_TRUE(SameInside(Capture(graph), Render(graph)));

    // What the curves show changed: drawn again.
    PaintAfter(graph, [graph] { graph->ZoomYBy(2.0f); });
    Flush();
    graph->Update();
    EXPECT_EQ(graph->GetLayerDrawCount(), first + 1);
    EXPECT_TRUE(SameInside(Capture(graph), Render(graph)));
    // A lap hidden behind the graph's back, and the window merely exposed: its curve goes all
    // the same.
    a->SetVisible(false);
    PaintAfter(graph, [&h] { h.frame->Refresh(); });
    EXPECT_EQ(graph->GetLayerDrawCount(), first + 2);
    EXPECT_EQ(CountPixels(Capture(graph), a->GetColour()), 0);
    a->SetVisible(true);
    PaintAfter(graph, [&h] { h.frame->Refresh(); });
    EXPECT_EQ(graph->GetLayerDrawCount(), first + 3);
}

class GraphLayer : public testing::Test
{
protected:
    void SetUp() override
    {
        a = laps.Add(WaveLap(2000, 1000.0f, 30.0f), "a");
        b = laps.Add(WaveLap(2000, 1000.0f, 34.0f), "b");
    }
    cTestLaps laps;
    cLap* a = nullptr;
    cLap* b = nullptr;
};
} // namespace

TEST_F(GraphLayer, DistanceGraphPaintsFromWhatItDrewUntilItsCurvesChange)
{
    cGraphHarness h;
    h.graph->AddLap(a);
    h.graph->AddLap(b);
    CheckLayer(h, a);
}

TEST_F(GraphLayer, XYPlotPaintsFromWhatItDrewUntilItsCurvesChange)
{
    cKindHarness<cGraphXY> h(GRAPHTYPE_XY, wxSize(400, 200));
    h.graph->AddLap(a);
    h.graph->AddLap(b);
    h.graph->SetChannels(LOGTYPE_SPEED, LOGTYPE_RPM, WHEELTYPE_FL);
    h.graph->SetTrackSelection(0.0f, 1000.0f);
    CheckLayer(h, a);
    // The markers move over the kept picture.
    const int drawn = h.graph->GetLayerDrawCount();
    h.graph->SetCursorDist(300.0f);
    Flush();
    h.graph->Update();
    // Only the markers' squares were painted; a disc's smoothed rim there, clipped to them,
    // may differ from a whole paint by a shade, so the count is what is checked.
    EXPECT_EQ(h.graph->GetLayerDrawCount(), drawn);
}

TEST_F(GraphLayer, HistogramPaintsFromWhatItDrewUntilItsCurvesChange)
{
    cKindHarness<cGraphH> h(GRAPHTYPE_H, wxSize(400, 200));
    h.graph->AddLap(a);
    CheckLayer(h, a);
}

TEST_F(GraphLayer, TheCrossHairOverAKeptPictureComesOffCleanly)
{
    cGraphHarness h;
    h.graph->AddLap(a);
    PaintAfter(h.graph, [&h] { h.graph->Refresh(); });
    const int drawn = h.graph->GetLayerDrawCount();
    const wxImage painted = Capture(h.graph);
    h.graph->SetCrossHair(true);
    h.graph->ShowCrossHair(150, 70);
    // Exposed while the crosshair is up: the kept picture, and the crosshair put back over it.
    PaintAfter(h.graph, [&h] { h.frame->Refresh(); });
    EXPECT_EQ(h.graph->GetLayerDrawCount(), drawn);
    EXPECT_TRUE(h.graph->IsCrossHairDrawn());
    EXPECT_FALSE(SameInside(Capture(h.graph), painted));
    h.graph->HideCrossHair();
    EXPECT_TRUE(SameInside(Capture(h.graph), painted));
}
