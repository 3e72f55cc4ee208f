// The lap browser: a real dialog over lap files the writer puts in a temporary folder, shown
// modally as the main window shows it, with its question boxes answered through its prompts.

#include "app/cmainframe.h"
#include "ui/event.h"
#include "ui/menuids.h"
#include "ui/settingskeys.h"
#include "crafwriter.h"
#include "filedlg/cfiledlg.h"
#include "filedlg/cfiledlglist.h"
#include "filedlg/cfiledlgprompts.h"
#include "filedlg/cfiledlgscan.h"
#include "guitestenv.h"
#include "lapdata/clap.h"
#include "model/cmgr.h"
#include "util/cassertreport.h"
#include "util/cjobhold.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/dir.h>
#include <wx/fileconf.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/listctrl.h>
#include <wx/settings.h>
#include <wx/sstream.h>
#include <wx/stopwatch.h>
#include <wx/uiaction.h>

#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <limits>
#include <memory>
#include <vector>

namespace
{
// Each browser test writes RAF files with Lap and Write, then has the dialog read the folder in
// one of two ways: Prepare works on a dialog that is not shown, and RunWith runs the test body
// inside the modal loop. The reading goes on apart from the window, so the tests wait for
// IsReading to turn false before they compare rows and choices. The fixture and the scripted
// prompts share one sAnswers, which is set before an action and inspected after it. Tests of the
// main window write the configuration file first, then open the frame, send it a menu command and
// close it. The last test compares row data without any window.
const wxColour kGrey(150, 150, 150);

// A lap that loads, of car XF GTI on Blackwood GP Track unless edited.
cRafWriter Lap(const std::function<void(cRafWriter&)>& edit = [](cRafWriter&) {})
{
    cRafWriter w;
    for (int m = 0; m < 20; ++m)
    {
        sRafSample s;
        s.speed = 20.0f;
        // With m from 0 to 19 the distances run 1.0, 1.2 and so on up to 4.8, so each sample lies
        // further on than the one before, and y is given the same value.
        s.distance = 1.0f + 0.2f * m;
        s.y = s.distance;
        w.samples.push_back(s);
    }
    // The edit comes last, so it can override header fields and samples alike; the default edit
    // changes nothing.
    edit(w);
    return w;
}

// What the test answers to the dialog's questions, and the questions it was asked.
struct sAnswers
{
    struct sAsked
    {
        wxString text;
        wxString caption;
    };
    // Starts as no, so a test that wants files deleted has to set it first. With the default, the
    // question is recorded and the files stay.
    bool yes = false;
    // False plays the user who cancels the box: AskText then leaves the value alone and returns
    // false.
    bool giveText = true;
    wxString text;
    wxString offeredText; // the text the rename box started with
    bool giveFolder = true;
    wxString folder;
    // Questions and errors pile up over the whole test in the order asked; a test that counts them
    // per step has to clear them itself.
    std::vector<sAsked> questions;
    std::vector<sAsked> errors;
    int textAsked = 0;
};

// Keeps a reference to the fixture's answers instead of a copy, because the dialog owns this
// object once SetPrompts has taken it. A test can therefore change the next answer or read the
// record at any time, and the answers must live as long as the dialog may ask.
class cScriptedPrompts : public cFileDlgPrompts
{
public:
    explicit cScriptedPrompts(sAnswers& answers) : m_Answers(answers) {}

