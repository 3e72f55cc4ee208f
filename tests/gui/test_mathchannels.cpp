// Options > Math channels: the library dialog, the channel editor's check as the user types, an
// import with bad lines, and the library kept across a restart.

#include "app/cmainframe.h"
#include "app/cmathchanneledit.h"
#include "app/cmathchannelsdlg.h"
#include "app/cpresets.h"
#include "crafwriter.h"
#include "graphs/ccurve.h"
#include "graphs/cgraph_y.h"
#include "graphs/cgraphcontainer.h"
#include "graphs/cgraphview.h"
#include "guitestenv.h"
#include "lapdata/ccarstate.h"
#include "lapdata/clap.h"
#include "model/cmgr.h"
#include "lapfiles.h"
#include "../model/mathfixture.h"
#include "app/clog.h"
#include "math/cmathexpr.h"
#include "ui/event.h"
#include "ui/menuids.h"
#include "util/cjobhold.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/listctrl.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/stattext.h>
#include <wx/stopwatch.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace
{
// Answers the library dialog when the menu command shows it: does what the test asks with it,
// then closes it with the given button.
class cLibraryAnswer : public wxModalDialogHook
{
public:
    cLibraryAnswer() { Register(); }
    ~cLibraryAnswer() override { Unregister(); }

    // A result other than wxID_NONE makes wxWidgets skip showing the dialog and hand that value to
    // the caller of ShowModal. So act works on a dialog that is built but not on screen, and the
    // menu command carries on as if the user had pressed the button in answer.
    int Enter(wxDialog* dialog) override
    {
        auto* library = dynamic_cast<cMathChannelsDlg*>(dialog);
        if (!library)
            return wxID_CANCEL;
        // Other dialogs are cancelled above without being counted, so a test that finds shown at 1
        // knows its act ran and the checks inside it were made.
        ++shown;
        // Calling an empty std::function throws, so a test may leave act unset and just have the
        // dialog closed.
        if (act)
            act(*library);
        return answer;
    }
    void Exit(wxDialog*) override {}

    // The lambdas put here capture the test's locals by reference. That holds because they run
    // inside Command, while the test function is still on the stack.
    std::function<void(cMathChannelsDlg&)> act;
    int answer = wxID_OK;
    int shown = 0;
};

// Looks at direct children only, not at controls nested in a panel, and keeps the order of the
// parent's child list. The tests pick controls by index, so adding or moving a control in a dialog
// can shift what fields[2] means.
template <typename T> std::vector<T*> Children(wxWindow* parent)
{
    std::vector<T*> found;
    for (wxWindow* child : parent->GetChildren())
        if (auto* t = dynamic_cast<T*>(child))
            found.push_back(t);
    return found;
}

// Binary mode keeps each "\n" as written. The file is closed when the function returns, so the
// text is on disk before a caller opens the path.
wxString WriteFile(const wxString& name, const wxString& text)
{
    const wxString path = cTestHome::GetPath() + "/" + name;
    wxFFile file(path, "wb");
    file.Write(text, wxConvUTF8);
    return path;
}

// A lap of a 2000 m track driven at one speed from the line, one sample every 10 ms.
wxString SteadyLap(const wxString& name, float speed, int samples)
{
    cRafWriter w;
    w.player = name.ToStdString();
    w.trackLength = 2000.0f;
    for (int m = 0; m < samples; ++m)
    {
        sRafSample s;
        s.speed = speed;
        s.distance = speed * 0.01f * static_cast<float>(m);
        s.y = s.distance;
        s.gear = 3;
        w.samples.push_back(s);
    }
    w.splits[0] = samples * 10;
    const wxString path = cTestHome::GetPath() + "/" + name + ".raf";
    EXPECT_TRUE(w.Write(path));
    return path;
}

class cMathChannelsTest : public cFrameTest
{
protected:
    // ProcessEvent handles the command before it returns. A dialog opened by the command has been
    // answered by the hook, and its result acted on, when the next line of the test runs.
    void Command(int id)
    {
        wxCommandEvent command(wxEVT_MENU, id);
        m_Frame->GetEventHandler()->ProcessEvent(command);
    }
};

TEST_F(cMathChannelsTest, TheEditorChecksAsTheUserTypesAndKeepsOkOffUntilTheChannelIsGood)
{
    cMathLibrary library;
    library.Set(cMathChannel("slip", "%", "slr_fl * 100"));
    // Starts with a faulty formula, so the first check must happen on opening, before any field is
    // edited.
    cMathChannelEdit edit(m_Frame, library, cMathChannel("grip", "g", "spd+spdd"), wxString());
    const auto fields = Children<wxTextCtrl>(&edit);
    ASSERT_EQ(fields.size(), 3u);
    wxWindow* ok = edit.FindWindow(wxID_OK);
    // Finds the message by its wording, as the dialog has several static texts. The match is
    // case-sensitive, and an empty string means that no text has either word.
    const auto message = [&]
    {
        for (wxStaticText* text : Children<wxStaticText>(&edit))
            if (text->GetLabelText().Contains("position") || text->GetLabelText().Contains("name"))
                return text->GetLabelText();
        return wxString();
    };
    // Positions count from 1: in "spd+spdd" the unknown name follows four characters, so it is at
    // 5.
    EXPECT_EQ(message(), "Unknown variable 'spdd' at position 5");
    EXPECT_FALSE(ok->IsEnabled());

    // SetValue sends a text event as typing does, which is what sets off the check; ChangeValue
    // would send none. The formula may use slip because the library passed in holds it.
    fields[2]->SetValue("spd + slip && thr > 5");
    EXPECT_EQ(edit.GetProblem(), "");
    EXPECT_TRUE(ok->IsEnabled());

    fields[0]->SetValue("slip"); // taken by the library
    // Asked through GetProblem because this text has neither "position" nor "name" in it, so
    // message() would not find it.
    EXPECT_EQ(edit.GetProblem(), "There is a math channel 'slip' already");
    EXPECT_FALSE(ok->IsEnabled());
    fields[0]->SetValue("rpm");
    EXPECT_EQ(message(), "The name 'rpm' is taken by a built-in channel or function");
    // A built-in channel's name as the channel lists show it.
    fields[0]->SetValue("Speed");
    EXPECT_EQ(message(), "The name 'Speed' is taken by the built-in channel Speed (spd)");
    EXPECT_FALSE(ok->IsEnabled());
    fields[0]->SetValue("grip");
    EXPECT_TRUE(ok->IsEnabled());
    EXPECT_EQ(edit.GetChannel(), cMathChannel("grip", "g", "spd + slip && thr > 5"));
}

TEST_F(cMathChannelsTest, ImportSkipsBadLinesWithOneMessageAndExportReadsBack)
{
    cMathChannelsDlg dialog(m_Frame, cMathLibrary());
    const wxString path = WriteFile("shared.txt", "# from a friend\n"
                                                  "slip [%] = 100 * (slr_fl + slr_fr) / 2\n"
                                                  "broken = spd +\n"
                                                  "overlap = thr > 5 && brk > 5\n"
                                                  "spd [km/h] = 1\n");
    EXPECT_EQ(dialog.ImportFile(path),
              "2 line(s) of " + path +
                  " were skipped:\n"
                  "line 5: The name 'spd' is taken by a built-in channel or function\n"
                  "line 3: Unexpected end of expression at position 5");
    const auto lists = Children<wxListCtrl>(&dialog);
    ASSERT_EQ(lists.size(), 1u);
    ASSERT_EQ(lists[0]->GetItemCount(), 2);
    EXPECT_EQ(lists[0]->GetItemText(0, 0), "slip");
    EXPECT_EQ(lists[0]->GetItemText(1, 2), "thr > 5 && brk > 5");

    const wxString exported = cTestHome::GetPath() + "/exported.txt";
    dialog.ExportFile(exported);
    cMathChannelsDlg again(m_Frame, cMathLibrary());
    EXPECT_EQ(again.ImportFile(exported), "");
    EXPECT_EQ(again.GetLibrary(), dialog.GetLibrary());

    EXPECT_EQ(again.ImportFile(cTestHome::GetPath() + "/missing.txt"),
              cTestHome::GetPath() + "/missing.txt could not be read.");
}

TEST_F(cMathChannelsTest, TheLibrarySurvivesARestartAndCancelKeepsItAsItWas)
{
    const wxString path = WriteFile("mine.txt", "accel [g] = smooth(ddt(spd / 3.6), 10) / 9.81\n"
                                                "gain = spd - ref(spd)\n");
    cLibraryAnswer answer;
    answer.act = [&](cMathChannelsDlg& dialog) { EXPECT_EQ(dialog.ImportFile(path), ""); };
    Command(ID_MATHCHANNELS);
    ASSERT_EQ(answer.shown, 1);

    CloseMainFrame();
    EXPECT_TRUE(ReadConfigFile().Contains("accel [g] = smooth(ddt(spd / 3.6), 10) / 9.81"));
    // The fixture's pointer has to follow the new window, as Command and the rest of the test go
    // through m_Frame.
    m_Frame = OpenMainFrame();

    cMathLibrary seen;
    answer.act = [&](cMathChannelsDlg& dialog)
    {
        // Copied before the import below, so seen holds what the restart brought back and not the
        // extra channel.
        seen = dialog.GetLibrary();
        dialog.ImportFile(WriteFile("more.txt", "extra = 1\n"));
    };
    answer.answer = wxID_CANCEL;
    Command(ID_MATHCHANNELS);
    ASSERT_EQ(seen.GetChannels().size(), 2u);
    EXPECT_EQ(seen.GetChannels()[0],
              cMathChannel("accel", "g", "smooth(ddt(spd / 3.6), 10) / 9.81"));
    EXPECT_EQ(seen.GetChannels()[1], cMathChannel("gain", "", "spd - ref(spd)"));

    answer.act = [&](cMathChannelsDlg& dialog) { seen = dialog.GetLibrary(); };
    Command(ID_MATHCHANNELS);
    EXPECT_EQ(seen.GetChannels().size(), 2u); // the cancelled import left nothing behind
}

// The values are computed on a worker: the window handles its events meanwhile, and the graph
// showing the channel draws the values once they arrive.
TEST_F(cMathChannelsTest, ValuesComputedOnTheWorkerReachTheGraphWhileTheWindowKeepsAnswering)
{
    m_Frame->QueueFile(lapfiles::Good("long_lap", 100000));
    ASSERT_TRUE(WaitForLoads());
    const cLap* lap = cMgr::GetMgr()->GetLap(0);
    float maxSpeed = 0.0f;
    for (std::size_t i = 0; i < lap->GetStateCount(); ++i)
        maxSpeed = std::max(maxSpeed, lap->GetSampleValue(i, LOGTYPE_SPEED, WHEELTYPE_FL));
    ASSERT_GT(maxSpeed, 0.0f);
    m_Frame->SetGraphsLayout("format2|type=1;data=spd;|");

    // The job is held before its first channel until released, so that it is still computing
    // when the window handles its next event however fast the machine.
    cJobHold hold(cMathLibrary::kChannelPoint, cJobHold::HOLD_UNTILRELEASED, 1);
    const wxString path = WriteFile("twice.txt", "twice [km/h] = spd * 2\n"
                                                 "gain = ref(spd) - spd\n");
    cLibraryAnswer answer;
    answer.act = [&](cMathChannelsDlg& dialog) { EXPECT_EQ(dialog.ImportFile(path), ""); };
    Command(ID_MATHCHANNELS);
    ASSERT_EQ(answer.shown, 1);
    ASSERT_TRUE(cMgr::GetMgr()->IsComputingMath());
    m_Frame->SetGraphsLayout("format2|type=1;data=twice;|");
    auto* graph = static_cast<cGraphY*>(m_Frame->GetGraphs()->GetView(0)->GetGraph());
    ASSERT_EQ(graph->GetLogType(), cMgr::GetMgr()->GetChannels().FindName("twice"));

    bool handled = false;
    bool computingWhenHandled = false;
    m_Frame->CallAfter(
        [&]
        {
            handled = true;
            computingWhenHandled = cMgr::GetMgr()->IsComputingMath();
        });
    ASSERT_TRUE(RunUntil([&] { return handled; }));
    EXPECT_TRUE(computingWhenHandled);
    ASSERT_TRUE(RunUntil([&] { return hold.GetArrivals() == 1; }));
    hold.Release();

    ASSERT_TRUE(RunUntil(
        [&]
        {
            const cCurve* curve = graph->GetCurve(0);
            return curve && std::fabs(curve->GetMaxY() - 2.0f * maxSpeed) < 0.01f;
        }))
        << graph->GetCurve(0)->GetMaxY() << " instead of " << 2.0f * maxSpeed;
    EXPECT_FALSE(cMgr::GetMgr()->IsComputingMath());
}

// The difference of a math channel reads the reference lap's values too. After a change of the
// speed unit the worker delivers the laps' new values one lap at a time; the curve of a lap whose
// own values came first kept the reference's old ones, in km/h, and showed the lap's mph less the
// reference's km/h, until it was made afresh.
TEST_F(cMathChannelsTest, ADifferenceFollowsTheReferencesNewValuesAfterTheSpeedUnitChanges)
{
    // The lap at 30 m/s, the reference at 2 m/s over the same 2000 m: the reference's 100000
    // samples take the worker far longer than the lap's 6667, which it computes first (in the
    // order of the names).
    m_Frame->QueueFile(SteadyLap("a_lap", 30.0f, 6667));
    m_Frame->QueueFile(SteadyLap("b_reference", 2.0f, 100000));
    ASSERT_TRUE(WaitForLoads());
    ASSERT_EQ(cMgr::GetMgr()->GetLapCount(), 2u);
    wxString library = "twice [km/h] = spd * 2\n";
    for (int n = 0; n < 8; ++n)
        library += wxString::Format("heavy%d = smooth(ddt(sin(spd) * cos(rpm)), %d)\n", n, 50 + n);
    const wxString path = WriteFile("twice.txt", library);
    cLibraryAnswer answer;
    answer.act = [&](cMathChannelsDlg& dialog) { EXPECT_EQ(dialog.ImportFile(path), ""); };
    Command(ID_MATHCHANNELS);
    m_Frame->SetGraphsLayout("format2|type=1;data=twice;wheel=fl;delta=1;|");
    auto* graph = static_cast<cGraphY*>(m_Frame->GetGraphs()->GetView(0)->GetGraph());
    ASSERT_EQ(graph->GetDeltaLap(), cMgr::GetMgr()->GetLap(1));
    const auto settled = []
    {
        if (!RunUntil([] { return !cMgr::GetMgr()->IsComputingMath(); }))
            return false;
        Flush();
        return true;
    };
    ASSERT_TRUE(settled());
    const cCurve* curve = graph->GetCurve(0);
    ASSERT_EQ(curve->GetLap(), cMgr::GetMgr()->GetLap(0));
    EXPECT_NEAR(curve->GetMinY(), 2.0 * (30.0 - 2.0) * 3.6, 0.01);
    EXPECT_NEAR(curve->GetMaxY(), 2.0 * (30.0 - 2.0) * 3.6, 0.01);

    Command(ID_MPH);
    ASSERT_TRUE(settled());
    const double mph = 2.0 * (30.0 - 2.0) * 3.6 * 0.6215040397762585;
    curve = graph->GetCurve(0);
    EXPECT_NEAR(curve->GetMinY(), mph, 0.01);
    EXPECT_NEAR(curve->GetMaxY(), mph, 0.01);
    // A graph made afresh shows the same.
    cGraphView* fresh = m_Frame->AddGraph(GRAPHTYPE_Y, 10000, true);
    fresh->SetSettings("data=twice;wheel=fl;delta=1;");
    const cCurve* freshCurve = fresh->GetGraph()->GetCurve(0);
    EXPECT_NEAR(freshCurve->GetMinY(), curve->GetMinY(), 1e-3);
    EXPECT_NEAR(freshCurve->GetMaxY(), curve->GetMaxY(), 1e-3);
    Command(ID_KMH);
}

// Closing a long lap while the heaviest library computes its values does not wait for them: the
// job stops at its next look at its flag, and the window answers at once.
TEST_F(cMathChannelsTest, ClosingALongLapWhileItsChannelsComputeLeavesTheWindowAnswering)
{
    m_Frame->QueueFile(lapfiles::Good("longest_lap", 180000));
    ASSERT_TRUE(WaitForLoads());
    // Channels that take about half a second together on the longest lap a file holds.
    wxString library = "twice [km/h] = spd * 2\n";
    for (int n = 0; n < 16; ++n)
        library += wxString::Format(
            "heavy%d = smooth(ddt(sin(spd) * cos(rpm) + sqrt(abs(thr))), %d) + ref(spd)\n", n,
            100 + n);
    // Held between channels until cancelled, as a job busy in the middle of the library.
    cJobHold hold(cMathLibrary::kChannelPoint, cJobHold::HOLD_UNTILCANCELLED, 1);
    const wxString path = WriteFile("heavy.txt", library);
    cLibraryAnswer answer;
    answer.act = [&](cMathChannelsDlg& dialog) { EXPECT_EQ(dialog.ImportFile(path), ""); };
    Command(ID_MATHCHANNELS);
    ASSERT_EQ(answer.shown, 1);
    ASSERT_TRUE(RunUntil([&] { return hold.GetArrivals() == 1; }));
    ASSERT_TRUE(cMgr::GetMgr()->IsComputingMath());

    wxStopWatch watch;
    long answeredMs = -1;
    PostDeleteLap(cMgr::GetMgr()->GetLap(0));
    m_Frame->CallAfter([&] { answeredMs = watch.Time(); });
    ASSERT_TRUE(RunUntil([&] { return answeredMs >= 0; }));
    EXPECT_LT(answeredMs, kAnswerWithinMs);
    EXPECT_TRUE(cMgr::GetMgr()->IsEmpty());
    EXPECT_FALSE(cMgr::GetMgr()->IsComputingMath());
    // The job gave up at its first look: no channel of it was computed after the close.
    EXPECT_EQ(hold.GetArrivals(), 1u);
}

// A graph showing a math channel keeps showing it after a restart and in a preset, and shows
// Speed once the channel is deleted, with no message.
TEST_F(cMathChannelsTest, AChannelInAGraphSurvivesARestartAndAPresetAndFallsBackToSpeedWhenGone)
{
    const wxString path = WriteFile("twice.txt", "twice [km/h] = spd * 2\n");
    cLibraryAnswer answer;
    answer.act = [&](cMathChannelsDlg& dialog) { EXPECT_EQ(dialog.ImportFile(path), ""); };
    Command(ID_MATHCHANNELS);
    m_Frame->QueueFile(lapfiles::Good("math_lap"));
    ASSERT_TRUE(WaitForLoads());

    const wxString shown = "format2|type=1;size=5000;data=twice;wheel=fl;delta=-1;|"
                           "type=3;size=10000;data=twice;wheel=fl;lap=0;|";
    m_Frame->SetGraphsLayout(shown);
    ASSERT_EQ(m_Frame->GetGraphsLayout(), shown);
    m_Frame->GetPresets()->Add("Twice", m_Frame->GetAuiMgr().SavePerspective(),
                               m_Frame->GetGraphsLayout());
    Command(ID_RESTORESESSION);

    CloseMainFrame();
    cMgr::DeleteMgr();
    m_Frame = OpenMainFrame();
    ASSERT_TRUE(WaitForLoads());
    EXPECT_EQ(m_Frame->GetGraphsLayout(), shown);
    m_Frame->SetGraphsLayout("format2|type=1;data=spd;|");
    Command(ID_PRESET_FIRST + m_Frame->GetPresets()->FindPreset("Twice"));
    EXPECT_EQ(m_Frame->GetGraphsLayout(), shown);

    // Deleted in the dialog while both graphs show it.
    answer.act = [](cMathChannelsDlg& dialog)
    {
        Children<wxListCtrl>(&dialog)[0]->SetItemState(0, wxLIST_STATE_SELECTED,
                                                       wxLIST_STATE_SELECTED);
        for (wxButton* button : Children<wxButton>(&dialog))
            if (button->GetLabelText() == "Delete")
            {
                wxCommandEvent click(wxEVT_BUTTON, button->GetId());
                click.SetEventObject(button);
                button->GetEventHandler()->ProcessEvent(click);
            }
        EXPECT_TRUE(dialog.GetLibrary().GetChannels().empty());
    };
    Command(ID_MATHCHANNELS);
    EXPECT_EQ(m_Frame->GetGraphsLayout(), "format2|type=1;size=5000;data=spd;wheel=fl;delta=-1;|"
                                          "type=3;size=10000;data=spd;wheel=fl;lap=0;|");
}
} // namespace

