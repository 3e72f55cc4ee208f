// Escape closes floating panes; the mouse wheel goes to the window under the pointer.

#include "app/cmainframe.h"
#include "ui/cpane.h"
#include "guitestenv.h"
#include "util/cassertreport.h"

#include <gtest/gtest.h>
#include <wx/aui/aui.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

namespace
{
// Sends hand-made key and wheel events to one window and checks which window acts on them. Escape
// is judged by whether the pane is still shown in the AUI manager, the wheel by counters bound to
// two panes. The wheel tests need the real pointer and focus in place first, because the target
// depends on both.
class cRedirectTest : public cFrameTest
{
protected:
    // The panes are found by their position in the frame's list, so a change in that order breaks
    // these tests.
    cPane* Legend() const { return m_Frame->GetPanes()[0]; }
    cPane* TrackMap() const { return m_Frame->GetPanes()[2]; }

    wxAuiPaneInfo& Pane(wxWindow* window) { return m_Frame->GetAuiMgr().GetPane(window); }

    void Float(wxWindow* window)
    {
        Pane(window).Float().Show();
        // Changes to a pane's info take effect on screen only with Update.
        m_Frame->GetAuiMgr().Update();
        Flush();
    }

    static void PressEscape(wxWindow* window)
    {
        wxKeyEvent key(wxEVT_KEY_DOWN);
        key.m_keyCode = WXK_ESCAPE;
        key.SetEventObject(window);
        key.SetId(window->GetId());
        window->GetEventHandler()->ProcessEvent(key);
        Flush();
    }

    // A wheel event as the focused source makes it.
    static void TurnWheel(wxWindow* source)
    {
        wxMouseEvent wheel(wxEVT_MOUSEWHEEL);
        // One notch towards the user: a rotation of -120 at 120 per notch.
        wheel.m_wheelRotation = -120;
        wheel.m_wheelDelta = 120;
        wheel.SetEventObject(source);
        wheel.SetId(source->GetId());
        source->GetEventHandler()->ProcessEvent(wheel);
    }

    // Puts the pointer over the window and the focus on another, as a user would.
    static bool PointAtAndFocus(wxWindow* under, wxWindow* focus)
    {
        wxUIActionSimulator sim;
        sim.MouseMove(under->GetScreenRect().GetPosition() + wxPoint(20, 20));
        focus->SetFocus();
        // Pointer and focus may change only after events have run, so both are awaited. The window
        // found must be the very one given; a child of it at that point does not count.
        return RunUntil(
            [under, focus] {
                return wxFindWindowAtPoint(wxGetMousePosition()) == under &&
                       wxWindow::FindFocus() == focus;
            });
    }
};
} // namespace

TEST_F(cRedirectTest, EscapeHidesAFloatingPaneAndLeavesADockedOne)
{
    // Still docked, the pane must ignore Escape; the same key hides it once it floats.
    PressEscape(Legend());
    EXPECT_TRUE(Pane(Legend()).IsShown());

    Float(Legend());
    PressEscape(Legend());
    EXPECT_FALSE(Pane(Legend()).IsShown());
}

TEST_F(cRedirectTest, EscapeInTheMessagesTextReachesItsPane)
{
    cPane* log = m_Frame->GetPanes().back();
    Float(log);
    auto* text = dynamic_cast<wxTextCtrl*>(log->FindWindow("text"));
    ASSERT_NE(text, nullptr);
    // wxWidgets does not pass key-down events on to parent windows, so the pane closes only if the
    // key is redirected from the text to it.
    PressEscape(text);
    EXPECT_FALSE(Pane(log).IsShown());
}

TEST_F(cRedirectTest, TheWheelGoesToTheWindowUnderThePointerOrStaysWithTheFocusedOne)
{
    int legendWheels = 0, trackMapWheels = 0;
    // Neither handler calls Skip, so a wheel event ends at the pane that counts it.
    Legend()->Bind(wxEVT_MOUSEWHEEL, [&](wxMouseEvent&) { ++legendWheels; });
    TrackMap()->Bind(wxEVT_MOUSEWHEEL, [&](wxMouseEvent&) { ++trackMapWheels; });

    ASSERT_TRUE(PointAtAndFocus(TrackMap(), Legend()));
    TurnWheel(Legend());
    EXPECT_EQ(trackMapWheels, 1);
    EXPECT_EQ(legendWheels, 0);

    // Over the focused window itself: handled there, not sent round again.
    ASSERT_TRUE(PointAtAndFocus(Legend(), Legend()));
    TurnWheel(Legend());
    EXPECT_EQ(legendWheels, 1);
    EXPECT_EQ(trackMapWheels, 1);
}

TEST_F(cRedirectTest, ARedirectionWithoutATargetForEscapeOrToItselfFailsItsAssertion)
{
    struct sCase
    {
        bool selfTarget;
        bool esc;
        const char* cond;
    };
    // Each case breaks one condition alone: the first asks for Escape with a null target, the
    // second names the pane as its own target without Escape.
    for (const sCase& c :
         {sCase{false, true, "(!esc) || (target != 0)"}, sCase{true, false, "source != target"}})
    {
        SCOPED_TRACE(c.cond);
        // Made anew in each round, so the second case cannot pass on the first one's assertion.
        cAssertReport::cCapture capture;
        auto* pane = new cPane(m_Frame);
        pane->Redirect(pane, c.selfTarget ? pane : nullptr, true, c.esc);
        EXPECT_TRUE(capture.Fired(c.cond));
        pane->Destroy();
    }
}
