// Started with laps, as from a terminal, the program writes nothing to standard error while its
// window is built: no window is asked where it is on the screen before it is there, no control
// of a tool bar is squeezed to nothing, and the toolkit's complaint about its own first show of
// a window with a menu bar is left out.

#include "cprogram.h"
#include "guitestenv.h"
#include "lapfiles.h"

#include <gtest/gtest.h>
#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/stopwatch.h>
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
} // namespace

TEST(StartUp, WithTwoLapsAndEveryKindOfGraphNothingGoesToStandardError)
{
    // A window manager, as a user has: with one the toolkit shows the window only once the
    // manager has told the size of its frame, and the window is built before it is on the
    // screen.
    const wxString manager = "/usr/bin/openbox";
    if (!wxFileExists(manager))
        GTEST_SKIP() << "no window manager";
    const long managerPid = wxExecute(manager, wxEXEC_ASYNC | wxEXEC_MAKE_GROUP_LEADER);
    ASSERT_GT(managerPid, 0);

    const wxString home = cTestHome::GetPath() + "/quiet";
    wxFileName::Mkdir(home, 0700, wxPATH_MKDIR_FULL);
    wxFFile(home + "/.Trackscope", "w")
        .Write("[session]\nrestore=1\n"
               "graphs=format2|type=1;size=10000;|type=2;size=10000;data_x=lag;data_y=log;|"
               "type=3;size=10000;data=spd;|\n"
               "[session/files]\nfile0=" +
               lapfiles::Good("quiet_a") + "\nfile1=" + lapfiles::Good("quiet_b") + "\n");

    cProgram program(home, {});
    ASSERT_TRUE(RunUntil([] { return CountWindows("Trackscope @ Blackwood") == 1; }));
    // The second lap, the graphs' first paints and the cursor the mouse gives them.
    wxStopWatch settle;
    RunUntil([&] { return settle.Time() > 1500; });
    program.Signal(SIGTERM);
    ASSERT_TRUE(program.WaitForEnd());
    EXPECT_EQ(program.GetStatus(), 0);
    wxKill(managerPid, wxSIGTERM, nullptr, wxKILL_CHILDREN);

    const wxArrayString complaints = Complaints(wxString::FromUTF8(program.GetErrorOutput()));
    EXPECT_TRUE(complaints.IsEmpty())
        << complaints.GetCount()
        << " lines, the first: " << (complaints.IsEmpty() ? wxString() : complaints[0]);
}

// Nothing here draws with OpenGL. With the toolkit's environment as the program sets it, the
// toolkit, running in this process, has not opened the GL driver, which under a software renderer
// maps a whole compiler into the process.
TEST(StartUp, TheToolkitLeavesTheGLDriverClosed)
{
    std::ifstream file("/proc/self/maps");
    ASSERT_TRUE(file.is_open());
    const std::string maps{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    EXPECT_EQ(maps.find("/libGLX"), std::string::npos);
    EXPECT_EQ(maps.find("_dri.so"), std::string::npos);
}
