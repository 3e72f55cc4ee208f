#include "cpanetable.h"

#include "docklayoutcheck.h"

#include <wx/aui/aui.h>
#include <wx/config.h>
#include <wx/menu.h>

#include <algorithm>

namespace
{
// Until laps arrive a pane has little to ask for; this keeps it usable in the layout.
const wxSize kBestSize(220, 180);
// The share of the window a dock may take when a pane first opens in it at the size its content
// asks for: the docking manager's own share, three tenths, cut the sectors of six laps to three.
constexpr double kDockShare = 0.5;

wxAuiPaneInfo PaneInfo(const cPaneTable::sRow& row)
{
    wxAuiPaneInfo info;
    info.Name(row.m_Name).Show(row.m_Shown);
    switch (row.m_Dock)
    {
    case cPaneTable::eDock::Right:
        info.Caption(row.m_Caption).Right().BestSize(kBestSize);
        break;
    case cPaneTable::eDock::Bottom:
        info.Caption(row.m_Caption).Bottom().BestSize(kBestSize);
        break;
    case cPaneTable::eDock::TopToolbar:
        info.ToolbarPane()
            .Top()
            .PaneBorder(false)
            .Floatable(false)
            .LeftDockable(false)
            .RightDockable(false);
        break;
    }
    return info;
}
} // namespace

void cPaneTable::Add(const sRow& row)
{
    wxASSERT(row.m_Pane != nullptr);
    m_Rows.push_back(row);
    m_Panes.push_back(row.m_Pane);
}

void cPaneTable::Dock() const
{
    m_Mgr.SetDockSizeConstraint(kDockShare, kDockShare);
    // The docking manager renumbers the places of the shown panes of a dock as it lays them out
    // and keeps ties in the order the panes were added; so the panes are added in their places'
    // order, and a hidden pane shown later still comes back between its neighbours.
    std::vector<sRow> rows = m_Rows;
    std::stable_sort(rows.begin(), rows.end(),
                     [](const sRow& a, const sRow& b) { return a.m_Position < b.m_Position; });
    for (const sRow& row : rows)
        m_Mgr.AddPane(row.m_Pane, PaneInfo(row));
}

void cPaneTable::Toggle(cPane* pane)
{
    wxAuiPaneInfo& info = m_Mgr.GetPane(pane);
    if (info.IsShown())
        info.Hide();
    else
        info.Show().Dock();
    m_Mgr.Update();
}

void cPaneTable::HideIfFloating(cPane* pane)
{
    wxAuiPaneInfo& info = m_Mgr.GetPane(pane);
    if (info.IsShown() && info.IsFloating())
    {
        info.Hide();
        m_Mgr.Update();
    }
}

void cPaneTable::PopUp(cPane* pane, const wxPoint& pos, const wxSize& size)
{
    if (IsShown(pane))
        return;
    wxWindow* const frame = m_Mgr.GetManagedWindow();
    if (frame == nullptr || frame->IsShown())
    {
        Float({pane, pos, size});
        return;
    }
    // The frame's show reaches its handlers once the frame is on its way to the screen (with a
    // window manager, after the toolkit has learnt the size of its frame): a window shown from
    // then on is stacked above it.
    if (!m_FrameBound)
        frame->Bind(wxEVT_SHOW,
                    [this](wxShowEvent& event)
                    {
                        event.Skip();
                        if (event.IsShown())
                            PopUpWaiting();
                    });
    m_FrameBound = true;
    m_Waiting.push_back({pane, pos, size});
}

void cPaneTable::Float(const sPopUp& popUp)
{
    wxAuiPaneInfo& info = m_Mgr.GetPane(popUp.m_Pane);
    if (info.IsShown())
        return;
    info.Float().FloatingPosition(popUp.m_Pos).FloatingSize(popUp.m_Size).Show();
    m_Mgr.Update();
    // The docking manager takes the floating size for its window's, frame and caption included;
    // the pane itself gets the size asked for.
    if (info.frame != nullptr)
        info.frame->SetClientSize(popUp.m_Size);
}

void cPaneTable::PopUpWaiting()
{
    const std::vector<sPopUp> waiting = std::move(m_Waiting);
    m_Waiting.clear();
    for (const sPopUp& popUp : waiting)
        Float(popUp);
}

void cPaneTable::LoadPerspective(const wxString& perspective, const std::vector<cPane*>& keep)
{
    // Perspectives come from a file the user may edit.
    const wxString safe = SafePerspective(perspective);
    if (safe.empty())
        return;
    std::vector<wxString> kept;
    for (cPane* pane : keep)
        kept.push_back(m_Mgr.SavePaneInfo(m_Mgr.GetPane(pane)));
    m_Mgr.LoadPerspective(safe, false);
    for (std::size_t i = 0; i < keep.size(); ++i)
        m_Mgr.LoadPaneInfo(kept[i], m_Mgr.GetPane(keep[i]));
}

void cPaneTable::UpdatePanes()
{
    for (cPane* pane : m_Panes)
    {
        pane->UpdatePane();
        m_Mgr.GetPane(pane).MinSize(pane->GetMinSize()).BestSize(pane->GetBestSize());
    }
}

bool cPaneTable::IsShown(cPane* pane) const
{
    return m_Mgr.GetPane(pane).IsShown() ||
           std::any_of(m_Waiting.begin(), m_Waiting.end(),
                       [pane](const sPopUp& popUp) { return popUp.m_Pane == pane; });
}

void cPaneTable::SetShown(cPane* pane, bool shown)
{
    m_Mgr.GetPane(pane).Show(shown);
}

cPane* cPaneTable::FindByMenuId(int id) const
{
    for (const sRow& row : m_Rows)
        if (row.m_MenuId != 0 && row.m_MenuId == id)
            return row.m_Pane;
    return nullptr;
}

void cPaneTable::CheckMenuItems(wxMenuBar* menuBar) const
{
    for (const sRow& row : m_Rows)
        if (row.m_MenuId != 0)
            menuBar->Check(row.m_MenuId, IsShown(row.m_Pane));
}

void cPaneTable::ReadSettings(wxConfigBase* config) const
{
    for (const sRow& row : m_Rows)
        if (row.m_Prefix != nullptr)
            row.m_Pane->ReadSettings(config, row.m_Prefix);
}

void cPaneTable::WriteSettings(wxConfigBase* config) const
{
    for (const sRow& row : m_Rows)
        if (row.m_Prefix != nullptr)
            row.m_Pane->WriteSettings(config, row.m_Prefix);
}
