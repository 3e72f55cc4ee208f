#pragma once

#include "lapdata/creadkey.h"
#include "ui/cpane.h"
#include "ui/creferencemenu.h"
#include "ui/menuids.h"
#include "util/cobjref.h"

#include <wx/bitmap.h>
#include <wx/menu.h>

#include <unordered_map>
#include <utility>
#include <vector>

class cGauge;
class cGraph;
class cLap;

// The loaded laps, one row each in the lap manager's order: a swatch in the lap's colour (filled
// while the lap is shown, hollow while hidden) and its name, a long one elided in the middle. A
// click shows or hides the lap, the context menu shows, hides and closes laps, and the row under
// the mouse is framed. The window's reference lap is marked "(reference)", and the context menu's
// "Reference" chooses it. With the dashboard on, each shown lap's row also reads the lap at the
// track cursor: the value of the graph under the mouse, steering, throttle and brake gauges, the
// gear and the speed. The steering gauge reaches as far either way as the shown laps steer, its
// header says how far. It changes no lap itself: it posts the change to the main frame.
class cLegend : public cPane
{
public:
    explicit cLegend(wxWindow* parent);
    ~cLegend() override;

    void UpdatePane() override;
    void LapVisibilityChanged(cLap* lap, bool shown) override;
    void SetTrackCursorPos(cGraphView* view, float distance, bool recentre) override;
    void ReadSettings(wxConfigBase* config, const wxString& prefix) override;
    void WriteSettings(wxConfigBase* config, const wxString& prefix) override;

    // Paints the legend, in its own unscrolled coordinates, onto any device context: the window
    // (prepared for scrolling) or a bitmap in tests and benchmarks.
    void Draw(wxDC& dc);
    // The row of the lap under the point (window pixels), or -1 for none.
    int GetLineAt(const wxPoint& pos) const;
    // The top of a row in unscrolled pixels; the header is row -1.
    int GetLineTop(int line) const { return (line + 1) * m_LineHeight + kTop; }
    // Labels, enables and ticks the context menu's items for the row given (-1 for none).
    void PrepareMenu(int line);
    // A gear as the dashboard writes it: "r", "n", "1st", "2nd", "3rd", "4th" ...
    static wxString FormatGear(float gear);
    // What follows the name of the window's reference lap.
    static const char* const kReferenceMark;
    // The line below the laps while the ideal lap is the reference, which has no row of its own:
    // "Reference: the ideal lap, 1:23.456"; empty for the other kinds.
    const wxString& GetReferenceLine() const { return m_ReferenceLine; }

    int GetTextHeight() const { return m_TextHeight; }
    int GetLineHeight() const { return m_LineHeight; }
    int GetNameWidth() const { return m_NameWidth; }
    int GetNamesEnd() const { return m_NamesEnd; }
    int GetSteerX() const { return m_SteerX; }
    int GetSpeedX() const { return m_SpeedX; }
    int GetHighlightLine() const { return m_HighlightLine; }
    float GetCursorDist() const { return m_CursorDist; }
    bool IsDashboardShown() const { return m_Dashboard; }
    // How far either way the steering gauge reaches, in degrees: the shown laps' largest input,
    // rounded up.
    float GetSteerRange() const { return m_SteerRange; }
    // The steering column's header, e.g. "Steer ±20°".
    wxString GetSteerHeader() const;
    wxMenu& GetMenu() { return m_Menu; }
    // The "Reference" submenu of the context menu.
    wxMenu& GetReferenceMenu() { return *m_ReferenceItems; }

    // Command ids of the context menu.
    enum
    {
        ID_SHOW = ID_POPUP_LEGEND,
        ID_CLOSE,
        ID_SHOWALL,
        ID_HIDEOTHERS,
        ID_CLOSEOTHERS,
        ID_DASHBOARD
    };

protected:
    wxSize DoGetBestSize() const override;

private:
    // The top of the header row.
    static constexpr int kTop = 4;

