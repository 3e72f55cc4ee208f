// A watched folder: laps that appear in it, or are replaced, load once they are complete; the
// fastest lap becomes the reference; a folder that goes stops the watching; what is no lap file
// is left alone. Real folders in the test's home, the real watcher and event loop.

#include "app/capp.h"
#include "app/cfileintake.h"
#include "app/cfolderwatch.h"
#include "app/clog.h"
#include "app/cmainframe.h"
#include "crafwriter.h"
#include "graphs/cgraph_y.h"
#include "graphs/cgraphcontainer.h"
#include "graphs/cgraphview.h"
#include "guitestenv.h"
#include "lapdata/ccarstate.h"
#include "lapdata/clap.h"
#include "model/cmgr.h"
#include "util/cjobhold.h"
#include "ui/event.h"

#include <gtest/gtest.h>
#include <wx/aui/aui.h>
#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/timer.h>
#include <wx/statusbr.h>
#include <wx/stopwatch.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace
{
// A lap of the test track driven by driver in lapTimeMs: laps of two drivers are two laps. Laps
// of another sample count are of another layout.
cRafWriter LapOf(const std::string& driver, int lapTimeMs, int samples = 200)
{
    cRafWriter w;
    for (int m = 0; m < samples; ++m)
    {
        sRafSample s;
        s.speed = 20.0f;
        s.distance = 1.0f + 0.2f * m;
        s.y = s.distance;
        s.gear = 3;
        w.samples.push_back(s);
    }
    w.trackLength = 1.0f + 0.2f * samples;
    w.splits[0] = lapTimeMs;
    w.player = driver;
    return w;
}

std::vector<char> BytesOf(const std::string& driver, int lapTimeMs)
{
    return LapOf(driver, lapTimeMs).Build();
}

// Written elsewhere and renamed in: the file appears whole, as a copy finished elsewhere would.
void PutWhole(const wxString& path, const std::string& driver, int lapTimeMs)
{
    const wxString staging = cTestHome::GetPath() + "/staging.raf";
    ASSERT_TRUE(LapOf(driver, lapTimeMs).Write(staging));
    ASSERT_EQ(rename(staging.fn_str(), path.fn_str()), 0);
}

// Runs the event loop for a pause that is itself what is tested (a writer between two pieces).
void Pause(long ms)
{
    wxStopWatch watch;
    RunUntil([&] { return watch.Time() >= ms; }, ms + 5000);
}

cLap* FindLap(const wxString& name)
{
    const cMgr* mgr = cMgr::GetMgr();
    for (std::size_t n = 0; n < mgr->GetLapCount(); ++n)
        if (mgr->GetLap(n)->GetName() == name)
            return mgr->GetLap(n);
    return nullptr;
}

wxString StatusText(cMainFrame* frame)
{
    return frame->GetStatusBar() != nullptr ? frame->GetStatusBar()->GetStatusText() : wxString();
}

class cWatchTest : public cFrameTest
{
protected:
    void SetUp() override
    {
        cFrameTest::SetUp();
        static int s_Count = 0;
        m_Folder = wxString::Format("%s/watched%d", cTestHome::GetPath(), ++s_Count);
        ASSERT_TRUE(wxFileName::Mkdir(m_Folder, 0700, wxPATH_MKDIR_FULL));
    }

    cFileIntake& Intake() { return m_Frame->GetIntake(); }

    // Watching, with the watcher in place in the running event loop.
    void Watch()
    {
        ASSERT_TRUE(Intake().StartWatching(m_Folder));
        Flush();
    }

    // Nothing pending or being looked for in the watcher, nothing queued or being read, every lap
    // taken.
    bool Settled()
    {
        return Intake().GetFolderWatch().GetPendingCount() == 0 &&
               !Intake().GetFolderWatch().IsScanning() && Intake().GetQueueLength() == 0 &&
               !wxIsBusy();
    }

    wxString Path(const wxString& name) const { return m_Folder + "/" + name + ".raf"; }

    wxString m_Folder;
};
} // namespace

