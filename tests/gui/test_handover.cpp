// One instance per user: a later start hands its file to the running one over a Unix socket in
// a private folder.

#include "app/capp.h"
#include "app/cipcconnection.h"
#include "app/cipcserver.h"
#include "app/cmainframe.h"
#include "app/handover.h"
#include "guitestenv.h"
#include "lapdata/cmgr.h"
#include "lapfiles.h"

#include <gtest/gtest.h>
#include <wx/ffile.h>
#include <wx/fileconf.h>
#include <wx/filename.h>
#include <wx/process.h>
#include <wx/sstream.h>
#include <wx/utils.h>

#include <sys/stat.h>
#include <unistd.h>

#include <memory>

namespace
{
mode_t ModeOf(const wxString& path)
{
    struct stat info;
    return lstat(path.fn_str(), &info) == 0 ? (info.st_mode & 0777) : 0;
}

bool SocketExists(const wxString& path)
{
    struct stat info;
    return lstat(path.fn_str(), &info) == 0 && S_ISSOCK(info.st_mode);
}

// A run of the real program in a home of its own, so that it never meets the test's window.
class cProgram : public wxProcess
{
public:
    cProgram(const wxString& home, const wxString& cwd, const wxString& arg)
    {
        wxExecuteEnv env;
        wxGetEnvMap(&env.env);
        env.env["HOME"] = home;
        env.env["XDG_RUNTIME_DIR"] = home;
        env.cwd = cwd;
        const wxString program = TSC_PROGRAM;
        const wchar_t* argv[] = {program.wc_str(), arg.empty() ? nullptr : arg.wc_str(), nullptr};
        m_Pid = wxExecute(argv, wxEXEC_ASYNC, this, &env);
    }

    void OnTerminate(int /*pid*/, int status) override
    {
        if (m_Abandoned)
        {
            delete this;
            return;
        }
        m_Ended = true;
        m_Status = status;
    }

    // Ends the program when a test stops early; the object goes when the end is reported.
    static void Release(cProgram* program)
    {
        if (program->m_Ended)
        {
            delete program;
            return;
        }
        program->m_Abandoned = true;
        wxKill(program->m_Pid, wxSIGKILL);
    }

    bool WaitForEnd()
    {
        return RunUntil([this] { return m_Ended; });
    }

    long m_Pid = 0;
    bool m_Abandoned = false;
    bool m_Ended = false;
    int m_Status = -1;
};

// True once a window of the given title is on the display.
bool WindowTitled(const wxString& title)
{
    wxArrayString output, errors;
    return wxExecute("xdotool search --name \"" + title + "\"", output, errors, wxEXEC_SYNC) == 0 &&
           !output.IsEmpty();
}
} // namespace

TEST(cHandOverFolder, OnlyAPrivateFolderOfOurOwnIsAccepted)
{
    const wxString base = cTestHome::GetPath() + "/folders";
    wxFileName::Mkdir(base, 0700, wxPATH_MKDIR_FULL);
    wxString error;

    const wxString fresh = base + "/fresh";
    EXPECT_TRUE(PreparePrivateFolder(fresh, error)) << error;
    EXPECT_EQ(ModeOf(fresh), 0700u);

    const wxString open = base + "/open";
    mkdir(open.fn_str(), 0755);
    chmod(open.fn_str(), 0755);
    EXPECT_FALSE(PreparePrivateFolder(open, error));
    EXPECT_TRUE(error.Contains("open to other users")) << error;

    const wxString link = base + "/link";
    ASSERT_EQ(symlink(fresh.fn_str(), link.fn_str()), 0);
    EXPECT_FALSE(PreparePrivateFolder(link, error));
    EXPECT_TRUE(error.Contains("not a folder")) << error;

    if (getuid() == 0)
    {
        const wxString foreign = base + "/foreign";
        mkdir(foreign.fn_str(), 0700);
        ASSERT_EQ(chown(foreign.fn_str(), 65534, 65534), 0);
        EXPECT_FALSE(PreparePrivateFolder(foreign, error));
        EXPECT_TRUE(error.Contains("another user")) << error;
    }
}