    bool AskYesNo(wxWindow*, const wxString& text, const wxString& caption) override
    {
        m_Answers.questions.push_back({text, caption});
        return m_Answers.yes;
    }
    bool AskText(wxWindow*, const wxString& message, const wxString& caption,
                 wxString& value) override
    {
        ++m_Answers.textAsked;
        // The value goes both ways: on entry it holds the name the dialog suggests, so it has to
        // be saved before the answer overwrites it.
        m_Answers.offeredText = value;
        // The wording is checked here at each call, so the rename tests need to look only at the
        // names and the errors.
        EXPECT_EQ(message, "New name for file");
        EXPECT_EQ(caption, "Rename file");
        if (m_Answers.giveText)
            value = m_Answers.text;
        return m_Answers.giveText;
    }
    void ShowError(wxWindow*, const wxString& text, const wxString& caption) override
    {
        m_Answers.errors.push_back({text, caption});
    }
    bool AskFolder(wxWindow*, wxString& folder) override
    {
        // The folder is handed over as the test set it and the call is not recorded, so a test
        // sets the folder before it presses the button.
        if (m_Answers.giveFolder)
            folder = m_Answers.folder;
        return m_Answers.giveFolder;
    }

private:
    sAnswers& m_Answers;
};

// Gives each test its own folder, parent window and dialog. Googletest builds a new fixture for
// each test, so the answers start from their defaults every time.
class FileDlgTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_Folder = cTestHome::GetPath() + "/browser";
        // A run that broke off may have left its folder behind, and those laps would turn up as
        // extra rows. The result is ignored because usually there is nothing to remove.
        wxFileName::Rmdir(m_Folder, wxPATH_RMDIR_RECURSIVE);
        ASSERT_TRUE(wxFileName::Mkdir(m_Folder, 0700, wxPATH_MKDIR_FULL));
        m_Parent =
            new wxFrame(nullptr, wxID_ANY, "lap browser test", wxPoint(0, 0), wxSize(300, 200));
        m_Parent->Show();
        m_Dlg = new cFileDlg(m_Parent);
        // The prompts are replaced before any test acts; a real question box would wait for a user
        // and hold up the run.
        m_Dlg->SetPrompts(std::make_unique<cScriptedPrompts>(m_Answers));
    }
    void TearDown() override
    {
        // Top-level windows are not deleted inside Destroy but later, when events are processed.
        // Flush therefore comes before the laps and the folder are cleared.
        m_Dlg->Destroy();
        m_Parent->Destroy();
        Flush();
        cMgr::GetMgr()->Clear();
        wxFileName::Rmdir(m_Folder, wxPATH_RMDIR_RECURSIVE);
    }

    wxString Write(const wxString& relative, const cRafWriter& w = Lap())
    {
        // The name is relative and has no extension: "sub/lap1" becomes sub/lap1.raf in the test
        // folder, and the subfolder is made on the way. A folder that could not be made shows up
        // as a failed write just below.
        const wxString path = m_Folder + "/" + relative + ".raf";
        wxFileName::Mkdir(wxFileName(path).GetPath(), 0700, wxPATH_MKDIR_FULL);
        EXPECT_TRUE(w.Write(path));
        return path;
    }
    void SetDate(const wxString& relative, int year)
    {
        // Noon keeps the time far from midnight, so the year 2021 shows as 2021-06-01 in the Date
        // column. Only the modification time is given.
        const wxDateTime when(1, wxDateTime::Jun, year, 12, 0, 0);
        ASSERT_TRUE(
            wxFileName(m_Folder + "/" + relative + ".raf").SetTimes(nullptr, &when, nullptr));
    }

    // Shows the dialog modally and runs the body inside its modal loop; a dialog still shown
    // afterwards is cancelled.
    int RunWith(const std::function<void()>& body, bool add = false)
    {
        // Run returns only when the modal loop has ended, so the body must be queued before it;
        // the loop then picks it up as its first work. The body is copied into the queued call.
        m_Dlg->CallAfter(
            [this, body]
            {
                EXPECT_TRUE(RunUntil([this] { return !m_Dlg->IsReading(); }));
                body();
                // A body that pressed Open has already ended the loop. Without this check the
                // dialog would be ended a second time, and its result could no longer be told from
                // a cancel.
                if (m_Dlg->IsModal())
                    m_Dlg->EndModal(wxID_CANCEL);
            });
        return m_Dlg->Run(add ? "Add RAF file(s)" : "Open RAF file(s)", m_Folder, add);
    }
    // Prepares the dialog as Run does and waits until the folder is read.
    void Prepare(bool add = false)
    {
        // The dialog stays hidden here, so tests that start this way send their events with Press
        // and Pick; Click and ClickHeader need a window on the screen.
        m_Dlg->Prepare("Open RAF file(s)", m_Folder, add);
        EXPECT_TRUE(RunUntil([this] { return !m_Dlg->IsReading(); }));
    }

    wxListView* List() const { return m_Dlg->GetList(); }
    wxString Cell(long row, int column) const { return List()->GetItemText(row, column); }
    // The texts come in the order displayed, so one comparison checks the filter and the sorting
    // together.
    std::vector<wxString> Column(int column) const
    {
        std::vector<wxString> texts;
        for (long row = 0; row < List()->GetItemCount(); ++row)
            texts.push_back(Cell(row, column));
        return texts;
    }
    // Compares the whole text of the first column, so "lap1" does not find "sub/lap1". The result
    // is -1 when no row has the name.
    long RowNamed(const wxString& name) const { return List()->FindItem(-1, name); }
    bool IsGrey(const wxString& name) const
    {
        // Needs a name that is in the table: for any other, RowNamed gives -1 and the colour tells
        // nothing about the file.
        return List()->GetItemTextColour(RowNamed(name)) == kGrey;
    }
    wxString Header(int column) const
    {
        wxListItem item;
        // GetColumn fills in only the fields the mask asks for; without the text mask the title
        // would come back empty.
        item.SetMask(wxLIST_MASK_TEXT);
        List()->GetColumn(column, item);
        return item.GetText();
    }
    void SelectOnly(const std::vector<wxString>& names)
    {
        // Everything is deselected first because the dialog selects a row by itself after a
        // reading. An empty list of names leaves no selection.
        for (long row = 0; row < List()->GetItemCount(); ++row)
            List()->Select(row, false);
        for (const wxString& name : names)
            List()->Select(RowNamed(name));
        // Lets the selection events be handled, so that the buttons are up to date when the test
        // looks at them.
        Flush();
    }
    wxButton* Button(const wxString& label) const
    {
        // The label is compared with its ampersand, as in "&Open". A label no button has is
        // reported as a failure here and gives a null pointer.
        for (wxWindow* child : m_Dlg->GetChildren())
            if (auto* button = dynamic_cast<wxButton*>(child);
                button && button->GetLabel() == label)
                return button;
        ADD_FAILURE() << "no button " << label;
        return nullptr;
    }
    wxChoice* Choice(int index) const
    {
        // The choices are told apart only by their order among the dialog's children, car before
        // track. A change in the order of creation would swap CarChoice and TrackChoice; an index
        // out of range throws from at().
        std::vector<wxChoice*> choices;
        for (wxWindow* child : m_Dlg->GetChildren())
            if (auto* choice = dynamic_cast<wxChoice*>(child))
                choices.push_back(choice);
        return choices.at(static_cast<std::size_t>(index));
    }
    wxChoice* CarChoice() const { return Choice(0); }
    wxChoice* TrackChoice() const { return Choice(1); }
    static std::vector<wxString> Entries(wxChoice* choice)
    {
        const wxArrayString strings = choice->GetStrings();
        return {strings.begin(), strings.end()};
    }
    // Picks an entry as the user would, with the event the choice sends.
    static void Pick(wxChoice* choice, const wxString& entry)
    {
        // Setting the selection from code sends no event, so the one a user's choice would cause
        // is built and sent by hand. The selection must be set first, because the event carries
        // its index.
        choice->SetStringSelection(entry);
        wxCommandEvent event(wxEVT_CHOICE, choice->GetId());
        event.SetEventObject(choice);
        event.SetInt(choice->GetSelection());
        event.SetString(entry);
        choice->ProcessWindowEvent(event);
    }
    // The button's own event, as a click sends it; for a dialog that is not shown.
    static void Press(wxButton* button)
    {
        wxCommandEvent event(wxEVT_BUTTON, button->GetId());
        event.SetEventObject(button);
        button->ProcessWindowEvent(event);
        Flush();
    }
    // A real click in the middle of a window.
    static void Click(wxWindow* window)
    {
        wxUIActionSimulator sim;
        // Position plus half the size is the centre in screen coordinates, so the window has to be
        // visible and not covered there. Flush lets the move be handled before the button goes
        // down.
        sim.MouseMove(window->GetScreenRect().GetPosition() + window->GetSize() / 2);
        Flush();
        sim.MouseClick();
        Flush();
    }
    // A real click on a column's header: the generic list draws its header in a window of its
    // own above the rows.
    void ClickHeader(int column)
    {
        wxWindow* header = nullptr;
        // Both the header and the area of the rows may start at the top of the list, so of the
        // children at height 0 the lowest one is taken as the header.
        for (wxWindow* child : List()->GetChildren())
            if (child->GetPosition().y == 0 &&
                (header == nullptr || child->GetSize().y < header->GetSize().y))
                header = child;
        ASSERT_NE(header, nullptr);
        // Adds up the widths of the columns to the left and goes 10 pixels into the wanted one.
        // With widths of 200 and 60, column 2 is clicked at x = 270. This holds as long as the
        // table is not scrolled sideways.
        int x = 0;
        for (int c = 0; c < column; ++c)
            x += List()->GetColumnWidth(c);
        wxUIActionSimulator sim;
        sim.MouseMove(header->ClientToScreen(wxPoint(x + 10, header->GetSize().y / 2)));
        Flush();
        // Two clicks in a row on a header would make a double click, which does not sort.
        wxStopWatch sinceLast;
        RunUntil(
            [&]
            { return sinceLast.Time() > wxSystemSettings::GetMetric(wxSYS_DCLICK_MSEC) + 100; });
        // Sorting changes the mark in the title, for example from "Car" to "> Car", so a changed
        // title tells that the click has been handled.
        const wxString before = Header(column);
        sim.MouseClick();
        RunUntil([&] { return Header(column) != before; });
    }
    std::vector<wxString> FilesOnDisk() const
    {
        wxArrayString files;
        wxDir::GetAllFiles(m_Folder, &files);
        files.Sort();
        std::vector<wxString> names;
        // Cuts off the test folder and the slash after it, which leaves names such as
        // "sub/best.raf". Subfolders are included, so a file moved to another place inside the
        // test folder would be noticed.
        for (const wxString& f : files)
            names.push_back(f.Mid(m_Folder.length() + 1));
        return names;
    }

    wxString m_Folder;
    wxFrame* m_Parent = nullptr;
    cFileDlg* m_Dlg = nullptr;
    sAnswers m_Answers;
};
} // namespace

TEST_F(FileDlgTest, SubfolderRowsUseTheSeparatorAndOpenReturnsFullPaths)
{
    Write("lap1");
    Write("sub/lap1");
    wxArrayString paths;
    const int code = RunWith(
        [&]
        {
            EXPECT_EQ(Column(0), (std::vector<wxString>{"lap1", "sub/lap1"}));
            SelectOnly({"sub/lap1"});
            Click(Button("&Open"));
            // Waits for the click to take effect. Otherwise RunWith would still find the dialog
            // modal and cancel it, and the code would not be wxID_OK.
            RunUntil([this] { return !m_Dlg->IsModal(); });
        });
    EXPECT_EQ(code, wxID_OK);
    // The paths are asked for after the modal loop has ended, so the dialog has to keep its rows
    // and selection when it closes.
    m_Dlg->GetSelectedPaths(paths);
    ASSERT_EQ(paths.size(), 1u);
    EXPECT_EQ(paths[0], m_Folder + "/sub/lap1.raf");
    EXPECT_EQ(m_Dlg->GetFolder(), m_Folder);
    EXPECT_EQ(m_Dlg->GetTitle(), "Open RAF file(s)");
}

TEST_F(FileDlgTest, AnEmptyFolderMeansTheWorkingFolder)
{
    Write("here");
    const wxString before = wxGetCwd();
    ASSERT_TRUE(wxSetWorkingDirectory(m_Folder));
    m_Dlg->Prepare("Open RAF file(s)", wxString(), false);
    // The old working folder is restored before the reading has been waited for, so the dialog has
    // to fix the full path inside Prepare; the folder checked below would otherwise be a different
    // one.
    wxSetWorkingDirectory(before);
    ASSERT_TRUE(RunUntil([this] { return !m_Dlg->IsReading(); }));
    EXPECT_EQ(m_Dlg->GetFolder(), m_Folder);
    EXPECT_EQ(Column(0), std::vector<wxString>{"here"});
}

