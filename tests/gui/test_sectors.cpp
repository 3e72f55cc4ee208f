// The sector pane in the main window: sector and mini-sector tables from laps whose times are
// known by hand, a mini-sector's click as the track selection, and statistics that follow the
// selection, the graph, its channel, the unit and the shown laps.

#include "graph_fixture.h"

#include "../model/lapfixture.h"
#include "ui/event.h"
#include "ui/menuids.h"
#include "lapdata/ccarstate.h"
#include "math/cmathlibrary.h"
#include "graphs/cgraphcontainer.h"
#include "ui/creportgrid.h"
#include "panes/csectors.h"

#include <wx/aui/aui.h>
#include <wx/menu.h>

#include <algorithm>

using namespace graphtest;

namespace
{
const wxColour kBest(198, 239, 206);

void Command(cMainFrame* frame, int id)
{
    wxCommandEvent command(wxEVT_MENU, id);
    command.SetEventObject(frame);
    frame->ProcessWindowEvent(command);
}

// A grid's row as the user reads it.
std::vector<wxString> Row(const cReportGrid* grid, int row)
{
    std::vector<wxString> cells;
    for (int c = 0; c < grid->GetNumberCols(); ++c)
        cells.push_back(grid->GetCellValue(row, c));
    return cells;
}

// Laps of a 1000 m track with one split at 500 m (see the model's sector tests):
//   even       20 m/s all the way             25 s + 25 s = 50 s
//   fastFirst  25 m/s to 500 m, then 20 m/s   20 s + 25 s = 45 s
//   fastLast   20 m/s to 500 m, then 25 m/s   25 s + 20 s = 45 s
cRafWriter TwoSplits(cRafWriter w, int split1)
{
    w.splitCount = 2;
    w.splits[1] = w.splits[0];
    w.splits[0] = split1;
    return w;
}

class SectorPane : public testing::Test
{
protected:
    void SetUp() override
    {
        WriteLaterStartConfig();
        frame = OpenMainFrame();
        ASSERT_NE(frame, nullptr);
        for (cPane* pane : frame->GetPanes())
            if (auto* sectors = dynamic_cast<cSectors*>(pane))
                this->pane = sectors;
        ASSERT_NE(pane, nullptr);
    }
    void TearDown() override
    {
        frame->CloseAll();
        CloseMainFrame();
    }

    void AddLap(const cRafWriter& w, const wxString& name)
    {
        cLap* lap = laps.Add(w, name);
        frame->GetGraphs()->ForEachView([lap](cGraphView& view) { view.AddLap(lap); });
        if (cMgr::GetMgr()->GetLapCount() == 1)
            frame->SetTrackSelection(0.0f, 1000.0f);
        frame->UpdateAll();
    }
    void AddThree()
    {
        using lapfixture::Paced;
        AddLap(TwoSplits(Paced({{1000, 20}}), 25000), "even");
        AddLap(TwoSplits(Paced({{500, 25}, {1000, 20}}), 20000), "fastFirst");
        AddLap(TwoSplits(Paced({{500, 20}, {1000, 25}}), 25000), "fastLast");
    }
    void ShowPane()
    {
        if (!frame->GetAuiMgr().GetPane(pane).IsShown())
            Command(frame, ID_SECTORS);
        WaitUpToDate();
    }
    void WaitUpToDate()
    {
        ASSERT_TRUE(RunUntil([this] { return pane->IsUpToDate(); }));
    }
    // Until the statistics' title says what it should.
    void WaitForTitle(const wxString& title)
    {
        EXPECT_TRUE(RunUntil([&] { return pane->GetStatsTitle() == title; }))
            << pane->GetStatsTitle();
    }

    cMainFrame* frame = nullptr;
    cSectors* pane = nullptr;
    cTestLaps laps;
};
} // namespace

TEST_F(SectorPane, ShowsFromTheViewMenuAndIsTickedThere)
{
    EXPECT_FALSE(frame->GetAuiMgr().GetPane(pane).IsShown());
    Command(frame, ID_SECTORS);
    EXPECT_TRUE(frame->GetAuiMgr().GetPane(pane).IsShown());
    EXPECT_EQ(frame->GetAuiMgr().GetPane(pane).caption, "Sectors");
    frame->UpdateMenus();
    EXPECT_TRUE(frame->GetMenuBar()->IsChecked(ID_SECTORS));
    Command(frame, ID_SECTORS);
    EXPECT_FALSE(frame->GetAuiMgr().GetPane(pane).IsShown());
}

