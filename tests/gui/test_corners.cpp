// The corners pane in the main window and the track map coloured by time: laps driven round a
// stadium-shaped circuit of two hairpins whose braking points and apex speeds are known by hand,
// the table and the coach's line they give, the sort and its setting, a corner's click as the
// track selection of every view, and the map's colours where a lap gains and where it loses.

#include "graph_fixture.h"
#include "pane_fixture.h"

#include "../model/lapfixture.h"

#include "ui/creportgrid.h"
#include "ui/menuids.h"
#include "graphs/cgraphcontainer.h"
#include "panes/ccorners.h"
#include "panes/ctrackmap.h"

#include <wx/aui/aui.h>
#include <wx/choice.h>
#include <wx/menu.h>
#include <wx/stattext.h>

#include <algorithm>
#include <cmath>

using namespace graphtest;

namespace
{

// Two straights of 400 m joined by hairpins of 40 m radius; the line lies halfway down the
// first straight, so that the car is at full speed on it at both ends of the lap:
//   0 m .. 200 m      straight, north             at 50 m/s
//   200 m .. 325.7 m  T1, a left hairpin          apex at 262.8 m
//   325.7 m .. 725.7 m straight, south
//   725.7 m .. 851.3 m T2, a left hairpin         apex at 788.5 m
//   851.3 m .. 1051.3 m straight, north to the line
// Into each bend the car brakes from 50 m/s at a braking point down to 8 m/s above its apex
// speed at the bend's start, slows evenly to the apex speed at its middle, gains the 8 m/s back
// by the bend's end and takes 150 m more to reach 50 m/s again. Brake fully from the braking
// point to the apex, throttle fully elsewhere. One sample every 10 ms.
struct sBend
{
    double brakeBefore; // metres before the bend's start
    double apexSpeed;   // m/s
};

constexpr double kStraight = 400.0;
constexpr double kRadius = 40.0;
constexpr double kTop = 50.0;
constexpr double kBendLength = lapfixture::kPi * kRadius;
constexpr double kBend1 = 200.0;
constexpr double kBend2 = kBend1 + kBendLength + kStraight;
constexpr double kLength = 2.0 * kStraight + 2.0 * kBendLength;

double BendStart(int bend)
{
    return bend == 0 ? kBend1 : kBend2;
}

double Apex(int bend)
{
    return BendStart(bend) + kBendLength / 2.0;
}

// Where the car is at a distance from the line.
void Position(double d, double& x, double& y, double& hx, double& hy)
{
    const double s = std::fmod(d + 200.0, kLength); // from the first straight's start at (0, 0)
    if (s < kStraight)
    {
        x = 0.0, y = s, hx = 0.0, hy = 1.0;
        return;
    }
    if (s < kStraight + kBendLength)
    {
        const double a = (s - kStraight) / kRadius;
        x = -kRadius + kRadius * std::cos(a), y = kStraight + kRadius * std::sin(a);
        hx = -std::sin(a), hy = std::cos(a);
        return;
    }
    if (s < 2.0 * kStraight + kBendLength)
    {
        x = -2.0 * kRadius, y = kStraight - (s - kStraight - kBendLength), hx = 0.0, hy = -1.0;
        return;
    }
    const double a = lapfixture::kPi + (s - 2.0 * kStraight - kBendLength) / kRadius;
    x = -kRadius + kRadius * std::cos(a), y = kRadius * std::sin(a);
    hx = -std::sin(a), hy = std::cos(a);
}

double Speed(double d, const sBend (&bends)[2], bool& braking)
{
    braking = false;
    for (int b = 0; b < 2; ++b)
    {
        const double start = BendStart(b), end = start + kBendLength, mid = Apex(b);
        const double brake = start - bends[b].brakeBefore, apex = bends[b].apexSpeed;
        if (d >= brake && d < start)
        {
            braking = true;
            return kTop + (apex + 8.0 - kTop) * (d - brake) / (start - brake);
        }
        if (d >= start && d <= end)
        {
            braking = d < mid;
            return apex + 8.0 * std::fabs(d - mid) / (kBendLength / 2.0);
        }
        if (d > end && d < end + 150.0)
            return apex + 8.0 + (kTop - apex - 8.0) * (d - end) / 150.0;
    }
    return kTop;
}

cRafWriter Stadium(const sBend (&bends)[2])
{
    cRafWriter w;
    w.trackLength = static_cast<float>(kLength);
    double d = 0.0;
    while (d < kLength)
    {
        bool braking = false;
        const double v = Speed(d, bends, braking);
        double x = 0, y = 0, hx = 0, hy = 0;
        Position(d, x, y, hx, hy);
        sRafSample s;
        s.distance = static_cast<float>(d);
        s.speed = static_cast<float>(v);
        s.SetPose(x, y, hx, hy);
        s.brake = braking ? 1.0f : 0.0f;
        s.throttle = braking ? 0.0f : 1.0f;
        s.gear = 3;
        for (auto& wheel : s.wheels)
            wheel.angularSpeed = s.speed / 0.3f;
        w.samples.push_back(s);
        d += v * 0.01;
    }
    w.splits[0] = static_cast<int>(w.samples.size()) * 10;
    return w;
}

// The reference: braking 80 m before both bends, 20 m/s at both apexes.
const sBend kSteady[2] = {{80.0, 20.0}, {80.0, 20.0}};
// Gains in T1 (brakes 10 m later, 3 m/s more at the apex) and loses more in T2 (brakes 20 m
// earlier, 5 m/s less at the apex): slower over the lap.
const sBend kMixed[2] = {{70.0, 23.0}, {100.0, 15.0}};
// A third lap for the spreads, a little off the reference in both bends.
const sBend kThird[2] = {{90.0, 19.0}, {76.0, 21.0}};

void Command(wxWindow* target, int id)
{
    wxCommandEvent command(wxEVT_MENU, id);
    command.SetEventObject(target);
    target->ProcessWindowEvent(command);
}

double Number(const wxString& text)
{
    double value = NAN;
    EXPECT_TRUE(text.ToCDouble(&value)) << text;
    return value;
}

template <class tPane> tPane* FindPane(cMainFrame* frame)
{
    for (cPane* pane : frame->GetPanes())
        if (auto* found = dynamic_cast<tPane*>(pane))
            return found;
    return nullptr;
}

class CornerPane : public testing::Test
{
protected:
    void SetUp() override
    {
        WriteLaterStartConfig();
        Open();
    }
    void TearDown() override
    {
        frame->CloseAll();
        CloseMainFrame();
    }
    void Open()
    {
        frame = OpenMainFrame();
        ASSERT_NE(frame, nullptr);
        pane = FindPane<cCorners>(frame);
        ASSERT_NE(pane, nullptr);
    }

