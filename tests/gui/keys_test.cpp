// The program's shortcuts reach the menu from wherever the keyboard is: from the messages pane
// that pops up for a damaged file, floating in a window of its own and leaving the keyboard
// where it was, and from a table that has uses of its own for some of the keys; a field the user
// types into keeps the keys it edits with. Keys are pressed as a person presses them, through
// the display.

#include "app/clog.h"
#include "app/cmainframe.h"
#include "cprogram.h"
#include "graphs/cgraphcontainer.h"
#include "guitestenv.h"
#include "lapfiles.h"
#include "panes/csectors.h"
#include "ui/menuids.h"

#include <gtest/gtest.h>
#include <wx/aui/aui.h>
#include <wx/display.h>
#include <wx/fileconf.h>
#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/grid.h>
#include <wx/sstream.h>
#include <wx/spinctrl.h>
#include <wx/utils.h>

#include <memory>

namespace
{
// xdotool with the arguments, to its end. The test's windows stay enabled meanwhile: keys it
// presses into a disabled window are lost.
bool Xdotool(const wxString& arguments)
{
    wxArrayString output, errors;
    return wxExecute("xdotool " + arguments, output, errors, wxEXEC_SYNC | wxEXEC_NODISABLE) == 0;
}

bool IsShownOnScreen(cMainFrame* frame, wxWindow* pane)
{
    return frame->GetAuiMgr().GetPane(pane).IsShown() && pane->IsShownOnScreen();
}

std::unique_ptr<wxFileConfig> ReadSettings(const wxString& home)
{
    wxString text;
    wxFFile(home + "/.Trackscope", "r").ReadAll(&text);
    wxStringInputStream stream(text);
    return std::make_unique<wxFileConfig>(stream);
}

// The messages box's place and size on the screen, as the display has it; all 0 when it is not
// shown.
wxRect MessagesBoxOnScreen()
{
    wxArrayString output, errors;
    wxExecute("xdotool search --onlyvisible --name ^Messages$ getwindowgeometry --shell", output,
              errors, wxEXEC_SYNC | wxEXEC_NODISABLE);
    wxRect rect;
    for (const wxString& line : output)
    {
        long value = 0;
        if (!line.AfterFirst('=').ToLong(&value))
            continue;
        const wxString key = line.BeforeFirst('=');
        if (key == "X")
            rect.x = static_cast<int>(value);
        else if (key == "Y")
            rect.y = static_cast<int>(value);
        else if (key == "WIDTH")
            rect.width = static_cast<int>(value);
        else if (key == "HEIGHT")
            rect.height = static_cast<int>(value);
    }
    return rect;
}

// With a window manager and without one: the keyboard goes where the manager or the program
// puts it, which differ.
class cPopUpKeys : public cFrameTest, public testing::WithParamInterface<bool>
{
protected:
    void SetUp() override
    {
        if (GetParam())
        {
            m_Manager = std::make_unique<cWindowManager>();
            if (!m_Manager->IsRunning())
                GTEST_SKIP() << "no window manager";
        }
        cFrameTest::SetUp();
    }
    std::unique_ptr<cWindowManager> m_Manager;
};
} // namespace

TEST_P(cPopUpKeys, TheMessagesPopUpLeavesTheKeyboardInTheMainWindowAndItsKeysWorkInTheMessages)
{
    // The user is in the main window. Asked again until granted: a window manager may still be
    // taking the window over, and then it is the one that hands the focus out.
    ASSERT_TRUE(RunUntil(
        [&]
        {
            Xdotool(wxString("search --onlyvisible --name ^Trackscope$ ") +
                    (GetParam() ? "windowactivate --sync" : "windowfocus --sync"));
            return FocusedWindowTitle() == "Trackscope" &&
                   (!GetParam() || cWindowManager::HasTakenOver());
        }));
    m_Frame->ReportError("File format error", "loading \"damaged\"");
    wxWindow* log = m_Frame->GetLog();
    ASSERT_TRUE(RunUntil([&] { return IsShownOnScreen(m_Frame, log); }));
    ASSERT_TRUE(Xdotool("search --sync --onlyvisible --name ^Messages$"));
    // The pop-up's own work after it shows, raising its window, is done by now.
    Flush();
    EXPECT_EQ(FocusedWindowTitle(), "Trackscope");

    // The user clicks into the messages and goes on with the program's keys from there.
    ASSERT_TRUE(Xdotool("search --onlyvisible --name ^Messages$ windowfocus --sync key F4"));
    EXPECT_TRUE(RunUntil([&] { return m_Frame->GetGraphs()->GetViewCount() == 2; }));
}

