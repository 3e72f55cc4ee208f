// The first start: a window that uses the screen, and a minimum size at which every graph's tool
// bar still shows all of its controls.

#include "graph_fixture.h"

#include "app/cframesettings.h"
#include "graphs/cgraphcontainer.h"
#include "graphs/cgraphtools.h"

#include <wx/display.h>

using namespace graphtest;

using FirstWindow = cFrameTest;

TEST_F(FirstWindow, OpensAtFourFifthsOfTheScreenInItsMiddle)
{
    // cFrameTest starts from an empty configuration: no place and no size stored.
    const wxRect screen = wxDisplay(0u).GetClientArea();
    const wxSize wanted(screen.width * 4 / 5, screen.height * 4 / 5);
    EXPECT_TRUE(RunUntil([&] { return m_Frame->GetSize() == wanted; }))
        << m_Frame->GetSize().x << "x" << m_Frame->GetSize().y;
    const wxPoint centre = m_Frame->GetRect().GetPosition() + wxPoint(wanted.x / 2, wanted.y / 2);
    const wxPoint middle = screen.GetPosition() + wxPoint(screen.width / 2, screen.height / 2);
    EXPECT_NEAR(centre.x, middle.x, 2);
    EXPECT_NEAR(centre.y, middle.y, 2);
}

TEST_F(FirstWindow, EveryToolBarControlShowsAtTheMinimumSize)
{
    cTestLaps laps;
    laps.Add(WaveLap(400, 1000.0f, 30.0f), "a");
    const wxSize minimum = cFrameSettings::kMinimumSize;
    EXPECT_EQ(m_Frame->GetMinSize(), minimum);
    // Asked for less, the window stays at its minimum.
    m_Frame->SetSize(wxSize(300, 200));
    ASSERT_TRUE(RunUntil([&] { return m_Frame->GetSize() == minimum; }))
        << m_Frame->GetSize().x << "x" << m_Frame->GetSize().y;
    for (const int kind : {GRAPHTYPE_Y, GRAPHTYPE_XY, GRAPHTYPE_H})
    {
        SCOPED_TRACE(kind);
        m_Frame->SetGraphsLayout(wxString::Format("format2|type=%d;size=10000;|", kind));
        m_Frame->UpdateAll();
        Flush();
        ASSERT_EQ(m_Frame->GetGraphs()->GetViewCount(), 1);
        cGraphView* view = m_Frame->GetGraphs()->GetView(0);
        cGraphTools* tools = view->GetTools();
        const wxRect inside(view->GetClientSize());
        const wxRect bar = tools->GetRect();
        EXPECT_TRUE(inside.Contains(bar))
            << bar.width << "x" << bar.height << " in " << inside.width << "x" << inside.height;
        for (wxWindow* control : tools->GetChildren())
        {
            if (!control->IsShown())
                continue;
            const wxRect rect = control->GetRect();
            EXPECT_TRUE(wxRect(bar.GetSize()).Contains(rect))
                << control->GetName() << " at " << rect.x << "," << rect.y << " " << rect.width
                << "x" << rect.height << " in " << bar.width << "x" << bar.height;
            EXPECT_GE(rect.width, control->GetBestSize().x) << control->GetName();
            EXPECT_GE(rect.height, control->GetBestSize().y) << control->GetName();
        }
        // And the graph below it keeps room to draw.
        EXPECT_GT(view->GetGraph()->GetClientSize().y, 100);
    }
    // The laps go with this test, the window with the fixture: closed here, no view keeps them.
    m_Frame->CloseAll();
}