TEST(cHandOverServer, OnlyTheOpenFileTopicAndShortTextAreAccepted)
{
    cIpcServer server;
    EXPECT_EQ(server.OnAcceptConnection("Other"), nullptr);

    const char name[] = "/laps/a.raf";
    const std::string huge(5000, 'x');
    struct sCase
    {
        const char* topic;
        const void* data;
        size_t size;
        wxIPCFormat format;
        bool accepted;
    };
    for (const sCase& c : {sCase{"Other", name, sizeof name - 1, wxIPC_UTF8TEXT, false},
                           sCase{"OpenFile", name, sizeof name - 1, wxIPC_PRIVATE, false},
                           sCase{"OpenFile", huge.data(), huge.size(), wxIPC_UTF8TEXT, false},
                           sCase{"OpenFile", name, 0, wxIPC_UTF8TEXT, false},
                           sCase{"OpenFile", name, sizeof name - 1, wxIPC_UTF8TEXT, true},
                           sCase{"OpenFile", name, sizeof name, wxIPC_TEXT, true}})
    {
        SCOPED_TRACE(testing::Message() << c.topic << " " << c.size << " " << c.format);
        wxString fileName;
        EXPECT_EQ(ReadHandOver(c.topic, c.data, c.size, c.format, fileName), c.accepted);
        if (c.accepted)
        {
            EXPECT_EQ(fileName, "/laps/a.raf");
        }
    }
}

// A real socket between two objects of this process: the name arrives whole, as an event.
TEST(cHandOverServer, AFileSentOverTheSocketIsQueuedByTheWindow)
{
    RemoveConfigFile();
    cMainFrame* frame = OpenMainFrame();
    ASSERT_NE(frame, nullptr);
    wxString service, error;
    ASSERT_TRUE(GetHandOverService(service, error)) << error;
    EXPECT_EQ(ModeOf(GetHandOverFolder()), 0700u);

    const wxString lap = lapfiles::Good("over_the_socket");
    EXPECT_TRUE(HandOverFile(service, lap));
    ASSERT_TRUE(RunUntil([] { return cMgr::GetMgr()->GetLapCount() == 1; }));
    EXPECT_EQ(cMgr::GetMgr()->GetLap(0)->GetFileName(), lap);
    ASSERT_TRUE(WaitForLoads());
    CloseMainFrame();
    cMgr::DeleteMgr();
}

// Two real processes: the first keeps running and gains the lap the second hands over with a
// name relative to its own folder; the second ends with success and never opens a window; a
// start without a file ends at once.
TEST(cHandOverProcesses, ALaterStartHandsItsFileToTheRunningInstanceAndEnds)
{
    const wxString home = cTestHome::GetPath() + "/handover";
    wxFileName::Mkdir(home, 0700, wxPATH_MKDIR_FULL);
    {
        wxFFile config(home + "/.Trackscope", "w");
        config.Write("[session]\nrestore=1\n");
    }
    const wxString lap = lapfiles::Good("handed_over");
    const wxString lapFolder = wxFileName(lap).GetPath();

    using tProgram = std::unique_ptr<cProgram, decltype(&cProgram::Release)>;
    tProgram first(new cProgram(home, home, wxString()), &cProgram::Release);
    ASSERT_GT(first->m_Pid, 0);
    ASSERT_TRUE(RunUntil([&] { return SocketExists(home + "/trackscope/handover"); }));

    tProgram second(new cProgram(home, lapFolder, "handed_over.raf"), &cProgram::Release);
    ASSERT_TRUE(second->WaitForEnd());
    EXPECT_EQ(second->m_Status, 0);
    tProgram bare(new cProgram(home, home, wxString()), &cProgram::Release);
    ASSERT_TRUE(bare->WaitForEnd());
    EXPECT_EQ(bare->m_Status, 0);

    ASSERT_TRUE(RunUntil([] { return WindowTitled("Trackscope @ Blackwood"); }));
    EXPECT_FALSE(first->m_Ended);
    wxKill(first->m_Pid, wxSIGTERM);
    ASSERT_TRUE(first->WaitForEnd());
    EXPECT_EQ(first->m_Status, 0);

    wxString text;
    wxFFile(home + "/.Trackscope").ReadAll(&text);
    wxStringInputStream stream(text);
    wxFileConfig written(stream);
    EXPECT_EQ(written.Read("/session/files/file0", ""), lap);
    EXPECT_FALSE(written.HasEntry("/session/files/file1"));
    EXPECT_FALSE(SocketExists(home + "/trackscope/handover"));
}
