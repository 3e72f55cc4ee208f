// The properties pane: one column per lap with the lap file's facts, rebuilt as laps come and go,
// and the text of every row, including for values no lap file should hold.

#include "graph_fixture.h"
#include "lapfiles.h"

#include "panes/clapfacts.h"
#include "panes/cproperties.h"

#include <wx/aui/aui.h>
#include <wx/listctrl.h>

#include <functional>
#include <limits>
#include <vector>

using namespace graphtest;

namespace
{
// A lap with a set-up whose every row has a value worked out by hand below.
cRafWriter SetUpLap(const std::string& player)
{
    // WaveLap gives a plain lap, and only the fields set below differ from it. The test also adds
    // an unchanged WaveLap for comparison.
    cRafWriter w = WaveLap(200, 1000.0f, 30.0f);
    w.player = player;
    w.version = "0.6B";
    // Splits are running times in milliseconds and the last one used is the lap time. 100000 shows
    // as 1:40.000, 30000 and 65000 are the split points, and the sectors are the differences:
    // 30000, 35000 and 35000.
    w.splitCount = 3;
    w.splits[0] = 30000;
    w.splits[1] = 65000;
    w.splits[2] = 100000;
    w.splits[3] = 0;
    // CC, AS and BH, and two bits that name no aid.
    w.driverAids = 0x02 | 0x08 | 0x40 | 0x01 | 0x80;
    // Status 2 is expected to read "Illegal"; the unchanged lap reads "Legal".
    w.hlvc = 2;
    w.rearAntiRoll = 25000.0f;
    w.frontAntiRoll = 35000.0f;
    w.finalDrive = 4.1f;
    // One gear more than the six ratios below, so the gears row must end in "?" for the seventh
    // instead of reading past the ratios.
    w.gearCount = 7;
    const float ratios[6] = {3.2f, 2.1f, 1.5f, 1.15f, 0.9f, 0.75f};
    std::copy(ratios, ratios + 6, w.gearRatio);
    // Front left, front right, rear left, rear right; the right-hand wheels differ so that a
    // row that read them would show it.
    const float ref[4] = {0.13f, 0.5f, 0.145f, 0.5f};
    // The rows for stiffness, damping and anti-roll show thousands: 70000 in front and 60000 at
    // the rear become "60.0 rear, 70.0 front".
    const float stiffness[4] = {70000.0f, 1.0f, 60000.0f, 1.0f};
    const float bump[4] = {3500.0f, 1.0f, 3000.0f, 1.0f};
    const float rebound[4] = {5500.0f, 1.0f, 5000.0f, 1.0f};
    // The brakes row combines both axles: the mean of 1200 and 800 is 1000, and 1200 of the total
    // 2000 is 60% front.
    const float brakes[4] = {1200.0f, 1.0f, 800.0f, 1.0f};
    // The number picks a tyre name, counted from 0 for R1, so 2 in front is R3 and 1 at the rear
    // is R2.
    const signed char tyres[4] = {2, 5, 1, 5};
    // Temperature is the one row here that shows both sides of an axle, so left and right differ
    // by one degree and a swap would show.
    const signed char temps[4] = {70, 71, 60, 61};
    for (int s = 0; s < 4; ++s)
    {
        sRafWheelHeader& h = w.wheelHeaders[s];
        h.suspRefLength = ref[s];
        h.springStiffness = stiffness[s];
        h.bumpDamping = bump[s];
        h.reboundDamping = rebound[s];
        h.brakeStrength = brakes[s];
        h.tyreType = tyres[s];
        // The row is an average over the lap, so every sample gets the same temperature and the
        // average is exactly that number.
        for (sRafSample& sample : w.samples)
            sample.wheels[s].tyreTemp = temps[s];
    }
    return w;
}

// Sets the split count and times.
std::function<void(cLapFacts&)> Splits(std::vector<int> splits)
{
    // The vector is captured by value because the returned function runs later, when the parameter
    // is gone.
    return [splits](cLapFacts& f)
    {
        // The count comes from the vector, which must fit in m_SplitTimes since nothing here
        // checks it. Entries after the copied ones keep what they held before.
        f.m_SplitCount = static_cast<int>(splits.size());
        std::copy(splits.begin(), splits.end(), f.m_SplitTimes);
    };
}

// The properties pane alone in a frame.
class cPropertiesHarness
{
public:
    cPropertiesHarness()
    {
        frame = new wxFrame(nullptr, wxID_ANY, "properties test", wxPoint(0, 0), wxSize(800, 500));
        pane = new cProperties(frame);
        frame->Show();
        Flush();
    }
    // The pane is a child of the frame, so deleting the frame destroys it too; deleting the pane
    // as well would free it twice.
    ~cPropertiesHarness() { delete frame; }
    // A copy would hold the same frame and delete it a second time.
    cPropertiesHarness(const cPropertiesHarness&) = delete;
    cPropertiesHarness& operator=(const cPropertiesHarness&) = delete;

