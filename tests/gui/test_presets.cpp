// Presets: the bar, the Presets menu and its commands, the digit keys, and presets kept across a
// restart.

#include "app/capp.h"
#include "app/cmainframe.h"
#include "app/cpresets.h"
#include "ui/menuids.h"
#include "graphs/cgraph.h"
#include "graphs/cgraphcontainer.h"
#include "graphs/cgraph_y.h"
#include "graphs/cgraphview.h"
#include "graphs/cruler.h"
#include "guitestenv.h"
#include "lapdata/ccarstate.h"
#include "lapfiles.h"
#include "model/cmgr.h"
#include "util/cassertreport.h"

#include <gtest/gtest.h>
#include <wx/aui/aui.h>
#include <wx/button.h>
#include <wx/choicdlg.h>
#include <wx/listbox.h>
#include <wx/menu.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/textdlg.h>
#include <wx/uiaction.h>

#include <vector>

namespace
{
// Answers the dialogs of the presets commands as a user would, without showing them: the name
// asked for, OK or Cancel in a message box, the entry chosen for deletion. Writes down what each
// dialog said or offered.
class cPresetAnswers : public wxModalDialogHook
{
public:
    // Registration ties the answers to this object's lifetime. As a fixture member it is in place
    // before the test body starts and removed when the fixture is destroyed.
    cPresetAnswers() { Register(); }
    ~cPresetAnswers() override { Unregister(); }

    // wxWidgets calls this before a dialog is shown modally. Any result other than wxID_NONE
    // becomes the return value of ShowModal and the dialog does not open, so each branch has to
    // leave the dialog as the user would have before returning.
    int Enter(wxDialog* dialog) override
    {
        if (auto* text = dynamic_cast<wxTextEntryDialog*>(dialog))
        {
            // The text is filled in even when the answer is Cancel, so a command that ignored the
            // return value would find a usable name and be caught.
            text->SetValue(name);
            return nameGiven ? wxID_OK : wxID_CANCEL;
        }
        if (auto* message = dynamic_cast<wxMessageDialog*>(dialog))
        {
            messages.push_back(message->GetMessage());
            return confirm ? wxID_OK : wxID_CANCEL;
        }
        if (auto* choice = dynamic_cast<wxSingleChoiceDialog*>(dialog))
        {
            // The offered entries are read back from the dialog's list box child. The list is
            // cleared first, so it describes the latest choice dialog only.
            offered.clear();
            for (wxWindow* child : choice->GetChildren())
                if (auto* list = dynamic_cast<wxListBox*>(child))
                    offered = list->GetStrings();
            // The selection counts within the offered entries, not within all presets: with two
            // built-in presets left out, entry 2 is preset 4.
            choice->SetSelection(choose);
            return wxID_OK;
        }
        // A dialog of any other kind fails the test and is cancelled, instead of waiting for a
        // user in a modal loop.
        ADD_FAILURE() << "unexpected dialog " << dialog->GetTitle();
        return wxID_CANCEL;
    }
    // Nothing to undo here, since Enter answers every dialog itself and lets none open.
    void Exit(wxDialog* /*dialog*/) override {}

    wxString name;
    bool nameGiven = true;
    bool confirm = true;
    int choose = 0;
    // Messages pile up over the whole test, so their count also shows that a step asked nothing.
    std::vector<wxString> messages;
    wxArrayString offered;
};

class cPresetsTest : public cFrameTest
{
protected:
    // Hands the menu event straight to the frame and returns once it is handled, so results can be
    // checked at once. It does not look at whether the menu item is enabled.
    void Command(int id)
    {
        wxCommandEvent command(wxEVT_MENU, id);
        m_Frame->GetEventHandler()->ProcessEvent(command);
    }

    // Runs the whole save command. The outcome also depends on nameGiven and confirm as the test
    // last set them.
    void Save(const wxString& name)
    {
        m_Answers.name = name;
        Command(ID_SAVEPRESET);
    }

    cPresets* Presets() const { return m_Frame->GetPresets(); }
    int ViewCount() const { return m_Frame->GetGraphs()->GetViewCount(); }