// The sectors of six laps, their bests and the theoretical best, and the mini-sectors below: the
// pane opens tall enough for them, up to half the window.
TEST_F(SectorPane, OpensAtTheHeightItsLapsAskForUpToHalfTheWindow)
{
    using lapfixture::Paced;
    for (int n = 0; n < 6; ++n)
        AddLap(TwoSplits(Paced({{1000, 20.0 + n}}), 25000 - 100 * n), wxString::Format("lap%d", n));
    ShowPane();
    // The dock's share holds the pane's caption and borders too.
    constexpr int kFrame = 30;
    const int half = frame->GetClientSize().y / 2;
    EXPECT_GE(pane->GetSize().y, std::min(pane->GetBestSize().y, half - kFrame))
        << "best " << pane->GetBestSize().y;
    EXPECT_LE(pane->GetSize().y, half);
}

TEST_F(SectorPane, SectorTableWithBestsAndTheTheoreticalBest)
{
    AddThree();
    ShowPane();
    const cReportGrid* grid = pane->GetSectorGrid();
    ASSERT_EQ(grid->GetNumberRows(), 4);
    ASSERT_EQ(grid->GetNumberCols(), 5);
    EXPECT_EQ(grid->GetColLabelValue(2), "S1");
    EXPECT_EQ(Row(grid, 0),
              (std::vector<wxString>{"even", "0:50.000", "0:25.000", "0:25.000", "+5.000"}));
    EXPECT_EQ(Row(grid, 1),
              (std::vector<wxString>{"fastFirst", "0:45.000", "0:20.000", "0:25.000", "+0.000"}));
    EXPECT_EQ(Row(grid, 2),
              (std::vector<wxString>{"fastLast", "0:45.000", "0:25.000", "0:20.000", "+0.000"}));
    EXPECT_EQ(Row(grid, 3), (std::vector<wxString>{"Theoretical best", "0:40.000", "0:20.000",
                                                   "0:20.000", "-5.000"}));
    // The best of each column stands out; the laps carry their colours.
    const struct
    {
        int row, col;
        bool best;
    } cells[] = {{1, 2, true}, {2, 3, true}, {0, 2, false}, {1, 3, false},
                 {1, 1, true}, {2, 1, true}, {0, 1, false}};
    for (const auto& c : cells)
        EXPECT_EQ(grid->GetCellBackgroundColour(c.row, c.col) == kBest, c.best)
            << c.row << "," << c.col;
    EXPECT_EQ(grid->GetCellTextColour(0, 0), cMgr::GetMgr()->GetLap(0)->GetColour());
    // The gaps are to the window's reference lap, at first the fastest (the first loaded of the
    // two laps of 45 s), and the column names it.
    EXPECT_EQ(grid->GetColLabelValue(4), "Gap to\nfastFirst");

    // The lap the user picks: every gap is to it, the theoretical best's too.
    PostSetReference(REFERENCE_LAP, cObjRef<cLap>::Of(cMgr::GetMgr()->GetLap(0)));
    ASSERT_TRUE(RunUntil([&] { return grid->GetColLabelValue(4) == "Gap to\neven"; }));
    WaitUpToDate();
    const wxString gaps[] = {"+0.000", "-5.000", "-5.000", "-10.000"};
    for (int row = 0; row < 4; ++row)
        EXPECT_EQ(grid->GetCellValue(row, 4), gaps[row]) << row;
}

// A 38 s lap of one split beside the three of two: it used to get a row of empty sectors and be
// the fastest lap, 2 s faster than the theoretical best. Now it is named below the table, and
// still has its row of mini-sectors, which do not depend on the splits.
TEST_F(SectorPane, LapsWhoseSplitsAreLaidOutOtherwiseAreLeftOutAndNamed)
{
    AddThree();
    AddLap(lapfixture::Paced({{1000, 1000.0 / 38.0}}), "one_split");
    ShowPane();
    const cReportGrid* grid = pane->GetSectorGrid();
    ASSERT_EQ(grid->GetNumberRows(), 4);
    // Its lap time holds: as the fastest lap it is the reference of the gaps.
    EXPECT_EQ(grid->GetColLabelValue(4), "Gap to\none_split");
    EXPECT_EQ(Row(grid, 3), (std::vector<wxString>{"Theoretical best", "0:40.000", "0:20.000",
                                                   "0:20.000", "+2.000"}));
    EXPECT_EQ(pane->GetLeftOutNote(), "Left out, their splits are laid out otherwise: one_split");
    EXPECT_EQ(pane->GetMiniGrid()->GetNumberRows(), 5);

    frame->CloseAll();
    AddThree();
    ShowPane();
    EXPECT_EQ(pane->GetLeftOutNote(), "");
}

