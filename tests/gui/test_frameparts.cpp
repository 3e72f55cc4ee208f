// The parts the main frame routes to: the shared view state, the pane table, the graphs layout
// string, the frame's own settings and the session.

#include "app/cframesettings.h"
#include "app/cpanetable.h"
#include "app/csession.h"
#include "app/cviewstate.h"
#include "ui/settingskeys.h"
#include "graphs/cgraph.h"
#include "graphs/cgraphslayout.h"
#include "guitestenv.h"

#include <gtest/gtest.h>
#include <wx/aui/aui.h>
#include <wx/fileconf.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/sstream.h>

#include <string>
#include <vector>

namespace
{
// A pane that writes down, in one log shared by all of them, what it was told.
class cRecordingPane : public cPane
{
public:
    // The log is held by reference, so it has to outlive the pane; the name put before each entry
    // tells which pane was called.
    cRecordingPane(wxWindow* parent, const std::string& name, std::vector<std::string>& log)
        : cPane(parent), m_Name(name), m_Log(log)
    {
    }

    void SetTrackCursorPos(cGraphView* /*source*/, float distance, bool /*recentre*/) override
    {
        // The cast drops the fraction: 500.0f is logged as "500", where std::to_string on the
        // float itself would give "500.000000".
        m_Log.push_back(m_Name + " cursor " + std::to_string(static_cast<int>(distance)));
    }
    void SetTrackSelection(float start, float end) override
    {
        m_Log.push_back(m_Name + " selection " + std::to_string(static_cast<int>(start)) + "-" +
                        std::to_string(static_cast<int>(end)));
    }
    void ReadSettings(wxConfigBase* /*config*/, const wxString& prefix) override
    {
        m_Log.push_back(m_Name + " reads " + prefix.ToStdString());
    }
    void WriteSettings(wxConfigBase* /*config*/, const wxString& prefix) override
    {
        m_Log.push_back(m_Name + " writes " + prefix.ToStdString());
    }

private:
    std::string m_Name;
    std::vector<std::string>& m_Log;
};

// A frame of its own for panes that are not the program's.
class cPartsTest : public testing::Test
{
protected:
    void SetUp() override { m_Window = new wxFrame(nullptr, wxID_ANY, "parts"); }
    // The order matters: the manager has to let go of the window while it still exists. Destroy()
    // only schedules a frame for deletion, so Flush() comes after it. The fixture's log is a
    // member and is still there when the panes go.
    void TearDown() override
    {
        m_Mgr.UnInit();
        m_Window->Destroy();
        Flush();
    }

    // The pane becomes a child of m_Window, which deletes it along with itself; a test must not
    // delete it.
    cRecordingPane* Pane(const std::string& name)
    {
        return new cRecordingPane(m_Window, name, m_Log);
    }

    wxFrame* m_Window = nullptr;
    // Manages nothing until a test calls SetManagedWindow; the view state test leaves it idle.
    wxAuiManager m_Mgr;
    std::vector<std::string> m_Log;
};

// A wxFileConfig built from a stream is bound to no file, so what a test writes stays in this
// object and can be read back from it. The stream is consumed in the constructor and may go out of
// scope afterwards.
std::unique_ptr<wxFileConfig> EmptyConfig()
{
    wxStringInputStream stream(wxEmptyString);
    return std::make_unique<wxFileConfig>(stream);
}
} // namespace

TEST(ViewState, RecentringSlidesTheSelectionOntoTheCursorAndStopsAtTheEnds)
{
    struct sCase
    {
        // The braced cases below fill these by position; shift is the expected result, the
        // distance to add to both start and end.
        float cursor, start, end, length, shift;
    };
    // The middle of 100-200 is 150, so a cursor at 500 gives 500 - 150 = 350. At 20 the difference
    // is -130, but start can only go down to 0, hence -100. At 990 it is 840, but end can only go
    // up to the length, hence 1000 - 200 = 800.
    for (const sCase& c : {
             sCase{150, 100, 200, 1000, 0},   // inside: nothing moves
             sCase{-1, 100, 200, 1000, 0},    // no cursor
             sCase{500, 100, 200, 1000, 350}, // centred on the cursor
             sCase{20, 100, 200, 1000, -100}, // stops at the start
             sCase{990, 100, 200, 1000, 800}, // stops at the end
         })
        EXPECT_FLOAT_EQ(cViewState::RecentreShift(c.cursor, c.start, c.end, c.length), c.shift)
            << c.cursor;
}

