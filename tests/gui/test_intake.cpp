// What the file intake does with names that are not laps, with a read that does not end, and with
// files still on their way when the window closes.

#include "app/capp.h"
#include "app/cloader.h"
#include "app/clog.h"
#include "app/cmainframe.h"
#include "ui/event.h"
#include "ui/settingskeys.h"
#include "guitestenv.h"
#include "lapdata/clap.h"
#include "lapdata/cmgr.h"
#include "lapfiles.h"

#include <gtest/gtest.h>
#include <wx/fileconf.h>
#include <wx/filename.h>
#include <wx/sstream.h>
#include <wx/stopwatch.h>
#include <wx/tokenzr.h>

#include <atomic>
#include <chrono>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
wxString InHome(const wxString& name)
{
    return cTestHome::GetPath() + "/" + name;
}

wxArrayString SessionFiles()
{
    wxStringInputStream stream(ReadConfigFile());
    wxFileConfig config(stream);
    wxArrayString files;
    wxString name;
    for (int n = 0; config.Read(wxString::Format(kKeySessionFile, n), &name); ++n)
        files.Add(name);
    return files;
}

// Lets a reader blocked in opening the pipe go on: a writer that opens and closes it gives the
// reader an empty file.
void ReleasePipe(const wxString& path)
{
    const int fd = open(path.fn_str(), O_WRONLY | O_NONBLOCK);
    if (fd >= 0)
        close(fd);
}
} // namespace

using cIntakeTest = cFrameTest;

// A later start or the command line can name anything; what cannot be a lap is said so in one
// line, and nothing is opened that could block the loader.
TEST_F(cIntakeTest, NamesHandedOverThatAreNoRegularFileGetAnErrorLineEach)
{
    const wxString folder = InHome("laps");
    wxFileName::Mkdir(folder, 0700, wxPATH_MKDIR_FULL);
    const wxString pipe = InHome("pipe.raf");
    ASSERT_EQ(mkfifo(pipe.fn_str(), 0600), 0);
    const wxString loop = InHome("loop.raf");
    ASSERT_EQ(symlink(loop.fn_str(), loop.fn_str()), 0);

    for (const wxString& name : {folder, wxString("/dev/zero"), pipe, loop, InHome("nowhere.raf")})
        PostOpenFile(name);
    Flush();
    EXPECT_FALSE(wxIsBusy());
    EXPECT_EQ(cMgr::GetMgr()->GetLapCount(), 0u);
    const wxArrayString lines = wxStringTokenize(m_Frame->GetLog()->GetText(), "\n");
    ASSERT_EQ(lines.GetCount(), 5u);
    EXPECT_EQ(lines[0], "Error loading \"laps\": Not a regular file");
    EXPECT_EQ(lines[1], "Error loading \"zero\": Not a regular file");
    EXPECT_EQ(lines[2], "Error loading \"pipe\": Not a regular file");
    EXPECT_EQ(lines[3], "Error loading \"loop\": Too many levels of symbolic links");
    EXPECT_EQ(lines[4], "Error loading \"nowhere\": File does not exist");

    // A good file handed over afterwards still arrives.
    PostOpenFile(lapfiles::Good("after"));
    Flush();
    ASSERT_TRUE(WaitForLoads());
    EXPECT_EQ(cMgr::GetMgr()->GetLapCount(), 1u);
}

// A worker stuck in a read is abandoned: the stop comes back at once and names the file.
TEST(cLoaderStop, AReadThatDoesNotEndIsAbandonedAndItsFileReported)
{
    std::atomic<bool> release{false};
    std::atomic<bool> reached{false};
    const wxString path = lapfiles::Good("stuck");
    {
        cLoader loader(
            [&](cLap* /*lap*/)
            {
                reached = true;
                while (!release)
                    std::this_thread::sleep_for(std::chrono::milliseconds(5));
            });
        ASSERT_TRUE(loader.Start());
        loader.Queue(path);
        loader.Queue(InHome("queued.raf"));
        ASSERT_TRUE(RunUntil([&] { return reached.load(); }));
        wxStopWatch watch;
        const cLoader::sUnfinished unfinished = loader.Stop();
        EXPECT_LT(watch.Time(), 5 * cLoader::kStopWaitMs);
        EXPECT_EQ(unfinished.m_Count, 2u);
        ASSERT_EQ(unfinished.m_Files.GetCount(), 2u);
        EXPECT_EQ(unfinished.m_Files[0], path);
        EXPECT_EQ(unfinished.m_Files[1], InHome("queued.raf"));
    }
    // The abandoned worker ends on its own once its read returns.
    release = true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
}