    cLap* AddLap(const cRafWriter& w, const wxString& name)
    {
        cLap* lap = laps.Add(w, name);
        lap->SetVisible(true);
        frame->GetGraphs()->ForEachView([lap](cGraphView& view) { view.AddLap(lap); });
        if (cMgr::GetMgr()->GetLapCount() == 1)
            frame->SetTrackSelection(0.0f, static_cast<float>(kLength));
        frame->UpdateAll();
        return lap;
    }
    void ShowPane()
    {
        if (!frame->GetAuiMgr().GetPane(pane).IsShown())
            Command(frame, ID_CORNERS);
        WaitUpToDate();
    }
    void WaitUpToDate()
    {
        ASSERT_TRUE(RunUntil([this] { return pane->IsUpToDate(); }));
    }
    const cCornerReport& Report() const { return pane->GetReport(); }
    wxString Cell(int row, int col) const { return pane->GetGrid()->GetCellValue(row, col); }

    cMainFrame* frame = nullptr;
    cCorners* pane = nullptr;
    cTestLaps laps;
};
} // namespace

TEST_F(CornerPane, ShowsFromThePanesMenuAndIsTickedThere)
{
    EXPECT_FALSE(frame->GetAuiMgr().GetPane(pane).IsShown());
    Command(frame, ID_CORNERS);
    EXPECT_TRUE(frame->GetAuiMgr().GetPane(pane).IsShown());
    EXPECT_EQ(frame->GetAuiMgr().GetPane(pane).caption, "Corners");
    frame->UpdateMenus();
    EXPECT_TRUE(frame->GetMenuBar()->IsChecked(ID_CORNERS));
    Command(frame, ID_CORNERS);
    EXPECT_FALSE(frame->GetAuiMgr().GetPane(pane).IsShown());
}

