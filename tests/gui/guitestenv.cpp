/*
 * Gives GUI tests a private home folder, a way to pump the event loop, and a main window to open
 * and close. The path made by the cTestHome constructor is kept in one static string, which the
 * configuration helpers build on, so that object must exist before they are used. Waiting goes
 * through RunUntil, which runs events between checks of a condition. cFrameTest strings these
 * together: configuration, window, test, close, manager deleted.
 */
#include "guitestenv.h"

#include "app/capp.h"
#include "app/cmainframe.h"
#include "model/cmgr.h"

#include <gtest/gtest.h>
#include <wx/dir.h>
#include <wx/display.h>
#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/stopwatch.h>
#include <wx/utils.h>

#include <cstdlib>
#include <string>

namespace
{
wxString s_Home;
} // namespace

cTestHome::cTestHome()
{
    char pattern[] = "/tmp/tsc-gui-XXXXXX";
    // mkdtemp writes the unique name over the X's, so the pattern must be a writable array.
    const char* made = mkdtemp(pattern);
    if (made == nullptr)
        std::abort();
    s_Home = made;
    setenv("HOME", made, 1);
    setenv("XDG_RUNTIME_DIR", made, 1);
    // If set, it would take precedence over the folder derived from HOME.
    unsetenv("XDG_CONFIG_HOME");
}

cTestHome::~cTestHome()
{
    wxFileName::Rmdir(s_Home, wxPATH_RMDIR_RECURSIVE);
}

wxString cTestHome::GetPath()
{
    return s_Home;
}

bool RunUntil(const std::function<bool()>& done, long timeoutMs)
{
    wxStopWatch watch;
    // The condition is tested before the clock, so one that already holds succeeds even with a
    // limit of 0.
    while (!done())
    {
        if (watch.Time() > timeoutMs)
            return false;
        wxYield();
        wxMilliSleep(2);
    }
    return true;
}

void Flush()
{
    // Handling one event may queue another, hence several passes; work on other threads needs
    // RunUntil instead.
    for (int i = 0; i < 5; ++i)
        wxYield();
}

cMainFrame* OpenMainFrame(const wxString& fileArg)
{
    wxGetApp().StartInstance(fileArg);
    Flush();
    cMainFrame* frame = wxGetApp().GetMainFrame();
    // The display's pointer rests in its middle, where a first window now lies: left there, the
    // view under it would take the toolkit's crossing events for the user's moves.
    if (frame != nullptr)
    {
        // The last pixel inside the display: 1279, 1023 for 1280 x 1024 at the origin.
        const wxPoint screenCorner = wxDisplay(0u).GetGeometry().GetBottomRight();
        const wxPoint corner = frame->ScreenToClient(screenCorner);
        frame->WarpPointer(corner.x, corner.y);
        // Once the display reports the pointer there, its crossing events are on their way to
        // us ahead of the answer; the flush then takes them before the test's own events.
        EXPECT_TRUE(RunUntil([&] { return wxGetMousePosition() == screenCorner; }, 5000));
        Flush();
    }
    return frame;
}

void CloseMainFrame()
{
    cMainFrame* frame = wxGetApp().GetMainFrame();
    if (frame == nullptr)
        return;
    frame->Close(true);
    // Close may only schedule the destruction, so events must run until the application drops the
    // frame.
    EXPECT_TRUE(RunUntil([] { return wxGetApp().GetMainFrame() == nullptr; }));
}

wxString ReadConfigFile()
{
    wxString text;
    wxFFile file(s_Home + "/.Trackscope", "r");
    if (file.IsOpened())
        file.ReadAll(&text);
    return text;
}

void RemoveConfigFile()
{
    const wxString path = s_Home + "/.Trackscope";
    if (wxFileExists(path))
        wxRemoveFile(path);
}

void WriteConfigFile(const wxString& text)
{
    wxFFile file(s_Home + "/.Trackscope", "w");
    file.Write(text);
}

namespace
{
const char* const kWindowManager = "/usr/bin/openbox";
} // namespace

cWindowManager::cWindowManager()
{
    if (IsInstalled())
        m_Pid = wxExecute(kWindowManager, wxEXEC_ASYNC | wxEXEC_MAKE_GROUP_LEADER);
}

cWindowManager::~cWindowManager()
{
    // Reaches the children because the process was started as a group leader.
    if (m_Pid > 0)
        wxKill(m_Pid, wxSIGTERM, nullptr, wxKILL_CHILDREN);
}

bool cWindowManager::IsInstalled()
{
    return wxFileExists(kWindowManager);
}

bool cWindowManager::HasTakenOver()
{
    wxArrayString output, errors;
    // A failed launch gives -1, so a missing xdotool also reads as false.
    return wxExecute("xdotool getactivewindow", output, errors, wxEXEC_SYNC | wxEXEC_NODISABLE) ==
           0;
}

void WriteLaterStartConfig()
{
    WriteConfigFile("version=0.61\n");
}

bool WaitForLoads()
{
    return RunUntil([] { return !wxIsBusy(); });
}

void cFrameTest::SetUp()
{
    WriteLaterStartConfig();
    m_Frame = OpenMainFrame();
    // On failure the test body is skipped but TearDown still runs; CloseMainFrame accepts a null
    // frame.
    ASSERT_NE(m_Frame, nullptr);
}

void cFrameTest::TearDown()
{
    CloseMainFrame();
    cMgr::DeleteMgr();
}
