// The Session pane in the main window, over the writer's session of two set-ups (tests/model/
// sessionfixture.h): the lap table in the order driven, the chart's points in the groups'
// colours, a click and a double click on a row, a click on a point, the legal-only switch, and a
// lap closed while the analysis is under way.

#include "graph_fixture.h"
#include "pane_fixture.h"

#include "../model/sessionfixture.h"

#include "graphs/cgraphcontainer.h"
#include "panes/claptimechart.h"
#include "panes/csessionpane.h"
#include "ui/creportgrid.h"
#include "ui/menuids.h"
#include "util/cjobhold.h"

#include <wx/aui/aui.h>
#include <wx/dcmemory.h>
#include <wx/notebook.h>

using namespace graphtest;
using namespace panetest;

namespace
{
void Command(wxWindow* target, int id)
{
    wxCommandEvent command(wxEVT_MENU, id);
    command.SetEventObject(target);
    target->ProcessWindowEvent(command);
}

// 0:53.939 for 53939 ms, as a racer reads a lap time.
wxString Clock(int ms)
{
    return wxString::Format("%d:%02d.%03d", ms / 60000, (ms / 1000) % 60, ms % 1000);
}

class SessionPane : public testing::Test
{
protected:
    void SetUp() override
    {
        WriteLaterStartConfig();
        frame = OpenMainFrame();
        ASSERT_NE(frame, nullptr);
        for (cPane* p : frame->GetPanes())
            if (auto* found = dynamic_cast<cSessionPane*>(p))
                pane = found;
        ASSERT_NE(pane, nullptr);
    }
    void TearDown() override
    {
        frame->CloseAll();
        CloseMainFrame();
    }
    void AddSession()
    {
        for (const sessionfixture::sSessionLap& lap : sessionfixture::Laps())
        {
            const cRafWriter w = sessionfixture::Write(lap);
            lapTimes.push_back(w.splits[0]);
            cLap* added = laps.Add(w, lap.m_Name);
            added->SetVisible(true);
            session.push_back(added);
            frame->GetGraphs()->ForEachView([added](cGraphView& view) { view.AddLap(added); });
        }
        frame->UpdateAll();
    }
    void ShowPane()
    {
        if (!frame->GetAuiMgr().GetPane(pane).IsShown())
            Command(frame, ID_SESSION);
        WaitUpToDate();
    }
    void WaitUpToDate()
    {
        ASSERT_TRUE(RunUntil([this] { return pane->IsUpToDate(); }));
    }
    wxString Cell(int row, int col) const { return pane->GetLapTable()->GetCellValue(row, col); }

    cMainFrame* frame = nullptr;
    cSessionPane* pane = nullptr;
    cTestLaps laps;
    std::vector<cLap*> session;
    std::vector<int> lapTimes;
};
} // namespace

TEST_F(SessionPane, ShowsFromThePanesMenuAndListsTheLapsInTheOrderDriven)
{
    EXPECT_FALSE(frame->GetAuiMgr().GetPane(pane).IsShown());
    AddSession();
    ShowPane();
    EXPECT_EQ(frame->GetAuiMgr().GetPane(pane).caption, "Session");
    frame->UpdateMenus();
    EXPECT_TRUE(frame->GetMenuBar()->IsChecked(ID_SESSION));
    // Six laps and the ideal lap's row.
    ASSERT_EQ(pane->GetLapTable()->GetNumberRows(), 7);
    for (int row = 0; row < 6; ++row)
    {
        SCOPED_TRACE(row);
        EXPECT_EQ(Cell(row, cSessionPane::COL_NUMBER), wxString::Format("%d", row + 1));
        EXPECT_EQ(Cell(row, cSessionPane::COL_LAP), sessionfixture::Laps()[row].m_Name);
        EXPECT_EQ(Cell(row, cSessionPane::COL_TIME), Clock(lapTimes[row]));
    }
    // The fifth is the fastest, the sixth 0.385 s behind it or so: "+0.385".
    EXPECT_EQ(Cell(4, cSessionPane::COL_GAP), "0.000");
    EXPECT_EQ(Cell(5, cSessionPane::COL_GAP),
              wxString::Format("+%.3f", (lapTimes[5] - lapTimes[4]) / 1000.0));
    EXPECT_EQ(Cell(6, cSessionPane::COL_LAP), "Ideal lap");
    EXPECT_TRUE(pane->GetLapTable()->GetCellFont(4, cSessionPane::COL_LAP).GetWeight() ==
                wxFONTWEIGHT_BOLD);
    EXPECT_TRUE(pane->GetSummaryText().StartsWith("Fastest: lap 5, s5, "))
        << pane->GetSummaryText();
    EXPECT_NE(pane->GetSummaryText().Find("6 laps, 5 legal"), wxNOT_FOUND);
    // The coach names T2 and the early braking; the set-ups their two changes.
    EXPECT_TRUE(pane->GetCoachText().StartsWith("T2: in 2 of 5 laps you braked 20 m earlier"))
        << pane->GetCoachText();
    EXPECT_EQ(pane->GetChangesText(),
              wxString::FromUTF8("From A to B:\nFinal drive 4.20 \xe2\x86\x92 "
                                 "4.45\nFront spring 62.0 \xe2\x86\x92 66.0"));
    EXPECT_EQ(pane->GetIdealTable()->GetNumberRows(), 5);

    // A sort by time puts the fastest first; again, last of the timed laps.
    pane->SortBy(cSessionPane::COL_TIME);
    EXPECT_EQ(Cell(0, cSessionPane::COL_LAP), "s5");
    pane->SortBy(cSessionPane::COL_TIME);
    EXPECT_EQ(Cell(5, cSessionPane::COL_LAP), "s5");
    EXPECT_EQ(Cell(6, cSessionPane::COL_LAP), "Ideal lap");
}