TEST(ViewState, KeepsCursorAndSelectionWithoutAnyView)
{
    // The first callback would visit the views and here does nothing, so the getters must answer
    // from the state itself. The second supplies the track length that limits recentring.
    cViewState state([](const cViewState::tView&) {}, [] { return 1000.0f; });
    EXPECT_EQ(state.GetTrackCursorPos(), -1.0f);
    EXPECT_EQ(state.GetSelStart(), 0.0f);
    EXPECT_EQ(state.GetSelEnd(), 1.0f);
    state.SetTrackSelection(100.0f, 200.0f);
    // 700 lies outside 100-200 and recentring is asked for, so the selection moves by 700 - 150 =
    // 550 and keeps its width of 100.
    state.SetTrackCursorPos(nullptr, 700.0f, true);
    EXPECT_EQ(state.GetSelStart(), 650.0f);
    EXPECT_EQ(state.GetSelEnd(), 750.0f);
    // A selection that leaves the cursor outside takes it to its middle.
    state.SetTrackSelection(0.0f, 100.0f);
    // The cursor was still at 700, outside 0-100.
    EXPECT_EQ(state.GetTrackCursorPos(), 50.0f);
}

TEST_F(cPartsTest, ViewStateTellsEveryViewInOrderAndASelectionOnlyWhenItChanges)
{
    std::vector<cPane*> views{Pane("graph"), Pane("legend")};
    cViewState state(
        [&views](const cViewState::tView& view)
        {
            for (cPane* pane : views)
                view(*pane);
        },
        [] { return 1000.0f; });
    state.SetTrackSelection(100.0f, 200.0f);
    // The same selection again must add nothing to the log. The cursor is still -1 here, and
    // although that is outside the selection, no cursor entry is expected either.
    state.SetTrackSelection(100.0f, 200.0f);
    // Recentring shifts the selection by 350 to 450-550. All views hear of the new selection
    // before any of them hears of the cursor.
    state.SetTrackCursorPos(nullptr, 500.0f, true);
    const std::vector<std::string> expected{
        "graph selection 100-200", "legend selection 100-200", "graph selection 450-550",
        "legend selection 450-550", "graph cursor 500",        "legend cursor 500"};
    EXPECT_EQ(m_Log, expected);
}

