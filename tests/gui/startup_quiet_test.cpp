// Started with laps, as from a terminal, the program writes nothing to standard error while its
// window is built: no window is asked where it is on the screen before it is there, no control
// of a tool bar is squeezed to nothing, no table is made too small for its scroll bars, and the
// toolkit's complaint about its own first show of a window with a menu bar is left out. An error
// at start is shown where it is seen, above the window.

#include "cprogram.h"
#include "guitestenv.h"
#include "lapfiles.h"

#include <gtest/gtest.h>
#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/stopwatch.h>
#include <wx/arrstr.h>
#include <wx/tokenzr.h>
#include <wx/utils.h>

#include <csignal>
#include <fstream>
#include <iterator>
#include <string>

namespace
{
// The lines of the text that are not empty.
wxArrayString Complaints(const wxString& text)
{
    wxArrayString lines;
    wxStringTokenizer tokens(text, "\n");
    while (tokens.HasMoreTokens())
    {
        const wxString line = tokens.GetNextToken().Strip(wxString::both);
        if (!line.empty())
            lines.Add(line);
    }
    return lines;
}

// The demo laps and their track path, written once by the demo tool into the test's home.
wxString DemoFolder()
{
    const wxString folder = cTestHome::GetPath() + "/demo";
    if (!wxDirExists(folder + "/raf"))
    {
        wxArrayString output, errors;
        EXPECT_EQ(
            wxExecute(wxString::Format("%s %s", TSC_LAPGEN, folder), output, errors, wxEXEC_SYNC),
            0);
    }
    return folder;
}

// The titles of the windows the window manager keeps, in its stacking order, the lowest first.
wxArrayString StackedTitles()
{
    wxArrayString output, errors, titles;
    if (wxExecute("xprop -root _NET_CLIENT_LIST_STACKING", output, errors, wxEXEC_SYNC) != 0 ||
        output.IsEmpty())
        return titles;
    for (wxString id : wxSplit(output[0].AfterFirst('#'), ','))
    {
        wxArrayString name;
        id.Trim(true).Trim(false);
        if (wxExecute("xdotool getwindowname " + id, name, errors, wxEXEC_SYNC) == 0 &&
            !name.IsEmpty())
            titles.Add(name[0]);
    }
    return titles;
}

// Whether the window titled upper is stacked above the one whose title begins with lower.
bool IsAbove(const wxString& upper, const wxString& lower)
{
    const wxArrayString titles = StackedTitles();
    int lowerAt = wxNOT_FOUND;
    for (std::size_t n = 0; n < titles.GetCount(); ++n)
        if (titles[n].StartsWith(lower))
            lowerAt = static_cast<int>(n);
    const int upperAt = titles.Index(upper);
    return lowerAt != wxNOT_FOUND && upperAt > lowerAt;
}

// A window manager, as a user has: with one the toolkit shows the window only once the manager
// has told the size of its frame, and the window is built before it is on the screen.
class StartUp : public testing::Test
{
protected:
    void SetUp() override
    {
        if (!m_Manager.IsRunning())
            GTEST_SKIP() << "no window manager";
    }

    // A home of its own with the configuration file given.
    static wxString MakeHome(const wxString& name, const wxString& config)
    {
        const wxString home = cTestHome::GetPath() + "/" + name;
        wxFileName::Mkdir(home, 0700, wxPATH_MKDIR_FULL);
        wxFFile(home + "/.Trackscope", "w").Write(config);
        return home;
    }

    // Starts the program, lets its window show and settle, ends it as a logout would, and gives
    // the lines it wrote to standard error.
    static wxArrayString RunAndCollectComplaints(const wxString& home,
                                                 const std::vector<std::string>& args)
    {
        cProgram program(home, args);
        EXPECT_TRUE(RunUntil([] { return CountWindows("Trackscope @ ") == 1; }));
        // The later laps, the graphs' first paints and the cursor the mouse gives them.
        wxStopWatch settle;
        RunUntil([&] { return settle.Time() > 1500; });
        program.Signal(SIGTERM);
        EXPECT_TRUE(program.WaitForEnd());
        EXPECT_EQ(program.GetStatus(), 0);
        return Complaints(wxString::FromUTF8(program.GetErrorOutput()));
    }

    cWindowManager m_Manager;
};
} // namespace

TEST_F(StartUp, WithTwoLapsAndEveryKindOfGraphNothingGoesToStandardError)
{
    const wxString home = MakeHome(
        "quiet", "[session]\nrestore=1\n"
                 "graphs=format2|type=1;size=10000;|type=2;size=10000;data_x=lag;data_y=log;|"
                 "type=3;size=10000;data=spd;|\n"
                 "[session/files]\nfile0=" +
                     lapfiles::Good("quiet_a") + "\nfile1=" + lapfiles::Good("quiet_b") + "\n");

    const wxArrayString complaints = RunAndCollectComplaints(home, {});
    EXPECT_TRUE(complaints.IsEmpty())
        << complaints.GetCount()
        << " lines, the first: " << (complaints.IsEmpty() ? wxString() : complaints[0]);
}