TEST_F(FileDlgTest, RowsShowTheHeaderAndGreyWhatTheReaderWouldRefuse)
{
    Write("three-splits", Lap(
                              [](cRafWriter& w)
                              {
                                  // The last of the splits in use is the lap time: 83456 ms is one
                                  // minute (60000) and 23456 ms, shown as 1:23.456. The other two
                                  // times do not appear in the row.
                                  w.splitCount = 3;
                                  w.splits[0] = 20000;
                                  w.splits[1] = 40000;
                                  w.splits[2] = 83456;
                                  w.player = "Ana ^vRTM";
                                  w.car = "Formula XR";
                              }));
    Write("seven-splits", Lap([](cRafWriter& w) { w.splitCount = 7; }));
    Write("no-length", Lap([](cRafWriter& w) { w.trackLength = 0.0f; }));
    const std::vector<char> whole = Lap().Build();
    // Both files are cut from a complete lap: 100 bytes still give a row, though a grey one, while
    // 5 bytes give no row at all. The unnamed file object is closed at the end of the statement,
    // so the data is on disk before the reading starts.
    ASSERT_TRUE(wxFFile(m_Folder + "/cut.raf", "wb").Write(whole.data(), 100));
    ASSERT_TRUE(wxFFile(m_Folder + "/tiny.raf", "wb").Write(whole.data(), 5));
    SetDate("three-splits", 2021);
    Prepare();

    const long row = RowNamed("three-splits");
    ASSERT_NE(row, -1);
    EXPECT_EQ(Cell(row, 1), "FOX");
    EXPECT_EQ(Cell(row, 2), "BL1");
    EXPECT_EQ(Cell(row, 3), "1:23.456");
    EXPECT_EQ(Cell(row, 4), "2021-06-01");
    // The player's name is shown decoded: the escape "^v" in the file stands for a vertical bar.
    EXPECT_EQ(Cell(row, 5), "Ana |RTM");
    EXPECT_FALSE(IsGrey("three-splits"));

    EXPECT_EQ(Cell(RowNamed("seven-splits"), 3), "");
    EXPECT_TRUE(IsGrey("seven-splits"));
    // Grey does not mean an empty row: the header still yields a lap time, although the track
    // length of zero makes the lap one to refuse.
    EXPECT_EQ(Cell(RowNamed("no-length"), 3), "1:00.000");
    EXPECT_TRUE(IsGrey("no-length"));
    EXPECT_TRUE(IsGrey("cut"));
    EXPECT_EQ(RowNamed("tiny"), -1);
}

// The header says how long a complete file is: one cut off is no good lap, even when every field
// the row shows is there.
TEST_F(FileDlgTest, AFileShorterThanItsHeaderSaysIsGrey)
{
    const std::vector<char> whole = Lap().Build();
    for (const auto& [name, size] : {std::pair("whole", whole.size()),
                                     {"short", whole.size() - 1},
                                     {"header", std::size_t{1024}}})
        ASSERT_TRUE(wxFFile(m_Folder + "/" + name + ".raf", "wb").Write(whole.data(), size));
    Prepare();
    EXPECT_FALSE(IsGrey("whole"));
    // A single missing byte is enough to turn the row grey. The car can still be read, since the
    // cut is at the end of the file.
    EXPECT_TRUE(IsGrey("short"));
    EXPECT_TRUE(IsGrey("header"));
    EXPECT_EQ(Cell(RowNamed("short"), 1), "XFG");
}

// The folder is read once: choosing a filter, renaming and deleting work on the rows read, so a
// file that appears meanwhile shows only when the folder is read again.
TEST_F(FileDlgTest, FiltersRenamesAndDeletionsDoNotReadTheFolderAgain)
{
    Write("a");
    Write("b", Lap([](cRafWriter& w) { w.car = "RB4 GT"; }));
    Prepare();
    // Written after the reading has finished, so it must stay out of the table through all the
    // steps below, until the second Prepare.
    Write("late");
    Pick(CarChoice(), "RB4");
    EXPECT_EQ(Column(0), std::vector<wxString>{"b"});
    Pick(CarChoice(), "(all)");
    EXPECT_EQ(Column(0), (std::vector<wxString>{"a", "b"}));
    SelectOnly({"a"});
    m_Answers.text = "c";
    Press(Button("&Rename"));
    // The renamed row moves to its sorted place: "a" stood before "b" and as "c" it comes after
    // it, again without a reading.
    EXPECT_EQ(Column(0), (std::vector<wxString>{"b", "c"}));
    SelectOnly({"b"});
    m_Answers.yes = true;
    Press(Button("&Delete"));
    EXPECT_EQ(Column(0), std::vector<wxString>{"c"});
    EXPECT_FALSE(m_Dlg->IsReading());
    Prepare();
    EXPECT_EQ(Column(0), (std::vector<wxString>{"c", "late"}));
}

// A tree far larger than one progress report, so that the reading is held while the test acts.
class FileDlgReadingTest : public FileDlgTest
{
protected:
    void SetUp() override
    {
        FileDlgTest::SetUp();
        Write("first");
        // The tree holds 2022 names: first.raf, 20 folders, 100 notes in each folder, and
        // last.raf. The first progress report comes after 256 names, so most of the tree is still
        // unread when the walk is held there.
        for (int folder = 0; folder < 20; ++folder)
        {
            const wxString path = wxString::Format("%s/many%02d", m_Folder, folder);
            ASSERT_TRUE(wxFileName::Mkdir(path, 0700));
            for (int n = 0; n < 100; ++n)
                ASSERT_TRUE(wxFFile(wxString::Format("%s/note%03d.txt", path, n), "w").IsOpened());
        }
        // A lap deep in the tree that would appear as a second row if the walk went on after it
        // was stopped.
        Write("many19/last");
    }
};

// The window answers while a large folder is read: the reading shows its progress, a posted event
// is handled, and Cancel ends the dialog and the reading, of which nothing more arrives.
TEST_F(FileDlgReadingTest, CancelEndsTheDialogWhileTheFolderIsRead)
{
    // Held at its first progress report, on the reading's own thread, until released; released at
    // the latest when it goes, so that no walk outlives a failed test waiting.
    cJobHold gate(cFileDlgScan::kProgressPoint, cJobHold::HOLD_UNTILRELEASED);
    bool handled = false;
    m_Dlg->CallAfter(
        [&]
        {
            // The wait keeps handling events while it polls, so the dialog stays alive although
            // the walk stands still on its own thread.
            ASSERT_TRUE(RunUntil([&] { return gate.GetArrivals() == 1; }));
            EXPECT_TRUE(m_Dlg->IsReading());
            EXPECT_TRUE(m_Dlg->GetStatus().StartsWith("Reading " + m_Folder));
            // Posted from inside the modal loop while the walk is held; it can be handled only if
            // the window does not wait for the reading.
            m_Dlg->CallAfter([&] { handled = true; });
            EXPECT_TRUE(RunUntil([&] { return handled; }));
            Click(Button("&Cancel"));
            RunUntil([this] { return !m_Dlg->IsModal(); });
        });
    EXPECT_EQ(m_Dlg->Run("Open RAF file(s)", m_Folder, false), wxID_CANCEL);
    EXPECT_FALSE(m_Dlg->IsReading());
    // Run has already returned while the walk was still held, which shows that Cancel does not
    // wait for it. IsReading turns false at once, but IsWalking does so only when the thread has
    // really finished, hence the separate wait.
    gate.Release();
    ASSERT_TRUE(RunUntil([this] { return !m_Dlg->GetScan().IsWalking(); }));
    Flush();
    // Stopped at the name after the report: no second report, and no rows.
    EXPECT_EQ(gate.GetArrivals(), 1);
    EXPECT_EQ(List()->GetItemCount(), 0);
}

// Stop ends the reading early and lists what it found by then.
TEST_F(FileDlgReadingTest, StopListsTheLapsFoundSoFar)
{
    cJobHold gate(cFileDlgScan::kProgressPoint, cJobHold::HOLD_UNTILRELEASED);
    m_Dlg->Prepare("Open RAF file(s)", m_Folder, false);
    ASSERT_TRUE(RunUntil([&] { return gate.GetArrivals() == 1; }));
    EXPECT_TRUE(Button("&Stop")->IsEnabled());
    // Stop is pressed while the walk is still held, so it meets the request as soon as it goes on.
    // Released first, it could look at more names and reach a second report.
    Press(Button("&Stop"));
    gate.Release();
    ASSERT_TRUE(RunUntil([this] { return !m_Dlg->IsReading(); }));
    EXPECT_EQ(gate.GetArrivals(), 1);
    // Unlike Cancel, Stop keeps the rows: the lap found among the first 256 names is listed, and
    // the status says that the list is partial.
    EXPECT_EQ(Column(0), std::vector<wxString>{"first"});
    EXPECT_EQ(m_Dlg->GetStatus(),
              "1 lap file. Stopped after 256 names: the folder is listed in part.");
    EXPECT_FALSE(Button("&Stop")->IsEnabled());
}