TEST_F(SessionPane, TheChartDrawsEachLapInItsGroupsColourAndAnIllegalLapHollow)
{
    AddSession();
    ShowPane();
    const cLapTimeChart* chart = pane->GetChart();
    const wxSize size(400, 300);
    wxBitmap bitmap(size);
    wxImage image;
    {
        wxMemoryDC dc(bitmap);
        chart->Draw(dc, size);
    }
    image = bitmap.ConvertToImage();
    // The palette's first two colours: set-up A blue, B orange.
    const wxColour blue(31, 119, 180), orange(255, 127, 14);
    const wxColour expected[6] = {blue, blue, *wxWHITE, orange, orange, orange};
    for (std::size_t lap = 0; lap < 6; ++lap)
    {
        SCOPED_TRACE(lap);
        wxPoint p;
        ASSERT_TRUE(chart->GetPoint(lap, size, p));
        EXPECT_EQ(
            wxColour(image.GetRed(p.x, p.y), image.GetGreen(p.x, p.y), image.GetBlue(p.x, p.y)),
            expected[lap]);
        EXPECT_EQ(chart->HitTest(p + wxPoint(2, -2), size), static_cast<int>(lap));
    }
    // Later laps are further right; the slower sixth above the fifth.
    wxPoint fifth, sixth;
    chart->GetPoint(4, size, fifth);
    chart->GetPoint(5, size, sixth);
    EXPECT_GT(sixth.x, fifth.x);
    EXPECT_LT(sixth.y, fifth.y);
}

TEST_F(SessionPane, AClickShowsOrHidesTheLapAndADoubleClickAsksForItAsReference)
{
    AddSession();
    ShowPane();
    cReportGrid* grid = pane->GetLapTable();
    {
        cPostedEvents posted;
        wxGridEvent click(grid->GetId(), wxEVT_GRID_CELL_LEFT_CLICK, grid, 1, 2);
        grid->GetEventHandler()->ProcessEvent(click);
        EXPECT_EQ(posted.Take(), (std::vector<sPosted>{ShowLap(session[1], false)}));
        wxGridEvent twice(grid->GetId(), wxEVT_GRID_CELL_LEFT_DCLICK, grid, 3, 2);
        grid->GetEventHandler()->ProcessEvent(twice);
        EXPECT_EQ(posted.Take(),
                  (std::vector<sPosted>{ShowLap(session[3], true), PickReference(session[3])}));
        // The ideal lap's row is no lap to show.
        wxGridEvent ideal(grid->GetId(), wxEVT_GRID_CELL_LEFT_CLICK, grid, 6, 2);
        grid->GetEventHandler()->ProcessEvent(ideal);
        EXPECT_TRUE(posted.Take().empty());
    }
    // Handled by the window: the lap is hidden, and its mark in the table says so.
    wxGridEvent click(grid->GetId(), wxEVT_GRID_CELL_LEFT_CLICK, grid, 1, 2);
    grid->GetEventHandler()->ProcessEvent(click);
    ASSERT_TRUE(RunUntil([&] { return !session[1]->IsVisible(); }));
    EXPECT_EQ(Cell(1, cSessionPane::COL_SHOWN), wxString::FromUTF8("\xe2\x97\x8b"));
    EXPECT_EQ(Cell(0, cSessionPane::COL_SHOWN), wxString::FromUTF8("\xe2\x97\x8f"));
}

