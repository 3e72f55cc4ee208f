// Rulers: tick lengths, label decimals, and labels drawn under the graph's grid lines.

#include "graph_fixture.h"

#include "graphs/cgraph_xy.h"
#include "graphs/cruler.h"

using namespace graphtest;

TEST(RulerTicks, TickLengthsOfEachSubdivision)
{
    struct
    {
        int count;
        std::vector<int> lengths;
    } const cases[] = {
        {1, {6}},
        {2, {6, 2}},
        {3, {6, 2, 2}},
        {4, {6, 2, 4, 2}},
        {5, {6, 2, 2, 2, 2}},
        {6, {6, 2, 2, 4, 2, 2}},
        {8, {6, 2, 2, 2, 4, 2, 2, 2}},
        {9, {6, 2, 2, 4, 2, 2, 4, 2, 2}},
        {10, {6, 2, 2, 2, 2, 4, 2, 2, 2, 2}},
    };
    for (const auto& c : cases)
        for (int i = 0; i < c.count; ++i)
            EXPECT_EQ(cRuler::TickLength(i, c.count), c.lengths[i]) << i << " of " << c.count;
}

TEST(RulerLabels, DecimalsFollowTheStep)
{
    struct
    {
        float step;
        const char* format;
    } const cases[] = {{0.05f, "%.2f"}, {0.5f, "%.1f"}, {1.0f, "%.0f"}, {20.0f, "%.0f"},
                       {0.002f, "%.3f"}, {1000.0f, "%.0f"}};
    for (const auto& c : cases)
        EXPECT_EQ(cRuler::LabelFormat(c.step), c.format) << c.step;
}

TEST(RulerLabels, LabelsArePushedInsideOrSkipped)
{
    struct
    {
        int pos, length, tick, limit, last;
        int placed;
    } const cases[] = {
        {10, 30, 25, 400, 0, 10},    // fits
        {-12, 30, 3, 400, 0, 0},     // sticks out on the left: pushed in
        {-20, 30, -5, 400, 0, -1},   // its tick is left of the ruler: skipped
        {385, 30, 399, 400, 0, 370}, // sticks out on the right: pushed in
        {395, 30, 410, 400, 0, -1},  // its tick is right of the ruler: skipped
        {50, 30, 65, 400, 60, -1},   // would overlap the previous label
        {60, 30, 75, 400, 60, 60},   // just touches it
    };
    for (const auto& c : cases)
        EXPECT_EQ(cRuler::PlaceLabel(c.pos, c.length, c.tick, c.limit, c.last), c.placed)
            << c.pos << " " << c.tick;
}

namespace
{
// What a ruler of the given size draws, on white.
wxImage DrawRuler(cRuler& ruler, const wxSize& size)
{
    wxBitmap bitmap(size);
    {
        wxMemoryDC memory(bitmap);
        memory.SetBackground(*wxWHITE_BRUSH);
        memory.Clear();
        ruler.Draw(memory);
    }
    return bitmap.ConvertToImage();
}

bool IsDark(const wxImage& image, int x, int y)
{
    return image.GetRed(x, y) < 128 && image.GetGreen(x, y) < 128 && image.GetBlue(x, y) < 128;
}
} // namespace