// A user's session: a window of 1120 by 800 with four graphs over math channels and the corners
// pane docked below them, which leaves each graph some 15 pixels; while the window is first laid
// out the pane gives its table no more than its least size. A second lap comes on the command
// line, so that the table has more columns than room as well as more rows.
TEST_F(StartUp, RestoredCrowdedWithTheCornersPaneBelowTheGraphsNothingGoesToStandardError)
{
    const wxString demo = DemoFolder();
    const wxString home = MakeHome(
        "crowded",
        "[options]\n"
        "math_channels=accel [m/s2] = ddt(spd/3.6)\\noverlap = thr > 5 && brk > 5 ? 1 : 0\\n"
        "vsref [km/h] = spd - ref(spd)\n"
        "[session]\nrestore=1\n"
        "graphs=format2|type=1;size=10000;data=accel;wheel=fl;delta=-1;|type=1;size=10000;"
        "data=vsref;wheel=fl;delta=-1;|type=2;size=10000;data_x=lag;data_y=accel;wheel=fl;"
        "connect=1;|type=3;size=10000;data=accel;wheel=fl;lap=0;|\n"
        "perspective=layout2|name=graphs;caption=;state=768;dir=5;layer=0;row=0;pos=0;"
        "prop=100000;bestw=20;besth=20;minw=-1;minh=-1;maxw=-1;maxh=-1;floatx=-1;floaty=-1;"
        "floatw=-1;floath=-1|name=trackmap;caption=Track map (DE1);state=2099196;dir=2;layer=0;"
        "row=0;pos=0;prop=100000;bestw=200;besth=200;minw=100;minh=100;maxw=-1;maxh=-1;"
        "floatx=-1;floaty=-1;floatw=-1;floath=-1|name=legend;caption=Legend;state=2099196;"
        "dir=2;layer=0;row=0;pos=1;prop=100000;bestw=154;besth=104;minw=154;minh=104;maxw=-1;"
        "maxh=-1;floatx=-1;floaty=-1;floatw=-1;floath=-1|name=corners;caption=Corners;"
        "state=2099196;dir=3;layer=0;row=0;pos=0;prop=100000;bestw=1000;besth=388;minw=300;"
        "minh=150;maxw=-1;maxh=-1;floatx=-1;floaty=-1;floatw=-1;floath=-1|"
        "dock_size(5,0,0)=22|dock_size(2,0,0)=202|dock_size(3,0,0)=364|\n"
        "[session/files]\nfile0=" +
            demo + "/raf/ruiz_lap3.raf\n" +
            "[windows/main/pos]\nx=0\ny=0\n[windows/main/size]\nx=1120\ny=800\n"
            "[locations]\nsmx_folder=" +
            demo + "/smx\n");

    const wxArrayString complaints =
        RunAndCollectComplaints(home, {std::string((demo + "/raf/ruiz_lap1.raf").fn_str())});
    EXPECT_TRUE(complaints.IsEmpty())
        << complaints.GetCount()
        << " lines, the first: " << (complaints.IsEmpty() ? wxString() : complaints[0]);
}

// An error at start pops the Messages pane up above the window, where it is seen: the error of a
// missing lap named on the command line popped up before the window was on the screen, and the
// window manager stacked the window over it. A lap handed over later brings the window to the
// front with the pop-up still above it.
TEST_F(StartUp, AnErrorAtStartPopsMessagesUpAboveTheWindow)
{
    const wxString home = MakeHome("missing", "");
    cProgram program(home, {std::string(lapfiles::Missing("nowhere").fn_str())});
    ASSERT_TRUE(RunUntil([] { return CountWindows("^Messages$") == 1; }));
    EXPECT_TRUE(RunUntil([] { return IsAbove("Messages", "Trackscope"); }))
        << wxJoin(StackedTitles(), ',');

    cProgram later(home, {std::string(lapfiles::Good("handed_over").fn_str())});
    EXPECT_TRUE(later.WaitForEnd());
    ASSERT_TRUE(RunUntil([] { return CountWindows("^Trackscope @ Blackwood") == 1; }));
    EXPECT_TRUE(RunUntil([] { return IsAbove("Messages", "Trackscope @ Blackwood"); }))
        << wxJoin(StackedTitles(), ',');

    program.Signal(SIGTERM);
    EXPECT_TRUE(program.WaitForEnd());
    EXPECT_EQ(program.GetStatus(), 0);
    EXPECT_EQ(program.GetErrorOutput(), "");
}

// Nothing here draws with OpenGL. With the toolkit's environment as the program sets it, the
// toolkit, running in this process, has not opened the GL driver, which under a software renderer
// maps a whole compiler into the process.
TEST(Toolkit, LeavesTheGLDriverClosed)
{
    std::ifstream file("/proc/self/maps");
    ASSERT_TRUE(file.is_open());
    const std::string maps{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    EXPECT_EQ(maps.find("/libGLX"), std::string::npos);
    EXPECT_EQ(maps.find("_dri.so"), std::string::npos);
    EXPECT_EQ(maps.find("/libLLVM"), std::string::npos);
}
