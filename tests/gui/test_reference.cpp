// The window's one reference lap in the main window: chosen in the legend's menu or in View >
// Reference, read by every comparison (the distance graphs' differences, the corners, the map
// coloured by time, the sector gaps, ref()) and named by each view where its result is read; a
// graph's own lap, a lap closed, and the choice kept in the settings and the session. The
// session's ideal lap as the reference: the time difference takes it, the others the fastest lap.

#include "graph_fixture.h"
#include "pane_fixture.h"

#include "../model/lapfixture.h"
#include "../model/sessionfixture.h"

#include "analysis/cideallap.h"
#include "graphs/ccurve_y.h"

#include "app/cmathchannelsdlg.h"
#include "graphs/cgraphcontainer.h"
#include "graphs/cgraphexport.h"
#include "graphs/cgraphtools_y.h"
#include "lapdata/ccarstate.h"
#include "panes/ccorners.h"
#include "panes/clegend.h"
#include "panes/cproperties.h"
#include "panes/csectors.h"
#include "panes/csessionpane.h"
#include "panes/ctrackmap.h"
#include "ui/creportgrid.h"
#include "ui/event.h"
#include "ui/menuids.h"

#include <wx/aui/aui.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/ffile.h>
#include <wx/listctrl.h>
#include <wx/menu.h>

using namespace graphtest;
using panetest::FramePane;
using panetest::RenderOnWhite;

namespace
{
// Three laps of 1000 m whose lap times are their legs': berg_lap1 50 s, ruiz_lap1 40 s and
// ruiz_lap2 30 s, the fastest. In the manager's order (by name) berg_lap1 comes first.
struct sPacedLap
{
    const char* name;
    std::vector<lapfixture::sLeg> legs;
};
const sPacedLap kLaps[] = {
    {"berg_lap1", {{1000, 20}}},
    {"ruiz_lap1", {{1000, 25}}},
    {"ruiz_lap2", {{500, 25}, {1000, 50}}},
};

void Command(wxEvtHandler* target, int id)
{
    wxCommandEvent command(wxEVT_MENU, id);
    target->ProcessEvent(command);
}

// The id of the menu item with the label, or wxNOT_FOUND.
int ItemId(const wxMenu& menu, const wxString& label)
{
    for (const wxMenuItem* item : menu.GetMenuItems())
        if (item->GetItemLabelText() == label)
            return item->GetId();
    return wxNOT_FOUND;
}

class ReferenceTest : public cFrameTest
{
protected:
    void SetUp() override
    {
        cFrameTest::SetUp();
        LoadLaps();
    }

    void LoadLaps()
    {
        for (const sPacedLap& paced : kLaps)
        {
            cRafWriter w = lapfixture::Paced(paced.legs);
            w.player = paced.name;
            const wxString path = cTestHome::GetPath() + "/" + paced.name + ".raf";
            ASSERT_TRUE(w.Write(path));
            m_Frame->QueueFile(path);
        }
        ASSERT_TRUE(WaitForLoads());
        ASSERT_EQ(cMgr::GetMgr()->GetLapCount(), 3u);
    }

    static cLap* Lap(const char* name)
    {
        const cMgr* mgr = cMgr::GetMgr();
        for (std::size_t n = 0; n < mgr->GetLapCount(); ++n)
            if (mgr->GetLap(n)->GetName() == name)
                return mgr->GetLap(n);
        return nullptr;
    }

    cGraphView* View(int n) const { return m_Frame->GetGraphs()->GetView(n); }
    cGraphY* Graph(int n) const { return static_cast<cGraphY*>(View(n)->GetGraph()); }
    cGraphToolsY* Tools(int n) const { return static_cast<cGraphToolsY*>(View(n)->GetTools()); }

