// The tool bars of every kind: their row is laid out again at every size, wraps when the view is
// too narrow for it, and never leaves a control outside the view or squeezed to nothing.

#include "errorcapture.h"
#include "graph_fixture.h"

#include <wx/button.h>

using namespace graphtest;

namespace
{
const wxSize kFirstSize(800, 500);

class ToolBarLayout : public testing::TestWithParam<int>
{
protected:
    void SetUp() override
    {
        laps.Add(WaveLap(400, 1000.0f, 30.0f), "a");
        frame = new wxFrame(nullptr, wxID_ANY, "tool bar test", wxPoint(0, 0));
        view = new cGraphView(frame, GetParam());
        // The first size, given before the window shows, as a window manager takes it.
        frame->SetClientSize(kFirstSize);
        frame->Show();
        Flush();
    }
    void TearDown() override { delete frame; }

    // Gives the view the size and waits until the toolkit has laid it out.
    void Resize(const wxSize& size)
    {
        frame->SetClientSize(size);
        ASSERT_TRUE(RunUntil(
            [&] { return frame->GetClientSize() == size && view->GetClientSize() == size; }))
            << size.x << " frame " << frame->GetClientSize().x << "x" << frame->GetClientSize().y
            << " view " << view->GetClientSize().x << "x" << view->GetClientSize().y;
        Flush();
    }

    cTestLaps laps;
    wxFrame* frame = nullptr;
    cGraphView* view = nullptr;
};
} // namespace

TEST_P(ToolBarLayout, EveryControlStaysInsideTheViewAtItsFullHeightThroughResizes)
{
    cErrorCapture errors;
    cGraphTools* tools = view->GetTools();
    // As a new user would: the first window size, larger, much narrower, larger again.
    for (const wxSize& size : {kFirstSize, wxSize(1500, 950), wxSize(420, 400), wxSize(1500, 950)})
    {
        Resize(size);
        const wxRect inside(view->GetClientSize());
        const wxRect bar = tools->GetRect();
        EXPECT_TRUE(inside.Contains(bar))
            << size.x << " tool bar " << bar.x << "," << bar.y << " " << bar.width << "x"
            << bar.height << " view " << inside.width << "x" << inside.height;
        for (wxWindow* control : tools->GetChildren())
        {
            if (!control->IsShown())
                continue;
            const wxRect rect = control->GetRect();
            EXPECT_TRUE(wxRect(bar.GetSize()).Contains(rect))
                << size.x << " " << control->GetName() << " at " << rect.x << "," << rect.y << " "
                << rect.width << "x" << rect.height << " in " << bar.width << "x" << bar.height;
            EXPECT_GE(rect.height, control->GetBestSize().y) << size.x << " " << control->GetName();
        }
        // The buttons end the row at its right edge.
        EXPECT_EQ(tools->GetCloseButton()->GetRect().GetRight() + 1 + 4, bar.width) << size.x;
    }
    // Nothing the toolkit had to complain about on the way.
    EXPECT_EQ(errors.Text(), "");
}

INSTANTIATE_TEST_SUITE_P(EveryKind, ToolBarLayout,
                         testing::Values(GRAPHTYPE_Y, GRAPHTYPE_XY, GRAPHTYPE_H));