// Closing must neither wait for a file that is replaced by a pipe while it waits in the queue,
// nor drop from the session the files that had not arrived yet.
TEST(cIntakeClose, ClosingWhileLoadingIsQuickAndKeepsEveryFileInTheSession)
{
    RemoveConfigFile();
    WriteConfigFile(wxString("[session]\nrestore=1\n"));
    cMainFrame* frame = OpenMainFrame();
    ASSERT_NE(frame, nullptr);
    wxArrayString queued;
    for (int i = 0; i < 6; ++i)
        queued.Add(lapfiles::Good(wxString::Format("long%d", i), 60000));
    const wxString piped = lapfiles::Good("piped");
    queued.Add(piped);
    for (const wxString& name : queued)
        frame->QueueFile(name);
    ASSERT_EQ(unlink(piped.fn_str()), 0);
    ASSERT_EQ(mkfifo(piped.fn_str(), 0600), 0);

    wxStopWatch watch;
    CloseMainFrame();
    EXPECT_LT(watch.Time(), 10000);
    EXPECT_FALSE(wxIsBusy());
    wxArrayString written = SessionFiles();
    written.Sort();
    queued.Sort();
    EXPECT_EQ(written, queued);
    ReleasePipe(piped);
    cMgr::DeleteMgr();
}

// A loaded lap whose file the lap browser renames follows it: the lap, the recent list and the
// session written at close name the new path, so the next start finds the lap; a deleted file
// leaves the recent list. A session file that is gone at the next start is named in Messages.
TEST(cIntakeRename, ARenamedLapKeepsItsPlaceAndAMissingSessionFileIsNamed)
{
    RemoveConfigFile();
    WriteConfigFile(wxString("[session]\nrestore=1\n"));
    cMainFrame* frame = OpenMainFrame();
    ASSERT_NE(frame, nullptr);
    const wxString before = lapfiles::Good("before_rename");
    const wxString other = lapfiles::Good("deleted_later");
    frame->QueueFile(before);
    frame->QueueFile(other);
    ASSERT_TRUE(WaitForLoads());
    const wxString after = InHome("after_rename.raf");
    ASSERT_TRUE(wxRenameFile(before, after, false));
    PostFileRenamed(before, after);
    ASSERT_EQ(unlink(other.fn_str()), 0);
    PostFileRenamed(other, wxString());
    Flush();
    EXPECT_TRUE(cMgr::GetMgr()->IsFileLoaded(after));
    EXPECT_FALSE(cMgr::GetMgr()->IsFileLoaded(before));
    CloseMainFrame();
    cMgr::DeleteMgr();
    {
        wxStringInputStream stream(ReadConfigFile());
        wxFileConfig config(stream);
        EXPECT_EQ(config.Read(wxString::Format(kKeyFileHistory, 0), ""), after);
        EXPECT_FALSE(config.HasEntry(wxString::Format(kKeyFileHistory, 1)));
    }
    wxArrayString written = SessionFiles();
    written.Sort();
    wxArrayString expected;
    expected.Add(after);
    expected.Add(other);
    expected.Sort();
    EXPECT_EQ(written, expected);

    frame = OpenMainFrame();
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(WaitForLoads());
    ASSERT_EQ(cMgr::GetMgr()->GetLapCount(), 1u);
    EXPECT_EQ(cMgr::GetMgr()->GetLap(0)->GetFileName(), after);
    EXPECT_NE(frame->GetLog()->GetText().Find("Warning restoring \"" + other +
                                              "\" of the last session: File does not exist"),
              wxNOT_FOUND);
    CloseMainFrame();
    cMgr::DeleteMgr();
}