    // The user's choices in a graph's tool bar.
    void PickChannel(int n, int log)
    {
        wxChoice* choice = Tools(n)->GetChannelChoice();
        choice->SetStringSelection(cCarState::GetLogName(log));
        wxCommandEvent event(wxEVT_CHOICE, cGraphToolsY::ID_CHANNEL);
        event.SetEventObject(choice);
        choice->GetEventHandler()->ProcessEvent(event);
    }
    void TickDifference(int n)
    {
        wxCheckBox* box = Tools(n)->GetDeltaCheck();
        box->SetValue(true);
        wxCommandEvent event(wxEVT_CHECKBOX, cGraphToolsY::ID_DELTA);
        event.SetEventObject(box);
        event.SetInt(1);
        box->GetEventHandler()->ProcessEvent(event);
    }
    void PickLap(int n, const wxString& entry)
    {
        wxChoice* choice = Tools(n)->GetLapChoice();
        ASSERT_TRUE(choice->SetStringSelection(entry)) << entry;
        wxCommandEvent event(wxEVT_CHOICE, cGraphToolsY::ID_LAP);
        event.SetEventObject(choice);
        choice->GetEventHandler()->ProcessEvent(event);
    }

    // "Reference" in the legend's context menu, opened over the lap's row.
    void ChooseInLegend(const wxString& label)
    {
        cLegend* legend = FramePane<cLegend>(m_Frame);
        legend->PrepareMenu(0);
        const int id = ItemId(legend->GetReferenceMenu(), label);
        ASSERT_NE(id, wxNOT_FOUND) << label;
        Command(legend, id);
        Flush();
    }

    // What each view says it compares with, as the user reads it.
    wxString CornersHeader()
    {
        cCorners* corners = FramePane<cCorners>(m_Frame);
        EXPECT_TRUE(RunUntil([&] { return corners->IsUpToDate(); }));
        return corners->GetHeaderText();
    }
    wxString MapCaption() { return FramePane<cTrackMap>(m_Frame)->GetTimeCaption(); }
    wxString GapColumn()
    {
        cSectors* sectors = FramePane<cSectors>(m_Frame);
        EXPECT_TRUE(RunUntil([&] { return sectors->IsUpToDate(); }));
        const cReportGrid* grid = sectors->GetSectorGrid();
        return grid->GetColLabelValue(grid->GetNumberCols() - 1);
    }
    wxString SectorGap(const char* lap)
    {
        const cReportGrid* grid = FramePane<cSectors>(m_Frame)->GetSectorGrid();
        for (int row = 0; row < grid->GetNumberRows(); ++row)
            if (grid->GetCellValue(row, 0) == lap)
                return grid->GetCellValue(row, grid->GetNumberCols() - 1);
        return "no row";
    }
    wxString ExportedSvg(int n)
    {
        const wxString path = cTestHome::GetPath() + "/reference.svg";
        cGraphExport(View(n)).SaveSvg(path);
        wxString text;
        wxFFile(path).ReadAll(&text);
        return text;
    }
    wxString MathHelp()
    {
        cMathChannelsDlg dialog(m_Frame, cMathLibrary());
        return dialog.GetRefHelp();
    }
    wxMenu& MainReferenceMenu()
    {
        m_Frame->UpdateMenus();
        return *m_Frame->GetMenuBar()->FindItem(ID_REFERENCE)->GetSubMenu();
    }

