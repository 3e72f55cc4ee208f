// The configuration file: read while the window is built, written when it closes.

#include "app/capp.h"
#include "app/cmainframe.h"
#include "ui/menuids.h"
#include "graphs/cgraph_y.h"
#include "graphs/cgraphcontainer.h"
#include "graphs/cgraphview.h"
#include "graphs/cruler.h"
#include "cprogram.h"
#include "guitestenv.h"
#include "lapdata/ccarstate.h"
#include "model/cmgr.h"
#include "lapfiles.h"

#include <gtest/gtest.h>
#include <wx/aui/aui.h>
#include <wx/display.h>
#include <wx/fileconf.h>
#include <wx/menu.h>
#include <wx/sstream.h>
#include <wx/utils.h>

#include <functional>
#include <memory>

namespace
{
// The file as the program wrote it, read back with the library's own parser.
std::unique_ptr<wxFileConfig> WrittenConfig()
{
    // The parser takes in the whole stream in its constructor, so the stream may end with this
    // function. No file name is attached, so the returned object never writes anything back to the
    // disk.
    wxStringInputStream stream(ReadConfigFile());
    return std::make_unique<wxFileConfig>(stream);
}

// Sends the menu event straight to the frame's handlers and returns once they have run. The event
// carries no check state, so a handler has to work out the new state of an option itself.
void Command(cMainFrame* frame, int id)
{
    wxCommandEvent command(wxEVT_MENU, id);
    frame->GetEventHandler()->ProcessEvent(command);
}

// Each test starts without a configuration file, as on a first start, unless it writes one before
// it opens the window.
class cSettingsTest : public testing::Test
{
protected:
    void SetUp() override { RemoveConfigFile(); }
    void TearDown() override
    {
        // Runs also when a failed ASSERT has left the test early, so that no window or lap is
        // carried over into the next test.
        CloseMainFrame();
        cMgr::DeleteMgr();
        // The unit is a static flag: mph chosen in one test would otherwise still hold in the next
        // one of the same process.
        cCarState::s_SpeedInMph = false;
    }
};
} // namespace

TEST_F(cSettingsTest, AFirstStartUsesTheDefaultsAndWritesThemAtClose)
{
    cMainFrame* frame = OpenMainFrame();
    ASSERT_NE(frame, nullptr);
    // Four fifths of the screen.
    const wxRect screen = wxDisplay(0u).GetClientArea();
    // Multiplied before it is divided, since 4 / 5 alone is 0 in whole numbers: a client area of
    // 1920 x 1080 gives 1536 x 864.
    const wxSize first(screen.width * 4 / 5, screen.height * 4 / 5);
    EXPECT_EQ(frame->GetSize(), first);
    wxAuiManager& aui = frame->GetAuiMgr();
    for (const char* shown : {"graphs", "legend", "trackmap"})
        EXPECT_TRUE(aui.GetPane(shown).IsShown()) << shown;
    // A racer's workspace: the graphs read first, stacked, under one distance scale.
    const int channels[] = {LOGTYPE_TIME,  LOGTYPE_SPEED, LOGTYPE_THROTTLE,
                            LOGTYPE_BRAKE, LOGTYPE_STEER, LOGTYPE_GEAR};
    // Must stop the test when it fails, because the loop below asks for views 0 to 5.
    ASSERT_EQ(frame->GetGraphs()->GetViewCount(), 6);
    for (int i = 0; i < 6; ++i)
    {
        // The cast gives null for a graph of another kind, so the check after it also covers the
        // graph's type.
        const auto* graph = dynamic_cast<cGraphY*>(frame->GetGraphs()->GetView(i)->GetGraph());
        ASSERT_NE(graph, nullptr) << i;
        EXPECT_EQ(graph->GetLogType(), channels[i]) << i;
        // True for the time graph alone, which comes first.
        EXPECT_EQ(graph->IsDeltaEnabled(), i == 0) << i;
    }
    for (const char* hidden : {"drivingline", "properties", "presets", "log"})
        EXPECT_FALSE(aui.GetPane(hidden).IsShown()) << hidden;
    wxMenuBar* menus = frame->GetMenuBar();
    EXPECT_TRUE(menus->IsChecked(ID_XRULERS));
    EXPECT_TRUE(menus->IsChecked(ID_STATUSBAR));
    EXPECT_TRUE(menus->IsChecked(ID_FILEDIALOG));
    EXPECT_TRUE(menus->IsChecked(ID_KMH));
    EXPECT_FALSE(menus->IsChecked(ID_MPH));
    EXPECT_FALSE(menus->IsChecked(ID_CROSSHAIR));
    EXPECT_FALSE(menus->IsChecked(ID_RESTORESESSION));
    EXPECT_FALSE(menus->IsEnabled(ID_RECENT));
    EXPECT_NE(frame->GetStatusBar(), nullptr);
    // The close writes the file, so it has to come before the read. The sizes below are compared
    // with the one saved in first, not with the closed frame.
    CloseMainFrame();

    const auto config = WrittenConfig();
    EXPECT_EQ(config->Read("version", ""), "0.61");
    EXPECT_EQ(config->ReadLong("/windows/main/size/x", 0), first.x);
    EXPECT_EQ(config->ReadLong("/windows/main/size/y", 0), first.y);
    // The fallback of -1 is neither off nor on, so a missing entry fails here and in the loop
    // below.
    for (const char* off :
         {"/session/restore", "/view/crosshair", "/view/presets_toolbar", "/options/speed_mph"})
        EXPECT_EQ(config->ReadLong(off, -1), 0) << off;
    for (const char* on : {"/options/xrulers", "/options/statusbar", "/options/file_dialog"})
        EXPECT_EQ(config->ReadLong(on, -1), 1) << on;
}