INSTANTIATE_TEST_SUITE_P(WithAndWithoutWindowManager, cPopUpKeys, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info)
                         { return std::string(info.param ? "Managed" : "Unmanaged"); });

namespace
{
// The sectors pane shown with a lap, its tables filled.
class cTableKeys : public cFrameTest
{
protected:
    void SetUp() override
    {
        cFrameTest::SetUp();
        m_Frame->QueueFile(lapfiles::Good("table_keys"));
        ASSERT_TRUE(WaitForLoads());
        wxCommandEvent show(wxEVT_MENU, ID_SECTORS);
        m_Frame->ProcessWindowEvent(show);
        for (cPane* pane : m_Frame->GetPanes())
            if (auto* sectors = dynamic_cast<cSectors*>(pane))
                m_Sectors = sectors;
        ASSERT_NE(m_Sectors, nullptr);
        ASSERT_TRUE(RunUntil([&] { return IsShownOnScreen(m_Frame, m_Sectors); }));
        // Add is caught before it opens the lap browser, whose loop would hold the test.
        m_Frame->Bind(
            wxEVT_MENU, [this](wxCommandEvent&) { ++m_Adds; }, ID_ADD);
    }

    // Gives the keyboard to the window, as a click into it would, and presses the keys there.
    void PressIn(wxWindow* window, const wxString& keys)
    {
        ASSERT_TRUE(RunUntil(
            [&]
            {
                Xdotool("search --onlyvisible --name \"^" + m_Frame->GetTitle() +
                        "$\" windowfocus --sync");
                window->SetFocus();
                return FocusedWindowTitle() == m_Frame->GetTitle() &&
                       wxWindow::FindFocus() == window;
            }));
        ASSERT_TRUE(Xdotool("key " + keys));
    }

    template <class tWindow> tWindow* Find() const
    {
        for (wxWindow* child : m_Sectors->GetChildren())
            if (auto* found = dynamic_cast<tWindow*>(child))
                return found;
        return nullptr;
    }

    cSectors* m_Sectors = nullptr;
    int m_Adds = 0;
};
} // namespace

// The table took Ctrl+A for its own "select all", and Add never came.
TEST_F(cTableKeys, CtrlAInATableIsAddNotSelectAll)
{
    auto* grid = Find<wxGrid>();
    ASSERT_NE(grid, nullptr);
    PressIn(grid, "ctrl+a");
    EXPECT_TRUE(RunUntil([&] { return m_Adds == 1; }));
    EXPECT_FALSE(grid->IsSelection());
}

// Ctrl+A selects the number box's text, which the 7 typed next then replaces.
TEST_F(cTableKeys, ANumberBoxKeepsCtrlAToSelectItsText)
{
    auto* count = Find<wxSpinCtrl>();
    ASSERT_NE(count, nullptr);
    ASSERT_EQ(count->GetValue(), 10);
    count->SetSelection(0, 0);
    PressIn(count, "ctrl+a 7");
    EXPECT_TRUE(RunUntil([&] { return count->GetValue() == 7; }));
    EXPECT_EQ(m_Adds, 0);
}

namespace
{
// The messages box opened for a report in a window of a program started as a user starts it.
class cMessagesBox : public testing::Test
{
protected:
    static wxString MakeHome(const wxString& name, const wxString& config)
    {
        const wxString home = cTestHome::GetPath() + "/" + name;
        wxFileName::Mkdir(home, 0700, wxPATH_MKDIR_FULL);
        wxFFile(home + "/.Trackscope", "w").Write(config);
        return home;
    }
};

struct sBoxCase
{
    const char* m_Name;
    const char* m_Config;
    // The file's name, which the line names, and the pane's size expected from it; -1 stands
    // for half of the screen's width, 0 for all of it.
    int m_NameLength;
    int m_Width;
    int m_Height;
};

void PrintTo(const sBoxCase& box, std::ostream* out)
{
    *out << box.m_Name;
}

class cMessagesBoxSize : public testing::TestWithParam<sBoxCase>
{
};
} // namespace

