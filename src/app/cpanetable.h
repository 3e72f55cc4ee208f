#pragma once

#include "util/cobjref.h"
#include "ui/cpane.h"

#include <wx/gdicmn.h>
#include <wx/string.h>

#include <vector>

class wxAuiManager;
class wxConfigBase;
class wxMenuBar;

// The docked panes, each described once, and what the frame does with them in the docking
// manager. Creating, docking, the Panes menu, and reading and writing their settings all walk
// this table, so adding a pane is adding a row. The rows' order is the order in which the panes
// hear of every change.
class cPaneTable
{
public:
    explicit cPaneTable(wxAuiManager& mgr) : m_Mgr(mgr) {}

    enum class eDock
    {
        Right,
        Bottom,
        // A tool bar along the top: no caption, not floatable, not dockable left or right.
        TopToolbar
    };

    struct sRow
    {
        cPane* m_Pane;
        // The docking manager's name for it, also stored in perspectives.
        const char* m_Name;
        // Empty for a tool bar.
        wxString m_Caption;
        // Where its settings live; null for a pane that keeps none.
        const char* m_Prefix;
        // Its item in the Panes menu; 0 when it has none.
        int m_MenuId;
        eDock m_Dock;
        // Its place among the panes of the same dock, from the top or from the left.
        int m_Position;
        bool m_Shown;
    };

    void Add(const sRow& row);
    // Hands every pane to the docking manager at its place, shown or hidden as its row says.
    void Dock() const;

    // A shown pane is hidden, a hidden one shown and docked again (a pane that floated before
    // comes back docked).
    void Toggle(cPane* pane);
    // Hides the pane when it is shown and floating; a docked pane stays.
    void HideIfFloating(cPane* pane);
    // Shows a hidden pane floating at that place, the pane at that size, above the frame. Asked
    // for before the frame is on the screen, it waits for the frame: a floating window shown
    // before the window it floats on would end up below it, unseen.
    void PopUp(cPane* pane, const wxPoint& pos, const wxSize& size);
    // Applies a perspective, except that the panes named keep their place and visibility; the
    // centre pane stays too, and a text that is no perspective changes nothing.
    void LoadPerspective(const wxString& perspective, const std::vector<cPane*>& keep);
    // Lets every pane refresh itself and takes over its new minimum and best sizes.
    void UpdatePanes();
    // A pane waiting to pop up counts as shown.
    bool IsShown(cPane* pane) const;
    void SetShown(cPane* pane, bool shown);

    cPane* FindByMenuId(int id) const;
    // The pane an event names, when it is one of ours.
    cPane* Find(const cObjRef<cPane>& ref) const { return ref.FindIn(m_Panes); }
    const cPanePtrArray& GetPanes() const { return m_Panes; }

    // Ticks each pane's menu item when the pane is shown.
    void CheckMenuItems(wxMenuBar* menuBar) const;
    void ReadSettings(wxConfigBase* config) const;
    void WriteSettings(wxConfigBase* config) const;

private:
    struct sPopUp
    {
        cPane* m_Pane;
        wxPoint m_Pos;
        wxSize m_Size;
    };
    void Float(const sPopUp& popUp);
    // The frame is on the screen: the panes waiting pop up.
    void PopUpWaiting();

    wxAuiManager& m_Mgr;
    std::vector<sRow> m_Rows;
    cPanePtrArray m_Panes;
    std::vector<sPopUp> m_Waiting;
    // The frame tells when it is shown.
    bool m_FrameBound = false;
};
