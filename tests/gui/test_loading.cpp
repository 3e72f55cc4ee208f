// Files reach the laps through QueueFile and the loader thread; failures become one line each in
// the messages pane.

#include "app/cloader.h"
#include "app/clog.h"
#include "app/cmainframe.h"
#include "app/crafdroptarget.h"
#include "graphs/cgraph.h"
#include "graphs/cgraphcontainer.h"
#include "graphs/cgraphview.h"
#include "guitestenv.h"
#include "lapdata/clap.h"
#include "model/cmgr.h"
#include "lapfiles.h"
#include "crafwriter.h"
#include "ctrackpathwriter.h"
#include "util/cassertreport.h"
#include "util/cjobhold.h"
#include "util/cobjchecker.h"

#include <gtest/gtest.h>
#include <wx/aui/aui.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/tokenzr.h>

#include <chrono>
#include <cstdio>
#include <thread>

#include <unistd.h>

namespace
{
wxArrayString LogLines(const cMainFrame* frame)
{
    return wxStringTokenize(frame->GetLog()->GetText(), "\n", wxTOKEN_STRTOK);
}

wxArrayString Names(std::initializer_list<const char*> names)
{
    wxArrayString result;
    for (const char* name : names)
        result.Add(name);
    return result;
}

// A track path of another circuit, 500 m off the laps' road, where the laps' own would be; its
// file's name.
wxString WriteOtherCircuitsPath()
{
    const wxString smx = cTestHome::GetPath() + "/smx/BL1.pth";
    if (!wxFileName::Mkdir(cTestHome::GetPath() + "/smx", 0700, wxPATH_MKDIR_FULL))
        return wxString();
    cTrackPathWriter elsewhere;
    for (int i = 0; i < 20; ++i)
    {
        sPathNode node;
        node.x = 500.0f;
        node.y = 5.0f * i;
        elsewhere.nodes.push_back(node);
    }
    return elsewhere.Write(smx) ? smx : wxString();
}

wxArrayString LapNames()
{
    wxArrayString names;
    const cMgr* mgr = cMgr::GetMgr();
    for (size_t i = 0; i < mgr->GetLapCount(); ++i)
        names.Add(mgr->GetLap(i)->GetName());
    return names;
}
} // namespace

using cLoadingTest = cFrameTest;

TEST_F(cLoadingTest, GoodFilesAreHeldInNameOrderWithTheLastLoadedOnTopOfTheRecentList)
{
    const wxString b = lapfiles::Good("b_lap"), a = lapfiles::Good("a_lap"),
                   c = lapfiles::Good("c_lap");
    for (const wxString& name : {b, a, c})
        m_Frame->QueueFile(name);
    EXPECT_TRUE(wxIsBusy());
    ASSERT_TRUE(WaitForLoads());

    EXPECT_EQ(LapNames(), Names({"a_lap", "b_lap", "c_lap"}));
    ASSERT_EQ(m_Frame->GetFileHistory().GetCount(), 3u);
    EXPECT_EQ(m_Frame->GetFileHistory().GetHistoryFile(0), c);
    EXPECT_EQ(m_Frame->GetFileHistory().GetHistoryFile(2), b);
    EXPECT_EQ(m_Frame->GetTitle(), "Trackscope @ Blackwood GP Track");
    // The first lap makes the whole lap the selection.
    EXPECT_EQ(m_Frame->GetSelStart(), 0.0f);
    EXPECT_EQ(m_Frame->GetSelEnd(), cMgr::GetMgr()->GetTrackLength());
    EXPECT_TRUE(m_Frame->GetLog()->GetText().empty());
}

TEST_F(cLoadingTest, EmptyMissingFolderAndLoadedNamesAreDroppedSilentlyWithoutBusyCursor)
{
    const wxString good = lapfiles::Good("held");
    m_Frame->QueueFile(good);
    ASSERT_TRUE(WaitForLoads());

    for (const wxString& name :
         {wxString(), lapfiles::Missing("nowhere"), cTestHome::GetPath() + "/laps", good})
    {
        SCOPED_TRACE(name);
        m_Frame->QueueFile(name);
        EXPECT_FALSE(wxIsBusy());
    }
    Flush();
    EXPECT_EQ(cMgr::GetMgr()->GetLapCount(), 1u);
    EXPECT_TRUE(m_Frame->GetLog()->GetText().empty());
}