TEST_F(CornerPane, ListsEachCornerWithEachLapsFiguresAgainstTheReference)
{
    AddLap(Stadium(kSteady), "steady");
    cLap* mixedLap = AddLap(Stadium(kMixed), "mixed");
    ShowPane();
    const cReportGrid* grid = pane->GetGrid();
    ASSERT_EQ(Report().GetCornerCount(), 2u);
    ASSERT_EQ(Report().GetLaps().front()->GetName(), "steady");
    // Two corners, the finish and the lap; the corner and apex, the reference's time and one
    // column for the other lap, no spreads with two laps.
    ASSERT_EQ(grid->GetNumberRows(), 4);
    EXPECT_EQ(grid->GetNumberCols(), 2 + 2);
    EXPECT_EQ(Cell(0, 0), "T1");
    EXPECT_EQ(Cell(1, 0), "T2");
    EXPECT_EQ(Cell(2, 0), "Finish");
    EXPECT_EQ(Cell(3, 0), "Lap");
    for (int c = 0; c < 2; ++c)
    {
        const double apex = Number(Cell(c, 1).BeforeFirst(' '));
        EXPECT_NEAR(apex, Apex(c), 5.0);
        EXPECT_EQ(Cell(c, 1), wxString::Format("%.0f m", Report().GetCorners()[c].m_Apex));
    }

    const int mixed = pane->GetLapColumn(1);
    ASSERT_EQ(mixed, 3);
    EXPECT_EQ(grid->GetColLabelValue(2), "steady\nreference (s)");
    EXPECT_EQ(grid->GetColLabelValue(mixed), "mixed\nloss (s)");
    // T1 gained, in green; T2 lost, in red; each as the report has it.
    EXPECT_EQ(Cell(0, mixed), wxString::Format("%+.3f", Report().Get(0, 1).m_Delta));
    EXPECT_EQ(Cell(1, mixed), wxString::Format("%+.3f", Report().Get(1, 1).m_Delta));
    EXPECT_LT(Number(Cell(0, mixed)), 0.0);
    EXPECT_GT(Number(Cell(1, mixed)), 0.0);
    const wxColour gain = grid->GetCellBackgroundColour(0, mixed);
    const wxColour loss = grid->GetCellBackgroundColour(1, mixed);
    EXPECT_TRUE(gain.Green() == 255 && gain.Red() < 255) << gain.GetAsString();
    EXPECT_TRUE(loss.Red() == 255 && loss.Green() < 255) << loss.GetAsString();
    // The larger of the two is the stronger.
    EXPECT_EQ(std::fabs(Number(Cell(1, mixed))) > std::fabs(Number(Cell(0, mixed))),
              loss.Green() < gain.Red());

    // The figures behind a lap's cell: its loss in words, where it brakes against the reference
    // and its speeds at the apex and the exit, a line each.
    const auto detail = [this, mixed](int row)
    {
        const wxArrayString lines = pane->GetCellDetail(row, mixed);
        EXPECT_EQ(lines.size(), 4u);
        return lines;
    };
    const auto after = [](const wxString& line, const wxString& what)
    { return Number(line.AfterFirst(' ').BeforeFirst(' ')) * (what == "earlier" ? -1 : 1); };
    const wxArrayString t1 = detail(0);
    const wxArrayString t2 = detail(1);
    ASSERT_EQ(t1.size(), 4u);
    ASSERT_EQ(t2.size(), 4u);
    EXPECT_EQ(t1[0], wxString::Format("mixed in T1: gains %.3f s", -Report().Get(0, 1).m_Delta));
    EXPECT_EQ(t2[0], wxString::Format("mixed in T2: loses %.3f s", Report().Get(1, 1).m_Delta));
    // Braking 10 m later into T1 and 20 m earlier into T2, a metre either way for the samples.
    EXPECT_TRUE(t1[1].StartsWith("Braking: ") && t1[1].Contains(" m later, at ")) << t1[1];
    EXPECT_NEAR(after(t1[1], "later"), 10.0, 1.0) << t1[1];
    EXPECT_TRUE(t2[1].Contains(" m earlier, at ")) << t2[1];
    EXPECT_NEAR(after(t2[1], "earlier"), -20.0, 1.0) << t2[1];
    // 3 m/s more at T1's apex and 5 m/s less at T2's, in km/h.
    const auto difference = [](const wxString& line)
    {
        const double value = Number(line.AfterFirst(',').Trim(false).BeforeFirst(' '));
        return line.Contains(" less ") ? -value : value;
    };
    EXPECT_TRUE(t1[2].StartsWith("Apex: ")) << t1[2];
    EXPECT_NEAR(difference(t1[2]), 3.0 * 3.6, 0.2) << t1[2];
    EXPECT_NEAR(difference(t2[2]), -5.0 * 3.6, 0.2) << t2[2];
    // At each corner's end, wherever the report puts it, what the fixture's speeds give there.
    for (int c = 0; c < 2; ++c)
    {
        bool braking = false;
        const double end = Report().GetCorners()[c].m_End;
        const double exit = Speed(end, kMixed, braking) - Speed(end, kSteady, braking);
        const wxString line = (c == 0 ? t1 : t2)[3];
        EXPECT_TRUE(line.StartsWith("Exit: ")) << line;
        EXPECT_NEAR(difference(line), exit * 3.6, 0.3) << line;
    }
    // The reference's own figures: its apex speed in km/h.
    const wxArrayString reference = pane->GetCellDetail(1, 2);
    ASSERT_EQ(reference.size(), 4u);
    EXPECT_TRUE(reference[0].StartsWith("steady, the reference, in T2: ")) << reference[0];
    EXPECT_NEAR(Number(reference[2].AfterFirst(' ').BeforeFirst(' ')), 20.0 * 3.6, 0.2)
        << reference[2];

    // The lap row: the laps' own difference, which the corners and the finish add up to.
    const double lapDelta = (Stadium(kMixed).splits[0] - Stadium(kSteady).splits[0]) / 1000.0;
    EXPECT_NEAR(Number(Cell(3, mixed)), lapDelta, 0.011);
    EXPECT_NEAR(Number(Cell(0, mixed)) + Number(Cell(1, mixed)) + Number(Cell(2, mixed)),
                Number(Cell(3, mixed)), 0.0015);

    // The coach speaks of the slower lap, the only other, and of T2 first.
    EXPECT_EQ(pane->GetCoachLap(), 1u);
    EXPECT_EQ(pane->GetCoachText(), Report().GetCoachLine(1, false));
    EXPECT_TRUE(pane->GetCoachText().StartsWith("T2")) << pane->GetCoachText();

    // The reference is the one the user chooses for the window. A graph comparing with a lap of
    // its own does not make that lap the reference: the first distance graph's used to.
    EXPECT_EQ(pane->GetHeaderText(), "Corners against steady, the fastest lap");
    auto* first = static_cast<cGraphY*>(frame->GetGraphs()->GetView(0)->GetGraph());
    first->SetDeltaLap(mixedLap);
    frame->UpdateAll();
    WaitUpToDate();
    EXPECT_EQ(Report().GetLaps().front()->GetName(), "steady");
    PostSetReference(REFERENCE_LAP, cObjRef<cLap>::Of(mixedLap));
    EXPECT_TRUE(RunUntil([&] { return Report().GetLaps().front() == mixedLap; }));
    WaitUpToDate();
    EXPECT_EQ(grid->GetColLabelValue(2), "mixed\nreference (s)");
    EXPECT_EQ(pane->GetHeaderText(), "Corners against mixed, the reference you chose");
    PostSetReference(REFERENCE_FASTEST, cObjRef<cLap>());
    EXPECT_TRUE(RunUntil([&] { return Report().GetLaps().front() != mixedLap; }));
}