// A folder on a network share that stopped answering keeps its walk for good. Opening the browser
// again abandons that walk rather than waiting for it: the window answers at once, the folder is
// read on a walk of its own, and nothing of the stuck walk ever arrives.
TEST_F(FileDlgTest, OpeningAgainWhileAWalkHangsNeverWaitsForIt)
{
    Write("one");
    Write("two");
    // The first walk hangs before it reads anything, and no cancel frees it.
    cJobHold hang(cFileDlgScan::kWalkPoint, cJobHold::HOLD_UNTILRELEASED, 1);
    m_Dlg->CallAfter(
        [&]
        {
            EXPECT_TRUE(RunUntil([&] { return hang.GetArrivals() == 1; }));
            EXPECT_TRUE(m_Dlg->IsReading());
            // Closes the dialog while the walk is hanging, which leaves that walk behind for the
            // second Run.
            m_Dlg->EndModal(wxID_CANCEL);
        });
    EXPECT_EQ(m_Dlg->Run("Open RAF file(s)", m_Folder, false), wxID_CANCEL);

    wxStopWatch watch;
    // Stays at -1 if the queued call does not run at all, which the check for at least 0 then
    // reports; otherwise it holds the time from the start of the second Run to the first event
    // handled.
    long answeredMs = -1;
    m_Dlg->CallAfter(
        [&]
        {
            answeredMs = watch.Time();
            EXPECT_TRUE(RunUntil([this] { return !m_Dlg->IsReading(); }));
            m_Dlg->EndModal(wxID_CANCEL);
        });
    EXPECT_EQ(m_Dlg->Run("Open RAF file(s)", m_Folder, false), wxID_CANCEL);
    EXPECT_GE(answeredMs, 0);
    EXPECT_LT(answeredMs, kAnswerWithinMs);
    EXPECT_EQ(Column(0), (std::vector<wxString>{"one", "two"}));
    const wxString status = m_Dlg->GetStatus();
    EXPECT_EQ(status, "2 lap files.");
    // The second reading is complete and listed, yet a walk is still running: the abandoned one.
    // IsReading speaks of the reading the dialog wants, IsWalking of any walk not yet finished.
    EXPECT_TRUE(m_Dlg->GetScan().IsWalking());

    // Set free at last, the stuck walk ends without a word.
    hang.Release();
    // The stuck walk has to end before the test does, because it reads the folder that TearDown
    // removes.
    ASSERT_TRUE(RunUntil([this] { return !m_Dlg->GetScan().IsWalking(); }));
    Flush();
    EXPECT_EQ(m_Dlg->GetStatus(), status);
    EXPECT_EQ(Column(0), (std::vector<wxString>{"one", "two"}));
    // Both walks passed the hold point; the first was held there and the second was let through.
    EXPECT_EQ(hang.GetArrivals(), 2u);
}

// The walk's bounds show in what is listed and are said below the table; hidden folders are
// entered when the user ticks the box, which reads the folder again.
TEST_F(FileDlgTest, TheBoundsOfTheWalkAreKeptAndSaid)
{
    Write("top");
    Write("one/down");
    Write("one/two/deeper");
    Write(".hidden/lap");
    cRafFolder::sLimits limits;
    // One level down still lists "one/down" but not "one/two/deeper". The lap in the hidden folder
    // is missing for another reason: the box for hidden folders is not ticked yet.
    limits.m_Depth = 1;
    m_Dlg->SetLimits(limits);
    Prepare();
    EXPECT_EQ(Column(0), (std::vector<wxString>{"one/down", "top"}));
    EXPECT_EQ(m_Dlg->GetStatus(), "2 lap files. Folders more than 1 level down are left out.");

    // The deepest lap lies two folders down, so a depth of 8 leaves nothing out and the next
    // reading is cut short by the number of names alone.
    limits.m_Depth = 8;
    limits.m_Names = 3; // top.raf, one, .hidden: the subfolders are never read
    m_Dlg->SetLimits(limits);
    Prepare();
    EXPECT_EQ(Column(0), std::vector<wxString>{"top"});
    EXPECT_EQ(m_Dlg->GetStatus(), "1 lap file. Only the first 3 names were looked at: the folder "
                                  "is listed in part; choose a folder nearer the laps.");

    // Enough for every name in this tree, so neither bound is reached and the status is back to
    // the plain count.
    limits.m_Names = 1000;
    m_Dlg->SetLimits(limits);
    Prepare();
    EXPECT_EQ(Column(0), (std::vector<wxString>{"one/down", "one/two/deeper", "top"}));
    EXPECT_EQ(m_Dlg->GetStatus(), "3 lap files.");
    wxCheckBox* hidden = nullptr;
    for (wxWindow* child : m_Dlg->GetChildren())
        if (auto* box = dynamic_cast<wxCheckBox*>(child))
            hidden = box;
    ASSERT_NE(hidden, nullptr);
    EXPECT_EQ(hidden->GetLabel(), "&Hidden folders");
    // Setting the box from code sends no event, so the tick is sent by hand below; that event is
    // what starts the new reading.
    hidden->SetValue(true);
    wxCommandEvent tick(wxEVT_CHECKBOX, hidden->GetId());
    tick.SetEventObject(hidden);
    tick.SetInt(1);
    hidden->ProcessWindowEvent(tick);
    ASSERT_TRUE(RunUntil([this] { return !m_Dlg->IsReading(); }));
    EXPECT_EQ(Column(0),
              (std::vector<wxString>{".hidden/lap", "one/down", "one/two/deeper", "top"}));
}

// A lap file without read permission is shown grey with its date, and names no car or track in
// the choices. The superuser reads every file: as the superuser the folder is read with the
// effective user of an ordinary one, which the real user can take back.
TEST_F(FileDlgTest, AnUnreadableLapIsShownGrey)
{
    Write("good");
    Write("locked", Lap([](cRafWriter& w) { w.car = "Formula XR"; }));
    SetDate("locked", 2020);
    const wxString home = cTestHome::GetPath();
    // The folders were made with mode 0700, which would keep the ordinary user out of the whole
    // folder. They are opened for others so that the one locked file is all that cannot be read.
    for (const wxString& folder : {home, m_Folder})
        ASSERT_EQ(::chmod(folder.fn_str(), 0755), 0);
    ASSERT_EQ(::chmod((m_Folder + "/locked.raf").fn_str(), 0), 0);
    const bool root = ::geteuid() == 0;
    const uid_t nobody = 65534;
    // Only the effective user changes and the real one stays the superuser, which is why it can be
    // taken back later. For an ordinary user the condition is met without any call.
    ASSERT_TRUE(!root || ::seteuid(nobody) == 0);
    // Prepare waits for the end of the reading, so the whole folder is read before the rights are
    // taken back.
    Prepare();
    // Comes before the checks, because the modes can be restored and the folder removed only by
    // the user who owns them.
    ASSERT_TRUE(!root || ::seteuid(0) == 0);
    ::chmod((m_Folder + "/locked.raf").fn_str(), 0600);
    for (const wxString& folder : {home, m_Folder})
        ::chmod(folder.fn_str(), 0700);

    ASSERT_NE(RowNamed("locked"), -1);
    EXPECT_TRUE(IsGrey("locked"));
    EXPECT_FALSE(IsGrey("good"));
    EXPECT_EQ(Cell(RowNamed("locked"), 1), "");
    // The date needs no permission to read the file itself, so it is there even when the contents
    // are not.
    EXPECT_EQ(Cell(RowNamed("locked"), 4), "2020-06-01");
    EXPECT_EQ(CarChoice()->GetCount(), 2u); // (all) and the readable lap's car
}