TEST_F(SectorPane, MiniSectorTimesLossesAndTheirBests)
{
    AddThree();
    ShowPane();
    const cReportGrid* grid = pane->GetMiniGrid();
    ASSERT_EQ(grid->GetNumberRows(), 4);
    ASSERT_EQ(grid->GetNumberCols(), 12);
    EXPECT_EQ(grid->GetColLabelValue(4), "4\n300 m");
    const std::vector<wxString> fastFirst = {"fastFirst", "4.000", "4.000", "4.000",
                                             "4.000",     "4.000", "5.000", "5.000",
                                             "5.000",     "5.000", "5.000", "45.000"};
    EXPECT_EQ(Row(grid, 1), fastFirst);
    EXPECT_EQ(grid->GetCellValue(3, 0), "Best");
    EXPECT_EQ(grid->GetCellValue(3, 7), "4.000");
    EXPECT_EQ(grid->GetCellValue(3, 11), "40.000");
    EXPECT_EQ(grid->GetCellBackgroundColour(1, 1), kBest);
    EXPECT_EQ(grid->GetCellBackgroundColour(2, 6), kBest);
    // Where a lap lost, the cell is tinted red; the largest loss of the table is the reddest.
    const wxColour lost = grid->GetCellBackgroundColour(0, 1);
    EXPECT_EQ(lost.Red(), 255);
    EXPECT_LT(lost.Green(), 200);

    pane->ShowLosses(true);
    WaitUpToDate();
    EXPECT_EQ(grid->GetCellValue(0, 1), "+1.000");
    EXPECT_EQ(grid->GetCellValue(1, 1), "+0.000");
    EXPECT_EQ(grid->GetCellValue(1, 6), "+1.000");
    EXPECT_EQ(grid->GetColLabelValue(11), "Lost");
    EXPECT_EQ(grid->GetCellValue(0, 11), "+10.000");
    EXPECT_EQ(grid->GetCellValue(1, 11), "+5.000");

    // The count follows the spin control within its limits.
    pane->SetMiniCount(2);
    WaitUpToDate();
    EXPECT_EQ(pane->GetMiniCount(), 5);
    EXPECT_EQ(grid->GetNumberCols(), 7);
    EXPECT_EQ(grid->GetCellValue(0, 1), "+2.000");
    pane->SetMiniCount(99);
    EXPECT_EQ(pane->GetMiniCount(), 50);
}

// A damaged lap beside good ones: its damaged times stay empty and win nothing, where they
// used to show a sector longer than the lap, and a lap of two samples the best everywhere.
TEST_F(SectorPane, DamagedLapsShowNoTimeAndWinNoBest)
{
    using lapfixture::Paced;
    AddLap(TwoSplits(Paced({{1000, 20}}), 25000), "even");
    // Split 1 after the lap time; then a lap of two samples.
    AddLap(TwoSplits(Paced({{1000, 25}}), 60000), "late_split");
    cRafWriter two = TwoSplits(Paced({{1000, 25}}), 20000);
    two.samples = {two.samples.front(), two.samples[3990]};
    AddLap(two, "two_samples");
    ShowPane();
    const cReportGrid* sectors = pane->GetSectorGrid();
    ASSERT_EQ(sectors->GetNumberRows(), 4);
    EXPECT_EQ(Row(sectors, 1), (std::vector<wxString>{"late_split", "", "", "", ""}));
    // The first loaded of the two laps of 40 s is the reference; its lap time is damaged, so
    // there is no gap to it.
    EXPECT_EQ(sectors->GetColLabelValue(4), "Gap to\nlate_split");
    EXPECT_EQ(Row(sectors, 3),
              (std::vector<wxString>{"Theoretical best", "0:40.000", "0:20.000", "0:20.000", ""}));
    // The two-sample lap keeps its lap time and sectors, from its splits, but has no stretch.
    const cReportGrid* minis = pane->GetMiniGrid();
    ASSERT_EQ(minis->GetNumberRows(), 4);
    for (int c = 1; c <= 11; ++c)
    {
        EXPECT_EQ(minis->GetCellValue(2, c), "") << c;
        EXPECT_NE(minis->GetCellBackgroundColour(2, c), kBest) << c;
    }
    // The late split's lap is driven at 25 m/s throughout: 4 s a stretch, the best.
    EXPECT_EQ(minis->GetCellValue(3, 1), "4.000");
    EXPECT_EQ(minis->GetCellValue(3, 11), "40.000");
}