TEST_F(cPartsTest, PaneTableDocksEachRowAndWalksItForMenusAndSettings)
{
    m_Mgr.SetManagedWindow(m_Window);
    cPaneTable table(m_Mgr);
    using eDock = cPaneTable::eDock;
    cRecordingPane* lower = Pane("lower");
    // Added after "lower" but given place 0 in the same dock, so it must sit above it; its last
    // field, false, starts it hidden.
    cRecordingPane* upper = Pane("upper");
    cRecordingPane* bottom = Pane("bottom");
    cRecordingPane* bar = Pane("bar");
    // Rows in the order the panes hear of changes; places in their dock given apart from it.
    table.Add({lower, "lower", "Lower", "/panes/lower", 1001, eDock::Right, 1, true});
    table.Add({upper, "upper", "Upper", "/panes/upper", 1002, eDock::Right, 0, false});
    // With a null settings path the pane is left out when settings are read or written, as the
    // expected log below shows.
    table.Add({bottom, "bottom", "Bottom", nullptr, 1003, eDock::Bottom, 0, true});
    // Menu id 0 means that the pane has no menu item; FindByMenuId(0) must therefore return null
    // and not this row.
    table.Add({bar, "bar", wxString(), "/bar", 0, eDock::TopToolbar, 0, true});
    table.Dock();
    // wxAUI applies changed pane data to the actual windows only on Update().
    m_Mgr.Update();

    EXPECT_EQ(m_Mgr.GetPane("upper").window, upper);
    EXPECT_EQ(m_Mgr.GetPane(lower).caption, "Lower");
    EXPECT_EQ(m_Mgr.GetPane(lower).dock_direction, wxAUI_DOCK_RIGHT);
    EXPECT_EQ(m_Mgr.GetPane(bottom).dock_direction, wxAUI_DOCK_BOTTOM);
    EXPECT_TRUE(m_Mgr.GetPane(bar).IsToolbar());
    EXPECT_FALSE(m_Mgr.GetPane(bar).IsFloatable());
    EXPECT_FALSE(table.IsShown(upper));
    EXPECT_TRUE(table.IsShown(lower));

    EXPECT_EQ(table.FindByMenuId(1002), upper);
    EXPECT_EQ(table.FindByMenuId(0), nullptr);
    EXPECT_EQ(table.Find(cObjRef<cPane>::Of(bottom)), bottom);

    // A pane floated and hidden comes back docked.
    m_Mgr.GetPane(upper).Float().Show();
    // The pane was just marked as shown, so the first toggle hides it and the second brings it
    // back.
    table.Toggle(upper);
    EXPECT_FALSE(table.IsShown(upper));
    table.Toggle(upper);
    EXPECT_TRUE(table.IsShown(upper));
    EXPECT_FALSE(m_Mgr.GetPane(upper).IsFloating());
    // Back in the right dock, it must also have regained its place above "lower".
    EXPECT_LT(m_Mgr.GetPane(upper).window->GetPosition().y,
              m_Mgr.GetPane(lower).window->GetPosition().y);

    wxMenuBar menuBar;
    auto* menu = new wxMenu;
    for (int id : {1001, 1002, 1003})
        menu->AppendCheckItem(id, wxString::Format("%d", id));
    menuBar.Append(menu, "Panes");
    // Hides "bottom", so that one of the three items has to come out unchecked.
    table.Toggle(bottom);
    table.CheckMenuItems(&menuBar);
    EXPECT_TRUE(menuBar.IsChecked(1001));
    EXPECT_TRUE(menuBar.IsChecked(1002));
    EXPECT_FALSE(menuBar.IsChecked(1003));

    m_Log.clear();
    auto config = EmptyConfig();
    table.ReadSettings(config.get());
    table.WriteSettings(config.get());
    // Entries follow the order of the Add calls, not the places in the docks.
    const std::vector<std::string> expected{
        "lower reads /panes/lower",  "upper reads /panes/upper",  "bar reads /bar",
        "lower writes /panes/lower", "upper writes /panes/upper", "bar writes /bar"};
    EXPECT_EQ(m_Log, expected);
}

TEST(GraphsLayout, ParsesKindsAndSizesAndHandsEachViewItsPart)
{
    std::vector<cGraphsLayout::sEntry> entries;
    ASSERT_TRUE(cGraphsLayout::Parse("format2|type=3;size=5000;|type=1;|", entries));
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].m_Type, GRAPHTYPE_H);
    EXPECT_EQ(entries[0].m_Size, 5000);
    // The view's part is kept whole, with type and size still in it but without the bars around
    // it.
    EXPECT_EQ(entries[0].m_Settings, "type=3;size=5000;");
    EXPECT_EQ(entries[1].m_Type, GRAPHTYPE_Y);
    // The second part names no size and gets 10000.
    EXPECT_EQ(entries[1].m_Size, 10000);

    // Keys are read without regard to case; a value without digits is 0, which the smallest
    // share replaces.
    ASSERT_TRUE(cGraphsLayout::Parse("format1| TYPE = 2 ;Size=abc|", entries));
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].m_Type, GRAPHTYPE_XY);
    EXPECT_EQ(entries[0].m_Size, 1);

    // Refused are a missing format, a format without any view, an unknown format, and a view where
    // the format should be.
    for (const char* refused : {"", "format2", "format2|", "format3|type=1;|", "type=1;|x|"})
    {
        // Without an entry already in the list, the check for emptiness could not tell whether a
        // refused string clears it.
        entries.push_back({1, 1, "stale"});
        EXPECT_FALSE(cGraphsLayout::Parse(refused, entries)) << refused;
        EXPECT_TRUE(entries.empty()) << refused;
    }
}