    wxListView& List() const { return *pane->GetList(); }
    wxString Cell(int row, int col) const { return List().GetItemText(row, col); }
    wxString Heading(int col) const
    {
        wxListItem item;
        // The mask tells GetColumn which parts to fill in; without it the text would stay empty.
        item.SetMask(wxLIST_MASK_TEXT);
        List().GetColumn(col, item);
        return item.GetText();
    }

    wxFrame* frame;
    cProperties* pane;
};

// Gives the first pane of this type, or null if the window has none, so a caller has to check
// before using it.
cProperties* FindProperties(cMainFrame* frame)
{
    for (cPane* p : frame->GetPanes())
        if (auto* properties = dynamic_cast<cProperties*>(p))
            return properties;
    return nullptr;
}
} // namespace

TEST(Properties, ShowsEachLapsFactsInItsOwnColumn)
{
    cPropertiesHarness h;
    h.pane->UpdatePane();
    ASSERT_EQ(h.List().GetColumnCount(), 1);
    ASSERT_EQ(h.List().GetItemCount(), 18);
    EXPECT_EQ(h.Cell(0, 0), "Player");
    EXPECT_EQ(h.Cell(17, 0), "Tyre temperature (avg)");

    cTestLaps laps;
    laps.Add(SetUpLap("Ruiz"), "second");
    laps.Add(WaveLap(200, 1000.0f, 30.0f), "first");
    h.pane->UpdatePane();
    // The manager's order: by name.
    ASSERT_EQ(h.List().GetColumnCount(), 3);
    EXPECT_EQ(h.Heading(0), "");
    EXPECT_EQ(h.Heading(1), "first");
    EXPECT_EQ(h.Heading(2), "second");

    const char* const expected[18] = {"Ruiz",
                                      "XF GTI (XFG)",
                                      "1:40.000",
                                      "0:30.000, 1:05.000",
                                      "0:30.000, 0:35.000, 0:35.000",
                                      "0.6B",
                                      "CC AS BH, unknown (0x81)",
                                      "Illegal",
                                      // The set-up rows are marked: they differ from the
                                      // fastest lap's, the plain lap's.
                                      "\u2260 1000, 60% front",
                                      "\u2260 0.145 rear, 0.130 front",
                                      "\u2260 60.0 rear, 70.0 front",
                                      "\u2260 3.0 rear, 3.5 front",
                                      "\u2260 5.0 rear, 5.5 front",
                                      "\u2260 25.0 rear, 35.0 front",
                                      "\u2260 3.20, 2.10, 1.50, 1.15, 0.90, 0.75, ?",
                                      "\u2260 4.10",
                                      "\u2260 R2 rear, R3 front",
                                      "60.0 | 61.0 rear, 70.0 | 71.0 front"};
    for (int row = 0; row < 18; ++row)
        EXPECT_EQ(h.Cell(row, 2), wxString::FromUTF8(expected[row])) << h.Cell(row, 0);
    // The plain lap: one split, so no split points, one sector; equal tyres give one name.
    EXPECT_EQ(h.Cell(cLapFacts::ROW_LAPTIME, 1), "0:02.000");
    EXPECT_EQ(h.Cell(cLapFacts::ROW_SPLITS, 1), "");
    EXPECT_EQ(h.Cell(cLapFacts::ROW_SECTORS, 1), "0:02.000");
    EXPECT_EQ(h.Cell(cLapFacts::ROW_TYRES, 1), "R1");
    EXPECT_EQ(h.Cell(cLapFacts::ROW_AIDS, 1), "none");
    EXPECT_EQ(h.Cell(cLapFacts::ROW_HLVC, 1), "Legal");

    cMgr::GetMgr()->RemoveLap(cMgr::GetMgr()->GetLap(0));
    h.pane->UpdatePane();
    ASSERT_EQ(h.List().GetColumnCount(), 2);
    EXPECT_EQ(h.Heading(1), "second");
    cMgr::GetMgr()->Clear();
    h.pane->UpdatePane();
    EXPECT_EQ(h.List().GetColumnCount(), 1);
}