TEST_F(SectorPane, AClickOnAMiniSectorSelectsItsStretchInEveryGraph)
{
    AddThree();
    ShowPane();
    frame->AddGraph(GRAPHTYPE_Y, 10000, true);
    Flush();
    // The fourth stretch: 300 m to 400 m.
    wxGridEvent click(pane->GetMiniGrid()->GetId(), wxEVT_GRID_CELL_LEFT_CLICK, pane->GetMiniGrid(),
                      1, 4);
    pane->GetMiniGrid()->GetEventHandler()->ProcessEvent(click);
    ASSERT_TRUE(RunUntil([this] { return frame->GetSelStart() == 300.0f; }));
    EXPECT_FLOAT_EQ(frame->GetSelEnd(), 400.0f);
    frame->GetGraphs()->ForEachView(
        [](cGraphView& view)
        {
            EXPECT_NEAR(view.GetGraph()->GetShownStart(), 300.0f, 2.0f);
            EXPECT_NEAR(view.GetGraph()->GetShownEnd(), 400.0f, 2.0f);
        });
    WaitForTitle("Speed (km/h) from 300 m to 400 m");
    const cReportGrid* stats = pane->GetStatsGrid();
    ASSERT_EQ(stats->GetNumberRows(), 3);
    EXPECT_EQ(Row(stats, 0), (std::vector<wxString>{"even", "72.00", "72.00", "72.00", "5.000"}));
    EXPECT_EQ(Row(stats, 1),
              (std::vector<wxString>{"fastFirst", "90.00", "90.00", "90.00", "4.000"}));

    // The name and total columns select nothing.
    wxGridEvent name(pane->GetMiniGrid()->GetId(), wxEVT_GRID_CELL_LEFT_CLICK, pane->GetMiniGrid(),
                     1, 0);
    pane->GetMiniGrid()->GetEventHandler()->ProcessEvent(name);
    Flush();
    EXPECT_FLOAT_EQ(frame->GetSelStart(), 300.0f);
}