TEST_F(cWatchTest, LapWrittenInPiecesWithPausesLoadsOnceCompleteWithoutAnError)
{
    Watch();
    const std::vector<char> bytes = BytesOf("Pieces", 98765);
    const wxString path = Path("pieces");
    {
        wxFFile file(path, "wb");
        ASSERT_TRUE(file.IsOpened());
        const std::size_t third = bytes.size() / 3;
        for (std::size_t start = 0; start < bytes.size(); start += third)
        {
            const std::size_t length = std::min(third, bytes.size() - start);
            ASSERT_EQ(file.Write(bytes.data() + start, length), length);
            file.Flush();
            Pause(cFolderWatch::kSettleMs / 2);
        }
    }
    ASSERT_TRUE(RunUntil([] { return cMgr::GetMgr()->GetLapCount() == 1; }));
    ASSERT_TRUE(RunUntil([&] { return Settled(); }));
    cLap* lap = FindLap("pieces");
    ASSERT_NE(lap, nullptr);
    EXPECT_EQ(lap->GetLapTime(), 98765);
    EXPECT_EQ(lap->GetStateCount(), 200u);
    // Once: the lap loaded is still the one first taken when everything has settled.
    Pause(2 * cFolderWatch::kSettleMs);
    EXPECT_EQ(FindLap("pieces"), lap);
    EXPECT_EQ(m_Frame->GetLog()->GetText(), "");
}

TEST_F(cWatchTest, ReplacedLapIsReadAgainAndTakesThePlaceOfTheOldCopy)
{
    Watch();
    PutWhole(Path("stint"), "Stint", 100000);
    ASSERT_TRUE(RunUntil([] { return FindLap("stint") != nullptr; }));
    ASSERT_TRUE(RunUntil([&] { return Settled(); }));
    EXPECT_EQ(FindLap("stint")->GetLapTime(), 100000);

    PutWhole(Path("stint"), "Stint", 97500);
    ASSERT_TRUE(RunUntil([] { return FindLap("stint")->GetLapTime() == 97500; }));
    EXPECT_EQ(cMgr::GetMgr()->GetLapCount(), 1u);
    EXPECT_EQ(m_Frame->GetLog()->GetText(), "");
}

TEST_F(cWatchTest, TwoHundredLapsCopiedInAtOnceAllLoadWhileTheWindowAnswers)
{
    constexpr int kLaps = 200;
    // Laps long enough that reading them all takes several of the window's turns: laps read
    // before the window takes them arrive together, by design, and tiny laps would all come in
    // one turn with nothing in between to watch.
    constexpr int kSamples = 3000;
    const wxString source = cTestHome::GetPath() + "/copy_source";
    ASSERT_TRUE(wxFileName::Mkdir(source, 0700, wxPATH_MKDIR_FULL));
    for (int n = 0; n < kLaps; ++n)
        ASSERT_TRUE(LapOf(std::to_string(n), 90000 + n, kSamples)
                        .Write(wxString::Format("%s/lap%03d.raf", source, n)));
    Watch();
    for (int n = 0; n < kLaps; ++n)
        ASSERT_TRUE(wxCopyFile(wxString::Format("%s/lap%03d.raf", source, n),
                               wxString::Format("%s/lap%03d.raf", m_Folder, n)));

    // The window answers a timer again and again while a batch of laps is on its way (laps read
    // before the window takes them arrive together, by design, so the count of laps shown may
    // jump); the timer looks at the progress too, since a turn of the loop handles every event
    // pending, laps included, before it returns to the test.
    int answeredWhileLoading = 0;
    bool progressShown = false;
    const auto loaded = [] { return cMgr::GetMgr()->GetLapCount(); };
    wxTimer ticker;
    ticker.Bind(wxEVT_TIMER,
                [&](wxTimerEvent&)
                {
                    if (Intake().GetProgress().IsActive())
                        ++answeredWhileLoading;
                    progressShown =
                        progressShown || Intake().GetProgress().GetText().StartsWith("Loading ");
                });
    ticker.Start(2);
    ASSERT_TRUE(RunUntil([&] { return loaded() == kLaps; }, 120000));
    ticker.Stop();
    ASSERT_TRUE(RunUntil([&] { return Settled(); }));
    EXPECT_GE(answeredWhileLoading, 1);
    EXPECT_TRUE(progressShown);
    EXPECT_FALSE(Intake().GetProgress().IsActive());
    EXPECT_EQ(m_Frame->GetLog()->GetText(), "");
}