    // Relies on the bar's sizer holding one item per preset, in preset order. The index must be
    // below the preset count, because the sizer item is used without a null check.
    wxButton* Button(int index) const
    {
        return dynamic_cast<wxButton*>(
            Presets()->GetSizer()->GetItem(static_cast<std::size_t>(index))->GetWindow());
    }

    // Menu ids run on from ID_PRESET_FIRST in preset order. Past the last preset the result is
    // null.
    wxMenuItem* MenuItem(int index) const
    {
        return m_Frame->GetMenuBar()->FindItem(ID_PRESET_FIRST + index);
    }

    // Sends the event to the button's own handler, from where a command event travels up to its
    // parents, with the button as event object as in a real click.
    void Click(wxButton* button)
    {
        wxCommandEvent click(wxEVT_BUTTON, button->GetId());
        click.SetEventObject(button);
        button->GetEventHandler()->ProcessEvent(click);
        Flush();
    }

    cPresetAnswers m_Answers;
};
} // namespace

TEST_F(cPresetsTest, DefaultOnZeroAndDrivingWithoutAKeyAtStartAndNothingToDelete)
{
    ASSERT_EQ(Presets()->GetCount(), 2);
    EXPECT_EQ(Presets()->GetBuiltInCount(), 2);
    EXPECT_EQ(Presets()->GetName(0), "Default");
    EXPECT_EQ(Button(0)->GetLabel(), "0:Default");
    EXPECT_EQ(MenuItem(0)->GetItemLabel(), "Default\t0");
    EXPECT_EQ(Presets()->GetName(1), "Driving");
    // -1 stands for no number: the label then has no "1:" prefix and the menu item no tab followed
    // by an accelerator.
    EXPECT_EQ(Presets()->GetNumber(1), -1);
    EXPECT_EQ(Button(1)->GetLabel(), "Driving");
    EXPECT_EQ(MenuItem(1)->GetItemLabel(), "Driving");
    m_Frame->UpdateMenus();
    EXPECT_TRUE(m_Frame->GetMenuBar()->IsEnabled(ID_SAVEPRESET));
    EXPECT_FALSE(m_Frame->GetMenuBar()->IsEnabled(ID_DELETEPRESET));
    // Sent although the item is disabled, to show that the command itself also offers nothing.
    Command(ID_DELETEPRESET);
    EXPECT_TRUE(m_Answers.offered.IsEmpty());
}

TEST_F(cPresetsTest, SavedPresetsApplyFromTheMenuAndTheirButtonsAndKeepBarAndMessages)
{
    m_Frame->AddGraph(GRAPHTYPE_Y, 5000, true);
    // The surrounding spaces are there to be trimmed. This first saved preset lands at index 2,
    // after the built-in ones, but gets number 1.
    Save("  Two graphs ");
    ASSERT_EQ(Presets()->GetCount(), 3);
    EXPECT_EQ(Presets()->GetName(2), "Two graphs");
    EXPECT_EQ(Button(2)->GetLabel(), "1:Two graphs");
    EXPECT_EQ(MenuItem(2)->GetItemLabel(), "Two graphs\t1");

    wxAuiManager& aui = m_Frame->GetAuiMgr();
    // Sets up both cases before Default is applied: the hidden legend has to come back, while the
    // bar and the log have to stay as the user left them.
    aui.GetPane("presets").Show();
    aui.GetPane("log").Show();
    aui.GetPane("legend").Hide();
    aui.Update();
    Command(ID_PRESET_FIRST);
    EXPECT_EQ(ViewCount(), 1);
    EXPECT_TRUE(aui.GetPane("legend").IsShown());
    EXPECT_TRUE(aui.GetPane("presets").IsShown());
    EXPECT_TRUE(aui.GetPane("log").IsShown());

    Click(Button(2));
    ASSERT_EQ(ViewCount(), 2);
    // The proportion given to AddGraph comes back too, so the preset holds the graph sizes and not
    // just their number.
    EXPECT_EQ(m_Frame->GetGraphs()->GetProportion(1), 5000);
}