TEST_F(CornerPane, ThreeLapsBringTheSpreadsAndTheCoachDefaultsToTheSlowest)
{
    AddLap(Stadium(kSteady), "a-steady");
    AddLap(Stadium(kThird), "b-third");
    AddLap(Stadium(kMixed), "c-mixed");
    ShowPane();
    ASSERT_EQ(Report().GetLapCount(), 3u);
    const cReportGrid* grid = pane->GetGrid();
    ASSERT_EQ(grid->GetNumberCols(), 2 + 3 + 2);
    const int spread = 2 + 3;
    for (int c = 0; c < 2; ++c)
    {
        double brake = 0.0, speed = 0.0;
        ASSERT_TRUE(Report().GetBrakeSpread(c, brake));
        ASSERT_TRUE(Report().GetMinSpeedSpread(c, speed));
        EXPECT_EQ(Cell(c, spread), wxString::Format("%.1f", brake));
        EXPECT_EQ(Cell(c, spread + 1),
                  wxString::Format("%.1f", cCornerReport::ToSpeedUnit(speed, false)));
    }
    // By hand: the braking points of T1 lie 80, 90 and 70 m before the bend: a population
    // deviation of 8.2 m, a sample one of 10 m.
    const double t1 = Number(Cell(0, spread));
    EXPECT_TRUE(std::fabs(t1 - 8.2) < 1.0 || std::fabs(t1 - 10.0) < 1.0) << t1;

    // The slowest lap is the mixed one, the report's third.
    EXPECT_EQ(pane->GetCoachLap(), 2u);
    EXPECT_EQ(pane->GetCoachChoice()->GetStringSelection(), "c-mixed");
    pane->PickCoachLap(1);
    EXPECT_EQ(pane->GetCoachText(), Report().GetCoachLine(1, false));
    // A refill keeps the user's pick.
    frame->UpdateAll();
    WaitUpToDate();
    EXPECT_EQ(pane->GetCoachChoice()->GetStringSelection(), "b-third");
}