    wxSize MeasureText(const wxString& text) const;
    // What lies in the area (unscrolled pixels), but for the row frame.
    void DrawContent(wxDC& dc, const wxRect& area);
    void DrawDashboard(wxDC& dc, cLap* lap, int y);
    // The dashboard's gauges in the row whose top is y.
    cGauge SteerGauge(wxDC& dc, int y) const;
    cGauge ThrottleGauge(wxDC& dc, int y) const;
    cGauge BrakeGauge(wxDC& dc, int y) const;
    // The three gauges' empty frames side by side, from the steering column to the gear's.
    const wxBitmap& GetGaugeFrames();
    void DrawRightAligned(wxDC& dc, const wxString& text, int x, int y);
    // Everything the kept picture of the rows depends on but the track cursor: how it looks
    // (size, scroll position, layout, dashboard, steering range, the laps' colours and
    // visibility) and what it read of each lap (its stamp, so a renamed lap or new values show).
    struct sPictureKey
    {
        std::vector<double> m_Looks;
        cReadKey m_Read;
        bool operator==(const sPictureKey& other) const
        {
            return m_Looks == other.m_Looks && m_Read == other.m_Read;
        }
        bool operator!=(const sPictureKey& other) const { return !(*this == other); }
    };
    sPictureKey GetPictureKey() const;
    // The dashboard's columns of every row, in unscrolled pixels.
    wxRect GetDashboardRect() const;
    // The kept picture made anew, or only its dashboard drawn again.
    void DrawPicture();
    void DrawPictureDashboard();
    // The frame around a row, drawn with the dc's pen; it lies wholly in the gaps between rows.
    void DrawHighlight(wxDC& dc, int line) const;
    // The steering range of the laps shown now, each lap's largest input read once.
    void UpdateSteerRange();
    void SetHighlight(int line);
    // The framed row's name whole in the tooltip, when the row shows it elided.
    void UpdateToolTip();
    // The lap marked "(reference)": none while the ideal lap is the reference.
    static const cLap* MarkedLap();
    static wxString ReferenceLine();
    cLap* GetMenuLap() const;

    void OnPaint(wxPaintEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void OnRightDown(wxMouseEvent& event);
    void OnMotion(wxMouseEvent& event);
    void OnLeave(wxMouseEvent& event);
    void OnMouseWheel(wxMouseEvent& event);
    void OnMenu(wxCommandEvent& event);

    int m_NameWidth = 0;
    int m_TextHeight = 0;
    int m_LineHeight = 1;
    int m_MinWidth = 100;
    int m_SwatchX = 8;
    int m_NameX = 0;
    int m_NamesEnd = 0;
    int m_GraphX = 0;
    int m_SteerX = 0;
    int m_PedalsX = 0;
    int m_GearX = 0;
    int m_SpeedX = 0;
    int m_HighlightLine = -1;
    // The track cursor the dashboard reads; -1 for none.
    float m_CursorDist = -1.0f;
    bool m_Dashboard = false;
    // The graph whose value fills the graph column, set only while a cursor move from a graph
    // view repaints the dashboard.
    cGraph* m_Graph = nullptr;
    wxMenu m_Menu;
    // Owned by m_Menu.
    wxMenu* m_ReferenceItems = nullptr;
    wxString m_ReferenceLine;
    wxMenuItem* m_ReferenceEntry = nullptr;
    cReferenceMenu m_Reference{ID_POPUP_REFERENCE};
    int m_MenuLine = -1;
    // Made at the first paint after a layout.
    wxBitmap m_GaugeFrames;
    float m_SteerRange = 1.0f;
    // Each loaded lap's largest steering input, read when the lap first came.
    std::vector<std::pair<cObjRef<cLap>, float>> m_LargestSteer;
    // What the pane shows, pixel for pixel at its scroll position, kept from one paint to the
    // next: a repaint copies it, and a cursor move draws only the dashboard into it again. Its
    // text costs far more to lay out than its pixels to copy.
    wxBitmap m_Picture;
    sPictureKey m_PictureKey;
    // The cursor moved since the picture's dashboard was drawn.
    bool m_DashboardStale = true;
    // Counts the layouts, which the picture is drawn for.
    unsigned m_Layouts = 0;
    std::unordered_map<wxUniChar::value_type, int> m_CharWidths;
};