TEST_F(cSettingsTest, OptionsAndTheSessionWrittenAtCloseComeBackAtTheNextStart)
{
    // Without this the window would open as on a first start, with six graphs, and the layout
    // expected below holds only two.
    WriteLaterStartConfig();
    cMainFrame* frame = OpenMainFrame();
    ASSERT_NE(frame, nullptr);
    const wxString lap = lapfiles::Good("session");
    frame->QueueFile(lap);
    ASSERT_TRUE(WaitForLoads());
    frame->AddGraph(GRAPHTYPE_Y, 4000, false);
    // The status bar is switched three times: off, on again and off, so it is also made anew once
    // before it ends hidden. The other commands are given once each.
    for (int id : {ID_CROSSHAIR, ID_MPH, ID_XRULERS, ID_STATUSBAR, ID_STATUSBAR, ID_STATUSBAR,
                   ID_RESTORESESSION, ID_FILEDIALOG, ID_PRESETSTOOLBAR})
        Command(frame, id);
    EXPECT_EQ(frame->GetStatusBar(), nullptr);
    CloseMainFrame();
    // Drops the loaded laps, so the one lap counted after the next start can only have come from
    // the stored session.
    cMgr::DeleteMgr();

    const auto config = WrittenConfig();
    EXPECT_EQ(config->Read("/session/files/file0", ""), lap);
    EXPECT_FALSE(config->HasEntry("/session/files/file1"));
    // One entry for each graph, in order: the one there at the start with size 10000, then the one
    // added above with 4000.
    EXPECT_EQ(config->Read("/session/graphs", ""), "format2|type=1;size=10000;data=spd;wheel=fl;delta=-1;|"
              "type=1;size=4000;data=spd;wheel=fl;delta=-1;|");
    EXPECT_EQ(config->Read("/locations/file_history/file0", ""), lap);

    frame = OpenMainFrame();
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(WaitForLoads());
    EXPECT_EQ(cMgr::GetMgr()->GetLapCount(), 1u);
    wxMenuBar* menus = frame->GetMenuBar();
    EXPECT_TRUE(menus->IsChecked(ID_CROSSHAIR));
    EXPECT_TRUE(menus->IsChecked(ID_MPH));
    EXPECT_TRUE(cCarState::s_SpeedInMph);
    EXPECT_FALSE(menus->IsChecked(ID_XRULERS));
    EXPECT_EQ(frame->GetStatusBar(), nullptr);
    EXPECT_TRUE(menus->IsChecked(ID_RESTORESESSION));
    EXPECT_FALSE(menus->IsChecked(ID_FILEDIALOG));
    EXPECT_TRUE(frame->GetAuiMgr().GetPane("presets").IsShown());
    // The same text as in the file: the layout survives being written, read and built again.
    EXPECT_EQ(frame->GetGraphsLayout(), "format2|type=1;size=10000;data=spd;wheel=fl;delta=-1;|"
              "type=1;size=4000;data=spd;wheel=fl;delta=-1;|");
    EXPECT_TRUE(menus->IsEnabled(ID_RECENT));
}

// Only the first start opens with "Driving": once the program has run, a start without a session
// to restore begins with "Default", as the digit 0 gives it.
TEST_F(cSettingsTest, ALaterStartWithoutASessionOpensWithDefault)
{
    cMainFrame* frame = OpenMainFrame();
    ASSERT_NE(frame, nullptr);
    ASSERT_EQ(frame->GetGraphs()->GetViewCount(), 6);
    // This close leaves a file behind with restore off, which makes the next start a later one
    // with no session to bring back.
    CloseMainFrame();
    frame = OpenMainFrame();
    ASSERT_NE(frame, nullptr);
    ASSERT_EQ(frame->GetGraphs()->GetViewCount(), 1);
    const auto* graph = dynamic_cast<cGraphY*>(frame->GetGraphs()->GetView(0)->GetGraph());
    ASSERT_NE(graph, nullptr);
    EXPECT_EQ(graph->GetLogType(), LOGTYPE_SPEED);
    EXPECT_TRUE(frame->GetGraphs()->GetView(0)->GetRulerX()->IsShown());
    // The Presets menu: Default on its key, then Driving on its own.
    const wxMenuBar* menus = frame->GetMenuBar();
    // The label holds the key after a tab, so comparing the whole text also shows that Driving has
    // none.
    EXPECT_EQ(menus->FindItem(ID_PRESET_FIRST)->GetItemLabel(), "Default\t0");
    EXPECT_EQ(menus->FindItem(ID_PRESET_FIRST + 1)->GetItemLabel(), "Driving");
}