TEST_F(cLoadingTest, TheSameFileQueuedTwiceBeforeItArrivesIsHeldOnce)
{
    const wxString good = lapfiles::Good("twice");
    m_Frame->QueueFile(good);
    m_Frame->QueueFile(good);
    ASSERT_TRUE(WaitForLoads());
    EXPECT_EQ(cMgr::GetMgr()->GetLapCount(), 1u);
    EXPECT_EQ(m_Frame->GetFileHistory().GetCount(), 1u);
}

// A lap file copied into another folder, a lap of another layout under the same track code, and
// a track path of another circuit where the laps' own should be: they used to load as two laps,
// as one comparison of two layouts, and under a road the car never drove. Each is one line.
TEST_F(cLoadingTest, TheSameLapTwiceAnotherLayoutAndAnotherCircuitsRoadAreEachOneLine)
{
    const wxString smx = WriteOtherCircuitsPath();
    ASSERT_FALSE(smx.empty());
    const wxString good = lapfiles::Good("good");
    m_Frame->QueueFile(good);
    ASSERT_TRUE(WaitForLoads());
    ASSERT_TRUE(wxRemoveFile(smx));
    EXPECT_EQ(cMgr::GetMgr()->GetTrackPath(), nullptr);

    const wxString copy = cTestHome::GetPath() + "/copied/good_copy.raf";
    ASSERT_TRUE(wxFileName::Mkdir(cTestHome::GetPath() + "/copied", 0700, wxPATH_MKDIR_FULL));
    ASSERT_TRUE(wxCopyFile(good, copy));
    m_Frame->QueueFile(copy);
    m_Frame->QueueFile(lapfiles::OtherLayout("other_layout"));
    ASSERT_TRUE(WaitForLoads());

    const wxArrayString lines = LogLines(m_Frame);
    ASSERT_EQ(lines.GetCount(), 3u) << m_Frame->GetLog()->GetText();
    EXPECT_EQ(lines[0], "Warning loading \"good\": The track path " + smx +
                            " does not match the lap's track; no road drawn");
    EXPECT_EQ(lines[1], "Error loading \"good_copy\": File holds the same lap as \"good\" (same "
                        "player, car, lap time and samples)");
    EXPECT_EQ(lines[2], "Error loading \"other_layout\": File is from another layout of this "
                        "track (BL1 of 60 m, the laps loaded 41 m)");
    EXPECT_EQ(LapNames(), Names({"good"}));
}

// The warning that the track path does not fit a lap came again at every session that brought the
// lap back: it is said once per lap and track path.
TEST_F(cLoadingTest, ATrackPathThatDoesNotFitALapIsSaidOnceAcrossSessions)
{
    const wxString smx = WriteOtherCircuitsPath();
    ASSERT_FALSE(smx.empty());
    const wxString warning =
        "The track path " + smx + " does not match the lap's track; no road drawn";
    const wxString good = lapfiles::Good("said_once");
    const wxString other = lapfiles::Good("said_too", 220);
    const auto warnings = [this, &warning]
    {
        wxArrayString found;
        for (const wxString& line : LogLines(m_Frame))
            if (line.EndsWith(warning))
                found.Add(line);
        return found;
    };
    CloseMainFrame();
    WriteConfigFile("[session]\nrestore=1\n");
    m_Frame = OpenMainFrame();
    ASSERT_NE(m_Frame, nullptr);
    m_Frame->QueueFile(good);
    ASSERT_TRUE(WaitForLoads());
    const auto one = [](const wxString& line)
    {
        wxArrayString lines;
        lines.Add(line);
        return lines;
    };
    EXPECT_EQ(warnings(), one("Warning loading \"said_once\": " + warning));

    // The next session brings the lap back without a word; so does opening it again.
    CloseMainFrame();
    cMgr::DeleteMgr();
    m_Frame = OpenMainFrame();
    ASSERT_NE(m_Frame, nullptr);
    ASSERT_TRUE(WaitForLoads());
    ASSERT_EQ(LapNames(), Names({"said_once"}));
    m_Frame->CloseAll();
    m_Frame->QueueFile(good);
    ASSERT_TRUE(WaitForLoads());
    EXPECT_TRUE(warnings().empty()) << m_Frame->GetLog()->GetText();

    // Another lap under the same road is told of it.
    m_Frame->CloseAll();
    m_Frame->QueueFile(other);
    ASSERT_TRUE(WaitForLoads());
    EXPECT_EQ(warnings(), one("Warning loading \"said_too\": " + warning));
    ASSERT_TRUE(wxRemoveFile(smx));
}