TEST_F(CornerPane, AHeaderClickSortsByALapsLossAndTheOrderIsKept)
{
    AddLap(Stadium(kSteady), "steady");
    AddLap(Stadium(kMixed), "mixed");
    ShowPane();
    ASSERT_EQ(Cell(0, 0), "T1");
    cReportGrid* grid = pane->GetGrid();
    wxGridEvent header(grid->GetId(), wxEVT_GRID_LABEL_LEFT_CLICK, grid, -1,
                       pane->GetLapColumn(1));
    grid->GetEventHandler()->ProcessEvent(header);
    WaitUpToDate();
    EXPECT_EQ(pane->GetSortLap(), 1u);
    // T2 loses, T1 gains: T2 first; the finish and the lap stay last.
    EXPECT_EQ(Cell(0, 0), "T2");
    EXPECT_EQ(Cell(1, 0), "T1");
    EXPECT_EQ(Cell(3, 0), "Lap");
    EXPECT_EQ(pane->GetRowCorner(0), 1u);

    CloseMainFrame();
    const wxString config = ReadConfigFile();
    EXPECT_NE(config.Find("[panes/corners]\nsort_by_lap=1"), wxNOT_FOUND) << config;
    Open();
    EXPECT_EQ(pane->GetSortLap(), 1u);
    // The laps outlive the window: the new pane reads them in the remembered order.
    ShowPane();
    EXPECT_EQ(Cell(0, 0), "T2");
    wxGridEvent name(pane->GetGrid()->GetId(), wxEVT_GRID_LABEL_LEFT_CLICK, pane->GetGrid(), -1, 0);
    pane->GetGrid()->GetEventHandler()->ProcessEvent(name);
    WaitUpToDate();
    EXPECT_EQ(pane->GetSortLap(), 0u);
    EXPECT_EQ(Cell(0, 0), "T1");
}

// The braking points of a corner lie before it: a selection of the corner alone left them out of
// the graphs while the coach's line spoke of them.
TEST_F(CornerPane, AClickOnACornerSelectsItWithTheBrakingZonesInEveryView)
{
    AddLap(Stadium(kSteady), "steady");
    AddLap(Stadium(kMixed), "mixed");
    ShowPane();
    frame->AddGraph(GRAPHTYPE_Y, 10000, true);
    Flush();
    ASSERT_EQ(Cell(1, 0), "T2");
    const sTrackCorner t2 = Report().GetCorners()[1];
    cReportGrid* grid = pane->GetGrid();
    wxGridEvent click(grid->GetId(), wxEVT_GRID_CELL_LEFT_CLICK, grid, 1, pane->GetLapColumn(1));
    grid->GetEventHandler()->ProcessEvent(click);
    // The mixed lap brakes for T2 100 m before the bend, the steady one 80 m: the zone begins
    // at the earlier, a sample either way.
    const double brake = BendStart(1) - kMixed[1].brakeBefore;
    // The whole lap was selected before.
    ASSERT_TRUE(RunUntil([&] { return frame->GetSelStart() > 0.0f; })) << frame->GetSelStart();
    EXPECT_NEAR(frame->GetSelStart(), brake - cCorners::kSelectionMargin, 1.0);
    EXPECT_FLOAT_EQ(frame->GetSelEnd(), t2.m_End + cCorners::kSelectionMargin);
    const float start = frame->GetSelStart();
    const float end = frame->GetSelEnd();
    EXPECT_GT(end, BendStart(1) + kBendLength);
    frame->GetGraphs()->ForEachView(
        [&](cGraphView& view)
        {
            EXPECT_NEAR(view.GetGraph()->GetShownStart(), start, 2.0f);
            EXPECT_NEAR(view.GetGraph()->GetShownEnd(), end, 2.0f);
        });
    const cTrackMap* map = FindPane<cTrackMap>(frame);
    ASSERT_NE(map, nullptr);
    EXPECT_FLOAT_EQ(map->GetSelStart(), start);
    EXPECT_FLOAT_EQ(map->GetSelEnd(), end);
    // The line below the table keeps the cell's figures.
    EXPECT_TRUE(pane->GetDetailText().StartsWith("mixed in T2: loses ")) << pane->GetDetailText();
    EXPECT_NE(pane->GetDetailText().Find(" m earlier, at "), wxNOT_FOUND) << pane->GetDetailText();

    // Into T1 the steady lap brakes first, 80 m before the bend: the zone follows the lap that
    // brakes earliest, whichever it is.
    wxGridEvent first(grid->GetId(), wxEVT_GRID_CELL_LEFT_CLICK, grid, 0, 0);
    grid->GetEventHandler()->ProcessEvent(first);
    ASSERT_TRUE(RunUntil([&] { return frame->GetSelEnd() < BendStart(1); }));
    EXPECT_NEAR(frame->GetSelStart(),
                BendStart(0) - kSteady[0].brakeBefore - cCorners::kSelectionMargin, 1.0);
}