TEST(FrameSettings, AnEmptyStoreGivesTheDefaultsAndAWrittenOneComesBack)
{
    auto config = EmptyConfig();
    cFrameSettings defaults;
    defaults.Read(config.get());
    // No size until one is stored: the screens decide it (FitOnScreens).
    EXPECT_EQ(defaults.m_Size, wxDefaultSize);
    EXPECT_EQ(defaults.m_Pos, wxDefaultPosition);
    EXPECT_FALSE(defaults.m_RestoreSession || defaults.m_Crosshair || defaults.m_PresetsToolbar ||
                 defaults.m_SpeedInMph);
    EXPECT_TRUE(defaults.m_XRulers && defaults.m_StatusBar && defaults.m_UseCustomFileDlg);
    EXPECT_EQ(defaults.m_WebPage, kDefaultWebPage);

    cFrameSettings changed;
    changed.m_Pos = wxPoint(10, 20);
    changed.m_Size = wxSize(1000, 700);
    changed.m_Crosshair = changed.m_SpeedInMph = true;
    changed.m_XRulers = false;
    changed.m_FileFolder = "/laps";
    // The second argument says whether the window is in its normal state; only then is the size
    // stored.
    changed.Write(config.get(), true);
    cFrameSettings read;
    read.Read(config.get());
    EXPECT_EQ(read.m_Pos, wxPoint(10, 20));
    EXPECT_EQ(read.m_Size, wxSize(1000, 700));
    EXPECT_TRUE(read.m_Crosshair && read.m_SpeedInMph);
    EXPECT_FALSE(read.m_XRulers);
    EXPECT_EQ(read.m_FileFolder, "/laps");
    // Write() also stores the program version, which is not a field set by the test.
    EXPECT_EQ(config->Read(kKeyVersion, wxString()), kAppVersion);

    // Not in the normal state: the size stored before stays.
    changed.m_Size = wxSize(3000, 2000);
    changed.Write(config.get(), false);
    read.Read(config.get());
    EXPECT_EQ(read.m_Size, wxSize(1000, 700));
}

TEST(Session, AShorterListOfFilesLeavesNothingStaleAndFilesAreSkippedOnRequest)
{
    auto config = EmptyConfig();
    cSession written{"perspective", "format2|", {}, {}};
    for (const char* name : {"/a.raf", "/b.raf", "/c.raf"})
        written.m_Files.Add(name);
    written.Write(config.get());
    // The store still holds three files when a list of one is written. If the old entries stayed,
    // /b.raf and /c.raf would come back behind /d.raf.
    written.m_Files.Clear();
    written.m_Files.Add("/d.raf");
    written.Write(config.get());

    cSession read;
    read.Read(config.get(), true);
    EXPECT_EQ(read.m_Perspective, "perspective");
    // The layout string passes through unparsed: cGraphsLayout::Parse would refuse this one for
    // having no view.
    EXPECT_EQ(read.m_Graphs, "format2|");
    EXPECT_EQ(read.m_Files, written.m_Files);
    // The object still holds /d.raf from the read before, so skipping the files must also empty
    // the list, while the other fields are kept.
    read.Read(config.get(), false);
    EXPECT_TRUE(read.m_Files.IsEmpty());
    EXPECT_EQ(read.m_Graphs, "format2|");
}