    // Every view set up to compare: a Time graph and a speed difference made after the laps came,
    // the corners, the sectors and the map coloured by time.
    void CompareEverywhere()
    {
        PickChannel(0, LOGTYPE_TIME);
        m_Frame->AddGraph(GRAPHTYPE_Y, 10000, true);
        TickDifference(1);
        Command(m_Frame, ID_CORNERS);
        Command(m_Frame, ID_SECTORS);
        Command(FramePane<cTrackMap>(m_Frame), cTrackMap::ID_COLOURBYTIME);
        Flush();
    }
};

// The map coloured by time draws its caption in black in a band of its own at the top, where no
// part of the line is: text there, and no colour.
void ExpectCaptionAboveTheLine(cTrackMap* map)
{
    const wxImage image = RenderOnWhite(map, map->GetClientSize());
    // Below the margin, the first row of the line: the band above it holds the caption alone.
    int top = image.GetHeight();
    int dark = 0;
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
        {
            const int r = image.GetRed(x, y), g = image.GetGreen(x, y), b = image.GetBlue(x, y);
            const bool coloured = std::max({r, g, b}) - std::min({r, g, b}) > 60;
            if (coloured)
                top = std::min(top, y);
            else if (r < 100 && y < top)
                ++dark;
        }
    EXPECT_GT(dark, 20);
    EXPECT_GT(top, map->GetTextExtent("Tg").y);
}

// The rightmost column of ink in each legend row's name, the mark included.
std::vector<int> NameInkEnds(cLegend* legend)
{
    const wxImage image = RenderOnWhite(legend, legend->GetVirtualSize());
    std::vector<int> ends;
    for (int row = 0; row < static_cast<int>(cMgr::GetMgr()->GetLapCount()); ++row)
    {
        int end = -1;
        const int top = legend->GetLineTop(row);
        for (int y = top; y < top + legend->GetTextHeight() && y < image.GetHeight(); ++y)
            for (int x = 0; x < std::min(image.GetWidth(), legend->GetNamesEnd() + 1); ++x)
                if (image.GetRed(x, y) < 160 && image.GetGreen(x, y) < 160 &&
                    image.GetBlue(x, y) < 160)
                    end = std::max(end, x);
        ends.push_back(end);
    }
    return ends;
}
} // namespace

TEST_F(ReferenceTest, EveryViewComparesWithTheReferenceChosenInTheLegendAndNamesIt)
{
    CompareEverywhere();
    // At first the fastest lap, ruiz_lap2, where the graphs used to take the first lap.
    cLap* fastest = Lap("ruiz_lap2");
    EXPECT_EQ(Graph(0)->GetDeltaLap(), fastest);
    EXPECT_EQ(Graph(1)->GetDeltaLap(), fastest);
    EXPECT_EQ(Tools(1)->GetLapChoice()->GetStringSelection(), "ruiz_lap2, the fastest lap");
    EXPECT_EQ(cMgr::GetMgr()->GetMathReference(), fastest);
    EXPECT_EQ(CornersHeader(), "Corners against ruiz_lap2, the fastest lap");
    EXPECT_EQ(MapCaption(), "berg_lap1 against ruiz_lap2, the fastest lap");
    ExpectCaptionAboveTheLine(FramePane<cTrackMap>(m_Frame));
    EXPECT_EQ(GapColumn(), "Gap to\nruiz_lap2");
    EXPECT_EQ(SectorGap("berg_lap1"), "+20.000");
    EXPECT_NE(ExportedSvg(0).Find("against ruiz_lap2, the fastest lap"), wxNOT_FOUND);
    EXPECT_NE(MathHelp().Find("now ruiz_lap2, the fastest lap."), wxNOT_FOUND) << MathHelp();
    wxMenu& menu = MainReferenceMenu();
    EXPECT_TRUE(menu.IsChecked(ItemId(menu, "Fastest lap (ruiz_lap2)")));
    EXPECT_FALSE(menu.IsChecked(ItemId(menu, "berg_lap1")));
    // The legend marks the reference: its row's ink reaches past the others' names of one length.
    cLegend* legend = FramePane<cLegend>(m_Frame);
    std::vector<int> ends = NameInkEnds(legend);
    ASSERT_EQ(ends.size(), 3u);
    const int mark = legend->GetTextExtent(cLegend::kReferenceMark).x;
    EXPECT_GT(ends[2], ends[0] + mark / 2);
    EXPECT_GT(ends[2], ends[1] + mark / 2);

    ChooseInLegend("berg_lap1");
    cLap* chosen = Lap("berg_lap1");
    ASSERT_TRUE(RunUntil([&] { return cMgr::GetMgr()->GetReferenceLap() == chosen; }));
    EXPECT_EQ(Graph(0)->GetDeltaLap(), chosen);
    EXPECT_EQ(Graph(1)->GetDeltaLap(), chosen);
    EXPECT_EQ(Tools(1)->GetLapChoice()->GetStringSelection(), "berg_lap1, the reference you chose");
    EXPECT_EQ(cMgr::GetMgr()->GetMathReference(), chosen);
    EXPECT_EQ(CornersHeader(), "Corners against berg_lap1, the reference you chose");
    // The map colours the first shown lap other than the reference.
    EXPECT_TRUE(RunUntil(
        [&] { return MapCaption() == "ruiz_lap1 against berg_lap1, the reference you chose"; }))
        << MapCaption();
    Flush();
    ExpectCaptionAboveTheLine(FramePane<cTrackMap>(m_Frame));
    EXPECT_EQ(GapColumn(), "Gap to\nberg_lap1");
    EXPECT_EQ(SectorGap("ruiz_lap2"), "-20.000");
    EXPECT_NE(ExportedSvg(1).Find("against berg_lap1, the reference you chose"), wxNOT_FOUND);
    EXPECT_NE(MathHelp().Find("now berg_lap1, the reference you chose."), wxNOT_FOUND);
    EXPECT_TRUE(menu.IsChecked(ItemId(MainReferenceMenu(), "berg_lap1")));
    EXPECT_FALSE(menu.IsChecked(ItemId(menu, "Fastest lap (ruiz_lap2)")));
    ends = NameInkEnds(legend);
    EXPECT_GT(ends[0], ends[1] + mark / 2);

    // View > Reference > Fastest lap.
    Command(m_Frame, ID_REFERENCE_FIRST);
    ASSERT_TRUE(RunUntil([&] { return cMgr::GetMgr()->GetReferenceLap() == fastest; }));
    EXPECT_EQ(cMgr::GetMgr()->GetReference().GetKind(), REFERENCE_FASTEST);
    EXPECT_EQ(Graph(1)->GetDeltaLap(), fastest);
    EXPECT_EQ(CornersHeader(), "Corners against ruiz_lap2, the fastest lap");
}

