#pragma once

#include "ui/cpane.h"
#include "cgraph.h"

#include <vector>

class cGraphTools;
class cRuler;
class wxBoxSizer;
class wxFlexGridSizer;

// One entry of the stack of graphs in the centre of the main window: a tool bar on top, the
// graph below it framed by a Y ruler on its left and an X ruler under it. Its scroll bars scroll
// the graph's virtual canvas. It passes the main frame's notifications on to the graph.
class cGraphView : public cPane
{
public:
    cGraphView(wxWindow* parent, int type);
    ~cGraphView() override;

    int GetType() const;
    // Null only for a kind of an unknown number.
    cGraph* GetGraph() const;
    cGraphTools* GetTools() const { return m_Tools; }
    cRuler* GetRulerX() const { return m_RulerX; }
    cRuler* GetRulerY() const { return m_RulerY; }

    void AddLap(cLap* lap);
    void RemoveLap(cLap* lap);
    void RemoveAllLaps();

    // The graph's part of the graphs layout string, and "xruler=0;" for a view that leaves its X
    // ruler to the views below it.
    wxString GetSettings() const;
    void SetSettings(const wxString& settings);

    // Options > X rulers. Only distance graphs hide their X ruler; the others always keep it. A
    // distance graph whose layout leaves its ruler to the views below shows it only while it is
    // the last of the stack, so that the stack never goes without a distance scale.
    void ShowXRuler(bool show);
    bool HasOwnXRuler() const { return m_OwnXRuler; }
    // The least height that leaves the graph readable: its tool bar's rows at the width last
    // laid out, the graph kLeastGraphHeight high, and its X ruler. The stack scrolls rather than
    // squeeze a view below it.
    int GetLeastHeight() const;
    static constexpr int kLeastGraphHeight = 120;
    void SetCrossHair(bool on);
    void SetFirstLast(bool first, bool last);
    // The main frame's zoom commands for every graph.
    void ResetZoom();
    void Fit();

    void UpdatePane() override;
    void LapVisibilityChanged(cLap* lap, bool shown) override;
    void SetTrackCursorPos(cGraphView* source, float distance, bool recentre) override;
    void SetTrackSelection(float start, float end) override;

    // Let this view's graph follow another view of the same kind.
    virtual void SyncFrom(cGraphView* other);

protected:
    // The scroll bars are about the graph's canvas, so the room that counts is the graph's own,
    // not the view's with its tool bar and rulers.
    wxSize GetSizeAvailableForScrollTarget(const wxSize& size) override;

private:
    void CreateGraph();
    void BuildLayout();
    void OnScroll(wxScrollWinEvent& event);
    void OnSize(wxSizeEvent& event);
    void ApplyXRuler();

    int m_Type;
    cGraph* m_Graph = nullptr;
    cRuler* m_RulerX = nullptr;
    cRuler* m_RulerY = nullptr;
    cGraphTools* m_Tools = nullptr;
    wxFlexGridSizer* m_GridSizer = nullptr;
    wxBoxSizer* m_BoxSizer = nullptr;
    // Options > X rulers; the layout's wish for this view; the view is the stack's last.
    bool m_XRulers = true;
    bool m_OwnXRuler = true;
    bool m_Last = true;
};

using cGraphViewPtrArray = std::vector<cGraphView*>;