// At 1600 pixels the table has room for four laps against the reference, long names and all;
// the coach's line wraps to the pane instead of running past its edge.
TEST_F(CornerPane, FourComparedLapsFitIn1600PixelsAndTheCoachsLineWraps)
{
    const sBend others[4][2] = {
        {{70.0, 23.0}, {100.0, 15.0}},
        {{90.0, 19.0}, {76.0, 21.0}},
        {{85.0, 21.0}, {78.0, 19.0}},
        {{75.0, 22.0}, {90.0, 18.0}},
    };
    AddLap(Stadium(kSteady), "Ana Ruiz XFG BL1 lap 01 reference");
    for (int n = 0; n < 4; ++n)
        AddLap(Stadium(others[n]), wxString::Format("Tomas Berg XFG BL1 lap %02d", n + 2));
    ShowPane();
    ASSERT_EQ(Report().GetLapCount(), 5u);
    const cReportGrid* grid = pane->GetGrid();
    int width = 0;
    for (int c = 0; c < grid->GetNumberCols(); ++c)
        width += grid->GetColSize(c);
    EXPECT_LE(width, 1600) << grid->GetNumberCols() << " columns";

    // Hovering a cell gives its figures as the tooltip.
    const wxRect cell = grid->CellToRect(1, pane->GetLapColumn(3));
    wxMouseEvent motion(wxEVT_MOTION);
    motion.SetPosition(grid->CalcScrolledPosition(cell.GetPosition() + wxPoint(3, 3)));
    grid->GetGridWindow()->GetEventHandler()->ProcessEvent(motion);
    const wxArrayString lines = pane->GetCellDetail(1, pane->GetLapColumn(3));
    ASSERT_FALSE(lines.empty());
    EXPECT_TRUE(lines[0].StartsWith("Tomas Berg XFG BL1 lap 04 in T2: ")) << lines[0];
    EXPECT_EQ(grid->GetGridWindow()->GetToolTipText(), wxJoin(lines, '\n', '\0'));

    // In a narrow pane the line breaks into several, each within the pane, and says the same.
    wxAuiPaneInfo& info = frame->GetAuiMgr().GetPane(pane);
    info.Float().FloatingSize(wxSize(420, 300));
    frame->GetAuiMgr().Update();
    const wxString said = pane->GetCoachText();
    ASSERT_TRUE(RunUntil([this] { return pane->GetClientSize().x <= 440; }));
    const wxStaticText* coach = nullptr;
    for (wxWindow* child : pane->GetChildren())
        if (auto* text = dynamic_cast<wxStaticText*>(child); text != nullptr &&
                                                             text->GetLabel().Contains("loses"))
            coach = text;
    ASSERT_NE(coach, nullptr);
    ASSERT_TRUE(RunUntil([coach] { return coach->GetLabel().Contains("\n"); }))
        << coach->GetLabel();
    wxString flat = coach->GetLabel();
    flat.Replace("\n", " ");
    EXPECT_EQ(flat, said);
    for (const wxString& line : wxSplit(coach->GetLabel(), '\n', '\0'))
        EXPECT_LE(coach->GetTextExtent(line).x, pane->GetClientSize().x) << line;
    EXPECT_EQ(pane->GetCoachText(), said);
    EXPECT_EQ(coach->GetToolTipText(), said);
}