// Events were lost (far more files changed at once than the system queues events for): the tree
// is looked at again away from the window's thread, so that a large or slow tree never holds the
// window, and the laps it finds come back and are handed on. A look still on its way when the
// watching stops hands nothing on.
TEST_F(cWatchTest, AfterLostEventsTheTreeIsLookedAtAgainAwayFromTheWindow)
{
    std::vector<wxString> arrived;
    cFolderWatch watch({[&](const wxString& path) { arrived.push_back(path); },
                        [](const wxString& text, const wxString&) { ADD_FAILURE() << text; },
                        [](const wxString& path) { ADD_FAILURE() << path; }});
    // Laps whose events never come: there before the watching began, dated after it.
    ASSERT_TRUE(wxFileName::Mkdir(m_Folder + "/sub", 0700));
    const std::vector<wxString> laps = {m_Folder + "/lost.raf", m_Folder + "/sub/lost.raf"};
    const wxDateTime later = wxDateTime::Now() + wxTimeSpan::Hours(1);
    for (const wxString& path : laps)
    {
        ASSERT_TRUE(LapOf("Lost", 99000).Write(path));
        ASSERT_TRUE(wxFileName(path).SetTimes(nullptr, &later, nullptr));
    }
    ASSERT_EQ(watch.Start(m_Folder), "");
    Flush();

    // Held before it reads anything, as on a share that answers slowly.
    cJobHold slow(cFolderWatch::kScanPoint, cJobHold::HOLD_UNTILRELEASED, 1);
    long queued = 0;
    {
        std::ifstream limit("/proc/sys/fs/inotify/max_queued_events");
        limit >> queued;
    }
    ASSERT_GT(queued, 0);
    for (long n = 0; n <= queued + 1000; ++n)
        ASSERT_TRUE(wxFFile(wxString::Format("%s/note%ld.txt", m_Folder, n), "w").IsOpened());
    ASSERT_TRUE(RunUntil([&] { return slow.GetArrivals() == 1; }));
    bool answered = false;
    wxTheApp->CallAfter([&] { answered = true; });
    ASSERT_TRUE(RunUntil([&] { return answered; }));
    EXPECT_TRUE(watch.IsScanning());
    EXPECT_EQ(watch.GetPendingCount(), 0u);
    slow.Release();
    ASSERT_TRUE(RunUntil([&] { return arrived.size() == laps.size(); }));
    std::sort(arrived.begin(), arrived.end());
    EXPECT_EQ(arrived, laps);
    EXPECT_FALSE(watch.IsScanning());

    // A folder moved in is looked at too; stopped meanwhile, the look hands nothing on.
    cJobHold again(cFolderWatch::kScanPoint, cJobHold::HOLD_UNTILRELEASED, 1);
    const wxString staging = cTestHome::GetPath() + "/staging_folder";
    ASSERT_TRUE(wxFileName::Mkdir(staging, 0700));
    ASSERT_TRUE(LapOf("Moved", 98000).Write(staging + "/moved.raf"));
    ASSERT_EQ(rename(staging.fn_str(), (m_Folder + "/moved").fn_str()), 0);
    ASSERT_TRUE(RunUntil([&] { return again.GetArrivals() == 1; }));
    watch.Stop();
    again.Release();
    ASSERT_TRUE(RunUntil([&] { return !watch.IsScanning(); }));
    Flush();
    EXPECT_EQ(watch.GetPendingCount(), 0u);
    EXPECT_EQ(arrived.size(), laps.size());
}