TEST_F(SectorPane, StatisticsFollowTheUnitTheChannelTheGraphAndTheShownLaps)
{
    AddThree();
    ShowPane();
    frame->SetTrackSelection(400.0f, 600.0f);
    // fastFirst: 100 m at 90 km/h, then 100 m at 72 km/h, 4 s and 5 s. Between the samples at
    // 499.75 m and 500 m the speed goes from 90 to 72 km/h in 10 ms, at 81 km/h on average:
    // (4 * 90 - 0.01 * 9 + 5 * 72) / 9 = 79.99.
    WaitForTitle("Speed (km/h) from 400 m to 600 m");
    EXPECT_EQ(Row(pane->GetStatsGrid(), 1),
              (std::vector<wxString>{"fastFirst", "72.00", "90.00", "79.99", "9.000"}));

    Command(frame, ID_MPH);
    WaitForTitle("Speed (mph) from 400 m to 600 m");
    EXPECT_EQ(pane->GetStatsGrid()->GetCellValue(1, 1), "44.75");
    EXPECT_EQ(pane->GetStatsGrid()->GetCellValue(1, 2), "55.94");
    Command(frame, ID_KMH);

    auto* first = static_cast<cGraphY*>(frame->GetGraphs()->GetView(0)->GetGraph());
    first->SetChannel(LOGTYPE_THROTTLE, 0);
    WaitForTitle("Throttle from 400 m to 600 m");

    // The graph the mouse was last over leads, until it is closed. A graph more or less may
    // give the graphs a scroll bar beside them, or take it away: the stretch they show is then
    // a scroll unit off, and the selection, which is what they show, with it.
    const auto stretch = [this]
    {
        return wxString::Format(" from %.0f m to %.0f m", frame->GetSelStart(), frame->GetSelEnd());
    };
    cGraphView* second = frame->AddGraph(GRAPHTYPE_Y, 10000, true);
    static_cast<cGraphY*>(second->GetGraph())->SetChannel(LOGTYPE_TYRELOAD, WHEELTYPE_RR);
    frame->SetTrackCursorPos(second, 450.0f, false);
    EXPECT_TRUE(RunUntil([&] { return pane->GetStatsTitle() == "Tyre load Rear Right" + stretch(); }))
        << pane->GetStatsTitle();
    EXPECT_NEAR(frame->GetSelStart(), 400.0f, 5.0f);
    frame->SetTrackCursorPos(nullptr, -1.0f, false);
    Flush();
    EXPECT_EQ(pane->GetStatsTitle(), "Tyre load Rear Right" + stretch());
    frame->RemoveGraph(1, true);
    EXPECT_TRUE(RunUntil([&] { return pane->GetStatsTitle() == "Throttle" + stretch(); }))
        << pane->GetStatsTitle();

    PostShowLap(cMgr::GetMgr()->GetLap(0), false);
    ASSERT_TRUE(RunUntil([this] { return pane->GetStatsGrid()->GetNumberRows() == 2; }));
    EXPECT_EQ(pane->GetStatsGrid()->GetCellValue(0, 0), "fastFirst");
    // The sector tables keep every lap.
    EXPECT_EQ(pane->GetSectorGrid()->GetNumberRows(), 4);
}

// Rows of one channel printed their values with the decimals of their own size, 72.00 above
// 108.0: the whole table takes the decimals of its largest value.
TEST_F(SectorPane, StatisticsPrintOneNumberOfDecimalsForTheWholeTable)
{
    AddLap(TwoSplits(lapfixture::Paced({{1000, 20}}), 25000), "slow");
    AddLap(TwoSplits(lapfixture::Paced({{1000, 30}}), 16667), "quick");
    ShowPane();
    frame->SetTrackSelection(400.0f, 600.0f);
    WaitForTitle("Speed (km/h) from 400 m to 600 m");
    const cReportGrid* stats = pane->GetStatsGrid();
    ASSERT_EQ(stats->GetNumberRows(), 2);
    // 108 and 72 km/h all the way, 6.667 s and 10 s over the 200 m; the laps by name.
    EXPECT_EQ(Row(stats, 0),
              (std::vector<wxString>{"quick", "108.0", "108.0", "108.0", "6.667"}));
    EXPECT_EQ(Row(stats, 1), (std::vector<wxString>{"slow", "72.0", "72.0", "72.0", "10.000"}));
    // With the quick lap hidden the table is of values below 100 again.
    PostShowLap(cMgr::GetMgr()->GetLap(0), false);
    ASSERT_TRUE(RunUntil([this] { return pane->GetStatsGrid()->GetNumberRows() == 1; }));
    EXPECT_EQ(Row(pane->GetStatsGrid(), 0),
              (std::vector<wxString>{"slow", "72.00", "72.00", "72.00", "10.000"}));
}

TEST_F(SectorPane, EmptyWithoutLapsAndCompleteWithOne)
{
    ShowPane();
    EXPECT_FALSE(pane->GetSectorGrid()->IsShown());
    EXPECT_FALSE(pane->GetMiniGrid()->IsShown());

    AddLap(TwoSplits(lapfixture::Paced({{500, 25}, {1000, 20}}), 20000), "only");
    WaitUpToDate();
    EXPECT_TRUE(pane->GetSectorGrid()->IsShown());
    EXPECT_EQ(
        Row(pane->GetSectorGrid(), 1),
        (std::vector<wxString>{"Theoretical best", "0:45.000", "0:20.000", "0:25.000", "+0.000"}));
    EXPECT_EQ(pane->GetMiniGrid()->GetCellBackgroundColour(0, 3), kBest);
    EXPECT_EQ(pane->GetStatsGrid()->GetNumberRows(), 1);

    frame->CloseAll();
    WaitUpToDate();
    EXPECT_FALSE(pane->GetSectorGrid()->IsShown());
}