namespace
{
// Answers every message box with the given button, keeping what it asked.
class cQuestionAnswer : public wxModalDialogHook
{
public:
    explicit cQuestionAnswer(int answer) : m_Answer(answer) { Register(); }
    ~cQuestionAnswer() override { Unregister(); }

    int Enter(wxDialog* dialog) override
    {
        if (auto* message = dynamic_cast<wxMessageDialog*>(dialog))
            asked.push_back(message->GetMessage());
        ++shown;
        return m_Answer;
    }
    void Exit(wxDialog*) override {}

    std::vector<wxString> asked;
    int shown = 0;

private:
    int m_Answer;
};

void Click(wxWindow* dialog, const wxString& label)
{
    for (wxButton* button : Children<wxButton>(dialog))
        if (button->GetLabelText() == label)
        {
            wxCommandEvent click(wxEVT_BUTTON, button->GetId());
            click.SetEventObject(button);
            button->GetEventHandler()->ProcessEvent(click);
            return;
        }
    ADD_FAILURE() << "no button " << label;
}

} // namespace

// Eight levels of channels summing the five below: the window took 12 s to come up, and Close
// all while they computed froze it for a minute, waiting for the job to compile them. Now the
// job only computes, looks at its flag between blocks, and the close takes it at once.
TEST_F(cMathChannelsTest, ALibraryOfChannelsUsingChannelsLeavesTheWindowAnsweringAndClosesAtOnce)
{
    m_Frame->QueueFile(lapfiles::Good("layered_lap", 20000));
    ASSERT_TRUE(WaitForLoads());
    // The first block of the job is held until the job is cancelled, as a job busy computing.
    cJobHold hold(cMathExpr::kBlockPoint, cJobHold::HOLD_UNTILCANCELLED, 1);
    const wxString path = WriteFile("layered.txt", mathfixture::LayeredLibrary(8, "spd", true));
    cLibraryAnswer answer;
    answer.act = [&](cMathChannelsDlg& dialog) { EXPECT_EQ(dialog.ImportFile(path), ""); };
    Command(ID_MATHCHANNELS);
    ASSERT_EQ(cMgr::GetMgr()->GetChannels().GetCount(), LOGTYPE_MATH + 40);
    // Reached by either half of the lap's first channel.
    ASSERT_TRUE(RunUntil([&] { return hold.GetArrivals() >= 1; }));
    ASSERT_TRUE(cMgr::GetMgr()->IsComputingMath());

    wxStopWatch watch;
    long answeredMs = -1;
    m_Frame->CallAfter([&] { answeredMs = watch.Time(); });
    ASSERT_TRUE(RunUntil([&] { return answeredMs >= 0; }));
    EXPECT_LT(answeredMs, kAnswerWithinMs);

    watch.Start();
    Command(ID_CLOSEALL);
    EXPECT_LT(watch.Time(), kAnswerWithinMs);
    EXPECT_TRUE(cMgr::GetMgr()->IsEmpty());
    EXPECT_FALSE(cMgr::GetMgr()->IsComputingMath());
}