TEST_F(FileDlgTest, ClickingTheCarColumnTwiceSortsBothWaysWithTiesByName)
{
    Write("c", Lap([](cRafWriter& w) { w.car = "XF GTI"; }));
    Write("B", Lap([](cRafWriter& w) { w.car = "Formula XR"; }));
    Write("a", Lap([](cRafWriter& w) { w.car = "XF GTI"; }));
    Write("D", Lap([](cRafWriter& w) { w.car = "RB4 GT"; }));
    RunWith(
        [&]
        {
            // Names sort without regard to case: a, B, c, D. By character code the capitals B and
            // D would come first.
            EXPECT_EQ(Column(0), (std::vector<wxString>{"a", "B", "c", "D"}));
            EXPECT_EQ(Header(0), "> File");
            ClickHeader(1);
            // The cars are compared by their short names: FOX (B), RB4 (D), then XFG twice, where
            // the names decide: a before c.
            EXPECT_EQ(Column(0), (std::vector<wxString>{"B", "D", "a", "c"}));
            EXPECT_EQ(Header(1), "> Car");
            EXPECT_EQ(Header(0), "File");
            ClickHeader(1);
            RunUntil([this] { return Header(1) == "< Car"; });
            // Only the cars are turned round. Within XFG the order is still a before c, so this is
            // not the first list read backwards.
            EXPECT_EQ(Column(0), (std::vector<wxString>{"a", "c", "D", "B"}));
            EXPECT_EQ(Header(1), "< Car");
        });
}

TEST_F(FileDlgTest, TheDateColumnSortsNewestFirst)
{
    for (const auto& [name, year] : {std::pair("old", 2019), {"new", 2023}, {"mid", 2021}})
    {
        Write(name);
        SetDate(name, year);
    }
    RunWith(
        [&]
        {
            ClickHeader(4);
            EXPECT_EQ(Column(0), (std::vector<wxString>{"new", "mid", "old"}));
            // The first click on this column sorts downwards, marked "<", while the Car column
            // starts upwards with ">".
            EXPECT_EQ(Header(4), "< Date");
        });
}

TEST_F(FileDlgTest, AddModeListsOnlyTheLoadedTrackAndGreysLoadedLaps)
{
    const wxString loaded = Write("loaded");
    Write("other");
    Write("aston", Lap(
                       [](cRafWriter& w)
                       {
                           w.track = "Aston";
                           w.config = "Cadet";
                           w.car = "Formula XR";
                       }));
    // The lap is loaded from the same path the browser will list and is given to the manager
    // before the dialog opens; its track decides what add mode lists, and its path which row is
    // grey.
    auto lap = std::make_unique<cLap>("loaded");
    lap->Load(loaded);
    ASSERT_TRUE(lap->IsLoaded()) << lap->GetLoadError();
    cMgr::GetMgr()->AddLap(std::move(lap));

    RunWith(
        [&]
        {
            EXPECT_EQ(Column(0), (std::vector<wxString>{"loaded", "other"}));
            EXPECT_TRUE(IsGrey("loaded"));
            EXPECT_FALSE(IsGrey("other"));
            // Add mode is bound to the loaded track, so there is no "(all)" entry to leave it by.
            EXPECT_EQ(Entries(TrackChoice()), std::vector<wxString>{"BL1 - GP Track"});
            // The car of the file add mode leaves out is still offered.
            EXPECT_EQ(Entries(CarChoice()), (std::vector<wxString>{"(all)", "FOX", "XFG"}));
            EXPECT_NE(Button("&Add"), nullptr);
        },
        true);
}

TEST_F(FileDlgTest, TheCarChoiceListsCarsTheTrackFilterHides)
{
    Write("bl", Lap([](cRafWriter& w) { w.car = "RB4 GT"; }));
    Write("as", Lap(
                    [](cRafWriter& w)
                    {
                        w.track = "Aston";
                        w.config = "Cadet";
                    }));
    Prepare();
    Pick(TrackChoice(), "AS1 - Cadet");
    EXPECT_EQ(Column(0), std::vector<wxString>{"as"});
    // RB4 is offered although its only lap is on the other track: the choices are built from all
    // files read, not from the rows the filters let through.
    EXPECT_EQ(Entries(CarChoice()), (std::vector<wxString>{"(all)", "RB4", "XFG"}));
    EXPECT_EQ(Entries(TrackChoice()),
              (std::vector<wxString>{"(all)", "AS1 - Cadet", "BL1 - GP Track"}));
    EXPECT_EQ(TrackChoice()->GetStringSelection(), "AS1 - Cadet");

    Pick(CarChoice(), "XFG");
    EXPECT_EQ(Column(0), std::vector<wxString>{"as"});
    // Lifting the track filter leaves the car filter in force: "bl" is an RB4 and stays hidden
    // until the car filter is lifted too.
    Pick(TrackChoice(), "(all)");
    EXPECT_EQ(Column(0), std::vector<wxString>{"as"});
    Pick(CarChoice(), "(all)");
    EXPECT_EQ(Column(0), (std::vector<wxString>{"as", "bl"}));
}

TEST_F(FileDlgTest, FiltersAndSizeAreRememberedAndReadBack)
{
    Write("bl", Lap([](cRafWriter& w) { w.car = "RB4 GT"; }));
    Write("xf");
    wxStringInputStream empty(wxEmptyString);
    wxFileConfig config(empty); // in memory: nothing is written to disk
    const wxString prefix = kPrefixFileDialog;
    // The setting holds the short name as the choice shows it, not the "RB4 GT" from the file. It
    // is read before the folder and takes effect when the rows are there.
    config.Write(prefix + "/car_filter", "RB4");
    config.Write(prefix + "/size/x", 700);
    config.Write(prefix + "/size/y", 500);
    m_Dlg->ReadSettings(&config, prefix);
    EXPECT_EQ(m_Dlg->GetSize(), wxSize(700, 500));
    Prepare();
    EXPECT_EQ(Column(0), std::vector<wxString>{"bl"});
    EXPECT_EQ(CarChoice()->GetStringSelection(), "RB4");

    Pick(CarChoice(), "XFG");
    m_Dlg->SetSize(640, 420);
    m_Dlg->WriteSettings(&config, prefix);
    EXPECT_EQ(config.Read(prefix + "/car_filter"), "XFG");
    // The default "absent" makes an entry that was not written differ from one that was.
    EXPECT_EQ(config.Read(prefix + "/track_filter", "absent"), "");
    EXPECT_EQ(config.ReadLong(prefix + "/size/x", 0), 640);
    EXPECT_EQ(config.ReadLong(prefix + "/size/y", 0), 420);
}

TEST_F(FileDlgTest, AbsentOrDamagedSettingsKeepTheDialogUsable)
{
    wxStringInputStream empty(wxEmptyString);
    wxFileConfig config(empty); // in memory: nothing is written to disk
    const wxSize before = m_Dlg->GetSize();
    m_Dlg->ReadSettings(&config, kPrefixFileDialog);
    EXPECT_EQ(m_Dlg->GetSize(), before);

    // Sizes that cannot be used must not reach the window as they are: from -5 by 0 the dialog
    // still comes out at least 300 by 200.
    config.Write(wxString(kPrefixFileDialog) + "/size/x", -5);
    config.Write(wxString(kPrefixFileDialog) + "/size/y", 0);
    m_Dlg->ReadSettings(&config, kPrefixFileDialog);
    EXPECT_GE(m_Dlg->GetSize().x, 300);
    EXPECT_GE(m_Dlg->GetSize().y, 200);
}

// A remembered filter no file here matches would leave the table empty under "(all)".
TEST_F(FileDlgTest, AFilterNoFileMatchesIsDropped)
{
    Write("xf");
    wxStringInputStream empty(wxEmptyString);
    wxFileConfig config(empty); // in memory: nothing is written to disk
    // Both filters are set to values this folder lacks, so each choice has to fall back to "(all)"
    // on its own.
    config.Write(wxString(kPrefixFileDialog) + "/car_filter", "BF1");
    config.Write(wxString(kPrefixFileDialog) + "/track_filter", "KY3");
    m_Dlg->ReadSettings(&config, kPrefixFileDialog);
    Prepare();
    EXPECT_EQ(Column(0), std::vector<wxString>{"xf"});
    EXPECT_EQ(CarChoice()->GetStringSelection(), "(all)");
    EXPECT_EQ(TrackChoice()->GetStringSelection(), "(all)");
}