// The set-up fields a lap changed against the reference (the fastest lap, until the user picks
// one) are marked in its column: a right-hand wheel counts too, a value that is not a number
// differs from a number, and the reference's own column stays plain.
TEST(Properties, MarksTheSetUpFieldsThatDifferFromTheReference)
{
    cPropertiesHarness h;
    cTestLaps laps;
    cRafWriter fast = WaveLap(200, 1000.0f, 30.0f);
    fast.splits[0] = 1500;
    cRafWriter changed = WaveLap(200, 1000.0f, 30.0f);
    changed.splits[0] = 2500;
    changed.finalDrive = 4.45f;
    changed.wheelHeaders[1].springStiffness = 66000.0f; // front right only
    changed.frontAntiRoll = std::numeric_limits<float>::quiet_NaN();
    laps.Add(fast, "a_fast");
    laps.Add(changed, "b_changed");
    h.pane->UpdatePane();
    const wxString mark = wxString::FromUTF8("\u2260 ");
    for (int row = 0; row < cLapFacts::ROW_COUNT; ++row)
    {
        SCOPED_TRACE(h.Cell(row, 0));
        EXPECT_FALSE(h.Cell(row, 1).StartsWith(mark));
        const bool differs = row == cLapFacts::ROW_FINALDRIVE || row == cLapFacts::ROW_STIFFNESS ||
                             row == cLapFacts::ROW_ANTIROLL;
        EXPECT_EQ(h.Cell(row, 2).StartsWith(mark), differs);
    }
    EXPECT_EQ(h.Cell(cLapFacts::ROW_FINALDRIVE, 2), mark + "4.45");
}

TEST(Properties, ValuesNoLapFileShouldHoldShowPlainText)
{
    const struct
    {
        const char* name;
        std::function<void(cLapFacts&)> set;
        int row;
        const char* text;
    } cases[] = {
        {"no brakes at all", [](cLapFacts&) {}, cLapFacts::ROW_BRAKES, "0 rear, 0 front"},
        {"brakes that cancel out",
         [](cLapFacts& f)
         {
             f.m_Car.m_BrakeStrength[0] = 300.0f;
             f.m_Car.m_BrakeStrength[2] = -300.0f;
         },
         cLapFacts::ROW_BRAKES, "-300 rear, 300 front"},
        {"tyre byte past the table",
         [](cLapFacts& f) { f.m_Car.m_TyreType[0] = f.m_Car.m_TyreType[2] = 9; },
         cLapFacts::ROW_TYRES, "unknown (9)"},
        {"negative tyre byte at the rear", [](cLapFacts& f) { f.m_Car.m_TyreType[2] = -1; },
         cLapFacts::ROW_TYRES, "unknown (-1) rear, R1 front"},
        {"last tyre in the table",
         [](cLapFacts& f) { f.m_Car.m_TyreType[0] = f.m_Car.m_TyreType[2] = 7; },
         cLapFacts::ROW_TYRES, "KNOBBLY"},
        {"split count 0", [](cLapFacts& f) { f.m_SplitCount = 0; }, cLapFacts::ROW_LAPTIME, "?"},
        {"split count 5", [](cLapFacts& f) { f.m_SplitCount = 5; }, cLapFacts::ROW_SPLITS, "?"},
        {"split count 127", [](cLapFacts& f) { f.m_SplitCount = 127; }, cLapFacts::ROW_SECTORS,
         "?"},
        {"split count -3", [](cLapFacts& f) { f.m_SplitCount = -3; }, cLapFacts::ROW_LAPTIME, "?"},
        {"four splits", [](cLapFacts& f) { f.m_SplitCount = 4; }, cLapFacts::ROW_SECTORS,
         "0:01.000, 0:01.000, 0:01.000, 0:01.000"},
        // Splits whose difference is past an int (2,000,000,005) used to overflow; a lap time
        // past a day is damage, and gives no sector at all.
        {"splits -5 and 2,000,000,000", Splits({-5, 2000000000}), cLapFacts::ROW_SECTORS,
         "\xe2\x80\x94, \xe2\x80\x94"},
        {"splits -5 and 2,000,000,000: the lap time", Splits({-5, 2000000000}),
         cLapFacts::ROW_LAPTIME, "33333:20.000"},
        {"splits -5 and 2,000,000,000: the split", Splits({-5, 2000000000}), cLapFacts::ROW_SPLITS,
         "-0:00.005"},
        // Either of two splits out of order may be the damaged one: no sector next to them.
        {"a split before the one it follows", Splits({30000, 20000, 90000}), cLapFacts::ROW_SECTORS,
         "\xe2\x80\x94, \xe2\x80\x94, \xe2\x80\x94"},
        {"the smallest and the largest int", Splits({-2147483647 - 1, 2147483647}),
         cLapFacts::ROW_SECTORS, "\xe2\x80\x94, \xe2\x80\x94"},
        {"no gears", [](cLapFacts& f) { f.m_Car.m_GearCount = 0; }, cLapFacts::ROW_GEARS, ""},
        {"negative gear count", [](cLapFacts& f) { f.m_Car.m_GearCount = -2; },
         cLapFacts::ROW_GEARS, ""},
        {"HLVC status 0", [](cLapFacts& f) { f.m_HlvcStatus = 0; }, cLapFacts::ROW_HLVC, "Unknown"},
        {"HLVC status 3", [](cLapFacts& f) { f.m_HlvcStatus = 3; }, cLapFacts::ROW_HLVC, "Unknown"},
        // A file value of 1 showed an empty cell.
        {"aid bit 1 alone", [](cLapFacts& f) { f.m_DriverAids = 0x01; }, cLapFacts::ROW_AIDS,
         "unknown (0x01)"},
        {"only unknown aid bits", [](cLapFacts& f) { f.m_DriverAids = 0x01 | 0x10 | 0x20 | 0x80; },
         cLapFacts::ROW_AIDS, "unknown (0xB1)"},
        {"no aid", [](cLapFacts& f) { f.m_DriverAids = 0; }, cLapFacts::ROW_AIDS, "none"},
        {"every known aid", [](cLapFacts& f) { f.m_DriverAids = 0x4E; }, cLapFacts::ROW_AIDS,
         "CC CB AS BH"},
        {"unknown car", [](cLapFacts& f) { f.m_Car.m_Name = "Go-kart"; }, cLapFacts::ROW_CAR,
         "Go-kart (?\?\?)"},
    };
    for (const auto& c : cases)
    {
        cLapFacts facts;
        facts.m_Car.m_Name = "XF GTI";
        facts.m_SplitCount = 1;
        for (int i = 0; i < 4; ++i)
            facts.m_SplitTimes[i] = 1000 * (i + 1);
        c.set(facts);
        EXPECT_EQ(facts.GetCell(c.row), wxString::FromUTF8(c.text)) << c.name;
    }
}

