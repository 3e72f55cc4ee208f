// Files reach the laps through QueueFile and the loader thread; failures become one line each in
// the messages pane.

#include "app/clog.h"
#include "app/cmainframe.h"
#include "app/crafdroptarget.h"
#include "guitestenv.h"
#include "lapdata/clap.h"
#include "lapdata/cmgr.h"
#include "lapfiles.h"
#include "util/cobjchecker.h"

#include <gtest/gtest.h>
#include <wx/aui/aui.h>
#include <wx/log.h>
#include <wx/tokenzr.h>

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
    EXPECT_EQ(lines[2], "Error loading \"aston\": File contains data from a different track (AS1)");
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