// A library in the settings that does not compile (its channel deleted by hand, say) showed a
// dialog before the window, and the next OK dropped the channel from the settings.
TEST_F(cMathChannelsTest, ALibraryThatDoesNotCompileAtStartGoesToMessagesAndLosesNothing)
{
    CloseMainFrame();
    WriteConfigFile("[options]\nmath_channels=uses = base * 2\\nfine = spd\\n\n");
    cQuestionAnswer dialogs(wxID_OK);
    m_Frame = OpenMainFrame();
    ASSERT_TRUE(RunUntil(
        [&]
        {
            return m_Frame->GetLog()->GetText().Contains(
                "Warning reading the settings: Math channel 'uses' shows no values: Unknown "
                "variable 'base' at position 1");
        }));
    EXPECT_EQ(dialogs.shown, 0);
    ASSERT_EQ(cMgr::GetMgr()->GetChannels().GetCount(), LOGTYPE_MATH + 2);

    cLibraryAnswer answer;
    answer.act = [&](cMathChannelsDlg& dialog)
    {
        const auto lists = Children<wxListCtrl>(&dialog);
        ASSERT_EQ(lists[0]->GetItemCount(), 2);
        EXPECT_EQ(lists[0]->GetItemText(0, 3), "Unknown variable 'base' at position 1");
        EXPECT_EQ(lists[0]->GetItemText(1, 3), "");
        EXPECT_EQ(dialog.ImportFile(WriteFile("extra.txt", "extra = thr\n")), "");
    };
    Command(ID_MATHCHANNELS);
    CloseMainFrame();
    const wxString config = ReadConfigFile();
    EXPECT_TRUE(config.Contains("uses = base * 2")) << config;
    EXPECT_TRUE(config.Contains("extra = thr")) << config;
    m_Frame = OpenMainFrame();
}

