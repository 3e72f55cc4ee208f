// The tool bars of every kind: their row is laid out again at every size, wraps when the view is
// too narrow for it, and never leaves a control outside the view or squeezed to nothing.

#include "errorcapture.h"
#include "graph_fixture.h"

#include "graphs/cgraphcontainer.h"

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

namespace
{
// The window at a user's size with one graph of the kind, laps loaded.
class ToolBarInTheWindow : public testing::TestWithParam<int>
{
protected:
    void SetUp() override
    {
        WriteConfigFile("[windows/main/size]\nx=1280\ny=800\n");
        frame = OpenMainFrame();
        ASSERT_NE(frame, nullptr);
        frame->SetGraphsLayout(wxString::Format("format2|type=%d;size=10000;|", GetParam()));
        laps.Add(WaveLap(400, 1000.0f, 30.0f), "a")->SetVisible(true);
        frame->GetGraphs()->ForEachView([](cGraphView& view)
                                        { view.AddLap(cMgr::GetMgr()->GetLap(0)); });
        frame->UpdateAll();
        Flush();
    }
    void TearDown() override
    {
        frame->CloseAll();
        CloseMainFrame();
    }

    cTestLaps laps;
    cMainFrame* frame = nullptr;
};
} // namespace

// "Fit" looked cut in half and the only graph had no "Close": both show whole, with room beside
// their labels, inside the view; the only graph's "Close" cannot close it.
TEST_P(ToolBarInTheWindow, TheOnlyGraphShowsFitAndCloseWhole)
{
    ASSERT_EQ(frame->GetGraphs()->GetViewCount(), 1);
    cGraphView* view = frame->GetGraphs()->GetView(0);
    cGraphTools* tools = view->GetTools();
    const wxRect inside(view->GetClientSize());
    for (wxButton* button : {tools->GetFitButton(), tools->GetCloseButton()})
    {
        SCOPED_TRACE(button->GetLabel().ToStdString());
        EXPECT_TRUE(button->IsShown());
        const wxRect rect(tools->GetPosition() + button->GetPosition(), button->GetSize());
        EXPECT_TRUE(inside.Contains(rect)) << rect.x << "+" << rect.width << " of " << inside.width;
        const int label = button->GetTextExtent(button->GetLabel()).x;
        EXPECT_GE(rect.width, label + 2 * button->GetCharWidth()) << rect.width << " " << label;
    }
    EXPECT_FALSE(tools->GetCloseButton()->IsEnabled());
}

INSTANTIATE_TEST_SUITE_P(EveryKind, ToolBarInTheWindow,
                         testing::Values(GRAPHTYPE_Y, GRAPHTYPE_XY, GRAPHTYPE_H));