TEST_F(SectorPane, MiniSectorCountAndModeAreKeptInTheSettings)
{
    pane->SetMiniCount(20);
    pane->ShowLosses(true);
    CloseMainFrame();
    const wxString config = ReadConfigFile();
    EXPECT_NE(config.Find("[panes/sectors]\nminisectors=20\nminisector_losses=1"), wxNOT_FOUND)
        << config;
    frame = OpenMainFrame();
    ASSERT_NE(frame, nullptr);
    pane = nullptr;
    for (cPane* p : frame->GetPanes())
        if (auto* sectors = dynamic_cast<cSectors*>(p))
            pane = sectors;
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(pane->GetMiniCount(), 20);
    EXPECT_TRUE(pane->IsShowingLosses());
}

// Over the whole lap the time is the span of the lap's samples, and says so where that is not the
// lap time the file gives (which the sector table shows); a stretch is timed by its samples alone.
// No figure reads "-0.000".
TEST_F(SectorPane, StatisticsOverTheWholeLapSayWhenTheirTimeIsNotTheLapTime)
{
    using lapfixture::Paced;
    // 20 m/s over 1000 m: the samples reach the line at 50 s. The file of "early" gives 49 s, and
    // a steering angle so small that it reads 0 in every unit.
    cRafWriter early = TwoSplits(Paced({{1000, 20}}), 24000);
    early.splits[1] = 49000;
    for (sRafSample& s : early.samples)
        s.steer = -1e-6f;
    AddLap(early, "early");
    AddLap(TwoSplits(Paced({{1000, 20}}), 25000), "even");
    ShowPane();
    WaitForTitle("Speed (km/h) from 0 m to 1000 m");
    EXPECT_EQ(Row(pane->GetStatsGrid(), 0),
              (std::vector<wxString>{"early", "72.00", "72.00", "72.00", "50.000 by samples"}));
    EXPECT_EQ(Row(pane->GetStatsGrid(), 1),
              (std::vector<wxString>{"even", "72.00", "72.00", "72.00", "50.000"}));
    EXPECT_EQ(pane->GetSectorGrid()->GetCellValue(0, 1), "0:49.000");

    frame->SetTrackSelection(0.0f, 500.0f);
    WaitForTitle("Speed (km/h) from 0 m to 500 m");
    EXPECT_EQ(pane->GetStatsGrid()->GetCellValue(0, 4), "25.000");

    auto* first = static_cast<cGraphY*>(frame->GetGraphs()->GetView(0)->GetGraph());
    first->SetChannel(LOGTYPE_STEER, 0);
    WaitForTitle("Steer from 0 m to 500 m");
    EXPECT_EQ(Row(pane->GetStatsGrid(), 0),
              (std::vector<wxString>{"early", "0.000", "0.000", "0.000", "25.000"}));
}

// A math channel's statistics, shown again when the channel is computed otherwise though the
// graph still shows the same channel.
TEST_F(SectorPane, StatisticsOfAMathChannelFollowItsValues)
{
    AddThree();
    ShowPane();
    frame->SetTrackSelection(400.0f, 600.0f);
    cMgr::GetMgr()->SetMathLibrary(cMathLibrary::FromText("part = spd / 2\n"));
    auto* first = static_cast<cGraphY*>(frame->GetGraphs()->GetView(0)->GetGraph());
    first->SetChannel(cMgr::GetMgr()->GetChannels().FindName("part"), 0);
    WaitForTitle("part from 400 m to 600 m");
    ASSERT_TRUE(RunUntil([this] { return pane->GetStatsGrid()->GetCellValue(1, 2) == "45.00"; }))
        << pane->GetStatsGrid()->GetCellValue(1, 2);
    EXPECT_EQ(pane->GetStatsGrid()->GetCellValue(1, 1), "36.00");

    cMgr::GetMgr()->SetMathLibrary(cMathLibrary::FromText("part = spd / 4\n"));
    EXPECT_TRUE(RunUntil([this] { return pane->GetStatsGrid()->GetCellValue(1, 2) == "22.50"; }))
        << pane->GetStatsGrid()->GetCellValue(1, 2);

    first->SetChannel(LOGTYPE_SPEED, 0);
    cMgr::GetMgr()->SetMathLibrary(cMathLibrary());
}