TEST_F(FileDlgTest, WithoutSelectionOpenDoesNothingAndDeleteAndRenameAreOff)
{
    Write("a");
    Write("b");
    const int code = RunWith(
        [&]
        {
            // The first row starts selected.
            EXPECT_TRUE(Button("&Delete")->IsEnabled());
            EXPECT_TRUE(Button("&Rename")->IsEnabled());
            SelectOnly({});
            EXPECT_FALSE(Button("&Delete")->IsEnabled());
            EXPECT_FALSE(Button("&Rename")->IsEnabled());
            // Open with nothing selected leaves the dialog running, so it is RunWith that closes
            // it afterwards and the result is wxID_CANCEL.
            Click(Button("&Open"));
            EXPECT_TRUE(m_Dlg->IsModal());

            SelectOnly({"a", "b"});
            EXPECT_TRUE(Button("&Delete")->IsEnabled());
            // Renaming needs exactly one row, deleting takes one or more.
            EXPECT_FALSE(Button("&Rename")->IsEnabled());
        });
    EXPECT_EQ(code, wxID_CANCEL);
}

TEST_F(FileDlgTest, RenameAllowsAChangeOfCaseAndRefusesAnExistingName)
{
    Write("lap1");
    Write("lap2");
    Prepare();
    SelectOnly({"lap1"});
    // The new name differs from the old one only in case, so a search for an existing file must
    // not mistake the file itself for another one.
    m_Answers.text = "LAP1";
    Press(Button("&Rename"));
    EXPECT_EQ(m_Answers.offeredText, "lap1");
    EXPECT_TRUE(m_Answers.errors.empty());
    EXPECT_EQ(FilesOnDisk(), (std::vector<wxString>{"LAP1.raf", "lap2.raf"}));
    // The renamed row stays selected.
    EXPECT_EQ(List()->GetFirstSelected(), RowNamed("LAP1"));

    // The renamed row is still selected, so this second attempt renames LAP1, without a new
    // SelectOnly.
    m_Answers.text = "lap2";
    Press(Button("&Rename"));
    ASSERT_EQ(m_Answers.errors.size(), 1u);
    EXPECT_EQ(m_Answers.errors[0].text, "File already exists: 'lap2.raf'");
    EXPECT_EQ(m_Answers.errors[0].caption, "Error renaming file");
    EXPECT_EQ(FilesOnDisk(), (std::vector<wxString>{"LAP1.raf", "lap2.raf"}));
}

// The name typed is the file's own name: whatever it holds, the file stays in its folder.
TEST_F(FileDlgTest, RenameRefusesNamesThatLeaveTheFolderAndSaysWhy)
{
    Write("sub/lap1");
    Prepare();
    SelectOnly({"sub/lap1"});
    const struct
    {
        const char* name;
        const char* why;
    } cases[] = {
        {"", "The new name is empty."},
        {"..", "\".\" and \"..\" are not names of files."},
        {"../lap1", "A name cannot contain \"/\": the file stays in its folder."},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The errors are cleared in each round, so the count of one below belongs to this name
        // alone.
        m_Answers.errors.clear();
        m_Answers.text = c.name;
        Press(Button("&Rename"));
        // The box offers only the last part of the name, while the error names the row with its
        // subfolder, "sub/lap1".
        EXPECT_EQ(m_Answers.offeredText, "lap1");
        ASSERT_EQ(m_Answers.errors.size(), 1u);
        EXPECT_EQ(m_Answers.errors[0].text,
                  wxString::Format("'sub/lap1' could not be renamed to '%s': %s", c.name, c.why));
        EXPECT_EQ(FilesOnDisk(), std::vector<wxString>{"sub/lap1.raf"});
    }

    m_Answers.errors.clear();
    // After the refusals an ordinary name still works, and it changes only the last part:
    // sub/lap1.raf becomes sub/best.raf.
    m_Answers.text = "best";
    Press(Button("&Rename"));
    EXPECT_TRUE(m_Answers.errors.empty());
    EXPECT_EQ(FilesOnDisk(), std::vector<wxString>{"sub/best.raf"});
    EXPECT_EQ(List()->GetFirstSelected(), RowNamed("sub/best"));
}

TEST_F(FileDlgTest, AFailedRenameNamesTheFileAndTheReason)
{
    Write("lap1");
    Prepare();
    SelectOnly({"lap1"});
    // Common file systems allow 255 bytes in a name. With 300 the name passes the dialog's own
    // checks and the system refuses it, so the reason in the message is the system's.
    m_Answers.text = wxString('x', 300);
    Press(Button("&Rename"));
    ASSERT_EQ(m_Answers.errors.size(), 1u);
    EXPECT_EQ(m_Answers.errors[0].text,
              "'lap1' could not be renamed to '" + m_Answers.text + "': File name too long");
    EXPECT_EQ(FilesOnDisk(), std::vector<wxString>{"lap1.raf"});
}

// The main window learns of every file the browser renames or deletes, so that a loaded lap can
// follow its file.
TEST_F(FileDlgTest, RenamesAndDeletionsAreReportedToTheMainWindow)
{
    std::vector<std::pair<wxString, wxString>> reported;
    // The target is set before any file is touched and taken away again at the end, because the
    // parent window is destroyed in TearDown.
    SetAppEventTarget(m_Parent);
    m_Parent->Bind(EVT_TSC_FILERENAMED,
                   [&](wxCommandEvent& event)
                   {
                       wxString from, to;
                       GetFileRenamed(event, from, to);
                       reported.emplace_back(from, to);
                   });
    const wxString lap = Write("sub/lap1");
    const wxString other = Write("sub/taken");
    Prepare();
    SelectOnly({"sub/lap1"});
    m_Answers.text = "taken"; // refused: another file has the name
    Press(Button("&Rename"));
    m_Answers.text = "best";
    Press(Button("&Rename"));
    SelectOnly({"sub/taken"});
    m_Answers.yes = true;
    Press(Button("&Delete"));
    // The reports are events, so they are given time to arrive before the list is compared.
    Flush();
    SetAppEventTarget(nullptr);
    // A rename is reported as the old and the new full path, a deletion as the old path with an
    // empty new one. The refused rename to "taken" leaves no entry, which is why there are two and
    // not three.
    const std::vector<std::pair<wxString, wxString>> expected = {{lap, m_Folder + "/sub/best.raf"},
                                                                 {other, wxString()}};
    EXPECT_EQ(reported, expected);
}

TEST_F(FileDlgTest, DeletingThreeFilesAsksOnceAndRemovesThemOnYes)
{
    for (const char* name : {"a", "b", "sub/c", "d"})
        Write(name);
    Prepare();
    SelectOnly({"a", "b", "sub/c"});
    m_Answers.yes = false;
    Press(Button("&Delete"));
    ASSERT_EQ(m_Answers.questions.size(), 1u);
    EXPECT_EQ(m_Answers.questions[0].text, "Delete 3 files?");
    EXPECT_EQ(m_Answers.questions[0].caption, "Warning");
    // Answered with no, the question leaves all four files on disk and the three rows selected for
    // the second try.
    EXPECT_EQ(FilesOnDisk().size(), 4u);

    m_Answers.yes = true;
    Press(Button("&Delete"));
    EXPECT_EQ(FilesOnDisk(), std::vector<wxString>{"d.raf"});
    EXPECT_EQ(Column(0), std::vector<wxString>{"d"});

    // There is no SelectOnly here: after the deletion the dialog selects a remaining row itself,
    // so Delete has "d" to ask about. A single file is named in the question instead of counted.
    Press(Button("&Delete"));
    EXPECT_EQ(m_Answers.questions.back().text, "Delete 'd'?");
    EXPECT_TRUE(FilesOnDisk().empty());
    EXPECT_TRUE(m_Answers.errors.empty());
}

TEST_F(FileDlgTest, AFailedDeleteNamesTheFileAndTheReason)
{
    const wxString gone = Write("gone");
    Write("kept");
    Prepare();
    SelectOnly({"gone", "kept"});
    wxRemoveFile(gone); // removed behind the dialog's back
    m_Answers.yes = true;
    Press(Button("&Delete"));
    ASSERT_EQ(m_Answers.errors.size(), 1u);
    EXPECT_EQ(m_Answers.errors[0].text,
              "These files could not be deleted:\n'gone': No such file or directory");
    EXPECT_EQ(m_Answers.errors[0].caption, "Error deleting file");
    // One file that fails does not stop the others: "kept" is deleted although "gone" could not
    // be.
    EXPECT_TRUE(FilesOnDisk().empty());
}

