// The session brought back at the next start, graphs layouts as the frame applies them, and a
// configuration file with nonsense in it.

#include "app/capp.h"
#include "app/cframesettings.h"
#include "app/clog.h"
#include "app/cmainframe.h"
#include "ui/menuids.h"
#include "cprogram.h"
#include "graphs/cgraph.h"
#include "graphs/cgraphcontainer.h"
#include "graphs/cgraphslayout.h"
#include "graphs/cgraphview.h"
#include "guitestenv.h"
#include "lapdata/clap.h"
#include "model/cmgr.h"
#include "lapfiles.h"
#include "util/cassertreport.h"

#include <gtest/gtest.h>
#include <wx/display.h>
#include <wx/ffile.h>
#include <wx/fileconf.h>
#include <wx/filename.h>
#include <wx/menu.h>
#include <wx/sstream.h>

#include <csignal>
#include <memory>
#include <utility>
#include <vector>

namespace
{
std::unique_ptr<wxFileConfig> ConfigFrom(const wxString& text)
{
    wxStringInputStream stream(text);
    return std::make_unique<wxFileConfig>(stream);
}

// Each view's kind and share of the height, from the top.
std::vector<std::pair<int, int>> Views(const cMainFrame* frame)
{
    std::vector<std::pair<int, int>> views;
    const cGraphContainer* graphs = frame->GetGraphs();
    for (int i = 0; i < graphs->GetViewCount(); ++i)
        views.emplace_back(graphs->GetView(i)->GetType(), graphs->GetProportion(i));
    return views;
}

using tViews = std::vector<std::pair<int, int>>;

class cSessionTest : public testing::Test
{
protected:
    void SetUp() override { RemoveConfigFile(); }
    void TearDown() override
    {
        CloseMainFrame();
        cMgr::DeleteMgr();
    }

    static void Command(cMainFrame* frame, int id)
    {
        wxCommandEvent command(wxEVT_MENU, id);
        frame->GetEventHandler()->ProcessEvent(command);
    }
};
} // namespace

// Written by this window at its close, rebuilt by the real program at its start: the views with
// their kinds, shares and settings, and the lap; the program writes the same session back.
TEST_F(cSessionTest, ASessionWrittenAtCloseIsRebuiltByTheProgramAtItsNextStart)
{
    cMainFrame* frame = OpenMainFrame();
    ASSERT_NE(frame, nullptr);
    const wxString lap = lapfiles::Good("session_lap");
    frame->QueueFile(lap);
    ASSERT_TRUE(WaitForLoads());
    frame->SetGraphsLayout(
        "format2|type=3;size=5000;data=thr;wheel=rr;|type=1;data=rpm;delta=ref;|");
    Command(frame, ID_RESTORESESSION);
    CloseMainFrame();
    cMgr::DeleteMgr();
    // The histogram shows the first lap; the distance graph compares with the window's reference.
    const wxString layout = "format2|type=3;size=5000;data=thr;wheel=rr;lap=0;|"
                            "type=1;size=10000;data=rpm;wheel=fl;delta=ref;|";
    ASSERT_EQ(ConfigFrom(ReadConfigFile())->Read("/session/graphs", ""), layout);

    const wxString home = cTestHome::GetPath() + "/next_start";
    ASSERT_TRUE(wxFileName::Mkdir(home, 0700, wxPATH_MKDIR_FULL));
    ASSERT_TRUE(wxFFile(home + "/.Trackscope", "w").Write(ReadConfigFile()));
    cProgram program(home, {});
    ASSERT_TRUE(RunUntil([] { return CountWindows("Trackscope @ Blackwood") == 1; }));
    program.Signal(SIGTERM);
    ASSERT_TRUE(program.WaitForEnd());
    EXPECT_EQ(program.GetStatus(), 0);

    wxString written;
    wxFFile(home + "/.Trackscope", "r").ReadAll(&written);
    const auto config = ConfigFrom(written);
    EXPECT_EQ(config->Read("/session/graphs", ""), layout);
    EXPECT_EQ(config->Read("/session/files/file0", ""), lap);
    EXPECT_FALSE(config->HasEntry("/session/files/file1"));
}

