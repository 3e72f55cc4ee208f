// The legend and the track map inside the main window: what reaches the laps and the shared
// view state, the sizes the docking manager takes over, and the options kept across runs.

#include "pane_fixture.h"

#include "app/capp.h"
#include "lapfiles.h"
#include "panes/clegend.h"
#include "panes/ctrackmap.h"

#include <wx/aui/aui.h>

#include <cmath>

using namespace panetest;

namespace
{
template <class tPane> tPane* FindPane(cMainFrame* frame)
{
    for (cPane* pane : frame->GetPanes())
        if (auto* found = dynamic_cast<tPane*>(pane))
            return found;
    return nullptr;
}

void Command(wxWindow* window, int id)
{
    wxCommandEvent event(wxEVT_MENU, id);
    event.SetEventObject(window);
    window->GetEventHandler()->ProcessEvent(event);
}

using PanesInFrame = cFrameTest;
} // namespace

TEST_F(PanesInFrame, OptionsAreRememberedAcrossRuns)
{
    Command(FindPane<cLegend>(m_Frame), cLegend::ID_DASHBOARD);
    Command(FindPane<cTrackMap>(m_Frame), cTrackMap::ID_SHOWDISTANCE);
    Flush();
    CloseMainFrame();
    const wxString config = ReadConfigFile();
    EXPECT_NE(config.Find("[panes/legend]\ndashboard=1"), wxNOT_FOUND) << config;
    EXPECT_NE(config.Find("[panes/trackmap]\nshowdistance=1"), wxNOT_FOUND) << config;

    m_Frame = OpenMainFrame();
    ASSERT_NE(m_Frame, nullptr);
    EXPECT_TRUE(FindPane<cLegend>(m_Frame)->IsDashboardShown());
    EXPECT_TRUE(FindPane<cTrackMap>(m_Frame)->IsShowingDistance());
}

TEST_F(PanesInFrame, LegendAndMapActOnTheLapsAndTheCursor)
{
    m_Frame->QueueFile(lapfiles::Good("a"));
    m_Frame->QueueFile(lapfiles::Good("b"));
    ASSERT_TRUE(WaitForLoads());
    Flush();
    cMgr* mgr = cMgr::GetMgr();
    ASSERT_EQ(mgr->GetLapCount(), 2u);
    cLegend* legend = FindPane<cLegend>(m_Frame);
    cTrackMap* map = FindPane<cTrackMap>(m_Frame);

    // The frame takes over the legend's new size when the dashboard comes on.
    Command(legend, cLegend::ID_DASHBOARD);
    Flush();
    EXPECT_EQ(m_Frame->GetAuiMgr().GetPane(legend).min_size, legend->GetMinSize());

    const int th = legend->GetTextHeight();
    wxMouseEvent click =
        graphtest::Mouse(legend, wxEVT_LEFT_DOWN, 10, legend->GetLineTop(0) + th / 2);
    graphtest::Send(legend, click);
    Flush();
    EXPECT_FALSE(mgr->GetLap(0)->IsVisible());
    EXPECT_TRUE(mgr->GetLap(1)->IsVisible());

    // These laps run straight north: a line without width, fitted by its height.
    EXPECT_TRUE(std::isfinite(map->GetFit().GetScale()));
    EXPECT_GT(map->GetFit().GetScale(), 0.0f);
    const wxPoint on = map->GetFit().ToScreen(0.0f, 21.0f);
    wxMouseEvent down = graphtest::Mouse(map, wxEVT_LEFT_DOWN, on.x, on.y, true);
    graphtest::Send(map, down);
    wxMouseEvent up = graphtest::Mouse(map, wxEVT_LEFT_UP, on.x, on.y);
    graphtest::Send(map, up);
    Flush();
    EXPECT_NEAR(m_Frame->GetTrackCursorPos(), 21.0f, 0.5f);

    legend->PrepareMenu(1);
    Command(legend, cLegend::ID_CLOSE);
    Flush();
    ASSERT_EQ(mgr->GetLapCount(), 1u);
    EXPECT_EQ(mgr->GetLap(0)->GetName(), "a");
}

// Turning the dashboard on asks the frame for a new layout; a close that comes before the frame
// has handled it used to crash in the docking manager it had already let go of.
TEST_F(PanesInFrame, ALayoutUpdateStillQueuedAtCloseIsDropped)
{
    Command(FindPane<cLegend>(m_Frame), cLegend::ID_DASHBOARD);
    CloseMainFrame();
    EXPECT_EQ(wxGetApp().GetMainFrame(), nullptr);
}