TEST_F(cPresetsTest, SavingUnderAnExistingNameReplacesOnlyWhatItShowsWhenConfirmed)
{
    Save("Mine");
    // Kept to compare after the overwrite: replacing a preset must leave its button, position and
    // number alone.
    wxButton* button = Button(2);
    m_Frame->AddGraph(GRAPHTYPE_Y, 10000, true);
    m_Answers.confirm = false;
    Save("Mine");
    // One message after two saves: the first, under a new name, asked nothing.
    ASSERT_EQ(m_Answers.messages.size(), 1u);
    EXPECT_EQ(m_Answers.messages[0], "Overwrite existing preset?");
    // "Mine" was saved from the untouched start layout, so being equal to Default means the
    // refused overwrite changed nothing.
    EXPECT_EQ(Presets()->GetLayout(2), Presets()->GetLayout(0));

    m_Answers.confirm = true;
    Save("Mine");
    ASSERT_EQ(Presets()->GetCount(), 3);
    EXPECT_EQ(Presets()->GetLayout(2), m_Frame->GetGraphsLayout());
    EXPECT_NE(Presets()->GetLayout(2), Presets()->GetLayout(0));
    EXPECT_EQ(Presets()->GetNumber(2), 1);
    EXPECT_EQ(Button(2), button);

    // A name that is empty once trimmed, or a cancelled dialog, saves nothing.
    Save("   ");
    m_Answers.nameGiven = false;
    Save("Other");
    EXPECT_EQ(Presets()->GetCount(), 3);
}

TEST_F(cPresetsTest, NumbersFreedByADeletionAreNotGivenAgainAndTheBuiltInOnesAreNeverOffered)
{
    for (const char* name : {"one", "two", "three", "four"})
        Save(name);
    // Entry 2 of the offered names is "three", which is preset 4 with number 3.
    m_Answers.choose = 2;
    Command(ID_DELETEPRESET);
    EXPECT_EQ(std::vector<wxString>(m_Answers.offered.begin(), m_Answers.offered.end()),
              (std::vector<wxString>{"one", "two", "three", "four"}));
    ASSERT_EQ(Presets()->GetCount(), 5);
    std::vector<int> numbers;
    for (int i = 0; i < Presets()->GetCount(); ++i)
        numbers.push_back(Presets()->GetNumber(i));
    // "four" moves up from index 5 to 4 but keeps number 4, so a key the user has learned still
    // applies the same preset.
    EXPECT_EQ(numbers, (std::vector<int>{0, -1, 1, 2, 4}));
    EXPECT_EQ(m_Frame->GetMenuBar()->FindItem(ID_PRESET_FIRST + 5), nullptr);
    EXPECT_EQ(MenuItem(4)->GetItemLabel(), "four\t4");

    // Number 3 is free, yet "five" gets 5, the one after the highest in use.
    Save("five");
    EXPECT_EQ(Presets()->GetNumber(5), 5);
    EXPECT_EQ(Button(5)->GetLabel(), "5:five");
}

// The eleventh preset has no number: no accelerator, a bare label, and its button still applies
// it, even when its name looks like a numbered label.
TEST_F(cPresetsTest, PresetsBeyondNineHaveNoNumberAndTheirButtonsStillApplyThem)
{
    for (int n = 1; n <= 9; ++n)
        Save(wxString::Format("p%d", n));
    // Only this preset has two graphs. If its label "7:x" were taken for number 7, the click would
    // apply p7 and leave one graph.
    m_Frame->AddGraph(GRAPHTYPE_Y, 10000, true);
    Save("7:x");
    // Two built-in presets, p1 to p9 and "7:x" make twelve, so the last index is 11.
    ASSERT_EQ(Presets()->GetCount(), 12);
    EXPECT_EQ(Presets()->GetNumber(11), -1);
    EXPECT_EQ(Button(11)->GetLabel(), "7:x");
    EXPECT_EQ(MenuItem(11)->GetItemLabel(), "7:x");

    Command(ID_PRESET_FIRST);
    ASSERT_EQ(ViewCount(), 1);
    Click(Button(11));
    EXPECT_EQ(ViewCount(), 2);
}