TEST_F(cSettingsTest, WithoutRestoreTheStoredSessionStaysUntouched)
{
    // Graphs and a path that this run would not produce itself, so any overwriting at close would
    // show.
    WriteConfigFile("[session]\nrestore=0\ngraphs=format2|type=3;size=5000;|\n"
                    "[session/files]\nfile0=/somewhere/else.raf\n");
    cMainFrame* frame = OpenMainFrame();
    ASSERT_NE(frame, nullptr);
    // Gives the close a lap of its own that it could wrongly store.
    frame->QueueFile(lapfiles::Good("not_kept"));
    ASSERT_TRUE(WaitForLoads());
    CloseMainFrame();

    const auto config = WrittenConfig();
    EXPECT_EQ(config->Read("/session/graphs", ""), "format2|type=3;size=5000;|");
    EXPECT_EQ(config->Read("/session/files/file0", ""), "/somewhere/else.raf");
}

TEST_F(cSettingsTest, TheRecentListIsReadFromFile9DownToFile0AndKeepsNine)
{
    wxString text = "[locations/file_history]\n";
    // Eleven entries, two more than are kept. Read from file9 down, each goes to the front of the
    // list: after file1 it holds nine, and file0 then pushes out file9.
    for (int n = 0; n <= 10; ++n)
        text << wxString::Format("file%d=/laps/%d.raf\n", n, n);
    WriteConfigFile(text);
    cMainFrame* frame = OpenMainFrame();
    ASSERT_NE(frame, nullptr);
    const wxFileHistory& history = frame->GetFileHistory();
    ASSERT_EQ(history.GetCount(), 9u);
    EXPECT_EQ(history.GetHistoryFile(0), "/laps/0.raf");
    EXPECT_EQ(history.GetHistoryFile(8), "/laps/8.raf");
}

// The stored size is the window's normal size: closing while full screen or maximised must not
// overwrite it with the screen's.
void CloseWhileNotNormalKeepsStoredSize(const std::function<void(cMainFrame*)>& leaveNormal,
                                        const std::function<bool(cMainFrame*)>& isLeft)
{
    // A size unlike the default, which would be 640 x 400 only on a screen of 800 x 500.
    WriteConfigFile("[windows/main/pos]\nx=20\ny=30\n[windows/main/size]\nx=640\ny=400\n");
    cMainFrame* frame = OpenMainFrame();
    ASSERT_NE(frame, nullptr);
    // A window manager that is still starting may show the window at another size first and
    // settle on the asked one a moment later.
    EXPECT_TRUE(RunUntil([&] { return frame->GetSize() == wxSize(640, 400); }))
        << frame->GetSize().x << "x" << frame->GetSize().y;
    // Asked again until granted: a window manager that is still starting drops the request.
    ASSERT_TRUE(RunUntil(
        [&]
        {
            // Looked at before each request, so nothing more is asked once the state is reached.
            if (isLeft(frame))
                return true;
            leaveNormal(frame);
            // Even after a request the answer is no: the state is read again on a later turn, when
            // the window's events have been handled.
            return false;
        }));
    CloseMainFrame();
    const auto config = WrittenConfig();
    EXPECT_EQ(config->ReadLong("/windows/main/size/x", 0), 640);
    EXPECT_EQ(config->ReadLong("/windows/main/size/y", 0), 400);
}

TEST_F(cSettingsTest, ClosingWhileFullScreenKeepsTheStoredSize)
{
    // Full screen is the program's own state: granted at once, asked once.
    CloseWhileNotNormalKeepsStoredSize(
        [](cMainFrame* frame)
        {
            if (!frame->IsFullScreen())
                Command(frame, ID_FULLSCREEN);
        },
        [](cMainFrame* frame) { return frame->IsFullScreen(); });
}

// Only a window manager grants the maximised state; the test brings one along.
TEST_F(cSettingsTest, ClosingWhileMaximisedKeepsTheStoredSize)
{
    // Lives until the test ends, so it is still running while the window is maximised and closed.
    const cWindowManager manager;
    // Without one the wait for the maximised state would run out and fail for a reason that has
    // nothing to do with the settings.
    if (!manager.IsRunning())
        GTEST_SKIP() << "no window manager to grant the maximised state";
    CloseWhileNotNormalKeepsStoredSize([](cMainFrame* frame) { frame->Maximize(); },
                                       [](cMainFrame* frame) { return frame->IsMaximized(); });
}
