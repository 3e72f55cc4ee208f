// Started with laps, as from a terminal, the program writes nothing to standard error while its
// window is built: no window is asked where it is on the screen before it is there, and no
// control of a tool bar is squeezed to nothing.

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

namespace
{
// The toolkit's own first show of a window with a menu bar, under a window manager, allocates
// the window two pixels wide for a moment and the menu bar says so once; a program with nothing
// but a menu bar does the same. It is the only line tolerated.
const char* const kToolkitFirstShow =
    "gtk_distribute_natural_allocation: assertion 'extra_space >= 0' failed";

// The lines of the text that are not empty, less one tolerated first-show line.
wxArrayString Complaints(const wxString& text)
{
    wxArrayString lines;
    bool tolerated = false;
    wxStringTokenizer tokens(text, "\n");
    while (tokens.HasMoreTokens())
    {
        const wxString line = tokens.GetNextToken().Strip(wxString::both);
        if (line.empty())
            continue;
        if (!tolerated && line.Contains(kToolkitFirstShow))
        {
            tolerated = true;
            continue;
        }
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