TEST_F(cPresetsTest, TheDigitKeyZeroAppliesDefault)
{
    m_Frame->AddGraph(GRAPHTYPE_Y, 10000, true);
    ASSERT_EQ(ViewCount(), 2);
    wxWindow* graph = m_Frame->GetGraphs()->GetView(1)->GetGraph();
    // Without a window manager the keyboard follows the pointer.
    wxUIActionSimulator sim;
    sim.MouseMove(graph->GetScreenRect().GetPosition() + wxPoint(20, 20));
    m_Frame->Raise();
    graph->SetFocus();
    // A simulated key goes to whichever window has the focus, so the test waits until the graph
    // really has it.
    ASSERT_TRUE(RunUntil([graph] { return wxWindow::FindFocus() == graph; }));
    sim.Char('0');
    // The key arrives through the system's event queue, not within the call, hence the wait for
    // the view count to drop.
    EXPECT_TRUE(RunUntil([this] { return ViewCount() == 1; }));
}

TEST_F(cPresetsTest, AHundredthPresetIsTheLastAndSavingAnotherSaysSo)
{
    // Adds directly, without the dialog. Counting starts at the current count, so each name
    // matches its index: p2 to p99.
    for (int n = Presets()->GetCount(); n < cPresets::kMaxPresets; ++n)
        Presets()->Add(wxString::Format("p%d", n), wxString(), wxString());
    ASSERT_EQ(Presets()->GetCount(), 100);
    Save("one too many");
    EXPECT_EQ(Presets()->GetCount(), 100);
    // The limit is reported in a single message, and no preset is added although confirm is true.
    ASSERT_EQ(m_Answers.messages.size(), 1u);
    EXPECT_TRUE(m_Answers.messages[0].Contains("100 presets")) << m_Answers.messages[0];
    // Overwriting stays possible.
    Save("p50");
    EXPECT_EQ(m_Answers.messages.back(), "Overwrite existing preset?");
    EXPECT_EQ(Presets()->GetLayout(Presets()->FindPreset("p50")), m_Frame->GetGraphsLayout());
}

TEST_F(cPresetsTest, NamesWithSeparatorsAndAmpersandsComeBackAfterARestart)
{
    // These characters also separate the parts of stored text, as in "format2|type=1;|", so they
    // have to survive being written and read back. The last name puts a backslash right before a
    // separator.
    const std::vector<wxString> names{"a|b", "x=1;y=2", "R&D \\ notes", "back\\|slash"};
    for (const wxString& name : names)
        Save(name);
    CloseMainFrame();
    // The helpers reach the presets through m_Frame, so it has to point to the new frame before
    // any of them is used.
    m_Frame = OpenMainFrame();
    ASSERT_NE(m_Frame, nullptr);
    ASSERT_EQ(Presets()->GetCount(), 6);
    for (std::size_t i = 0; i < names.size(); ++i)
    {
        const int index = static_cast<int>(i) + 2;
        EXPECT_EQ(Presets()->GetName(index), names[i]);
        EXPECT_EQ(Presets()->FindPreset(names[i]), index);
        EXPECT_EQ(Presets()->GetNumber(index), static_cast<int>(i) + 1);
    }
    // "&" is a plain character on the button, not a shortcut.
    EXPECT_EQ(Button(4)->GetLabel(), "3:R&&D \\ notes");
    EXPECT_EQ(Button(4)->GetLabelText(), "3:R&D \\ notes");
}

TEST_F(cPresetsTest, StoredPresetsWithEmptyOrRepeatedNamesAreSkipped)
{
    // Closed before the file is written, so that the running session cannot overwrite the prepared
    // settings.
    CloseMainFrame();
    // A built-in preset's name too: a file of an earlier version may hold a preset of it.
    WriteConfigFile("[presets/preset0]\nname=Default\npanes=\ngraphs=\n"
                    "[presets/preset1]\nname=Driving\npanes=\ngraphs=\n"
                    "[presets/preset2]\nname=\npanes=\ngraphs=\n"
                    "[presets/preset3]\nname=kept\npanes=\ngraphs=format2|type=1;|\n"
                    "[presets/preset4]\nname=kept\npanes=\ngraphs=\n"
                    "[presets/preset5]\nname=no layout\npanes=\n"
                    "[presets/preset6]\nname=after the gap\npanes=\ngraphs=\n");
    // Collects assertion reports while the frame loads, so the last check can show that odd
    // entries are skipped quietly.
    cAssertReport::cCapture capture;
    m_Frame = OpenMainFrame();
    ASSERT_NE(m_Frame, nullptr);
    // Of seven stored entries only the first "kept" is added to the built-in two. Neither "no
    // layout", which lacks its graphs key, nor the entry after it is loaded.
    ASSERT_EQ(Presets()->GetCount(), 3);
    EXPECT_EQ(Presets()->GetName(2), "kept");
    // With a repeated name the first entry wins: the second "kept" has an empty layout.
    EXPECT_EQ(Presets()->GetLayout(2), "format2|type=1;|");
    EXPECT_EQ(Presets()->GetLayout(1), cPresets::DrivingLayout());
    EXPECT_EQ(capture.Count(), 0u);
}