// A ruler computes no scale of its own: it draws the one its source gives, with no graph at all,
// and nothing without a source.
TEST(RulerScale, TicksStandWhereTheGivenMapPutsTheirValues)
{
    wxFrame frame(nullptr, wxID_ANY, "ruler test");
    auto* xRuler = new cRuler(&frame, wxBOTTOM);
    auto* yRuler = new cRuler(&frame, wxLEFT);
    const wxSize xSize(400, 30);
    const wxSize ySize(60, 300);
    for (cRuler* ruler : {xRuler, yRuler})
    {
        const wxImage blank = DrawRuler(*ruler, ruler == xRuler ? xSize : ySize);
        EXPECT_EQ(CountPixels(blank, *wxWHITE), blank.GetWidth() * blank.GetHeight());
    }

    // Two pixels a metre, the window starting 50 pixels into the canvas; a labelled tick every
    // 50 m with one sub-tick between: labelled ticks (6 pixels long) at 2 v - 50 + 1 for v = 50,
    // 100, 150 and 200 m, sub-ticks (2 pixels) halfway, 25 m the first.
    xRuler->SetScaleSource(
        [] {
            return cRuler::sScale{cPixelMap(2.0, 0.0f, -50, 1.0, 0.0f, 0), 50.0f, 2, false,
                                  wxString()};
        });
    const wxImage x = DrawRuler(*xRuler, xSize);
    for (int column = 0; column < xSize.x; ++column)
    {
        const bool labelled = column == 51 || column == 151 || column == 251 || column == 351;
        const bool sub = column == 1 || column == 101 || column == 201 || column == 301;
        EXPECT_EQ(IsDark(x, column, 3), labelled) << "column " << column;
        EXPECT_EQ(IsDark(x, column, 0), labelled || sub) << "column " << column;
    }

    // Upwards two pixels a unit from 100 at the top: labelled ticks at rows 2 (100 - v) + 1 for
    // v = 100, 50 and 0, growing from the right edge, and sub-ticks halfway.
    yRuler->SetScaleSource(
        [] {
            return cRuler::sScale{cPixelMap(1.0, 0.0f, 0, 2.0, 100.0f, 0), 50.0f, 2, false,
                                  wxString()};
        });
    const wxImage y = DrawRuler(*yRuler, ySize);
    for (int row = 0; row < ySize.y; ++row)
    {
        const bool labelled = row == 1 || row == 101 || row == 201;
        const bool sub = row == 51 || row == 151 || row == 251;
        EXPECT_EQ(IsDark(y, ySize.x - 4, row), labelled) << "row " << row;
        EXPECT_EQ(IsDark(y, ySize.x - 1, row), labelled || sub) << "row " << row;
    }
}

// A graph's paint repaints its rulers only when their scale changed: moving the XY plot's
// markers repaints the box around them, and the toolkit had been painting both rulers (and the
// windows around them) again for every click.
TEST(RulerRepaint, AGraphsPaintRepaintsItsRulersOnlyWhenTheirScaleChanged)
{
    cTestLaps laps;
    cKindHarness<cGraphXY> plot(GRAPHTYPE_XY, wxSize(300, 200));
    plot.graph->AddLap(laps.Add(WaveLap(200, 1000.0f, 30.0f), "a"));
    plot.graph->SetChannels(LOGTYPE_SPEED, LOGTYPE_GEAR, WHEELTYPE_FL);
    plot.graph->SetTrackSelection(0.0f, 1000.0f);
    // Everything on the screen first, the rulers' pictures made.
    plot.frame->Update();
    Flush();

    int graphPaints = 0;
    int rulerPaints[2] = {0, 0};
    plot.graph->Bind(wxEVT_PAINT,
                     [&](wxPaintEvent& event)
                     {
                         ++graphPaints;
                         event.Skip();
                     });
    cRuler* const rulers[2] = {plot.view->GetRulerX(), plot.view->GetRulerY()};
    for (int i = 0; i < 2; ++i)
        rulers[i]->Bind(wxEVT_PAINT,
                        [&rulerPaints, i](wxPaintEvent& event)
                        {
                            ++rulerPaints[i];
                            event.Skip();
                        });
    // Each step is painted, and whatever its paint asked to be painted after it.
    const auto paint = [&]
    {
        plot.frame->Update();
        plot.frame->Update();
        Flush();
    };

    plot.graph->SetCursorDist(300.0f);
    paint();
    plot.graph->SetCursorDist(600.0f);
    paint();
    EXPECT_GE(graphPaints, 2);
    EXPECT_EQ(rulerPaints[0], 0);
    EXPECT_EQ(rulerPaints[1], 0);

    // A zoom changes both scales.
    plot.graph->ZoomXBy(2.0f);
    plot.graph->ZoomYBy(2.0f);
    paint();
    EXPECT_TRUE(RunUntil([&] { return rulerPaints[0] > 0 && rulerPaints[1] > 0; }));
}
