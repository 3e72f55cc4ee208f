// The legend: rows and what a click hits, the context menu and what its commands post, the
// swatches, the framed row, the dashboard and its gauges.

#include "pane_fixture.h"

#include "ui/cgauge.h"
#include "panes/clegend.h"
#include "util/cassertreport.h"

#include <cmath>

using namespace graphtest;
using namespace panetest;

namespace
{
// Drives the legend with mouse events, menu commands and cursor moves, then checks its sizes,
// pixels, menu state and the changes it posts. The legend tests share this fixture: three visible
// laps "a", "b" and "c" in rows 0 to 2, whose pointers stay in that order in the list of laps.
// After laps are added or removed a test has to call UpdatePane before it relies on rows or sizes.
// Posted changes are compared as a list, so their order counts as well as their content. The gauge
// and gear tests need no window and use plain test cases instead.
class Legend : public cFrameTest
{
protected:
    void SetUp() override
    {
        // The base set-up runs first; the pane itself already exists, since the harness is a
        // member built with the fixture. Each lap gets a different last argument (30, 31, 32), and
        // one UpdatePane after the loop takes in all three.
        cFrameTest::SetUp();
        h.Raise();
        for (const char* name : {"a", "b", "c"})
        {
            cLap* lap =
                laps.Add(WaveLap(500, 1000.0f, 30.0f + static_cast<float>(all.size())), name);
            lap->SetVisible(true);
            all.push_back(lap);
        }
        h.pane->UpdatePane();
        h.Repaint();
    }
    // A point in the middle of a row's swatch, in window pixels.
    wxPoint Row(int line) const
    {
        // The swatch is a square of one text height starting at x = 8. The text height is odd, so
        // half of it, rounded down, is the exact middle pixel. Row(-1) gives a point in the
        // header.
        const int th = h.pane->GetTextHeight();
        return wxPoint(8 + th / 2, h.pane->GetLineTop(line) + th / 2);
    }
    // The graph column of the rows, in window pixels.
    wxRect GraphColumn() const
    {
        // The column is as wide as its longest number plus 8. The rectangle stays one pixel clear
        // of both sides, so a pixel on the column's border doesn't count as content.
        const int width = h.pane->GetTextExtent("-99999.99").x + 8;
        return wxRect(h.pane->GetNamesEnd() + 1, h.pane->GetLineTop(0), width - 2,
                      h.pane->GetLineTop(3) - h.pane->GetLineTop(0));
    }

    cTestLaps laps;
    std::vector<cLap*> all;
    // Declared last and so destroyed first: the pane is gone before the laps it shows.
    cPaneHarness<cLegend> h{wxSize(500, 300)};
};

// Which inner columns of a gauge drawn at (10, 10) carry the colour.
std::vector<int> ColouredColumns(const wxImage& image, int inner, int height, const wxColour& c)
{
    // Reads only the gauge's middle pixel row. The extra 1 steps over the frame's left border, so
    // column 0 is the first one inside it.
    std::vector<int> columns;
    for (int col = 0; col < inner; ++col)
        if (At(image, wxPoint(10 + 1 + col, 10 + height / 2)) == c)
            columns.push_back(col);
    return columns;
}

// Both ends are included; a last column below the first gives an empty list.
std::vector<int> Range(int first, int last)
{
    std::vector<int> columns;
    for (int col = first; col <= last; ++col)
        columns.push_back(col);
    return columns;
}

// A gauge of the given size drawn at (10, 10) on white.
wxImage DrawGauge(const wxSize& size, const std::function<void(cGauge&)>& draw)
{
    wxBitmap bitmap(80, 40);
    {
        // The inner block ends the gauge and then the DC before the bitmap is converted, because a
        // bitmap must not be read while it is still selected into a memory DC.
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        cGauge gauge(dc, wxPoint(10, 10), size);
        draw(gauge);
    }
    return bitmap.ConvertToImage();
}
} // namespace