// Reported while hidden, the line pops the box up at the size kept, widened to show the whole line
// as far as half the screen; a size no screen holds is cut down to the screen.
TEST_P(cMessagesBoxSize, OpensAtTheSizeKeptWideEnoughForItsLine)
{
    const sBoxCase& box = GetParam();
    WriteConfigFile(box.m_Config);
    cMainFrame* frame = OpenMainFrame();
    ASSERT_NE(frame, nullptr);
    const int screen = wxDisplay(frame).GetClientArea().width;
    const int width = box.m_Width == -1 ? screen / 2 : (box.m_Width == 0 ? screen : box.m_Width);
    frame->ReportError("File format error", "loading \"" + wxString('n', box.m_NameLength) + "\"");
    cLog* log = frame->GetLog();
    EXPECT_TRUE(RunUntil([&] { return log->GetSize() == wxSize(width, box.m_Height); }, 10000))
        << log->GetSize().x << "x" << log->GetSize().y << " for " << width << "x" << box.m_Height;
    // Its window is the pane's alone, and a grip along its bottom resizes it.
    EXPECT_EQ(wxGetTopLevelParent(log)->GetClientSize(), log->GetSize());
    wxWindow* grip = log->FindWindow("grip");
    ASSERT_NE(grip, nullptr);
    EXPECT_TRUE(grip->IsShown());
    EXPECT_TRUE(grip->HasFlag(wxSTB_SIZEGRIP));
    CloseMainFrame();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, cMessagesBoxSize,
    testing::Values(
        sBoxCase{"ShortLineFirstTime", "", 10, 500, 150},
        sBoxCase{"LongLineFirstTime", "", 1000, -1, 150},
        sBoxCase{"ShortLineKeptSize", "[panes/messages/size]\nx=700\ny=300\n", 10, 700, 300},
        sBoxCase{"LongLineKeptNarrowSize", "[panes/messages/size]\nx=520\ny=200\n", 1000, -1, 200},
        sBoxCase{"KeptSizeNoScreenHolds", "[panes/messages/size]\nx=99999\ny=-5\n", 10, 0, 150}),
    [](const testing::TestParamInfo<sBoxCase>& info) { return std::string(info.param.m_Name); });

// The grip resizes the box as a user drags it, and the size is kept; Ctrl+Q pressed in the box
// ends the program.
TEST_F(cMessagesBox, DraggingTheGripResizesTheBoxAndTheSizeIsKept)
{
    cWindowManager manager;
    if (!manager.IsRunning())
        GTEST_SKIP() << "no window manager to resize windows";
    const wxString home = MakeHome("messages_grip", "");
    const wxString damaged = lapfiles::Damaged("grip_damaged");
    cProgram program(home, {std::string(damaged.fn_str())});
    ASSERT_TRUE(RunUntil([] { return CountWindows("^Messages$") == 1; }));
    ASSERT_TRUE(RunUntil([] { return cWindowManager::HasTakenOver(); }));

    const wxRect box = MessagesBoxOnScreen();
    ASSERT_GT(box.width, 0);
    // Pressed a little inside the window's corner, on the grip, and moved until the window
    // manager follows.
    const wxPoint corner = box.GetBottomRight() - wxPoint(5, 5);
    const wxSize grown = box.GetSize() + wxSize(100, 50);
    ASSERT_TRUE(Xdotool(wxString::Format("mousemove %d %d mousedown 1", corner.x, corner.y)));
    const bool resized = RunUntil(
        [&]
        {
            Xdotool(wxString::Format("mousemove %d %d", corner.x + 100, corner.y + 50));
            return MessagesBoxOnScreen().GetSize() == grown;
        },
        20000);
    ASSERT_TRUE(Xdotool("mouseup 1"));
    ASSERT_TRUE(resized);

    // Pressed in the box; its window goes before the key's release, which cannot reach it.
    program.PressKeys("ctrl+q", "^Messages$");
    ASSERT_TRUE(program.WaitForEnd(20000));
    EXPECT_EQ(program.GetStatus(), 0) << program.GetErrorOutput();
    const auto settings = ReadSettings(home);
    // The pane is the window less its frame and title: 500 by 150 at first, the least it has.
    EXPECT_EQ(settings->ReadLong("/panes/messages/size/x", 0), 600);
    EXPECT_EQ(settings->ReadLong("/panes/messages/size/y", 0), 200);
}