TEST(Properties, FollowsTheLapsTheMainWindowLoadsAndClosesOnEscapeWhenFloating)
{
    // Comes before the window opens, so that settings left by an earlier run cannot change the
    // panes.
    RemoveConfigFile();
    cMainFrame* frame = OpenMainFrame();
    ASSERT_NE(frame, nullptr);
    cProperties* pane = FindProperties(frame);
    ASSERT_NE(pane, nullptr);
    // Queued against name order, so "alpha" in column 1 shows that the columns are sorted.
    // UpdatePane is not called here: the main window has to bring the pane up to date by itself.
    frame->QueueFile(lapfiles::Good("zeta"));
    frame->QueueFile(lapfiles::Good("alpha"));
    ASSERT_TRUE(WaitForLoads());
    Flush();
    wxListView* list = pane->GetList();
    ASSERT_EQ(list->GetColumnCount(), 3);
    wxListItem heading;
    heading.SetMask(wxLIST_MASK_TEXT);
    list->GetColumn(1, heading);
    EXPECT_EQ(heading.GetText(), "alpha");

    wxAuiPaneInfo& info = frame->GetAuiMgr().GetPane(pane);
    // Changing the pane's info moves nothing on the screen until the manager's Update applies it.
    info.Float().Show();
    frame->GetAuiMgr().Update();
    // The key event is built by hand and given straight to the list, so the test does not depend
    // on which window has the focus.
    wxKeyEvent escape(wxEVT_KEY_DOWN);
    escape.m_keyCode = WXK_ESCAPE;
    escape.SetEventObject(list);
    list->GetEventHandler()->ProcessEvent(escape);
    Flush();
    EXPECT_FALSE(frame->GetAuiMgr().GetPane(pane).IsShown());

    // Escape hid the pane without destroying it, so its list can still be read and must drop the
    // lap columns even while out of sight.
    frame->CloseAll();
    EXPECT_EQ(list->GetColumnCount(), 1);
    CloseMainFrame();
    // The lap manager goes last, after the window that shows its laps is closed.
    cMgr::DeleteMgr();
}