// The reference is at first the fastest lap that has a lap time, the first opened of equal times:
// a lap without a lap time never, however fast, and a lap opened later never over one as fast
// that sorts after it by name.
TEST_F(CornerPane, TheReferenceIsTheFastestTimedLapTheFirstOpenedOfEqualTimes)
{
    ShowPane();
    cRafWriter untimed = Stadium(kSteady);
    untimed.player = "untimed";
    untimed.splits[0] = 0;
    AddLap(untimed, "a-untimed");
    WaitUpToDate();
    EXPECT_TRUE(Report().IsEmpty());
    EXPECT_EQ(pane->GetCoachText(), "No corners found: no lap shown has a lap time.");

    cRafWriter first = Stadium(kMixed);
    first.player = "first";
    cLap* opened = AddLap(first, "c-first");
    cRafWriter second = Stadium(kSteady);
    second.player = "second";
    second.splits[0] = first.splits[0];
    cLap* later = AddLap(second, "b-second");
    WaitUpToDate();
    ASSERT_FALSE(Report().IsEmpty());
    EXPECT_EQ(Report().GetLaps().front(), opened);

    // Hidden, it stays the reference of the pane, as of every other view, and is named; the
    // table still compares the laps shown with it.
    opened->SetVisible(false);
    frame->UpdateAll();
    WaitUpToDate();
    EXPECT_EQ(Report().GetLaps().front(), opened);
    EXPECT_EQ(pane->GetHeaderText(), "Corners against c-first, the fastest lap");
    // The laps shown, a-untimed and b-second, in the manager's order after it.
    ASSERT_EQ(Report().GetLapCount(), 3u);
    EXPECT_EQ(Report().GetLaps().back(), later);
}

// A lap whose samples stop short of a corner got a time made up there; it shows a dash in its
// time cell and nothing in its other cells, and so do its finish and its lap.
TEST_F(CornerPane, ACornerALapDoesNotCoverShowsADashAndNoFigure)
{
    AddLap(Stadium(kSteady), "steady");
    // The mixed lap up to 500 m: through T1, short of T2 (from 725.7 m) and of the line.
    cRafWriter half = Stadium(kMixed);
    half.samples.erase(std::remove_if(half.samples.begin(), half.samples.end(),
                                      [](const sRafSample& s) { return s.distance >= 500.0f; }),
                       half.samples.end());
    AddLap(half, "half");
    ShowPane();
    ASSERT_EQ(Report().GetCornerCount(), 2u);
    ASSERT_EQ(Report().GetLaps().front()->GetName(), "steady");
    const int col = pane->GetLapColumn(1);
    ASSERT_EQ(col, 3);
    const wxString dash = wxString::FromUTF8("\xe2\x80\x94");
    // T1 as the report has it, with its figures behind the cell; T2, the finish and the lap a
    // dash, untinted, with no figures behind it.
    EXPECT_EQ(Cell(0, col), wxString::Format("%+.3f", Report().Get(0, 1).m_Delta));
    const wxArrayString t1 = pane->GetCellDetail(0, col);
    ASSERT_EQ(t1.size(), 4u);
    EXPECT_TRUE(t1[1].Contains(" m later")) << t1[1];
    for (const int row : {1, 2, 3})
    {
        EXPECT_EQ(Cell(row, col), dash) << row;
        EXPECT_EQ(pane->GetGrid()->GetCellBackgroundColour(row, col), *wxWHITE) << row;
    }
    const wxArrayString t2 = pane->GetCellDetail(1, col);
    ASSERT_EQ(t2.size(), 1u);
    EXPECT_EQ(t2[0], "half in T2: no figures, its samples do not cover this stretch");
    // The reference's own figures stay.
    for (const int row : {0, 1, 2, 3})
        EXPECT_FALSE(std::isnan(Number(Cell(row, 2)))) << row;
}

// No corner on a drag strip, a lap of a few samples or one standing still: the report's status
// line, an empty table, and no number that is not one.
TEST_F(CornerPane, LapsWithoutCornersShowTheStatusAndNoNumber)
{
    ShowPane();
    EXPECT_EQ(pane->GetCoachText(), "No corners found: no lap is shown.");
    EXPECT_EQ(pane->GetGrid()->GetNumberRows(), 0);

    AddLap(lapfixture::Paced({{1000, 20}}), "strip");
    WaitUpToDate();
    EXPECT_EQ(pane->GetGrid()->GetNumberRows(), 0);
    EXPECT_TRUE(pane->GetCoachText().StartsWith("No corners found: ")) << pane->GetCoachText();
    EXPECT_EQ(pane->GetCoachText(), Report().GetStatus());
    EXPECT_FALSE(pane->GetCoachChoice()->IsEnabled());
    for (const char* bad : {"nan", "inf"})
        EXPECT_EQ(pane->GetCoachText().Lower().Find(bad), wxNOT_FOUND);
}