TEST_F(FileDlgTest, KeysOfTheTableSelectAllRenameAndDelete)
{
    Write("a");
    Write("b");
    RunWith(
        [&]
        {
            // Simulated keys go to whichever window has the focus, so the table needs it before
            // the first key is sent.
            List()->SetFocus();
            RunUntil([this] { return wxWindow::FindFocus() != nullptr; });
            wxUIActionSimulator sim;
            sim.Char('a', wxMOD_CONTROL);
            RunUntil([this] { return List()->GetSelectedItemCount() == 2; });
            EXPECT_EQ(List()->GetSelectedItemCount(), 2);
            EXPECT_FALSE(Button("&Rename")->IsEnabled());

            // The answer to the question is still no, so the key only has to bring up the
            // question; both files are there at the end.
            sim.Char(WXK_DELETE);
            RunUntil([this] { return !m_Answers.questions.empty(); });
            // A failed ASSERT leaves only this lambda, and RunWith then still closes the dialog.
            ASSERT_EQ(m_Answers.questions.size(), 1u);
            EXPECT_EQ(m_Answers.questions[0].text, "Delete 2 files?");

            SelectOnly({"b"});
            // The text box is cancelled, so F2 is seen through the count and the offered name, and
            // no file changes.
            m_Answers.giveText = false;
            sim.Char(WXK_F2);
            RunUntil([this] { return m_Answers.textAsked == 1; });
            EXPECT_EQ(m_Answers.offeredText, "b");
        });
    EXPECT_EQ(FilesOnDisk(), (std::vector<wxString>{"a.raf", "b.raf"}));
}

TEST_F(FileDlgTest, ChoosingAnotherFolderClearsTheFilters)
{
    Write("here", Lap([](cRafWriter& w) { w.car = "RB4 GT"; }));
    Write("there/far");
    Prepare();
    Pick(CarChoice(), "RB4");
    m_Answers.folder = m_Folder + "/there";
    // The button starts a new reading, so the rows can be checked only after waiting for it. They
    // are named from the new folder: "far", not "there/far".
    Press(Button("&Folder..."));
    ASSERT_TRUE(RunUntil([this] { return !m_Dlg->IsReading(); }));
    EXPECT_EQ(m_Dlg->GetFolder(), m_Folder + "/there");
    EXPECT_EQ(Column(0), std::vector<wxString>{"far"});
    // Had RB4 been kept, the only lap here, an XFG, would be hidden.
    EXPECT_EQ(CarChoice()->GetStringSelection(), "(all)");
}

TEST_F(FileDlgTest, ContextMenuCommandsAndAnUnknownOne)
{
    Write("a");
    Write("b");
    Prepare();
    wxCommandEvent selectAll(wxEVT_MENU, 102);
    m_Dlg->ProcessWindowEvent(selectAll);
    EXPECT_EQ(List()->GetSelectedItemCount(), 2);

    // The capture has to exist before the unknown command is sent, as it is asked afterwards
    // whether the assertion was raised.
    cAssertReport::cCapture capture;
    wxCommandEvent unknown(wxEVT_MENU, 103);
    m_Dlg->ProcessWindowEvent(unknown);
    EXPECT_TRUE(capture.Fired("wxAssertFailure"));
}

namespace
{
// The main window with a folder of two laps and the lap browser's settings in the store.
class FileDlgFrameTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_Folder = cTestHome::GetPath() + "/browser-frame";
        wxFileName::Rmdir(m_Folder, wxPATH_RMDIR_RECURSIVE);
        ASSERT_TRUE(wxFileName::Mkdir(m_Folder + "/sub", 0700, wxPATH_MKDIR_FULL));
        ASSERT_TRUE(Lap().Write(m_Folder + "/first.raf"));
        // Another driver's lap: the same lap twice would be refused.
        ASSERT_TRUE(
            Lap([](cRafWriter& w) { w.player = "Second"; }).Write(m_Folder + "/sub/second.raf"));
        RemoveConfigFile();
        // The configuration must be complete before the frame opens, because the browser takes its
        // folder, filter and size from it. The filter XFG matches both laps, so it hides none of
        // them.
        WriteConfigFile("[locations]\nfile_folder=" + m_Folder +
                        "\n[windows/file_dialog]\ncar_filter=XFG\n"
                        "[windows/file_dialog/size]\nx=700\ny=450\n");
        m_Frame = OpenMainFrame();
        ASSERT_NE(m_Frame, nullptr);
    }
    void TearDown() override
    {
        // The window goes before the manager with its laps, and the files go last.
        CloseMainFrame();
        cMgr::DeleteMgr();
        wxFileName::Rmdir(m_Folder, wxPATH_RMDIR_RECURSIVE);
    }
    cFileDlg* Browser() const
    {
        // The browser is a direct child of the frame and exists before the first Open; without one
        // the result is null.
        for (wxWindow* child : m_Frame->GetChildren())
            if (auto* dialog = dynamic_cast<cFileDlg*>(child))
                return dialog;
        return nullptr;
    }
    void Command(int id)
    {
        // The command is handled before this returns. For Open and Add that means the whole modal
        // dialog, so whatever should happen in the browser has to be queued with CallAfter
        // beforehand.
        wxCommandEvent command(wxEVT_MENU, id);
        m_Frame->GetEventHandler()->ProcessEvent(command);
    }

    wxString m_Folder;
    cMainFrame* m_Frame = nullptr;
};
} // namespace

TEST_F(FileDlgFrameTest, OpenChoosesLapsInTheLapBrowserWhichStaysForTheNextTime)
{
    cFileDlg* browser = Browser();
    ASSERT_NE(browser, nullptr);
    EXPECT_FALSE(browser->IsShown());
    EXPECT_EQ(browser->GetSize(), wxSize(700, 450));
    browser->CallAfter(
        [browser]
        {
            EXPECT_TRUE(RunUntil([browser] { return !browser->IsReading(); }));
            EXPECT_EQ(browser->GetTitle(), "Open RAF file(s)");
            EXPECT_EQ(browser->GetList()->GetItemCount(), 2);
            wxCommandEvent selectAll(wxEVT_MENU, 102);
            browser->ProcessWindowEvent(selectAll);
            wxCommandEvent open(wxEVT_BUTTON, wxID_OK);
            browser->ProcessWindowEvent(open);
        });
    Command(ID_OPEN);
    // Closing the browser only starts the loading, so the number of laps is right only after this
    // wait.
    ASSERT_TRUE(WaitForLoads());
    EXPECT_FALSE(browser->IsShown());
    ASSERT_EQ(cMgr::GetMgr()->GetLapCount(), 2u);
    EXPECT_TRUE(cMgr::GetMgr()->IsFileLoaded(m_Folder + "/sub/second.raf"));

    // Add now lists the same laps, both loaded and so grey, in the same dialog.
    browser->CallAfter(
        [this, browser]
        {
            // Add reads the folder again, and the rows and their colours belong to that new
            // reading only when it has finished.
            EXPECT_TRUE(RunUntil([browser] { return !browser->IsReading(); }));
            EXPECT_EQ(browser->GetTitle(), "Add RAF file(s)");
            EXPECT_EQ(Browser(), browser);
            for (long row = 0; row < browser->GetList()->GetItemCount(); ++row)
                EXPECT_EQ(browser->GetList()->GetItemTextColour(row), kGrey);
            browser->EndModal(wxID_CANCEL);
        });
    Command(ID_ADD);
    EXPECT_EQ(cMgr::GetMgr()->GetLapCount(), 2u);
}