TEST_F(SessionPane, ADoubleClickOnTheIdealLapsRowMakesTheIdealLapTheReference)
{
    AddSession();
    ShowPane();
    cReportGrid* grid = pane->GetLapTable();
    const int idealRow = static_cast<int>(session.size());
    ASSERT_EQ(Cell(idealRow, cSessionPane::COL_LAP), "Ideal lap");
    {
        cPostedEvents posted;
        wxGridEvent twice(grid->GetId(), wxEVT_GRID_CELL_LEFT_DCLICK, grid, idealRow, 2);
        grid->GetEventHandler()->ProcessEvent(twice);
        EXPECT_EQ(posted.Take(),
                  (std::vector<sPosted>{{"setreference" + std::to_string(REFERENCE_IDEAL), 0.0f,
                                         0.0f, false, nullptr}}));
    }
    // Handled by the window: the row, still highlighted, says it is the reference.
    wxGridEvent twice(grid->GetId(), wxEVT_GRID_CELL_LEFT_DCLICK, grid, idealRow, 2);
    grid->GetEventHandler()->ProcessEvent(twice);
    ASSERT_TRUE(
        RunUntil([] { return cMgr::GetMgr()->GetReference().GetKind() == REFERENCE_IDEAL; }));
    ASSERT_TRUE(
        RunUntil([&] { return Cell(idealRow, cSessionPane::COL_LAP) == "Ideal lap (reference)"; }));
    EXPECT_NE(grid->GetCellBackgroundColour(idealRow, cSessionPane::COL_TIME),
              grid->GetCellBackgroundColour(0, cSessionPane::COL_TIME));
}

TEST_F(SessionPane, AClickOnAPointSelectsItsRow)
{
    AddSession();
    ShowPane();
    cLapTimeChart* chart = pane->GetChart();
    pane->SortBy(cSessionPane::COL_TIME);
    wxPoint p;
    ASSERT_TRUE(chart->GetPoint(1, chart->GetClientSize(), p));
    wxMouseEvent down(wxEVT_LEFT_DOWN);
    down.SetPosition(p);
    down.SetEventObject(chart);
    chart->GetEventHandler()->ProcessEvent(down);
    const int row = pane->GetLapRow(1);
    ASSERT_GE(row, 0);
    EXPECT_EQ(Cell(row, cSessionPane::COL_LAP), "s2");
    EXPECT_EQ(pane->GetPickedLap(), 1u);
    EXPECT_EQ(pane->GetLapTable()->GetCellBackgroundColour(row, cSessionPane::COL_TIME),
              wxColour(255, 236, 160));
}

TEST_F(SessionPane, LegalLapsOnlyGreysTheIllegalLapAndLeavesItOutOfTheFigures)
{
    AddSession();
    ShowPane();
    EXPECT_TRUE(pane->GetCoachText().StartsWith("T2: in 2 of 5 laps"));
    pane->SetLegalOnly(true);
    WaitUpToDate();
    EXPECT_TRUE(pane->GetCoachText().StartsWith("T2: in 2 of 4 laps")) << pane->GetCoachText();
    EXPECT_EQ(Cell(2, cSessionPane::COL_GAP), "");
    EXPECT_EQ(pane->GetLapTable()->GetCellTextColour(2, cSessionPane::COL_LAP),
              wxColour(150, 150, 150));
    EXPECT_EQ(pane->GetLapTable()->GetCellTextColour(1, cSessionPane::COL_LAP), *wxBLACK);
    // Remembered.
    CloseMainFrame();
    frame = OpenMainFrame();
    for (cPane* p : frame->GetPanes())
        if (auto* found = dynamic_cast<cSessionPane*>(p))
            pane = found;
    EXPECT_TRUE(pane->IsLegalOnly());
}

// A lap closed while the analysis reads it: the job lets go first, and the pane shows the laps
// left.
TEST_F(SessionPane, ALapClosedDuringTheAnalysisIsLetGoFirst)
{
    AddSession();
    cJobHold hold("session");
    Command(frame, ID_SESSION);
    ASSERT_TRUE(RunUntil([&] { return hold.GetArrivals() >= 1; }));
    PostDeleteLap(session[0]);
    Flush();
    EXPECT_EQ(cMgr::GetMgr()->GetLapCount(), 5u);
    hold.Release();
    WaitUpToDate();
    ASSERT_NE(pane->GetAnalysis(), nullptr);
    EXPECT_EQ(pane->GetAnalysis()->GetLaps().size(), 5u);
    EXPECT_EQ(Cell(0, cSessionPane::COL_LAP), "s2");
}

TEST_F(SessionPane, NoLapSaysSo)
{
    ShowPane();
    EXPECT_EQ(pane->GetSummaryText(), "No laps loaded.");
    EXPECT_EQ(pane->GetLapTable()->GetNumberRows(), 0);
}