// What a racer reads first, stacked: the time lost or gained against the reference, speed,
// throttle, brake, steering and gear, one distance scale under the last, the track map and the
// legend beside them.
TEST_F(cPresetsTest, DrivingShowsTheGraphsARacerReadsFirstAndIsNeverStored)
{
    m_Frame->QueueFile(lapfiles::Good("drive_a"));
    m_Frame->QueueFile(lapfiles::Good("drive_b", 220));
    // The laps must be in before the preset is applied, since its time graph is measured against
    // lap 0.
    ASSERT_TRUE(WaitForLoads());
    Command(ID_PRESET_FIRST + 1);
    ASSERT_EQ(ViewCount(), 6);
    const int channels[] = {LOGTYPE_TIME,  LOGTYPE_SPEED, LOGTYPE_THROTTLE,
                            LOGTYPE_BRAKE, LOGTYPE_STEER, LOGTYPE_GEAR};
    for (int i = 0; i < 6; ++i)
    {
        // Adds the view's index to any failure reported inside the loop.
        SCOPED_TRACE(i);
        cGraphView* view = m_Frame->GetGraphs()->GetView(i);
        auto* graph = dynamic_cast<cGraphY*>(view->GetGraph());
        ASSERT_NE(graph, nullptr);
        EXPECT_EQ(graph->GetLogType(), channels[i]);
        // The time against the first lap loaded; the others as they are.
        EXPECT_EQ(graph->GetDeltaLap(), i == 0 ? cMgr::GetMgr()->GetLap(0) : nullptr);
        EXPECT_EQ(view->GetRulerX()->IsShown(), i == 5);
    }
    wxAuiManager& aui = m_Frame->GetAuiMgr();
    EXPECT_TRUE(aui.GetPane("trackmap").IsShown());
    EXPECT_TRUE(aui.GetPane("legend").IsShown());

    // Moved up, the last graph takes its ruler along and the new last one shows its own.
    m_Frame->GetGraphs()->MoveView(m_Frame->GetGraphs()->GetView(5), -1);
    Flush();
    // The moved graph is now view 4 and keeps its ruler, and the former view 4, now last, gains
    // one. Two rulers are therefore expected, and view 3 stays without.
    EXPECT_TRUE(m_Frame->GetGraphs()->GetView(4)->GetRulerX()->IsShown());
    EXPECT_TRUE(m_Frame->GetGraphs()->GetView(5)->GetRulerX()->IsShown());
    EXPECT_FALSE(m_Frame->GetGraphs()->GetView(3)->GetRulerX()->IsShown());

    // No digit applies it, the delete dialog does not offer it, and the settings do not keep it.
    Command(ID_PRESET_FIRST);
    EXPECT_EQ(ViewCount(), 1);
    Save("Mine");
    Command(ID_DELETEPRESET);
    EXPECT_EQ(std::vector<wxString>(m_Answers.offered.begin(), m_Answers.offered.end()),
              std::vector<wxString>{"Mine"});
    CloseMainFrame();
    // Read between closing and reopening, so the text is what the closed session left behind.
    const wxString config = ReadConfigFile();
    EXPECT_EQ(config.Find("Driving"), wxNOT_FOUND) << config;
    m_Frame = OpenMainFrame();
    ASSERT_NE(m_Frame, nullptr);
    // Driving is back at index 1 though the settings do not mention it, so it does not depend on
    // them.
    EXPECT_EQ(Presets()->GetName(1), "Driving");
}