// The lap browser is kept and shown again at each Open: a window manager put it at the screen's
// top left, wherever the window was.
TEST_F(FileDlgFrameTest, TheLapBrowserOpensOverTheWindowWhereverTheWindowIs)
{
    if (!cWindowManager::IsInstalled())
        GTEST_SKIP() << "no window manager to place the windows";
    const cWindowManager manager;
    ASSERT_TRUE(manager.IsRunning());
    cFileDlg* browser = Browser();
    ASSERT_NE(browser, nullptr);
    // The middle of a window's client area, read from the screen.
    const auto middle = [](const wxWindow* window)
    {
        const wxSize size = window->GetClientSize();
        return window->ClientToScreen(wxPoint(size.x / 2, size.y / 2));
    };
    // The dialog's middle lies over the window's: as far off as a title bar at most.
    const auto over = [&]
    {
        const wxPoint a = middle(browser);
        const wxPoint b = middle(m_Frame);
        // Both axes may differ by up to 40 pixels: centres at (500, 340) and (500, 320) count as
        // over each other. Being shown is asked first, since a hidden dialog has a position too.
        return browser->IsShownOnScreen() && std::abs(a.x - b.x) <= 40 && std::abs(a.y - b.y) <= 40;
    };
    // The two places are 360 pixels apart across and 210 down, far more than the 40 allowed, so a
    // browser that kept its first position would fail the second round.
    for (const wxPoint& place : {wxPoint(420, 300), wxPoint(60, 90)})
    {
        SCOPED_TRACE(wxString::Format("window at %d,%d", place.x, place.y));
        // Asked until granted: a window manager that is still starting drops the request.
        ASSERT_TRUE(RunUntil(
            [&]
            {
                const wxPoint at = m_Frame->ClientToScreen(wxPoint(0, 0));
                // The allowance is wider downwards because the client area starts below the title
                // bar, while SetSize places the outer frame.
                if (std::abs(at.x - place.x) <= 30 && std::abs(at.y - place.y) <= 60 &&
                    m_Frame->GetSize() == wxSize(800, 600))
                    return true;
                m_Frame->SetSize(wxRect(place, wxSize(800, 600)));
                return false;
            }));
        bool placed = false;
        browser->CallAfter(
            [&]
            {
                // The position is polled inside the modal loop, since the window manager moves the
                // dialog some time after it is shown. The captured locals stay valid because
                // Command returns only when the dialog has closed.
                placed = RunUntil(over, 20000);
                browser->EndModal(wxID_CANCEL);
            });
        Command(ID_OPEN);
        EXPECT_TRUE(placed) << "browser at " << middle(browser).x << "," << middle(browser).y
                            << ", window at " << middle(m_Frame).x << "," << middle(m_Frame).y;
    }
}

TEST_F(FileDlgFrameTest, TheLapBrowsersSettingsAreWrittenWhenTheWindowCloses)
{
    cFileDlg* browser = Browser();
    ASSERT_NE(browser, nullptr);
    browser->SetSize(720, 460);
    // The frame takes the browser with it, so the pointer must not be used from here on; the
    // results are read back from the configuration file.
    CloseMainFrame();
    wxStringInputStream stream(ReadConfigFile());
    wxFileConfig config(stream);
    // The browser was not opened in this test, yet the filter it read at the start has to be
    // written back unchanged.
    EXPECT_EQ(config.Read("/windows/file_dialog/car_filter", ""), "XFG");
    EXPECT_EQ(config.ReadLong("/windows/file_dialog/size/x", 0), 720);
    EXPECT_EQ(config.ReadLong("/windows/file_dialog/size/y", 0), 460);
    EXPECT_EQ(config.Read("/locations/file_folder", ""), m_Folder);
}

// The lap browser starts where the user's laps are: the folder of the last lap opened, else the
// folder of the lap on the command line, else the user's documents; never the working folder.
TEST(FileDlgStartTest, TheBrowserStartsAtTheLastLapElseTheCommandLineElseTheDocuments)
{
    const wxString home = cTestHome::GetPath();
    const wxString root = home + "/start";
    const wxString documents = home + "/Lap papers";
    const wxString remembered = root + "/remembered";
    const wxString elsewhere = root + "/elsewhere";
    for (const wxString& folder : {documents, remembered + "/sub", elsewhere, home + "/.config"})
        ASSERT_TRUE(wxFileName::Mkdir(folder, 0700, wxPATH_MKDIR_FULL));
    // The documents folder is looked up in this file under the home folder. The unusual name, with
    // a space in it, makes sure the setting is used and not a default.
    ASSERT_TRUE(wxFFile(home + "/.config/user-dirs.dirs", "w")
                    .Write("XDG_DOCUMENTS_DIR=\"$HOME/Lap papers\"\n"));
    ASSERT_TRUE(Lap().Write(elsewhere + "/good.raf"));
    ASSERT_TRUE(Lap().Write(remembered + "/sub/inside.raf"));
    const std::vector<char> whole = Lap().Build();
    // Cut short so that loading it fails: its folder then counts only when no other one is
    // remembered.
    ASSERT_TRUE(wxFFile(elsewhere + "/cut.raf", "wb").Write(whole.data(), 1100));

    // A lap that loads replaces the remembered folder with its own, unless it lies below the
    // remembered one, which then stays. A lap that fails leaves a remembered folder in place.
    const struct
    {
        const char* what;
        wxString remembered;
        wxString commandLine;
        wxString expected;
    } cases[] = {
        {"nothing known", "", "", documents},
        {"a remembered folder that is gone", root + "/gone", "", documents},
        {"a command-line lap that fails to load", "", elsewhere + "/cut.raf", elsewhere},
        {"a remembered folder and a lap that fails", remembered, elsewhere + "/cut.raf",
         remembered},
        {"a lap opened elsewhere", remembered, elsewhere + "/good.raf", elsewhere},
        {"a lap opened below the remembered folder", remembered, remembered + "/sub/inside.raf",
         remembered},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        RemoveConfigFile();
        WriteConfigFile(c.remembered.empty() ? wxString()
                                             : "[locations]\nfile_folder=" + c.remembered + "\n");
        cMainFrame* frame = OpenMainFrame(c.commandLine);
        ASSERT_NE(frame, nullptr);
        // Whether the lap loads decides the folder, so the browser must not be opened before the
        // loading is over.
        ASSERT_TRUE(WaitForLoads());
        cFileDlg* browser = nullptr;
        for (wxWindow* child : frame->GetChildren())
            if (auto* dialog = dynamic_cast<cFileDlg*>(child))
                browser = dialog;
        ASSERT_NE(browser, nullptr);
        wxString folder;
        browser->CallAfter(
            [&]
            {
                // The folder is known as soon as the dialog runs, so there is no need to wait for
                // the reading here.
                folder = browser->GetFolder();
                browser->EndModal(wxID_CANCEL);
            });
        wxCommandEvent open(wxEVT_MENU, ID_OPEN);
        frame->GetEventHandler()->ProcessEvent(open);
        // Each case ends with the frame and the manager gone, so no lap or folder carries over
        // into the next. The comparison comes after that, so a failed case still cleans up.
        CloseMainFrame();
        cMgr::DeleteMgr();
        EXPECT_EQ(folder, c.expected);
    }
    // Removed so that later tests in the same home folder do not get this documents folder.
    wxRemoveFile(home + "/.config/user-dirs.dirs");
    wxFileName::Rmdir(root, wxPATH_RMDIR_RECURSIVE);
}

// Lap times come from the files and may be anything: they are compared, never subtracted, and a
// row without one sorts after every time.
TEST(FileDlgItemDataTest, LapTimesOrderWithoutOverflowAndUnknownLast)
{
    const auto row = [](const char* name, bool has, int time)
    {
        cFileDlgItemData d;
        d.m_Name = name;
        d.m_HasLapTime = has;
        d.m_LapTime = time;
        return d;
    };
    // The two extremes show the difference: the highest minus the lowest is 4294967295, which does
    // not fit in an int, so a comparison by subtraction could come out with the wrong sign.
    const cFileDlgItemData lowest = row("a", true, std::numeric_limits<int>::min());
    const cFileDlgItemData highest = row("b", true, std::numeric_limits<int>::max());
    const cFileDlgItemData none = row("c", false, 0);
    // The sort order is the column's index plus one, with the sign giving the direction; without
    // the one, column 0 could not be sorted downwards, as it has no negative.
    const int byTime = cFileDlgItemData::COLUMN_LAPTIME + 1;
    EXPECT_LT(cFileDlgItemData::Compare(lowest, highest, byTime), 0);
    EXPECT_GT(cFileDlgItemData::Compare(highest, lowest, byTime), 0);
    EXPECT_GT(cFileDlgItemData::Compare(none, highest, byTime), 0);
    // With the direction reversed the sign turns here as well, so a row without a time comes
    // before the highest one.
    EXPECT_LT(cFileDlgItemData::Compare(none, highest, -byTime), 0);
    // Equal times go by name, ascending both ways.
    const cFileDlgItemData twin = row("0", true, std::numeric_limits<int>::min());
    // Both rows hold the same time, so "0" comes before "a" by name, and the negative order must
    // not turn that round.
    EXPECT_LT(cFileDlgItemData::Compare(twin, lowest, byTime), 0);
    EXPECT_LT(cFileDlgItemData::Compare(twin, lowest, -byTime), 0);
}