TEST_F(cLoadingTest, EachFailedFileWritesOneErrorLineAndChangesNothingElse)
{
    const wxString good = lapfiles::Good("good");
    m_Frame->QueueFile(good);
    ASSERT_TRUE(WaitForLoads());

    const wxString damaged = lapfiles::Damaged("damaged");
    const wxString notRaf = lapfiles::NotRaf("notes");
    const wxString other = lapfiles::OtherTrack("aston");
    for (const wxString& name : {damaged, notRaf, other})
        m_Frame->QueueFile(name);
    ASSERT_TRUE(WaitForLoads());

    const wxArrayString lines = LogLines(m_Frame);
    ASSERT_EQ(lines.GetCount(), 3u);
    EXPECT_EQ(lines[0], "Error loading \"damaged\": " + lapfiles::LoadError(damaged));
    EXPECT_EQ(lines[1], "Error loading \"notes\": " + lapfiles::LoadError(notRaf));
    EXPECT_EQ(lines[2], "Error loading \"aston\": File is from another track than the laps "
                        "loaded (Blackwood GP Track): File > Open shows it on its own");
    EXPECT_FALSE(lapfiles::LoadError(damaged).empty());

    EXPECT_EQ(LapNames(), Names({"good"}));
    ASSERT_EQ(m_Frame->GetFileHistory().GetCount(), 1u);
    EXPECT_EQ(m_Frame->GetFileHistory().GetHistoryFile(0), good);
    // The hidden pane came up floating for the first error.
    const wxAuiPaneInfo& log = m_Frame->GetAuiMgr().GetPane("log");
    EXPECT_TRUE(log.IsShown());
    EXPECT_TRUE(log.IsFloating());
}

TEST_F(cLoadingTest, ErrorInHiddenPaneShowsOnlyNewLinesAndLibraryLogNeverPopsUp)
{
    wxAuiPaneInfo& log = m_Frame->GetAuiMgr().GetPane("log");
    wxLogMessage("library message while hidden");
    wxLog::FlushActive();
    EXPECT_FALSE(log.IsShown());

    m_Frame->ReportError("first", "ctx");
    m_Frame->ReportError("second", "");
    EXPECT_TRUE(log.IsShown());
    wxArrayString lines = LogLines(m_Frame);
    ASSERT_EQ(lines.GetCount(), 2u);
    EXPECT_EQ(lines[0], "Error ctx: first");
    EXPECT_EQ(lines[1], "Error: second");

    log.Hide();
    m_Frame->GetAuiMgr().Update();
    m_Frame->ReportError("third", "");
    lines = LogLines(m_Frame);
    ASSERT_EQ(lines.GetCount(), 1u);
    EXPECT_EQ(lines[0], "Error: third");

    wxLogWarning("library warning");
    wxLog::FlushActive();
    EXPECT_TRUE(m_Frame->GetLog()->GetText().Contains("library warning"));
}

TEST_F(cLoadingTest, DroppedRafFilesAreAddedAndOtherFilesIgnored)
{
    const wxString first = lapfiles::Good("first");
    m_Frame->QueueFile(first);
    ASSERT_TRUE(WaitForLoads());

    auto* target = dynamic_cast<cRafDropTarget*>(m_Frame->GetDropTarget());
    ASSERT_NE(target, nullptr);
    wxArrayString dropped;
    dropped.Add(lapfiles::Good("dropped"));
    dropped.Add(lapfiles::NotRaf("readme").BeforeLast('.') + ".txt");
    EXPECT_TRUE(target->OnDropFiles(0, 0, dropped));
    ASSERT_TRUE(WaitForLoads());
    EXPECT_EQ(LapNames(), Names({"dropped", "first"}));
    EXPECT_TRUE(m_Frame->GetLog()->GetText().empty());
}

TEST_F(cLoadingTest, RecentFileCommandQueuesThatEntry)
{
    const wxString old = lapfiles::Good("old");
    m_Frame->QueueFile(old);
    ASSERT_TRUE(WaitForLoads());
    m_Frame->CloseAll();
    ASSERT_EQ(cMgr::GetMgr()->GetLapCount(), 0u);

    wxCommandEvent recent(wxEVT_MENU, wxID_FILE1);
    m_Frame->GetEventHandler()->ProcessEvent(recent);
    ASSERT_TRUE(WaitForLoads());
    EXPECT_EQ(LapNames(), Names({"old"}));
}

// Closing the window while files are still queued or being read: the loader is stopped (a read
// that takes long is left to end on its own), laps that never arrived are deleted, and the busy
// cursor is balanced again.
TEST(cLoadingShutdown, ClosingWhileFilesLoadNeitherCrashesNorLeaks)
{
    cMainFrame* frame = OpenMainFrame();
    ASSERT_NE(frame, nullptr);
    for (int i = 0; i < 4; ++i)
        frame->QueueFile(lapfiles::Good(wxString::Format("big%d", i), 60000));
    EXPECT_TRUE(wxIsBusy());
    CloseMainFrame();
    EXPECT_FALSE(wxIsBusy());
    cMgr::DeleteMgr();
    EXPECT_TRUE(RunUntil([] { return cObjChecker::GetCount() == 0; }));
}

