#pragma once

#include "ui/cpane.h"
#include "ui/menuids.h"
#include "claptrace.h"
#include "croadsurface.h"
#include "ui/cscrollbuffer.h"
#include "draw/cworldview.h"

#include <wx/menu.h>

#include <memory>
#include <vector>

class cLap;

// The circuit seen from above: the road from the track's path with the start/finish line, every
// shown lap's driving line in the lap's colour, and a disc where each lap is at the track
// cursor. It opens with the whole road fitted to the pane (the laps' lines without a track path),
// and keeps it fitted as the pane changes size until the user zooms or pans. Dragging pans; the
// wheel, Ctrl-clicks and the context menu zoom about the pointer; a double click fits the road
// again; a click on a line sets the track cursor everywhere. With "Auto-scroll" the view follows
// the cursor.
class cDrivingLine : public cPane
{
public:
    // Context menu commands.
    enum
    {
        ID_ZOOMIN = ID_POPUP_DRIVINGLINE,
        ID_ZOOMOUT,
        ID_RESETZOOM,
        ID_AUTOSCROLL
    };

    explicit cDrivingLine(wxWindow* parent);
    ~cDrivingLine() override;

    void UpdatePane() override;
    void LapVisibilityChanged(cLap* lap, bool shown) override;
    void SetTrackCursorPos(cGraphView* source, float distance, bool recentre) override;
    void SetTrackSelection(float start, float end) override;
    void ReadSettings(wxConfigBase* config, const wxString& prefix) override;
    void WriteSettings(wxConfigBase* config, const wxString& prefix) override;

    // The road and the shown laps' lines in the area of a device context of the pane's size;
    // the paint handler keeps what this draws and adds the cursor discs.
    void Draw(wxDC& dc, const wxRect& area);
    // What a paint does: brings the kept picture up to date, copies the area of it onto the
    // device context and draws the cursor discs over it.
    void Paint(wxDC& dc, const wxRect& area);

    // The lap distance of the sample nearest the point, over every lap shown or hidden; -1 when
    // no sample lies within 12 pixels.
    float HitTest(const wxPoint& point);

    // Zooms about the pane's centre, or keeping the world point under the pixel where it is.
    void SetZoom(float zoom);
    void SetZoomAt(float zoom, const wxPoint& pixel);
    // Fits the whole road into the pane again, and keeps it fitted until the next zoom or pan.
    void ResetZoom();
    // Shows the world point at the pane's centre, at the zoom it has.
    void CentreOn(double x, double y);
    bool IsFitted() const { return m_Fitted; }
    // Moves what the pane shows by whole pixels, right and down.
    void Pan(int dx, int dy);

    float GetZoom() const { return m_View.GetZoom(); }
    const cWorldView& GetView();
    bool IsAutoScroll() const { return m_AutoScroll; }
    bool IsPanning() const { return m_Panning; }
    float GetCursorDist() const { return m_CursorDist; }
    // Around every lap's cursor disc, shown or hidden.
    wxRect GetCursorRect();
    const cRoadSurface& GetRoad() const { return m_Road; }
    const cScrollBuffer& GetBuffer() const { return m_Buffer; }
    wxMenu& GetMenu() { return m_Menu; }
    // Sets the menu items' states as they are when the menu pops up.
    void UpdateMenu();

protected:
    wxSize DoGetBestSize() const override;

private:
    void BuildMenu();
    // Fits the view to the first laps to appear after an empty lap manager; true when it did.
    bool FitNewLaps();
    // Shows the road whole (the laps' lines without a track path) and builds it at that zoom.
    void Fit();
    // Builds the road afresh from the lap manager's track path at the current zoom.
    void RebuildRoad();
    // The road is built from the track path the manager holds now; true when it had to be.
    bool EnsureRoad();
    const cLapTrace& TraceOf(const cLap& lap);
    void DropClosedLapTraces();
    void MoveCursor(float distance);
    void DrawCursorDiscs(wxDC& dc);
    void FillBackground(wxDC& dc, const wxRect& area) const;
    // About the pixel, or the pane's centre for wxDefaultPosition.
    void ZoomBy(float factor, const wxPoint& pixel);
    // The view took another zoom: the road is placed again and everything drawn afresh.
    void Zoomed();

    void OnPaint(wxPaintEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void OnLeftDClick(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    void OnMiddleDown(wxMouseEvent& event);
    void OnMotion(wxMouseEvent& event);
    void OnMouseWheel(wxMouseEvent& event);
    void OnRightDown(wxMouseEvent& event);
    void OnRightDClick(wxMouseEvent& event);
    void OnCaptureLost(wxMouseCaptureLostEvent& event);
    void OnMenu(wxCommandEvent& event);

    // Zoom, centre and pans.
    cWorldView m_View;
    // Set while the lap manager is empty: the next laps fit the view and place the road.
    bool m_AwaitingLaps = true;
    // The view shows the whole road as fitted, neither zoomed nor panned since.
    bool m_Fitted = true;
    // Where the context menu was opened: its zoom items keep that point still.
    wxPoint m_MenuPoint = wxDefaultPosition;
    // Under the mouse at the last plain left press; -1 for none.
    float m_PressDist = -1.0f;
    wxPoint m_LastMouse;
    bool m_Panning = false;
    // The track cursor as this pane last took it; -1 for none.
    float m_CursorDist = -1.0f;
    bool m_AutoScroll = false;
    cRoadSurface m_Road;
    std::vector<std::unique_ptr<cLapTrace>> m_Traces;
    cScrollBuffer m_Buffer;
    wxMenu m_Menu;
};