TEST_F(cWatchTest, FastestLapBecomesTheReferenceAsFasterLapsArrive)
{
    // A graph of the time difference, and one of plain speed that must stay plain.
    cGraphY* time = dynamic_cast<cGraphY*>(m_Frame->GetGraphs()->GetView(0)->GetGraph());
    ASSERT_NE(time, nullptr);
    time->SetChannel(LOGTYPE_TIME, 0);
    time->SetDeltaEnabled(true);
    cGraphView* speedView = m_Frame->AddGraph(GRAPHTYPE_Y, 10000, true);
    cGraphY* speed = dynamic_cast<cGraphY*>(speedView->GetGraph());
    ASSERT_NE(speed, nullptr);
    Watch();

    struct sStep
    {
        const char* name;
        int lapTimeMs;
        const char* best;
        const char* line;
    };
    const sStep steps[] = {
        {"ruiz_lap1", 100000, "ruiz_lap1", "New lap ruiz_lap1: 1:40.000 (the first timed lap)"},
        {"ruiz_lap2", 98339, "ruiz_lap2", "New lap ruiz_lap2: 1:38.339 (new best by 1.661)"},
        {"ruiz_lap3", 98912, "ruiz_lap2", "New lap ruiz_lap3: 1:38.912 (+0.573 to the best)"},
        {"ruiz_lap4", 97000, "ruiz_lap4", "New lap ruiz_lap4: 1:37.000 (new best by 1.339)"},
    };
    for (const sStep& step : steps)
    {
        SCOPED_TRACE(step.name);
        PutWhole(Path(step.name), step.name, step.lapTimeMs);
        ASSERT_TRUE(RunUntil([&] { return FindLap(step.name) != nullptr; }));
        ASSERT_TRUE(RunUntil([&] { return Settled(); }));
        Flush();
        ASSERT_NE(time->GetDeltaLap(), nullptr);
        EXPECT_EQ(time->GetDeltaLap()->GetName(), step.best);
        EXPECT_EQ(speed->GetDeltaLap(), nullptr);
        EXPECT_EQ(StatusText(m_Frame), step.line);
    }

    // A lap the user picked stays the reference however fast the laps that come after it.
    PostSetReference(REFERENCE_LAP, cObjRef<cLap>::Of(FindLap("ruiz_lap3")));
    ASSERT_TRUE(RunUntil([&] { return time->GetDeltaLap() == FindLap("ruiz_lap3"); }));
    PutWhole(Path("ruiz_lap5"), "ruiz_lap5", 95000);
    ASSERT_TRUE(RunUntil([&] { return FindLap("ruiz_lap5") != nullptr && Settled(); }));
    Flush();
    EXPECT_EQ(time->GetDeltaLap()->GetName(), "ruiz_lap3");
    EXPECT_EQ(StatusText(m_Frame), "New lap ruiz_lap5: 1:35.000 (new best by 2.000)");
}

TEST_F(cWatchTest, RemovedFolderStopsTheWatchingWithAMessageAndKeepsTheLaps)
{
    Watch();
    PutWhole(Path("kept"), "Kept", 99000);
    ASSERT_TRUE(RunUntil([] { return FindLap("kept") != nullptr; }));
    ASSERT_TRUE(RunUntil([&] { return Settled(); }));

    ASSERT_TRUE(wxFileName::Rmdir(m_Folder, wxPATH_RMDIR_RECURSIVE));
    ASSERT_TRUE(RunUntil([&] { return !Intake().IsWatching(); }));
    EXPECT_NE(m_Frame->GetLog()->GetText().Find("The watched folder is gone; watching stopped"),
              wxNOT_FOUND);
    EXPECT_NE(FindLap("kept"), nullptr);
    EXPECT_EQ(Intake().GetWatchedFolder(), "");
}