// Laps loaded c, b, a come back c, b, a with the colours they had, where they used to come back
// in name order with their colours handed out again. A session written before colours were kept
// still restores, in its own order; an earlier version reads the files of this one as before.
TEST_F(cSessionTest, ARestoredSessionBringsTheLapsBackInTheirOrderWithTheirColours)
{
    WriteConfigFile("[session]\nrestore=1\n");
    cMainFrame* frame = OpenMainFrame();
    ASSERT_NE(frame, nullptr);
    const wxString files[] = {lapfiles::Good("c_first"), lapfiles::Good("b_second"),
                              lapfiles::Good("a_third")};
    for (const wxString& file : files)
    {
        frame->QueueFile(file);
        ASSERT_TRUE(WaitForLoads());
    }
    std::vector<std::pair<wxString, wxColour>> loaded;
    for (const cLap* lap : cMgr::GetMgr()->GetLapsInLoadOrder())
        loaded.emplace_back(lap->GetFileName(), lap->GetColour());
    ASSERT_EQ(loaded.size(), 3u);
    CloseMainFrame();
    cMgr::DeleteMgr();
    {
        const auto config = ConfigFrom(ReadConfigFile());
        for (int n = 0; n < 3; ++n)
            EXPECT_EQ(config->Read(wxString::Format("/session/files/file%d", n), ""), files[n]);
    }

    frame = OpenMainFrame();
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(WaitForLoads());
    std::vector<std::pair<wxString, wxColour>> restored;
    for (const cLap* lap : cMgr::GetMgr()->GetLapsInLoadOrder())
        restored.emplace_back(lap->GetFileName(), lap->GetColour());
    EXPECT_EQ(restored, loaded);
    CloseMainFrame();
    cMgr::DeleteMgr();

    // Files alone, a then c: loaded in that order, with the first two colours of the palette.
    WriteConfigFile("[session]\nrestore=1\n[session/files]\nfile0=" + files[2] +
                    "\nfile1=" + files[0] + "\n");
    frame = OpenMainFrame();
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(WaitForLoads());
    const std::vector<const cLap*> order = cMgr::GetMgr()->GetLapsInLoadOrder();
    ASSERT_EQ(order.size(), 2u);
    EXPECT_EQ(order[0]->GetFileName(), files[2]);
    EXPECT_EQ(order[1]->GetFileName(), files[0]);
    EXPECT_EQ(order[0]->GetColour(), loaded[0].second);
    EXPECT_EQ(order[1]->GetColour(), loaded[1].second);
}

TEST_F(cSessionTest, AFileOnTheCommandLineTakesThePlaceOfTheSessionsFilesButNotOfItsLayout)
{
    const wxString sessionLap = lapfiles::Good("from_the_session");
    WriteConfigFile("[session]\nrestore=1\ngraphs=format2|type=3;size=5000;|type=1;|\n"
                    "[session/files]\nfile0=" +
                    sessionLap + "\n");
    const wxString argument = lapfiles::Good("from_the_command_line");
    cMainFrame* frame = OpenMainFrame(argument);
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(WaitForLoads());
    ASSERT_EQ(cMgr::GetMgr()->GetLapCount(), 1u);
    EXPECT_EQ(cMgr::GetMgr()->GetLap(0)->GetFileName(), argument);
    EXPECT_EQ(Views(frame), (tViews{{GRAPHTYPE_H, 5000}, {GRAPHTYPE_Y, 10000}}));
}

// A layout string comes from a file the user may edit: the frame takes what it can use and never
// ends up without a view.
TEST_F(cSessionTest, LayoutsOfUnknownHeadersOrKindsChangeNothingAndManyViewsAreCapped)
{
    cMainFrame* frame = OpenMainFrame();
    ASSERT_NE(frame, nullptr);
    wxString thousand = "format2|";
    for (int n = 0; n < 1000; ++n)
        thousand << "type=1;|";
    struct sCase
    {
        wxString layout;
        tViews views;
    };
    const tViews start{{GRAPHTYPE_XY, 700}, {GRAPHTYPE_Y, 10000}};
    const std::vector<sCase> cases{
        {"format1|type=2;size=700;|type=1;|", start},
        {"format9|type=3;|", start},
        {"type=3;|type=3;|", start},
        {"format2|type=99;|type=-1;|type=0;|", start},
        {"format2|type=99;|type=3;size=20;|type=-1;|", {{GRAPHTYPE_H, 20}}},
        // Shares far apart are brought to within a hundredfold of the largest.
        {"format2|size=-5;|size=0;|size=2147483647;|size=1;|",
         {{1, 10000}, {1, 10000}, {1, 1000000}, {1, 10000}}},
        {thousand, tViews(cGraphsLayout::kMaxViews, {GRAPHTYPE_Y, 10000})},
    };
    cAssertReport::cCapture capture;
    for (const sCase& c : cases)
    {
        frame->SetGraphsLayout(c.layout);
        EXPECT_EQ(Views(frame), c.views) << c.layout.Left(60);
    }
    EXPECT_EQ(capture.Count(), 0u);
}