TEST_F(ReferenceTest, AGraphsOwnLapIsNamedAndClosingLapsGivesTheReferenceThenTheFastestLap)
{
    CompareEverywhere();
    ChooseInLegend("berg_lap1");
    cLap* chosen = Lap("berg_lap1");
    ASSERT_TRUE(RunUntil([&] { return Graph(1)->GetDeltaLap() == chosen; }));
    // A graph of its own: only it compares with ruiz_lap1, and says so.
    PickLap(1, "ruiz_lap1");
    EXPECT_EQ(Graph(1)->GetDeltaLap(), Lap("ruiz_lap1"));
    EXPECT_EQ(Graph(0)->GetDeltaLap(), chosen);
    EXPECT_NE(ExportedSvg(1).Find("against ruiz_lap1, chosen for this graph"), wxNOT_FOUND);
    EXPECT_EQ(CornersHeader(), "Corners against berg_lap1, the reference you chose");

    // Its lap closed, it compares with the reference again: never a flat line of no lap.
    PostDeleteLap(Lap("ruiz_lap1"));
    ASSERT_TRUE(RunUntil([&] { return Lap("ruiz_lap1") == nullptr; }));
    Flush();
    EXPECT_EQ(Graph(1)->GetDeltaLap(), chosen);
    EXPECT_EQ(Tools(1)->GetLapChoice()->GetSelection(), 0);

    // The reference closed: the fastest lap again, everywhere.
    PostDeleteLap(chosen);
    ASSERT_TRUE(RunUntil([&] { return Lap("berg_lap1") == nullptr; }));
    Flush();
    cLap* fastest = Lap("ruiz_lap2");
    EXPECT_EQ(cMgr::GetMgr()->GetReference().GetKind(), REFERENCE_FASTEST);
    EXPECT_EQ(Graph(0)->GetDeltaLap(), fastest);
    EXPECT_EQ(Graph(1)->GetDeltaLap(), fastest);
    EXPECT_EQ(CornersHeader(), "Corners against ruiz_lap2, the fastest lap");
    EXPECT_EQ(Tools(0)->GetLapChoice()->GetString(0), "ruiz_lap2, the fastest lap");
}