// A failed debug assertion reaches the Messages pane also while the window is still being built:
// the lap named on the command line is read meanwhile, and the assertion its samples fail (two
// neighbours at the same time) went to standard error only.
TEST(cLoadingStart, AnAssertionTheFirstLapFailsWhileTheWindowIsBuiltReachesMessages)
{
    // Three samples, the second without a forward direction (three zeros), which no unit
    // vector has.
    cRafWriter w;
    for (int m = 0; m < 3; ++m)
    {
        sRafSample s;
        s.speed = 10.0f;
        s.distance = 0.1f * static_cast<float>(m);
        s.y = s.distance;
        if (m == 1)
            std::fill(std::begin(s.fwd), std::end(s.fwd), 0.0f);
        w.samples.push_back(s);
    }
    const wxString path = cTestHome::GetPath() + "/same_time.raf";
    ASSERT_TRUE(w.Write(path));
    cAssertReport::cCapture capture;
    cMainFrame* frame = OpenMainFrame(path);
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(RunUntil([] { return cMgr::GetMgr()->GetLapCount() == 1; }));
    ASSERT_TRUE(capture.Fired("inconsistent == 0"));
    EXPECT_TRUE(RunUntil(
        [frame]
        {
            return frame->GetLog()->GetText().Contains(
                "1 of 3 samples fail a consistency check (forward vector not of unit length)");
        }))
        << frame->GetLog()->GetText();
    CloseMainFrame();
    cMgr::DeleteMgr();
}

// A lap of one sample is refused for what it is, in one error line, and the window goes on.
TEST_F(cLoadingTest, AOneSampleLapIsRefusedForWhatItIs)
{
    m_Frame->QueueFile(lapfiles::Good("single", 1));
    ASSERT_TRUE(WaitForLoads());
    EXPECT_EQ(cMgr::GetMgr()->GetLapCount(), 0u);
    EXPECT_NE(m_Frame->GetLog()->GetText().Find("File format error (one sample only)"), wxNOT_FOUND)
        << m_Frame->GetLog()->GetText();
}

// A file opened again after it changed is read again, and its lap replaces the old one; a change
// that damages it is reported and leaves the lap shown. Unchanged, it is dropped as before.
TEST_F(cLoadingTest, AChangedFileOpenedAgainIsReadAgain)
{
    const wxString path = lapfiles::Good("changing", 200);
    m_Frame->QueueFile(path);
    ASSERT_TRUE(WaitForLoads());
    ASSERT_EQ(cMgr::GetMgr()->GetLap(0)->GetStateCount(), 200u);

    // Another lap renamed over it, as a simulator saving again does; then one written in place.
    for (const int samples : {300, 250})
    {
        SCOPED_TRACE(samples);
        if (samples == 300)
        {
            const wxString other = lapfiles::Good("other", samples);
            ASSERT_EQ(std::rename(other.fn_str(), path.fn_str()), 0);
        }
        else
            ASSERT_EQ(lapfiles::Good("changing", samples), path);
        m_Frame->QueueFile(path);
        EXPECT_TRUE(wxIsBusy());
        ASSERT_TRUE(WaitForLoads());
        EXPECT_EQ(LapNames(), Names({"changing"}));
        EXPECT_EQ(cMgr::GetMgr()->GetLap(0)->GetStateCount(), static_cast<std::size_t>(samples));
        const cGraph* graph = m_Frame->GetGraphs()->GetView(0)->GetGraph();
        ASSERT_EQ(graph->GetCurveCount(), 1);
        EXPECT_EQ(graph->GetCurve(0)->GetLap(), cMgr::GetMgr()->GetLap(0));
    }
    EXPECT_TRUE(m_Frame->GetLog()->GetText().empty()) << m_Frame->GetLog()->GetText();

    // Unchanged: nothing to read.
    m_Frame->QueueFile(path);
    EXPECT_FALSE(wxIsBusy());

    // Cut short: said each time it is opened, and the lap read before stays.
    ASSERT_EQ(truncate(path.fn_str(), 1024 + 192 * 10), 0);
    for (int attempt = 0; attempt < 2; ++attempt)
    {
        m_Frame->QueueFile(path);
        ASSERT_TRUE(WaitForLoads());
    }
    const wxArrayString lines = LogLines(m_Frame);
    ASSERT_EQ(lines.GetCount(), 2u);
    EXPECT_EQ(lines[0], "Error loading \"changing\": Unexpected end-of-file");
    EXPECT_EQ(lines[1], lines[0]);
    ASSERT_EQ(cMgr::GetMgr()->GetLapCount(), 1u);
    EXPECT_EQ(cMgr::GetMgr()->GetLap(0)->GetStateCount(), 250u);
}