TEST(FrameGeometry, AStoredPlaceAndSizeAreMadeUsableOnTheScreensThereAre)
{
    // A primary screen and one to its left.
    const std::vector<wxRect> screens{wxRect(0, 0, 1280, 1000), wxRect(-1024, 0, 1024, 768)};
    struct sCase
    {
        wxPoint pos;
        wxSize size;
        wxPoint fittedPos;
        wxSize fittedSize;
    };
    const wxPoint none = wxDefaultPosition;
    const std::vector<sCase> cases{
        {{100, 50}, {900, 600}, {100, 50}, {900, 600}},
        {none, {800, 500}, none, {800, 500}},
        // No size yet: four fifths of the primary screen, in its middle.
        {none, wxDefaultSize, {128, 100}, {1024, 800}},
        // Nonsense sizes: the same, where the window was, brought onto its screen.
        {{100, 50}, {-500, -300}, {100, 50}, {1024, 800}},
        {{100, 50}, {0, 400}, {100, 50}, {1024, 800}},
        {{900, 50}, {300, 100}, {256, 50}, {1024, 800}},
        {{-1000, 10}, {0, 0}, {-1000, 10}, {819, 614}},
        // Beyond the screen: cut down to it, and brought onto it.
        {{100, 50}, {100000, 100000}, {0, 0}, {1280, 1000}},
        {none, {100000, 100000}, none, {1280, 1000}},
        {{-1000, 10}, {1500, 700}, {-1024, 10}, {1024, 700}},
        // Off every screen: the system places it.
        {{5000, 5000}, {800, 500}, none, {800, 500}},
        {{-90000, 200}, {800, 500}, none, {800, 500}},
        {{100, -400}, {800, 500}, none, {800, 500}},
        // Partly off, with the title bar still in reach: left alone.
        {{1000, 900}, {800, 500}, {1000, 900}, {800, 500}},
        {{-30, 10}, {800, 500}, {-30, 10}, {800, 500}},
    };
    for (const sCase& c : cases)
    {
        cFrameSettings settings;
        settings.m_Pos = c.pos;
        settings.m_Size = c.size;
        settings.FitOnScreens(screens);
        EXPECT_EQ(settings.m_Pos, c.fittedPos) << c.pos.x << "," << c.pos.y;
        EXPECT_EQ(settings.m_Size, c.fittedSize) << c.size.x << "x" << c.size.y;
    }
}

// A file edited by hand: every bad key takes its default, silently, and the window comes up on
// the screen at a size it can have; the size written back at close is that one.
TEST_F(cSessionTest, NonsenseInTheConfigurationFileGivesTheDefaultsAndAWindowOnTheScreen)
{
    const wxRect screen = wxDisplay(0u).GetClientArea();
    struct sCase
    {
        const char* text;
        wxSize size; // wxDefaultSize: the screen's; kFirst: four fifths of it
    };
    const wxSize kFirst(-2, -2);
    const std::vector<sCase> cases{
        {"[windows/main/pos]\nx=90000\ny=-90000\n[windows/main/size]\nx=100000\ny=100000\n",
         wxDefaultSize},
        {"[windows/main/size]\nx=-500\ny=-300\n", kFirst},
        {"[windows/main/pos]\nx=abc\ny=1e30\n[windows/main/size]\nx=99999999999\ny=640k\n"
         "[view]\ncrosshair=7\npresets_toolbar=yes\n[options]\nxrulers=\nstatusbar=-1\n"
         "speed_mph=on\nfile_dialog=0x1\n[session]\nrestore=2\n"
         "[windows/file_dialog/size]\nx=99999999999\ny=nan\n",
         kFirst},
    };
    for (const sCase& c : cases)
    {
        SCOPED_TRACE(c.text);
        WriteConfigFile(c.text);
        cAssertReport::cCapture capture;
        cMainFrame* frame = OpenMainFrame();
        ASSERT_NE(frame, nullptr);
        const wxSize first(screen.width * 4 / 5, screen.height * 4 / 5);
        const wxSize expected =
            c.size == wxDefaultSize ? screen.GetSize() : (c.size == kFirst ? first : c.size);
        EXPECT_TRUE(RunUntil([&] { return frame->GetSize() == expected; }))
            << frame->GetSize().x << "x" << frame->GetSize().y;
        EXPECT_TRUE(screen.Intersects(frame->GetRect()));
        wxMenuBar* menus = frame->GetMenuBar();
        EXPECT_FALSE(menus->IsChecked(ID_CROSSHAIR));
        EXPECT_FALSE(menus->IsChecked(ID_PRESETSTOOLBAR));
        EXPECT_TRUE(menus->IsChecked(ID_XRULERS));
        EXPECT_NE(frame->GetStatusBar(), nullptr);
        EXPECT_TRUE(menus->IsChecked(ID_FILEDIALOG));
        EXPECT_TRUE(menus->IsChecked(ID_KMH));
        EXPECT_FALSE(menus->IsChecked(ID_RESTORESESSION));
        EXPECT_EQ(frame->GetLog()->GetText(), "");
        EXPECT_EQ(capture.Count(), 0u);
        CloseMainFrame();
        const auto written = ConfigFrom(ReadConfigFile());
        EXPECT_EQ(written->ReadLong("/windows/main/size/x", 0), expected.x);
        EXPECT_EQ(written->ReadLong("/windows/main/size/y", 0), expected.y);
        cMgr::DeleteMgr();
    }
}