TEST_F(ReferenceTest, TheChoiceIsKeptInTheSettingsAndALapPickedComesBackWithTheSession)
{
    Command(m_Frame, ID_RESTORESESSION);
    ChooseInLegend("ruiz_lap1");
    ASSERT_TRUE(RunUntil([] { return cMgr::GetMgr()->GetReferenceLap() == Lap("ruiz_lap1"); }));
    const wxString file = Lap("ruiz_lap1")->GetFileName();
    CloseMainFrame();
    cMgr::DeleteMgr();
    const wxString written = ReadConfigFile();
    EXPECT_NE(written.Find("[options]"), wxNOT_FOUND);
    EXPECT_NE(written.Find("\nreference=lap\n"), wxNOT_FOUND) << written;
    EXPECT_NE(written.Find("\nreference=" + file + "\n"), wxNOT_FOUND) << written;

    // The session's laps come back, and with them the lap picked, wherever it lies among them.
    m_Frame = OpenMainFrame();
    ASSERT_NE(m_Frame, nullptr);
    ASSERT_TRUE(WaitForLoads());
    ASSERT_TRUE(RunUntil([] { return cMgr::GetMgr()->GetLapCount() == 3; }));
    EXPECT_EQ(cMgr::GetMgr()->GetReference().GetKind(), REFERENCE_LAP);
    EXPECT_EQ(cMgr::GetMgr()->GetReferenceLap(), Lap("ruiz_lap1"));
    EXPECT_EQ(cMgr::GetMgr()->DescribeReference(), "ruiz_lap1, the reference you chose");
}

// Settings of a version with "Compare with my best", on or off: the fastest lap, and the old key
// goes when the settings are written.
TEST(ReferenceSettings, CompareWithMyBestOfEarlierSettingsGivesTheFastestLap)
{
    for (const char* old : {"1", "0"})
    {
        SCOPED_TRACE(old);
        WriteConfigFile(wxString::Format("[options]\ncompare_best=%s\n", old));
        cMainFrame* frame = OpenMainFrame();
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(cMgr::GetMgr()->GetReference().GetKind(), REFERENCE_FASTEST);
        frame->UpdateMenus();
        wxMenu* menu = frame->GetMenuBar()->FindItem(ID_REFERENCE)->GetSubMenu();
        EXPECT_TRUE(menu->IsChecked(ID_REFERENCE_FIRST));
        CloseMainFrame();
        cMgr::DeleteMgr();
        const wxString written = ReadConfigFile();
        EXPECT_NE(written.Find("\nreference=fastest\n"), wxNOT_FOUND) << written;
        EXPECT_EQ(written.Find("compare_best"), wxNOT_FOUND) << written;
    }
    RemoveConfigFile();
}

namespace
{
// The writer's session of six laps (tests/model/sessionfixture.h): s5 the fastest, s2 and s6
// braking early into T2, the finish quicker each lap; its ideal lap drives T2 clean and the
// finish at s6's pace.
class IdealReferenceTest : public ReferenceTest
{
protected:
    void SetUp() override
    {
        cFrameTest::SetUp();
        for (const sessionfixture::sSessionLap& lap : sessionfixture::Laps())
        {
            const wxString path = cTestHome::GetPath() + "/" + lap.m_Name + ".raf";
            ASSERT_TRUE(sessionfixture::Write(lap).Write(path));
            m_Frame->QueueFile(path);
        }
        ASSERT_TRUE(WaitForLoads());
        ASSERT_EQ(cMgr::GetMgr()->GetLapCount(), sessionfixture::Laps().size());
    }