TEST_F(cWatchTest, PipesLinksAndLinkLoopsNamedLikeLapsAreLeftAlone)
{
    const wxString fifo = Path("pipe");
    ASSERT_EQ(mkfifo(fifo.fn_str(), 0600), 0);
    ASSERT_EQ(symlink(".", (m_Folder + "/loop").fn_str()), 0);
    ASSERT_EQ(symlink("/dev/null", Path("device").fn_str()), 0);
    Watch();
    // Made while watched too, and a good lap after them that must still come.
    ASSERT_EQ(mkfifo(Path("pipe2").fn_str(), 0600), 0);
    ASSERT_EQ(symlink("/dev/zero", Path("device2").fn_str()), 0);
    ASSERT_TRUE(wxFileName::Mkdir(m_Folder + "/sub", 0700));
    ASSERT_EQ(symlink("..", (m_Folder + "/sub/up").fn_str()), 0);
    PutWhole(m_Folder + "/sub/good.raf", "Good", 99000);

    ASSERT_TRUE(RunUntil([] { return FindLap("good") != nullptr; }));
    ASSERT_TRUE(RunUntil([&] { return Settled(); }));
    EXPECT_EQ(cMgr::GetMgr()->GetLapCount(), 1u);
    EXPECT_EQ(m_Frame->GetLog()->GetText(), "");
    struct stat st;
    ASSERT_EQ(lstat(fifo.fn_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

TEST_F(cWatchTest, FileRenamedAwayBeforeItIsReadIsNoError)
{
    Watch();
    PutWhole(Path("fleeting"), "Fleeting", 99000);
    // Gone again before the watcher counts it complete.
    ASSERT_EQ(rename(Path("fleeting").fn_str(), (cTestHome::GetPath() + "/away.raf").fn_str()), 0);
    PutWhole(Path("stays"), "Stays", 99000);
    ASSERT_TRUE(RunUntil([] { return FindLap("stays") != nullptr; }));
    ASSERT_TRUE(RunUntil([&] { return Settled(); }));
    EXPECT_EQ(FindLap("fleeting"), nullptr);
    EXPECT_EQ(m_Frame->GetLog()->GetText(), "");
}

TEST_F(cWatchTest, MissingFolderIsRefusedWithAnErrorLine)
{
    EXPECT_FALSE(Intake().StartWatching(m_Folder + "/nothing"));
    EXPECT_FALSE(Intake().IsWatching());
    EXPECT_NE(m_Frame->GetLog()->GetText().Find("The folder does not exist"), wxNOT_FOUND);
}

TEST(cWatchSession, TheWatchedFolderComesBackWithTheSession)
{
    RemoveConfigFile();
    WriteConfigFile("[session]\nrestore=1\n");
    const wxString folder = cTestHome::GetPath() + "/session_watch";
    ASSERT_TRUE(wxFileName::Mkdir(folder, 0700, wxPATH_MKDIR_FULL));
    cMainFrame* frame = OpenMainFrame();
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(frame->GetIntake().StartWatching(folder));
    CloseMainFrame();
    cMgr::DeleteMgr();

    frame = OpenMainFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->GetIntake().IsWatching());
    EXPECT_EQ(frame->GetIntake().GetWatchedFolder(), folder);
    // Stopped, it stays stopped.
    frame->GetIntake().StopWatching();
    CloseMainFrame();
    cMgr::DeleteMgr();
    frame = OpenMainFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_FALSE(frame->GetIntake().IsWatching());
    CloseMainFrame();
    cMgr::DeleteMgr();
}

TEST(cWatchOptions, WatchAndHelpAreTakenOutOfTheCommandLine)
{
    struct sCase
    {
        std::vector<std::string> raw;
        std::vector<std::string> left;
        const char* watch;
        bool help;
        bool error;
    };
    const sCase cases[] = {
        {{"trackscope", "--watch", "/laps", "a.raf"},
         {"trackscope", "a.raf"},
         "/laps",
         false,
         false},
        {{"trackscope", "a.raf", "--watch=/laps"}, {"trackscope", "a.raf"}, "/laps", false, false},
        {{"trackscope", "--help"}, {"trackscope"}, "", true, false},
        {{"trackscope", "--watch"}, {"trackscope", "--watch"}, "", false, true},
        {{"trackscope", "b.raf"}, {"trackscope", "b.raf"}, "", false, false},
    };
    for (const sCase& c : cases)
    {
        std::vector<std::string> raw = c.raw;
        wxArrayString args;
        for (const std::string& arg : raw)
            args.Add(arg);
        const cApp::sOptions options = cApp::TakeOptions(raw, args);
        EXPECT_EQ(raw, c.left);
        EXPECT_EQ(options.m_Watch, c.watch);
        EXPECT_EQ(options.m_Help, c.help);
        EXPECT_EQ(!options.m_Error.empty(), c.error);
        if (!c.error)
        {
            EXPECT_EQ(cApp::FindFileArgument(raw, args), c.left.size() > 1 ? c.left[1] : "");
        }
    }
}

// The watched folder renamed away and another made under its name (laps put aside for a fresh
// folder): the new folder is watched in its place and its laps load. Taken for the old one, the
// watch went on watching the folder renamed away, loaded nothing from either and said nothing.
// Once the folder is gone with none in its place, watching stops with a line.
TEST_F(cWatchTest, AFolderMadeInPlaceOfTheWatchedOneIsWatchedInstead)
{
    Watch();
    PutWhole(Path("before"), "Before", 99000);
    ASSERT_TRUE(RunUntil([] { return FindLap("before") != nullptr; }));
    ASSERT_TRUE(RunUntil([&] { return Settled(); }));

    const wxString aside = m_Folder + ".old";
    ASSERT_EQ(rename(m_Folder.fn_str(), aside.fn_str()), 0);
    ASSERT_TRUE(wxFileName::Mkdir(m_Folder, 0700));
    PutWhole(Path("fresh"), "Fresh", 98000);
    PutWhole(aside + "/aside.raf", "Aside", 97000);
    ASSERT_TRUE(RunUntil([] { return FindLap("fresh") != nullptr; }));
    ASSERT_TRUE(RunUntil([&] { return Settled(); }));
    EXPECT_TRUE(Intake().IsWatching());
    EXPECT_EQ(Intake().GetWatchedFolder(), m_Folder);
    // Written later too.
    PutWhole(Path("later"), "Later", 98500);
    ASSERT_TRUE(RunUntil([] { return FindLap("later") != nullptr; }));
    ASSERT_TRUE(RunUntil([&] { return Settled(); }));
    EXPECT_EQ(FindLap("aside"), nullptr);
    EXPECT_EQ(m_Frame->GetLog()->GetText(), "");

    ASSERT_EQ(rename(m_Folder.fn_str(), (m_Folder + ".gone").fn_str()), 0);
    ASSERT_TRUE(RunUntil([&] { return !Intake().IsWatching(); }));
    EXPECT_EQ(m_Frame->GetLog()->GetText(),
              wxString::Format("Error watching \"%s\": The watched folder is gone; watching "
                               "stopped\n",
                               m_Folder));
}

// Every folder that comes into the watched tree is watched, at any depth and however it comes,
// and what it already holds is read. Only a single new folder was: the toolkit watches a folder
// made in a watched one, but not the folders made in it before it watched it, nor a folder moved
// in, nor a new folder under the name of one that moved away.
TEST_F(cWatchTest, LapsInFoldersThatCameIntoTheTreeLoad)
{
    Watch();
    const wxString outside = cTestHome::GetPath() + "/outside";
    ASSERT_TRUE(wxFileName::Mkdir(outside, 0700));
    const auto mkdirs = [&](const wxString& path)
    { ASSERT_TRUE(wxFileName::Mkdir(path, 0700, wxPATH_MKDIR_FULL)); };
    const auto move = [](const wxString& from, const wxString& to)
    { ASSERT_EQ(rename(from.fn_str(), to.fn_str()), 0); };
    // Until a lap put into the watched folder has loaded: the watcher's events come in order, so
    // by then it has taken in every change made to the tree before, and looked at what it found.
    int markers = 0;
    const auto takenIn = [&]
    {
        const wxString name = wxString::Format("marker%d", ++markers);
        PutWhole(Path(name), name.ToStdString(), 90000 + markers);
        ASSERT_TRUE(RunUntil([&] { return FindLap(name) != nullptr && Settled(); }));
    };
    struct sCase
    {
        const char* what;
        std::function<void()> arrange;
        // Whether the laps are written at once or once the watch has taken in the folders.
        bool takenInFirst;
        std::vector<wxString> laps;
    };
    const sCase cases[] = {
        {"folders made at once, a lap written at once",
         [&] { mkdirs(m_Folder + "/x/y"); },
         false,
         {"x/y/at_once"}},
        {"folders made at once, a lap written later",
         [&] { mkdirs(m_Folder + "/a/b/c/d"); },
         true,
         {"a/b/c/d/later"}},
        {"a folder moved in, laps written in it later",
         [&]
         {
             mkdirs(outside + "/in/sub");
             move(outside + "/in", m_Folder + "/in");
         },
         true,
         {"in/into_moved", "in/sub/into_moved_sub"}},
        {"a folder moved in with a lap",
         [&]
         {
             mkdirs(outside + "/full/deep");
             PutWhole(outside + "/full/deep/held.raf", "Held", 99500);
             move(outside + "/full", m_Folder + "/full");
         },
         true,
         {}},
        {"a folder moved inside the tree",
         [&]
         {
             mkdirs(m_Folder + "/e1");
             takenIn();
             move(m_Folder + "/e1", m_Folder + "/e2");
         },
         true,
         {"e2/into_renamed"}},
        {"a folder moved out, another made under its name",
         [&]
         {
             mkdirs(m_Folder + "/s");
             takenIn();
             move(m_Folder + "/s", outside + "/s_out");
             mkdirs(m_Folder + "/s");
         },
         true,
         {"s/into_new"}},
    };
    int time = 95000;
    std::size_t laps = 0;
    for (const sCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        c.arrange();
        if (c.takenInFirst)
            takenIn();
        std::vector<wxString> names;
        for (const wxString& lap : c.laps)
        {
            names.push_back(wxFileName(lap).GetName());
            PutWhole(m_Folder + "/" + lap + ".raf", names.back().ToStdString(), ++time);
        }
        if (c.laps.empty())
            names.push_back("held");
        ASSERT_TRUE(RunUntil(
            [&]
            {
                return std::all_of(names.begin(), names.end(),
                                   [](const wxString& name) { return FindLap(name) != nullptr; });
            }));
        ASSERT_TRUE(RunUntil([&] { return Settled(); }));
        laps += names.size();
    }
    EXPECT_EQ(cMgr::GetMgr()->GetLapCount(), laps + static_cast<std::size_t>(markers));
    EXPECT_EQ(m_Frame->GetLog()->GetText(), "");
}

// A lap written slowly, its pieces further apart than the watch waits for a file to settle,
// loads once complete with nothing reported on the way (each pause gave an "Unexpected
// end-of-file" line, a beep and the Messages pop-up). One left short is reported once it has
// stayed so for longer than a writer pauses, and only once; completed after all, it loads.
TEST_F(cWatchTest, ALapWrittenSlowlyIsNeverReportedAndOneLeftShortIsReportedOnce)
{
    const wxAuiPaneInfo& log = m_Frame->GetAuiMgr().GetPane("log");
    Watch();
    const std::vector<char> bytes = BytesOf("Slow", 98765);
    {
        wxFFile file(Path("slow"), "wb");
        ASSERT_TRUE(file.IsOpened());
        constexpr std::size_t kPieces = 6;
        const std::size_t piece = bytes.size() / kPieces + 1;
        for (std::size_t start = 0; start < bytes.size(); start += piece)
        {
            const std::size_t length = std::min(piece, bytes.size() - start);
            ASSERT_EQ(file.Write(bytes.data() + start, length), length);
            file.Flush();
            Pause(cFolderWatch::kSettleMs * 3 / 2);
            EXPECT_EQ(m_Frame->GetLog()->GetText(), "") << start;
            EXPECT_FALSE(log.IsShown()) << start;
        }
    }
    ASSERT_TRUE(RunUntil([] { return FindLap("slow") != nullptr; }));
    ASSERT_TRUE(RunUntil([&] { return Settled(); }));
    EXPECT_EQ(FindLap("slow")->GetLapTime(), 98765);
    EXPECT_EQ(m_Frame->GetLog()->GetText(), "");

    const std::vector<char> other = BytesOf("Short", 97531);
    const std::size_t cut = other.size() / 3;
    wxFFile file(Path("short"), "wb");
    ASSERT_TRUE(file.IsOpened());
    ASSERT_EQ(file.Write(other.data(), cut), cut);
    file.Flush();
    const wxStopWatch sinceWritten;
    // Read and found short by now, but a writer may only be pausing.
    Pause(3 * cFolderWatch::kSettleMs);
    EXPECT_EQ(m_Frame->GetLog()->GetText(), "");
    ASSERT_TRUE(RunUntil([&] { return !m_Frame->GetLog()->GetText().empty(); }));
    EXPECT_GE(sinceWritten.Time(), cFolderWatch::kQuietMs);
    const wxString once = "Error loading \"short\": Unexpected end-of-file\n";
    EXPECT_EQ(m_Frame->GetLog()->GetText(), once);
    ASSERT_TRUE(RunUntil([&] { return Settled(); }));
    Pause(3 * cFolderWatch::kSettleMs);
    EXPECT_EQ(m_Frame->GetLog()->GetText(), once);

    const std::size_t rest = other.size() - cut;
    ASSERT_EQ(file.Write(other.data() + cut, rest), rest);
    file.Close();
    ASSERT_TRUE(RunUntil([] { return FindLap("short") != nullptr; }));
    EXPECT_EQ(m_Frame->GetLog()->GetText(), once);
}

// A watched lap whose header lap time its samples outlast has none: it is named so in the status
// line and never becomes the reference (one of 1 ms became "new best by 99.033" and the
// reference of every graph).
TEST_F(cWatchTest, ALapTimeItsSamplesOutlastNeverMakesTheBestLap)
{
    cGraphY* time = dynamic_cast<cGraphY*>(m_Frame->GetGraphs()->GetView(0)->GetGraph());
    ASSERT_NE(time, nullptr);
    time->SetChannel(LOGTYPE_TIME, 0);
    time->SetDeltaEnabled(true);
    Watch();
    PutWhole(Path("ruiz_lap1"), "ruiz_lap1", 99034);
    ASSERT_TRUE(RunUntil([] { return FindLap("ruiz_lap1") != nullptr; }));
    ASSERT_TRUE(RunUntil([&] { return Settled(); }));
    // Its 200 samples take 2.04 s.
    PutWhole(Path("ruiz_lap2"), "ruiz_lap2", 1);
    ASSERT_TRUE(RunUntil([] { return FindLap("ruiz_lap2") != nullptr; }));
    ASSERT_TRUE(RunUntil([&] { return Settled(); }));
    Flush();
    EXPECT_EQ(StatusText(m_Frame), "New lap ruiz_lap2: no lap time");
    ASSERT_NE(time->GetDeltaLap(), nullptr);
    EXPECT_EQ(time->GetDeltaLap()->GetName(), "ruiz_lap1");
}
