// The crosshair and the rubber band are drawn by inverting the pixels on the screen; drawing
// them again must give back exactly the pixels that were there.

#include "graph_fixture.h"

using namespace graphtest;

namespace
{
// A painted graph with two laps, so that the overlays cross curves, grid and background.
class GraphOverlay : public testing::Test
{
protected:
    void SetUp() override
    {
        h.graph->AddLap(laps.Add(WaveLap(2000, 1000.0f, 30.0f), "a"));
        h.graph->AddLap(laps.Add(WaveLap(2000, 1000.0f, 34.0f), "b"));
        h.graph->Refresh();
        h.graph->Update();
        Flush();
        before = Capture(h.graph);
    }

    cTestLaps laps;
    cGraphHarness h;
    wxImage before;
};

wxColour Inverse(const wxImage& image, int x, int y)
{
    return wxColour(255 - image.GetRed(x, y), 255 - image.GetGreen(x, y),
                    255 - image.GetBlue(x, y));
}

// Paints the whole window now, through the event loop as the screen would.
void Repaint(wxWindow* window)
{
    int paints = 0;
    auto count = [&paints](wxPaintEvent& event) {
        ++paints;
        event.Skip();
    };
    window->Bind(wxEVT_PAINT, count);
    window->Refresh();
    EXPECT_TRUE(RunUntil([&paints] { return paints > 0; }));
    window->Unbind(wxEVT_PAINT, count);
}

wxColour At(const wxImage& image, int x, int y)
{
    return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
}
} // namespace

TEST_F(GraphOverlay, CrossHairInvertsItsLinesAndDrawingItAgainRestoresThem)
{
    h.graph->SetCrossHair(true);
    h.graph->ShowCrossHair(150, 70);
    const wxImage shown = Capture(h.graph);
    EXPECT_TRUE(h.graph->IsCrossHairDrawn());
    for (const wxPoint& p : {wxPoint(10, 70), wxPoint(390, 70), wxPoint(150, 5), wxPoint(150, 190)})
        EXPECT_EQ(At(shown, p.x, p.y), Inverse(before, p.x, p.y)) << p.x << "," << p.y;
    // Off the two lines nothing changed.
    EXPECT_EQ(At(shown, 149, 69), At(before, 149, 69));

    h.graph->HideCrossHair();
    EXPECT_FALSE(h.graph->IsCrossHairDrawn());
    EXPECT_TRUE(SamePixels(Capture(h.graph), before));
}

// A paint while the crosshair is up used to draw it plainly in black, and taking it away then
// left a white line through the curves and the grid.
TEST_F(GraphOverlay, CrossHairSurvivesARepaintAndStillComesOffCleanly)
{
    Repaint(h.graph);
    const wxImage painted = Capture(h.graph);
    // Along a vertical grid line, so that the line under the crosshair is not background.
    int column = 1;
    while (column < 399 && At(painted, column, 5) == *wxWHITE)
        ++column;
    ASSERT_NE(At(painted, column, 5), *wxWHITE);
    h.graph->SetCrossHair(true);
    h.graph->ShowCrossHair(column, 70);
    Repaint(h.graph);
    EXPECT_TRUE(h.graph->IsCrossHairDrawn());
    const wxImage shown = Capture(h.graph);
    EXPECT_EQ(At(shown, column, 5), Inverse(painted, column, 5));
    EXPECT_EQ(At(shown, 390, 70), Inverse(painted, 390, 70));
    h.graph->HideCrossHair();
    EXPECT_TRUE(SamePixels(Capture(h.graph), painted));
}

TEST_F(GraphOverlay, SwitchingTheOptionOffRemovesADrawnCrossHair)
{
    h.graph->SetCrossHair(true);
    h.graph->ShowCrossHair(200, 100);
    EXPECT_FALSE(SamePixels(Capture(h.graph), before));
    h.graph->SetCrossHair(false);
    EXPECT_TRUE(SamePixels(Capture(h.graph), before));
    // With the option off, no request draws one.
    h.graph->ShowCrossHair(120, 40);
    EXPECT_FALSE(h.graph->IsCrossHairDrawn());
    EXPECT_TRUE(SamePixels(Capture(h.graph), before));
}

TEST_F(GraphOverlay, RubberBandIsErasedByEscape)
{
    wxMouseEvent down = Mouse(h.graph, wxEVT_LEFT_DOWN, 100, 50, true);
    Send(h.graph, down);
    wxMouseEvent first = Mouse(h.graph, wxEVT_MOTION, 110, 60, true, true);
    Send(h.graph, first);
    wxMouseEvent second = Mouse(h.graph, wxEVT_MOTION, 300, 150, true, true);
    Send(h.graph, second);
    ASSERT_EQ(h.graph->GetRubberBandState(), RBBMODE_XY);
    const wxImage band = Capture(h.graph);
    // The band's edges are inverted; its inside is not.
    EXPECT_EQ(At(band, 200, 50), Inverse(before, 200, 50));
    EXPECT_EQ(At(band, 100, 100), Inverse(before, 100, 100));
    EXPECT_EQ(At(band, 200, 100), At(before, 200, 100));

    wxKeyEvent escape(wxEVT_KEY_DOWN);
    escape.m_keyCode = WXK_ESCAPE;
    Send(h.graph, escape);
    EXPECT_EQ(h.graph->GetRubberBandState(), RBBMODE_NONE);
    EXPECT_FALSE(h.graph->HasCapture());
    EXPECT_TRUE(SamePixels(Capture(h.graph), before));
    EXPECT_EQ(h.graph->GetZoomX(), 1.0f);
}

TEST_F(GraphOverlay, CrossHairIsNotDrawnDuringADrag)
{
    h.graph->SetCrossHair(true);
    h.graph->ShowCrossHair(50, 50);
    wxMouseEvent down = Mouse(h.graph, wxEVT_LEFT_DOWN, 100, 50, true);
    Send(h.graph, down);
    wxMouseEvent drag = Mouse(h.graph, wxEVT_MOTION, 200, 60, true);
    Send(h.graph, drag);
    // Starting the band took the crosshair away, and it stays away while the band is up.
    EXPECT_FALSE(h.graph->IsCrossHairDrawn());
    h.graph->ShowCrossHair(80, 80);
    EXPECT_FALSE(h.graph->IsCrossHairDrawn());
    wxMouseEvent up = Mouse(h.graph, wxEVT_LEFT_UP, 105, 60);
    Send(h.graph, up);
    EXPECT_EQ(h.graph->GetRubberBandState(), RBBMODE_NONE);
    EXPECT_TRUE(SamePixels(Capture(h.graph), before));
}