    void ChooseIdealInTheMainMenu()
    {
        wxMenu& menu = MainReferenceMenu();
        const int id = ItemId(menu, "Ideal lap");
        ASSERT_NE(id, wxNOT_FOUND);
        Command(m_Frame, id);
        Flush();
    }

    // "m:ss.mmm", written out here rather than by the program's formatter.
    static wxString Clock(double seconds)
    {
        const long ms = std::lround(seconds * 1000.0);
        return wxString::Format("%ld:%02ld.%03ld", ms / 60000, (ms / 1000) % 60, ms % 1000);
    }
    static double BestTime()
    {
        return sessionfixture::Course(false, 47.5).Drive().splits[0] / 1000.0;
    }
};
} // namespace

TEST_F(IdealReferenceTest,
       ChosenInTheMenuTheTimeDifferenceTakesTheIdealLapAndTheOtherViewsSayWhyNot)
{
    CompareEverywhere();
    ChooseIdealInTheMainMenu();
    // Worked out at idle time, shown or not: the Session pane stays closed.
    ASSERT_TRUE(RunUntil([this] { return Graph(0)->GetDeltaIdeal() != nullptr; }));
    const std::shared_ptr<const cIdealLap> ideal = cMgr::GetMgr()->GetIdealLap();
    ASSERT_NE(ideal, nullptr);
    EXPECT_EQ(Graph(0)->GetDeltaIdeal(), ideal.get());
    EXPECT_NEAR(ideal->GetTime(), BestTime(), 0.002);
    const wxString named = "the ideal lap, " + Clock(ideal->GetTime());
    EXPECT_EQ(Tools(0)->GetLapChoice()->GetString(0), named);
    EXPECT_NE(ExportedSvg(0).Find("against " + named), wxNOT_FOUND);
    EXPECT_EQ(FramePane<cLegend>(m_Frame)->GetReferenceLine(), "Reference: " + named);
    wxMenu& menu = MainReferenceMenu();
    EXPECT_TRUE(menu.IsChecked(ItemId(menu, "Ideal lap")));
    EXPECT_FALSE(menu.IsChecked(ItemId(menu, "Fastest lap (s5)")));

    // Every view that needs a lap's samples takes s5, the fastest, and says so.
    const wxString instead = "s5, the fastest lap: the ideal lap has no samples";
    cLap* fastest = Lap("s5");
    EXPECT_EQ(Graph(1)->GetDeltaLap(), fastest);
    EXPECT_EQ(Tools(1)->GetLapChoice()->GetString(0), instead);
    EXPECT_EQ(cMgr::GetMgr()->GetMathReference(), fastest);
    EXPECT_EQ(CornersHeader(), "Corners against " + instead);
    EXPECT_EQ(MapCaption(), "s1 against " + instead);
    EXPECT_EQ(GapColumn(), "Gap to\ns5");
    EXPECT_NE(MathHelp().Find("now " + instead + "."), wxNOT_FOUND) << MathHelp();
    Command(m_Frame, ID_PROPERTIES);
    Flush();
    EXPECT_EQ(FramePane<cProperties>(m_Frame)->GetList()->GetToolTipText(),
              wxString::FromUTF8("\xe2\x89\xa0 differs from the set-up of ") + instead);

    // The Session pane shown then takes the same analysis rather than working it out again.
    cSessionPane* session = FramePane<cSessionPane>(m_Frame);
    Command(m_Frame, ID_SESSION);
    ASSERT_TRUE(RunUntil([session] { return session->IsUpToDate(); }));
    EXPECT_EQ(&session->GetAnalysis()->GetIdeal(), ideal.get());
    EXPECT_EQ(session->GetLapTable()->GetCellValue(6, cSessionPane::COL_LAP),
              "Ideal lap (reference)");

    // s6 owns the ideal lap's finish: closed, the graph compares with the fastest lap until the
    // ideal lap of the five left, which finishes at s5's pace, has come.
    PostDeleteLap(Lap("s6"));
    ASSERT_TRUE(RunUntil([] { return Lap("s6") == nullptr; }));
    ASSERT_TRUE(RunUntil([this] { return Graph(0)->GetDeltaIdeal() != nullptr; }));
    EXPECT_NEAR(Graph(0)->GetDeltaIdeal()->GetTime(),
                sessionfixture::Course(false, 47.0).Drive().splits[0] / 1000.0, 0.002);
}