// The value moves the marker's centre away from column 21, by up to 21 columns at full range. At
// 10 the centre is 42, so 41 to 43 is cut to 41 and 42; at 5 it is 31, giving 30 to 32. At 30 it
// would be 84, outside the frame, and nothing is drawn. Huge values and NaN draw nothing either.
TEST(Gauge, SteeringMarkerIsThreeColumnsClippedToTheFrame)
{
    // 45 pixels wide: 43 inner columns, the middle one 21; range 10.
    const struct
    {
        float value;
        std::vector<int> columns;
    } cases[] = {{0, Range(20, 22)}, {10, Range(41, 42)}, {-10, Range(0, 1)}, {5, Range(30, 32)},
                 {30, {}},           {-1e30f, {}},        {std::nanf(""), {}}};
    for (const auto& c : cases)
    {
        const wxImage image = DrawGauge(wxSize(45, 13), [&c](cGauge& g)
                                        { g.DrawCentre(10.0f, c.value, *wxBLUE, 1); });
        EXPECT_EQ(ColouredColumns(image, 43, 13, *wxBLUE), c.columns) << c.value;
    }
}

// The share is value / range of 38 columns: 50 of 100 fills 19, columns 0 to 18. A value above the
// range, such as 150, stops at the full 38.
TEST(Gauge, BarFillsItsShareOfTheInnerWidth)
{
    // 40 pixels wide: 38 inner columns; range 100.
    const struct
    {
        float value;
        int filled;
    } cases[] = {{0, 0}, {50, 19}, {100, 38}, {150, 38}};
    for (const auto& c : cases)
    {
        const wxImage image =
            DrawGauge(wxSize(40, 7), [&c](cGauge& g) { g.DrawBar(100.0f, c.value, *wxGREEN, 4); });
        const std::vector<int> expected =
            c.filled > 0 ? Range(0, c.filled - 1) : std::vector<int>{};
        EXPECT_EQ(ColouredColumns(image, 38, 7, *wxGREEN), expected) << c.value;
    }
}

// Fractions are cut towards zero, so 2.9 is still second and -0.5 is neutral. NaN reads as
// neutral, and 1e30 is limited to 1000, as a float beyond the range of int has no defined
// conversion.
TEST(Dashboard, GearIsWrittenAsTheDashboardShowsIt)
{
    const struct
    {
        float gear;
        const char* text;
    } cases[] = {{-1, "r"},        {0, "n"},   {1, "1st"},    {2, "2nd"},   {3, "3rd"},
                 {4, "4th"},       {7, "7th"}, {2.9f, "2nd"}, {-0.5f, "n"}, {std::nanf(""), "n"},
                 {1e30f, "1000th"}};
    for (const auto& c : cases)
        EXPECT_EQ(cLegend::FormatGear(c.gear), c.text) << c.gear;
}