// ---------------------------------------------------------------------------------------------
// The track map coloured by time

namespace
{
// Pixels of the map in the green or the red of the scale: nearer either than the yellow between,
// and none of the grey line or the black text.
bool IsGreen(const wxColour& c)
{
    return c.Green() > c.Red() + 30 && c.Blue() < 90;
}

bool IsRed(const wxColour& c)
{
    return c.Red() > c.Green() + 100 && c.Blue() < 90;
}

// How many pixels of the colour lie above and below the row.
std::pair<int, int> Count(const wxImage& image, bool (*is)(const wxColour&), int row)
{
    int above = 0, below = 0;
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
            if (is(panetest::At(image, wxPoint(x, y))))
                ++(y < row ? above : below);
    return {above, below};
}
} // namespace

TEST(TrackMapByTime, GreenWhereTheLapGainsRedWhereItLosesAndOffByDefault)
{
    cTestLaps laps;
    laps.Add(Stadium(kSteady), "steady")->SetVisible(true);
    laps.Add(Stadium(kMixed), "mixed")->SetVisible(true);
    panetest::cPaneHarness<cTrackMap> map(wxSize(300, 400));
    map.pane->UpdatePane();
    EXPECT_FALSE(map.pane->IsColouredByTime());
    const wxImage plain = map.Render();
    // The mixed lap gains from its braking point into T1 to the end of its acceleration out of
    // it, all at least 50 m north of the line (y = 200 m), and loses from its braking point into
    // T2 to the end of its acceleration out of it, all at least 50 m south of it.
    const int row = map.pane->GetFit().ToScreen(0.0f, 200.0f).y;
    const auto plainGreen = Count(plain, IsGreen, row);
    const auto plainRed = Count(plain, IsRed, row);
    EXPECT_EQ(plainGreen.first + plainGreen.second + plainRed.first + plainRed.second, 0);

    map.Command(cTrackMap::ID_COLOURBYTIME);
    EXPECT_TRUE(map.pane->IsColouredByTime());
    const wxImage coloured = map.Render();
    const auto green = Count(coloured, IsGreen, row);
    const auto red = Count(coloured, IsRed, row);
    EXPECT_GT(green.first, 50);
    EXPECT_EQ(green.second, 0);
    EXPECT_GT(red.second, 50);
    EXPECT_EQ(red.first, 0);

    // The reference's corner names beside their apexes: the only black the map draws.
    const auto dark = [](const wxColour& c)
    { return c.Red() < 60 && c.Green() < 60 && c.Blue() < 60; };
    int darkPixels = 0;
    for (int y = 0; y < coloured.GetHeight(); ++y)
        for (int x = 0; x < coloured.GetWidth(); ++x)
            darkPixels += dark(panetest::At(coloured, wxPoint(x, y))) ? 1 : 0;
    EXPECT_GT(darkPixels, 10);
}

TEST_F(CornerPane, TheMapsColouringIsKeptInTheSettings)
{
    cTrackMap* map = FindPane<cTrackMap>(frame);
    ASSERT_NE(map, nullptr);
    EXPECT_FALSE(map->IsColouredByTime());
    map->PrepareMenu();
    EXPECT_FALSE(map->GetMenu().IsChecked(cTrackMap::ID_COLOURBYTIME));
    EXPECT_EQ(map->GetMenu().GetLabelText(cTrackMap::ID_COLOURBYTIME),
              "Colour by time gained/lost");
    Command(map, cTrackMap::ID_COLOURBYTIME);
    EXPECT_TRUE(map->IsColouredByTime());
    CloseMainFrame();
    EXPECT_NE(ReadConfigFile().Find("colour_by_time=1"), wxNOT_FOUND) << ReadConfigFile();
    Open();
    map = FindPane<cTrackMap>(frame);
    ASSERT_NE(map, nullptr);
    EXPECT_TRUE(map->IsColouredByTime());
    map->PrepareMenu();
    EXPECT_TRUE(map->GetMenu().IsChecked(cTrackMap::ID_COLOURBYTIME));
}
