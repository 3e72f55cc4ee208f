// What the file intake does with names that are not laps, with a read that does not end, and with
// files still on their way when the window closes.

#include "app/capp.h"
#include "app/cloader.h"
#include "app/clog.h"
#include "app/cmainframe.h"
#include "ui/event.h"
#include "ui/settingskeys.h"
#include "guitestenv.h"
#include "lapdata/ccarstate.h"
#include "lapdata/clap.h"
#include "model/cmgr.h"
#include "panes/clegend.h"
#include "util/chelpoffer.h"
#include "lapfiles.h"

#include <gtest/gtest.h>
#include <wx/fileconf.h>
#include <wx/filename.h>
#include <wx/sstream.h>
#include <wx/stopwatch.h>
#include <wx/tokenzr.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <pthread.h>
#include <sys/resource.h>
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

// The address space the process has mapped now, from the kernel's own count.
std::size_t AddressSpaceInUse()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmSize:", 0) == 0)
            return std::stoul(line.substr(7)) * 1024;
    return 0;
}

// What a lap read under the limit must come to: loaded, or refused with the error given.
struct sExpected
{
    wxString m_File;
    wxString m_Error; // empty: loaded
};

// Run in a child process: reads the files with a real loader while the process may map only
// room bytes more than it holds, and exits 0 when every lap came back as expected (the parent
// sees a crash as a failure). A lap that does not fit, or a thread that cannot start, must cost
// the lap at most, never the process.
[[noreturn]] void LoadWithLittleRoom(const std::vector<sExpected>& expected, std::size_t room)
{
    std::mutex lock;
    std::condition_variable arrived;
    std::vector<cLap*> laps;
    cLoader loader(
        [&](cLap* lap)
        {
            {
                const std::lock_guard<std::mutex> guard(lock);
                laps.push_back(lap);
            }
            arrived.notify_all();
        });
    if (!loader.Start())
        std::_Exit(3);
    const rlimit limit{AddressSpaceInUse() + room, RLIM_INFINITY};
    if (setrlimit(RLIMIT_AS, &limit) != 0)
        std::_Exit(4);
    for (const sExpected& e : expected)
        loader.Queue(e.m_File);
    {
        std::unique_lock<std::mutex> guard(lock);
        if (!arrived.wait_for(guard, std::chrono::seconds(60),
                              [&] { return laps.size() == expected.size(); }))
            std::_Exit(5);
    }
    int result = 0;
    for (std::size_t i = 0; i < expected.size(); ++i)
    {
        const std::unique_ptr<cLap> lap = loader.Claim(laps[i]);
        const bool ok = lap->GetFileName() == expected[i].m_File &&
                        lap->IsLoaded() == expected[i].m_Error.empty() &&
                        lap->GetLoadError() == expected[i].m_Error;
        if (!ok)
        {
            std::fprintf(stderr, "%s: loaded %d, error \"%s\"\n",
                         lap->GetFileName().utf8_str().data(), lap->IsLoaded(),
                         lap->GetLoadError().utf8_str().data());
            result = 1;
        }
    }
    std::_Exit(result);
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
    // Shared with the worker, which outlives the loader and this test's locals.
    struct sStuck
    {
        std::atomic<bool> m_Release{false};
        std::atomic<bool> m_Reached{false};
    };
    auto stuck = std::make_shared<sStuck>();
    const wxString path = lapfiles::Good("stuck");
    {
        cLoader loader(
            [stuck](cLap* /*lap*/)
            {
                stuck->m_Reached = true;
                while (!stuck->m_Release)
                    std::this_thread::sleep_for(std::chrono::milliseconds(5));
            });
        ASSERT_TRUE(loader.Start());
        loader.Queue(path);
        loader.Queue(InHome("queued.raf"));
        ASSERT_TRUE(RunUntil([&] { return stuck->m_Reached.load(); }));
        wxStopWatch watch;
        const cLoader::sUnfinished unfinished = loader.Stop();
        EXPECT_LT(watch.Time(), 5 * cLoader::kStopWaitMs);
        EXPECT_EQ(unfinished.m_Count, 2u);
        ASSERT_EQ(unfinished.m_Files.GetCount(), 2u);
        EXPECT_EQ(unfinished.m_Files[0], path);
        EXPECT_EQ(unfinished.m_Files[1], InHome("queued.raf"));
    }
    // The abandoned worker ends on its own once its read returns, and lets go of what it shared.
    stuck->m_Release = true;
    EXPECT_TRUE(RunUntil([&] { return stuck.use_count() == 1; }));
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

// A loaded lap whose file the lap browser renames follows it: the legend shows its new name at
// once; the lap, the recent list and the session written at close name the new path, so the next
// start finds the lap; a deleted file leaves the recent list. A session file that is gone at the
// next start is named in Messages.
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
    cLegend* legend = nullptr;
    for (cPane* pane : frame->GetPanes())
        if (auto* found = dynamic_cast<cLegend*>(pane))
            legend = found;
    ASSERT_NE(legend, nullptr);
    const int nameWidth = legend->GetNameWidth();
    // Longer than any name before, so the legend must widen its names to show it.
    const wxString after = InHome("after_rename_wider_wwwwww.raf");
    ASSERT_TRUE(wxRenameFile(before, after, false));
    PostFileRenamed(before, after);
    ASSERT_EQ(unlink(other.fn_str()), 0);
    PostFileRenamed(other, wxString());
    Flush();
    EXPECT_TRUE(cMgr::GetMgr()->IsFileLoaded(after));
    EXPECT_FALSE(cMgr::GetMgr()->IsFileLoaded(before));
    EXPECT_GT(legend->GetNameWidth(), nameWidth);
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

// A valid lap too big for the memory there is, and a lap whose helper thread the system cannot
// start: each in a child process whose address space is capped. The loader thread reports the
// first as failed with the reason and goes on to the next file; the second is read without help.
TEST(cLoaderFaults, ALapTooBigForMemoryFailsWithItsReasonAndAThreadThatCannotStartCostsNothing)
{
    // Sanitizers reserve terabytes of address space up front: a limit on it means nothing there.
#ifdef TSC_SANITIZED
    GTEST_SKIP() << "a sanitizer build reserves more address space than any limit leaves room for";
#endif
    // A fresh process for each case: a forked copy of this one would hold a spare thread that no
    // longer runs.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    constexpr std::size_t kRoom = 12 << 20;

    // The spare thread is started at the first offer of help; with thread stacks larger than the
    // room, it cannot start. A lap long enough to be offered help still fits.
    const wxString helped = lapfiles::Good("helped", 8192);
    EXPECT_EXIT(
        {
            pthread_attr_t attr;
            pthread_attr_init(&attr);
            pthread_attr_setstacksize(&attr, 4 * kRoom);
            pthread_setattr_default_np(&attr);
            LoadWithLittleRoom({{helped, wxString()}}, kRoom);
        },
        testing::ExitedWithCode(0), "");

    // The samples of the long lap take several times the room; the short lap after it loads.
    const int longSamples =
        static_cast<int>(std::min<std::size_t>(180000, 4 * kRoom / sizeof(cCarState)));
    const wxString tooLong = lapfiles::Good("toolong", longSamples);
    const wxString after = lapfiles::Good("after", 200);
    EXPECT_EXIT(
        {
            // The spare thread already runs, as it does once any long lap has been read.
            cHelpOffer start([] {});
            start.Withdraw();
            LoadWithLittleRoom(
                {{tooLong, "Not enough memory to hold the lap"}, {after, wxString()}}, kRoom);
        },
        testing::ExitedWithCode(0), "");
}