// Each copy of a file is known by the state of the file it was read from. A file changed twice
// before its first reread arrived ends with its newest copy, and is refused again only while it
// stays as that copy was read. A set of the files to read again dropped the newer copy as one
// queued twice, and kept the older one while refusing the file as unchanged.
TEST_F(cLoadingTest, AFileChangedTwiceBeforeItsRereadArrivesEndsWithItsNewestCopy)
{
    const wxString path = lapfiles::Good("twice");
    m_Frame->QueueFile(path);
    ASSERT_TRUE(WaitForLoads());
    // Another lap saved over it, as the simulator saving again does; its driver tells the copies
    // apart.
    const auto saveOver = [&path](const wxString& source)
    {
        cLap lap("source");
        lap.Load(source);
        EXPECT_TRUE(lap.IsLoaded());
        EXPECT_EQ(std::rename(source.fn_str(), path.fn_str()), 0);
        return lap.GetPlayer();
    };

    // The window's loop does not run until both rereads are read: they arrive together.
    cJobHold first(cLoader::kFilePoint, cJobHold::HOLD_UNTILRELEASED, 1);
    saveOver(lapfiles::Good("second"));
    m_Frame->QueueFile(path);
    ASSERT_TRUE(first.WaitForArrivals(1));
    cJobHold next(cLoader::kFilePoint, cJobHold::HOLD_UNTILRELEASED, 1);
    first.Release();
    // The loader takes the next file only once it has read the one before.
    m_Frame->QueueFile(lapfiles::Good("between"));
    ASSERT_TRUE(next.WaitForArrivals(1));
    const wxString third = saveOver(lapfiles::Good("third"));
    m_Frame->QueueFile(path);
    next.Release();
    ASSERT_TRUE(WaitForLoads());

    ASSERT_EQ(LapNames(), Names({"between", "twice"})) << m_Frame->GetLog()->GetText();
    EXPECT_EQ(cMgr::GetMgr()->GetLap(1)->GetPlayer(), third);
    // As read: nothing to read again, until it changes.
    m_Frame->QueueFile(path);
    EXPECT_FALSE(wxIsBusy());
    const wxString fourth = saveOver(lapfiles::Good("fourth"));
    m_Frame->QueueFile(path);
    ASSERT_TRUE(WaitForLoads());
    ASSERT_EQ(cMgr::GetMgr()->GetLapCount(), 2u);
    EXPECT_EQ(cMgr::GetMgr()->GetLap(1)->GetPlayer(), fourth);
    EXPECT_EQ(m_Frame->GetLog()->GetText(), "");
}

// Laps read while the window is busy arrive as a burst of events. The burst is taken in one go,
// after whatever was posted meanwhile, with one update of the window: an event posted while the
// laps' events wait is handled before them, not after an update for each lap.
TEST_F(cLoadingTest, AnEventPostedWhileABurstOfLapsArrivesIsHandledFirst)
{
    constexpr std::size_t kLaps = 200;
    wxArrayString files;
    for (std::size_t i = 0; i < kLaps; ++i)
        files.Add(lapfiles::Good(wxString::Format("burst%03zu", i), 200));
    for (const wxString& name : files)
        m_Frame->QueueFile(name);
    // The event loop does not run meanwhile: the laps' events pile up as they would behind a
    // busy window.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (m_Frame->GetQueueLength() > 0 && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_EQ(m_Frame->GetQueueLength(), 0u);

    bool handled = false;
    std::size_t shownThen = 0;
    m_Frame->CallAfter(
        [&]
        {
            handled = true;
            shownThen = cMgr::GetMgr()->GetLapCount();
        });
    ASSERT_TRUE(RunUntil([&] { return handled; }));
    EXPECT_EQ(shownThen, 0u);

    ASSERT_TRUE(WaitForLoads());
    EXPECT_EQ(cMgr::GetMgr()->GetLapCount(), kLaps);
    EXPECT_EQ(m_Frame->GetGraphs()->GetView(0)->GetGraph()->GetCurveCount(),
              static_cast<int>(kLaps));
    EXPECT_TRUE(m_Frame->GetLog()->GetText().empty());
}
