// A pane's work at idle time: done once however often it is asked for, only while the pane is on
// the screen, and also when the pane finds its inputs changed without being told.

#include "guitestenv.h"
#include "ui/cidlerecompute.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/window.h>

namespace
{
class cCountingPane : public wxWindow
{
public:
    explicit cCountingPane(wxWindow* parent)
        : wxWindow(parent, wxID_ANY), recompute(
                                          this,
                                          [this]
                                          {
                                              ++made;
                                              stale = false;
                                          },
                                          [this] { return stale; })
    {
    }

    int made = 0;
    bool stale = false;
    cIdleRecompute recompute;
};

// Idle times with nothing else to do: what is not done after them is not due.
void IdleTimes(int count)
{
    for (int i = 0; i < count; ++i)
        wxTheApp->ProcessIdle();
}
} // namespace

TEST(IdleRecompute, DoneOnceAtTheNextIdleTimeOnlyWhileThePaneIsShown)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "idle test", wxPoint(0, 0), wxSize(200, 200));
    auto* pane = new cCountingPane(frame);
    frame->Show();
    ASSERT_TRUE(RunUntil([pane] { return pane->IsShownOnScreen(); }));
    IdleTimes(3);
    EXPECT_EQ(pane->made, 0);
    EXPECT_FALSE(pane->recompute.IsDue());

    // Asked three times: not at once, and once at the idle time that follows.
    for (int i = 0; i < 3; ++i)
        pane->recompute.Ask();
    EXPECT_EQ(pane->made, 0);
    EXPECT_TRUE(pane->recompute.IsDue());
    ASSERT_TRUE(RunUntil([pane] { return pane->made > 0; }));
    IdleTimes(3);
    EXPECT_EQ(pane->made, 1);
    EXPECT_FALSE(pane->recompute.IsDue());

    // Hidden, the pane does nothing however long it waits, and catches up once shown.
    pane->Hide();
    pane->recompute.Ask();
    pane->recompute.Ask();
    IdleTimes(3);
    EXPECT_EQ(pane->made, 1);
    EXPECT_TRUE(pane->recompute.IsDue());
    pane->Show();
    ASSERT_TRUE(RunUntil([pane] { return pane->made > 1; }));
    IdleTimes(3);
    EXPECT_EQ(pane->made, 2);

    // Inputs that changed without a word: found at an idle time and made once.
    pane->stale = true;
    EXPECT_TRUE(pane->recompute.IsDue());
    IdleTimes(3);
    EXPECT_EQ(pane->made, 3);
    EXPECT_FALSE(pane->recompute.IsDue());
    delete frame;
}