TEST_F(IdealReferenceTest, TheTimeDifferenceIsEachLapsTimeLessTheIdealLapsAtTheSameDistance)
{
    PickChannel(0, LOGTYPE_TIME);
    ChooseIdealInTheMainMenu();
    ASSERT_TRUE(RunUntil([this] { return Graph(0)->GetDeltaIdeal() != nullptr; }));
    // By the fixture's own profiles: each lap's time to the distance less that of the lap that
    // drives every segment best, in steps along the whole lap, T2 and the finish among them.
    const coursefixture::sCourse best = sessionfixture::Course(false, 47.5);
    for (const sessionfixture::sSessionLap& driven : sessionfixture::Laps())
    {
        cLap* lap = Lap(driven.m_Name);
        const int index = Graph(0)->FindCurve(lap);
        ASSERT_GE(index, 0) << driven.m_Name;
        auto* curve = static_cast<cCurveY*>(Graph(0)->GetCurve(index));
        const coursefixture::sCourse own =
            sessionfixture::Course(driven.m_SlowT2, driven.m_FinishSpeed);
        float x = 0.0f, y = 0.0f;
        int points = 0;
        curve->Begin(0.0f, curve->GetMaxX(), 40);
        while (curve->Next(x, y))
        {
            if (x <= 1.0f || x >= 2170.0f)
                continue;
            const double expected =
                sessionfixture::TimeTo(own, 0.0, x) - sessionfixture::TimeTo(best, 0.0, x);
            EXPECT_NEAR(y, expected, 0.006) << driven.m_Name << " at " << x << " m";
            ++points;
        }
        EXPECT_GT(points, 20) << driven.m_Name;
    }
    // What a curve read includes the laps the ideal lap reads: new values of the lap owning its
    // finish (s6) make every curve stale, not only s6's own.
    auto* first = static_cast<cCurveY*>(Graph(0)->GetCurve(Graph(0)->FindCurve(Lap("s1"))));
    EXPECT_FALSE(first->IsStale());
    ASSERT_EQ(cMgr::GetMgr()->GetIdealLap()->GetSegments().back().m_Owner, Lap("s6"));
    Lap("s6")->SetMathValues({std::vector<float>(Lap("s6")->GetStateCount(), 0.0f)});
    EXPECT_TRUE(first->IsStale());
}

TEST_F(IdealReferenceTest, TheIdealLapChosenIsKeptInTheSettingsAndComesBackAtTheNextStart)
{
    Command(m_Frame, ID_RESTORESESSION);
    ChooseIdealInTheMainMenu();
    ASSERT_EQ(cMgr::GetMgr()->GetReference().GetKind(), REFERENCE_IDEAL);
    CloseMainFrame();
    cMgr::DeleteMgr();
    const wxString written = ReadConfigFile();
    EXPECT_NE(written.Find("\nreference=ideal\n"), wxNOT_FOUND) << written;

    m_Frame = OpenMainFrame();
    ASSERT_NE(m_Frame, nullptr);
    ASSERT_TRUE(WaitForLoads());
    ASSERT_TRUE(RunUntil([] { return cMgr::GetMgr()->GetLapCount() == 6; }));
    EXPECT_EQ(cMgr::GetMgr()->GetReference().GetKind(), REFERENCE_IDEAL);
    ASSERT_TRUE(RunUntil([] { return cMgr::GetMgr()->GetIdealLap() != nullptr; }));
    EXPECT_NEAR(cMgr::GetMgr()->GetIdealLap()->GetTime(), BestTime(), 0.002);
}