// Deleting a channel that others use left them giving nothing: the dialog names them and
// deletes them too only when told to.
TEST_F(cMathChannelsTest, DeletingAChannelOthersUseNamesThemAndDeletesThemOnlyWhenTold)
{
    cMathChannelsDlg dialog(m_Frame,
                            cMathLibrary::FromText("base = thr\nother = brk\ntwice = base * 2\n"
                                                   "more = twice + 1\n"));
    wxListCtrl* list = Children<wxListCtrl>(&dialog)[0];
    list->SetItemState(0, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    {
        cQuestionAnswer keep(wxID_NO);
        Click(&dialog, "Delete");
        ASSERT_EQ(keep.asked.size(), 1u);
        EXPECT_EQ(keep.asked[0],
                  "Math channel 'base' is used by 'twice' and 'more'.\n\nDelete them as well?");
        EXPECT_EQ(dialog.GetLibrary().GetChannels().size(), 4u);
    }
    {
        cQuestionAnswer all(wxID_YES);
        Click(&dialog, "Delete");
        EXPECT_EQ(all.shown, 1);
    }
    ASSERT_EQ(dialog.GetLibrary().GetChannels().size(), 1u);
    EXPECT_EQ(dialog.GetLibrary().GetChannels()[0].GetName(), "other");
    ASSERT_EQ(list->GetItemCount(), 1);
    // A channel nobody uses goes without a question.
    list->SetItemState(0, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    cQuestionAnswer none(wxID_NO);
    Click(&dialog, "Delete");
    EXPECT_EQ(none.shown, 0);
    EXPECT_TRUE(dialog.GetLibrary().GetChannels().empty());
}

// Import… of a FIFO waited for a writer for ever, and a file with one byte that is not UTF-8
// imported nothing at all.
TEST_F(cMathChannelsTest, ImportTakesRegularFilesOnlyAndTheLinesThatAreUtf8)
{
    cMathChannelsDlg dialog(m_Frame, cMathLibrary());
    const wxString fifo = cTestHome::GetPath() + "/library.fifo";
    ASSERT_EQ(::mkfifo(fifo.fn_str(), 0600), 0);
    EXPECT_EQ(dialog.ImportFile(fifo), fifo + " is not a regular file.");
    EXPECT_EQ(dialog.ImportFile(cTestHome::GetPath()),
              cTestHome::GetPath() + " is not a regular file.");
    ::unlink(fifo.fn_str());

    const wxString path = cTestHome::GetPath() + "/bytes.txt";
    {
        wxFFile file(path, "wb");
        const char bytes[] = "slip [%] = slr_fl * 100\n"
                             "broken\xe9 = 1\n"
                             "overlap = thr > 5 && brk > 5\n";
        file.Write(bytes, sizeof bytes - 1);
    }
    EXPECT_EQ(dialog.ImportFile(path),
              "1 line(s) of " + path + " were skipped:\nline 2: not UTF-8 text");
    ASSERT_EQ(dialog.GetLibrary().GetChannels().size(), 2u);
    EXPECT_EQ(dialog.GetLibrary().GetChannels()[1].GetName(), "overlap");
}

// 10000 channels took a minute and a half to import and a gigabyte to hold: a library holds
// 256, says so, and says what they cost. A message lists twenty lines and counts the rest.
TEST_F(cMathChannelsTest, ImportKeeps256ChannelsAndTheDialogSaysWhatTheyCost)
{
    wxString text;
    for (int n = 0; n < 10000; ++n)
        text += wxString::Format("c%d = spd + %d\n", n, n);
    cMathChannelsDlg dialog(m_Frame, cMathLibrary(), 4000);
    auto cost = [&]
    {
        for (wxStaticText* label : Children<wxStaticText>(&dialog))
            if (label->GetLabelText().Contains("of at most"))
                return label->GetLabelText();
        return wxString();
    };
    EXPECT_EQ(cost().ToStdString(), "0 of at most 256 channels, 0 kB for the laps loaded now.\n"
                                    "Each channel keeps 4 bytes a sample in every lap: 24 kB a "
                                    "minute of lap, 720 kB for the longest lap a file holds.");
    const wxString path = WriteFile("many.txt", text);
    EXPECT_EQ(dialog.ImportFile(path), "1 line(s) of " + path +
                                           " were skipped:\nline 257: 9744 channel(s) from this "
                                           "line on were left out: a library holds at most 256");
    EXPECT_EQ(Children<wxListCtrl>(&dialog)[0]->GetItemCount(), 256);
    // 256 channels of 4000 samples of 4 bytes.
    EXPECT_EQ(cost().ToStdString(),
              "256 of at most 256 channels, 4.1 MB for the laps loaded now.\n"
              "Each channel keeps 4 bytes a sample in every lap: 24 kB a minute of lap, 720 kB "
              "for the longest lap a file holds.");

    wxString bad;
    for (int n = 0; n < 30; ++n)
        bad += "no equals sign\n";
    cMathChannelsDlg other(m_Frame, cMathLibrary());
    const wxString message = other.ImportFile(WriteFile("bad.txt", bad));
    EXPECT_TRUE(message.StartsWith("30 line(s) of "));
    EXPECT_TRUE(message.EndsWith("line 20: no '=' between the name and the expression\n"
                                 "... and 10 more"))
        << message;
}