TEST_F(Legend, RowsHitOnlyOverTheSwatchAndTheName)
{
    // With a text height of 13 a line is 21 high: the header text starts at 4, row 0 covers y 25
    // to 45, row 1 covers 46 to 66, and row 2 ends at 87. Across, a row hits from x = 4 up to and
    // including the right limit computed below.
    const int th = h.pane->GetTextHeight();
    const int lh = h.pane->GetLineHeight();
    EXPECT_EQ(th % 2, 1);
    EXPECT_EQ(lh, th + 8);
    EXPECT_EQ(h.pane->GetLineTop(-1), 4);
    EXPECT_EQ(h.pane->GetLineTop(1), 2 * lh + 4);
    const int right = th + h.pane->GetNameWidth() + 8;
    const struct
    {
        int x, y, line;
    } cases[] = {
        {10, lh + 4, 0},      {10, 2 * lh + 3, 0}, {10, 2 * lh + 4, 1}, {10, 4 * lh + 3, 2},
        {10, 4 * lh + 4, -1}, {10, 6, -1}, // below the last row; header
        {3, lh + 6, -1},      {4, lh + 6, 0},      {right, lh + 6, 0},  {right + 1, lh + 6, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(h.pane->GetLineAt(wxPoint(c.x, c.y)), c.line) << c.x << "," << c.y;
}

TEST_F(Legend, SizeMakesRoomForTheDashboardOnlyWhenItIsOn)
{
    // The minimum height holds the header and three rows; the best height adds one line more. With
    // lines of 21 pixels that is 88 and 109.
    const int lh = h.pane->GetLineHeight();
    EXPECT_EQ(h.pane->GetMinSize(), wxSize(h.pane->GetNamesEnd() + 8, 4 * lh + 4));
    EXPECT_EQ(h.pane->GetBestSize().y, 4 + 5 * lh);
    cPostedEvents events;
    h.Command(cLegend::ID_DASHBOARD);
    EXPECT_TRUE(h.pane->IsDashboardShown());
    EXPECT_EQ(h.pane->GetMinSize().x, h.pane->GetSpeedX() + 4);
    EXPECT_EQ(h.pane->GetBestSize().x, h.pane->GetSpeedX() + 4);
    EXPECT_EQ(events.Take(), std::vector<sPosted>{UpdateLayout()});
    // Fewer than two laps still leave room for four rows.
    cMgr::GetMgr()->RemoveLap(all[2]);
    // With one lap left, the header, the row and the spare line would need only three lines, so
    // the lower limit of four decides the height.
    cMgr::GetMgr()->RemoveLap(all[1]);
    h.pane->UpdatePane();
    EXPECT_EQ(h.pane->GetBestSize().y, 4 + 4 * lh);
}

TEST_F(Legend, ClickShowsOrHidesTheLapUnderTheMouse)
{
    cPostedEvents events;
    h.Mouse(wxEVT_LEFT_DOWN, Row(1));
    all[2]->SetVisible(false);
    h.Mouse(wxEVT_LEFT_DOWN, Row(2));
    // A double click is a second click.
    h.Mouse(wxEVT_LEFT_DCLICK, Row(0));
    // The header and the left margin are no row.
    h.Mouse(wxEVT_LEFT_DOWN, Row(-1));
    h.Mouse(wxEVT_LEFT_DOWN, wxPoint(2, Row(0).y));
    EXPECT_EQ(events.Take(), (std::vector<sPosted>{ShowLap(all[1], false), ShowLap(all[2], true),
                                                   ShowLap(all[0], false)}));
}

TEST_F(Legend, ContextMenuNamesTheLapAndItsCommandsPostTheChanges)
{
    // Fixes the row that the later commands act on; they carry no position of their own.
    h.pane->PrepareMenu(1);
    wxMenu& menu = h.pane->GetMenu();
    EXPECT_EQ(menu.GetLabelText(cLegend::ID_CLOSE), "Close \"b\"");
    EXPECT_EQ(menu.GetLabelText(cLegend::ID_SHOW), "Hide");
    for (int id : {cLegend::ID_CLOSE, cLegend::ID_SHOW, cLegend::ID_CLOSEOTHERS,
                   cLegend::ID_HIDEOTHERS, cLegend::ID_SHOWALL, cLegend::ID_DASHBOARD})
        EXPECT_TRUE(menu.IsEnabled(id)) << id;

    // The changes are caught here and not carried out: lap "b" is still listed after its own close
    // command, so the cases don't affect each other. Hiding the others also shows the chosen lap,
    // and closing the others goes from the last row to the first.
    cPostedEvents events;
    const struct
    {
        int id;
        std::vector<sPosted> posted;
    } cases[] = {
        {cLegend::ID_SHOW, {ShowLap(all[1], false)}},
        {cLegend::ID_CLOSE, {DeleteLap(all[1])}},
        {cLegend::ID_SHOWALL, {ShowLap(nullptr, true)}},
        {cLegend::ID_HIDEOTHERS,
         {ShowLap(all[0], false), ShowLap(all[1], true), ShowLap(all[2], false)}},
        {cLegend::ID_CLOSEOTHERS, {DeleteLap(all[2]), DeleteLap(all[0])}},
    };
    for (const auto& c : cases)
    {
        h.Command(c.id);
        EXPECT_EQ(events.Take(), c.posted) << c.id;
    }

    cAssertReport::cCapture capture;
    // An id the legend has no command for must raise a wx assertion and post nothing.
    h.Command(cLegend::ID_DASHBOARD + 1);
    EXPECT_TRUE(capture.Fired("wxAssertFailure"));
    EXPECT_TRUE(events.Take().empty());

    // No row under the mouse: only what concerns every lap.
    all[1]->SetVisible(false);
    h.pane->PrepareMenu(-1);
    EXPECT_EQ(menu.GetLabelText(cLegend::ID_CLOSE), "Close \"\"");
    EXPECT_EQ(menu.GetLabelText(cLegend::ID_SHOW), "Show");
    for (int id :
         {cLegend::ID_CLOSE, cLegend::ID_SHOW, cLegend::ID_CLOSEOTHERS, cLegend::ID_HIDEOTHERS})
        EXPECT_FALSE(menu.IsEnabled(id)) << id;
    EXPECT_TRUE(menu.IsEnabled(cLegend::ID_SHOWALL));
}

TEST_F(Legend, AnAmpersandInALapNameIsShownAsItIs)
{
    cLap* lap = laps.Add(WaveLap(100, 1000.0f, 30.0f), "R&D");
    h.pane->UpdatePane();
    // In a wx menu label a single ampersand marks the shortcut letter and is stripped from the
    // label text, so an unescaped name would read back as "RD".
    h.pane->PrepareMenu(cMgr::GetMgr()->FindLap(lap));
    EXPECT_EQ(h.pane->GetMenu().GetLabelText(cLegend::ID_CLOSE), "Close \"R&D\"");
    // With a single lap there is no other to close or hide.
    for (cLap* other : all)
        cMgr::GetMgr()->RemoveLap(other);
    h.pane->UpdatePane();
    h.pane->PrepareMenu(0);
    EXPECT_FALSE(h.pane->GetMenu().IsEnabled(cLegend::ID_CLOSEOTHERS));
    EXPECT_FALSE(h.pane->GetMenu().IsEnabled(cLegend::ID_HIDEOTHERS));
}

TEST_F(Legend, SwatchIsFilledWhileTheLapIsShownAndHollowWhileHidden)
{
    all[1]->SetVisible(false);
    const wxImage image = h.Render();
    EXPECT_EQ(At(image, Row(0)), all[0]->GetColour());
    EXPECT_EQ(At(image, Row(1)), *wxWHITE);
    // The swatch's leftmost column keeps the lap's colour even when its inside is white.
    EXPECT_EQ(At(image, wxPoint(8, Row(1).y)), all[1]->GetColour());
    // The name is written beside it.
    const int nameX = 8 + h.pane->GetTextHeight() + 4;
    EXPECT_FALSE(IsBlank(image, wxRect(nameX, h.pane->GetLineTop(1), h.pane->GetNameWidth(),
                                       h.pane->GetTextHeight())));
}

TEST_F(Legend, RowUnderTheMouseIsFramedAndTheFrameComesOffCleanly)
{
    // Taken before any row is framed, so the last comparison finds any pixel a frame leaves
    // behind, not just those on the checked edge.
    const wxImage before = Capture(h.pane);
    h.Mouse(wxEVT_MOTION, Row(1));
    EXPECT_EQ(h.pane->GetHighlightLine(), 1);
    const wxPoint leftEdge(4, h.pane->GetLineTop(1) + h.pane->GetLineHeight() / 2);
    EXPECT_EQ(At(Capture(h.pane), leftEdge), wxColour(200, 200, 200));
    h.Mouse(wxEVT_MOTION, Row(2));
    EXPECT_EQ(h.pane->GetHighlightLine(), 2);
    EXPECT_EQ(At(Capture(h.pane), leftEdge), *wxWHITE);
    h.Mouse(wxEVT_LEAVE_WINDOW, Row(2));
    EXPECT_EQ(h.pane->GetHighlightLine(), -1);
    EXPECT_TRUE(SamePixels(Capture(h.pane), before));
}

TEST_F(Legend, DashboardReadsTheLapsAtTheCursorAndTheGraphOnlyOnAMoveFromIt)
{
    cGraphHarness graph;
    for (cLap* lap : all)
        graph.graph->AddLap(lap);
    all[1]->SetVisible(false);
    h.Raise();

    // While the dashboard is off the legend keeps no cursor.
    h.pane->SetTrackCursorPos(graph.view, 300.0f, false);
    EXPECT_EQ(h.pane->GetCursorDist(), -1.0f);
    h.Command(cLegend::ID_DASHBOARD);
    h.Repaint();

    h.pane->SetTrackCursorPos(graph.view, 300.0f, false);
    EXPECT_EQ(h.pane->GetCursorDist(), 300.0f);
    const wxImage moved = Capture(h.pane);
    const wxRect column = GraphColumn();
    const auto rowOf = [&column, this](int line)
    { return wxRect(column.x, h.pane->GetLineTop(line), column.width, h.pane->GetTextHeight()); };
    const auto speedOf = [this](int line)
    {
        // Speeds are right-aligned at GetSpeedX, so the rectangle reaches left from there by the
        // width of the widest number.
        const int width = h.pane->GetTextExtent("999.9").x;
        return wxRect(h.pane->GetSpeedX() - width, h.pane->GetLineTop(line), width,
                      h.pane->GetTextHeight());
    };
    EXPECT_FALSE(IsBlank(moved, rowOf(0)));
    EXPECT_FALSE(IsBlank(moved, speedOf(0)));
    // A hidden lap's row stays empty.
    EXPECT_TRUE(IsBlank(moved, rowOf(1)));
    EXPECT_TRUE(IsBlank(moved, speedOf(1)));

    // Any other paint leaves the graph column empty and the rest as it was.
    h.Repaint();
    // The graph's values last only until the next paint, while the speed is drawn again for the
    // cursor distance the legend keeps.
    const wxImage repainted = Capture(h.pane);
    EXPECT_TRUE(IsBlank(repainted, rowOf(0)));
    EXPECT_FALSE(IsBlank(repainted, speedOf(0)));
    // So does a move that comes from no graph.
    h.pane->SetTrackCursorPos(nullptr, 310.0f, false);
    EXPECT_TRUE(IsBlank(Capture(h.pane), rowOf(2)));
}

// A real lap steers -19 degrees and the demo's up to 218: a gauge of a fixed 10 either way was
// empty through every corner. It reaches as far as the shown laps steer, rounded up.
TEST_F(Legend, TheSteeringGaugeReachesAsFarAsTheShownLapsSteer)
{
    const auto steering = [this](float degrees, const wxString& name)
    {
        cRafWriter w = WaveLap(100, 1000.0f, 30.0f);
        for (sRafSample& s : w.samples)
            s.steer = static_cast<float>(degrees * M_PI / 180.0);
        cLap* lap = laps.Add(w, name);
        lap->SetVisible(true);
        return lap;
    };
    cLap* far = steering(-19.0f, "far");
    steering(7.0f, "near");
    // The rows of a, b, c (steering straight on), then far and near.
    h.pane->UpdatePane();
    h.Command(cLegend::ID_DASHBOARD);
    EXPECT_FLOAT_EQ(h.pane->GetSteerRange(), 20.0f);
    EXPECT_EQ(h.pane->GetSteerHeader(), wxString::FromUTF8("Steer \u00b120\u00b0"));
    // The marker of a 45-pixel gauge at its value (steering to the right shows right of the
    // middle), by hand: inner column trunc(43 v / (2 range) + 21) - 1, three columns wide.
    const auto marker = [this](int line)
    {
        h.pane->SetTrackCursorPos(nullptr, 500.0f, false);
        const wxImage image = h.Render();
        std::vector<int> columns;
        const int y = h.pane->GetLineTop(line) + h.pane->GetTextHeight() / 2;
        for (int col = 0; col < 43; ++col)
            if (At(image, wxPoint(h.pane->GetSteerX() + 1 + col, y)) == *wxBLUE)
                columns.push_back(col);
        return columns;
    };
    // 19 of 20 to the right: trunc(20.425 + 21) - 1 = 40; 7 to the left: trunc(-7.525 + 21) - 1.
    EXPECT_EQ(marker(3), Range(40, 42));
    EXPECT_EQ(marker(4), Range(12, 14));
    EXPECT_EQ(marker(0), Range(20, 22));

    // With far hidden, the gauge spans what near steers: 7 to the left is its left edge.
    far->SetVisible(false);
    h.pane->LapVisibilityChanged(far, false);
    EXPECT_FLOAT_EQ(h.pane->GetSteerRange(), 7.0f);
    EXPECT_EQ(h.pane->GetSteerHeader(), wxString::FromUTF8("Steer \u00b17\u00b0"));
    EXPECT_EQ(marker(4), Range(0, 1));
    // The header says the range where the gauges are.
    const wxImage image = h.Render();
    EXPECT_FALSE(IsBlank(image, wxRect(h.pane->GetSteerX(), h.pane->GetLineTop(-1),
                                       h.pane->GetTextExtent(h.pane->GetSteerHeader()).x,
                                       h.pane->GetTextHeight())));
}

TEST_F(Legend, EveryRepaintShowsTheRowsAsTheyAreNow)
{
    // The pane keeps what it drew and copies it; after each change the screen still shows what
    // a fresh drawing of the pane shows.
    h.Command(cLegend::ID_DASHBOARD);
    h.Repaint();
    const auto expectFresh = [this](const char* after)
    {
        h.Repaint();
        EXPECT_TRUE(SamePixels(Capture(h.pane), h.Render())) << after;
    };
    h.pane->SetTrackCursorPos(nullptr, 300.0f, false);
    expectFresh("a cursor move");
    all[0]->SetVisible(false);
    h.pane->LapVisibilityChanged(all[0], false);
    expectFresh("a lap hidden");
    all[2]->SetColour(all[0]->GetColour());
    ASSERT_EQ(all[2]->GetColour(), all[0]->GetColour());
    expectFresh("a new colour");
    h.pane->SetTrackCursorPos(nullptr, 640.0f, false);
    expectFresh("another cursor move");
    cCarState::s_SpeedInMph = true;
    expectFresh("another speed unit");
    cCarState::s_SpeedInMph = false;
    h.Command(cLegend::ID_DASHBOARD);
    expectFresh("the dashboard off");
}

TEST_F(Legend, HostileValuesDrawWithoutAFailedAssertion)
{
    // A damaged file may hold pedals below zero or no number at all, and any steering.
    cRafWriter w = WaveLap(100, 1000.0f, 30.0f);
    // Every sample is changed, so the cursor reads these values wherever it falls.
    for (sRafSample& s : w.samples)
    {
        s.throttle = -5.0f;
        s.brake = std::nanf("");
        s.steer = 1e30f;
    }
    cLap* hostile = laps.Add(w, "hostile");
    hostile->SetVisible(true);
    h.Command(cLegend::ID_DASHBOARD);
    // Starts after the dashboard is on, so only the cursor move and the drawing are counted.
    cAssertReport::cCapture capture;
    h.pane->SetTrackCursorPos(nullptr, 500.0f, false);
    h.Render();
    EXPECT_EQ(capture.Count(), 0u);
}

TEST_F(Legend, WheelScrollsByOneRowAndClicksFollowTheScroll)
{
    // Each its own lap: the lap manager takes no lap twice.
    for (int n = 0; n < 12; ++n)
        laps.Add(WaveLap(100, 1000.0f, 30.0f + static_cast<float>(n)),
                 wxString::Format("more%02d", n))
            ->SetVisible(true);
    h.pane->UpdatePane();
    h.frame->SetClientSize(h.frame->GetClientSize() - wxSize(0, 200));
    Flush();
    h.Wheel(Row(0), -120);
    EXPECT_EQ(h.pane->GetViewStart().y, 1);
    EXPECT_EQ(h.pane->GetLineAt(Row(0)), 1);
    h.Wheel(Row(0), 120);
    h.Wheel(Row(0), 120);
    EXPECT_EQ(h.pane->GetViewStart().y, 0);
}

TEST_F(Legend, WithoutALapItDrawsNothingAndOffersOnlyTheDashboard)
{
    cMgr::GetMgr()->Clear();
    h.pane->UpdatePane();
    const wxImage image = h.Render();
    EXPECT_TRUE(IsBlank(image, wxRect(image.GetSize())));
    h.pane->PrepareMenu(h.pane->GetLineAt(Row(0)));
    for (int id : {cLegend::ID_CLOSE, cLegend::ID_SHOW, cLegend::ID_CLOSEOTHERS,
                   cLegend::ID_HIDEOTHERS, cLegend::ID_SHOWALL})
        EXPECT_FALSE(h.pane->GetMenu().IsEnabled(id)) << id;
    EXPECT_TRUE(h.pane->GetMenu().IsEnabled(cLegend::ID_DASHBOARD));
    cPostedEvents events;
    h.Mouse(wxEVT_LEFT_DOWN, Row(0));
    // The command is sent although its menu item is disabled, so the handler itself has to cope
    // with having no lap.
    h.Command(cLegend::ID_SHOW);
    h.pane->SetTrackCursorPos(nullptr, 10.0f, false);
    EXPECT_TRUE(events.Take().empty());
}

// Long lap names leave the legend no wider than its name column allows: the name is elided in
// its middle, its start and end kept, and read whole in the tooltip of its row and nowhere wider.
TEST_F(Legend, ALongNameIsElidedAndReadWholeInTheTooltip)
{
    const wxString longer = wxString('L', 90) + " lap 0123";
    const wxString longest = wxString('M', 242) + " lap 4567";
    laps.Add(WaveLap(100, 1000.0f, 30.0f), longer);
    laps.Add(WaveLap(100, 1000.0f, 31.0f), longest);
    h.pane->UpdatePane();
    h.Repaint();
    const int maxNames = h.pane->GetTextExtent(wxString('x', 40)).x;
    EXPECT_LE(h.pane->GetNameWidth(), maxNames);
    EXPECT_LE(h.pane->GetBestSize().x, h.pane->GetNamesEnd() + 8);
    EXPECT_LE(h.pane->GetNamesEnd(), 8 + h.pane->GetTextHeight() + 4 + maxNames);

    // The rows of the long names (3 and 4, after "a", "b", "c") stop at the name column.
    const wxImage image = h.Render();
    const int right = h.pane->GetClientSize().x;
    for (int line : {3, 4})
        EXPECT_TRUE(
            IsBlank(image, wxRect(h.pane->GetNamesEnd() + 1, h.pane->GetLineTop(line),
                                  right - h.pane->GetNamesEnd() - 2, h.pane->GetTextHeight())))
            << line;

    const struct
    {
        int line;
        wxString tip;
    } cases[] = {{3, longer}, {4, longest}, {0, ""}, {-1, ""}};
    for (const auto& c : cases)
    {
        h.Mouse(wxEVT_MOTION, Row(c.line));
        EXPECT_EQ(h.pane->GetToolTipText(), c.tip) << c.line;
    }

    h.pane->PrepareMenu(4);
    const wxString label = h.pane->GetMenu().GetLabelText(cLegend::ID_CLOSE);
    EXPECT_LT(label.length(), 80u);
    EXPECT_TRUE(label.StartsWith("Close \"MMM")) << label;
    EXPECT_TRUE(label.EndsWith(" lap 4567\"")) << label;
}
