#pragma once

#include "ui/cidlerecompute.h"
#include "ui/cpane.h"
#include "ui/menuids.h"
#include "analysis/ccornerfinder.h"
#include "draw/ctimemapplot.h"
#include "draw/ctrackfit.h"
#include "lapdata/creadkey.h"

#include <wx/menu.h>
#include <wx/pen.h>

#include <vector>

class cLap;

// The track as driven in the first loaded lap, seen from above: the stretch inside the track
// selection darker, a marker at the lap's first sample and an inverted disc at the track cursor.
// It is also a way to move the cursor and the selection: a click moves the cursor, a drag along
// the line selects that stretch, Shift-click extends the selection, the wheel slides it and a
// double click selects the whole lap. It never changes them itself: it posts the change to the
// main frame, which hands the new values back to every view.
// Coloured by time, it draws the first shown lap compared (the first that is not the window's
// reference lap, else the reference) in a green to red scale by how fast it gains or loses time
// against the reference there, with the reference's corners named beside their apexes, under a
// caption that names the two laps.
class cTrackMap : public cPane
{
public:
    explicit cTrackMap(wxWindow* parent);
    ~cTrackMap() override;

    void UpdatePane() override;
    void LapVisibilityChanged(cLap* lap, bool shown) override;
    void SetTrackCursorPos(cGraphView* source, float distance, bool recentre) override;
    void SetTrackSelection(float start, float end) override;
    void ReadSettings(wxConfigBase* config, const wxString& prefix) override;
    void WriteSettings(wxConfigBase* config, const wxString& prefix) override;

    // Paints the map onto any device context: the window, or a bitmap in tests and benchmarks.
    // The cursor disc is not part of it: it lives on the screen only.
    void Draw(wxDC& dc);
    // The lap distance of the first lap's sample nearest to the point (window pixels), or -1
    // when none lies within 12 pixels or no lap is loaded.
    float HitTest(const wxPoint& pos) const;
    // The pane's caption: "Track map", and the code of the track configuration once a lap is in.
    static wxString GetCaption();
    // Coloured by time, the caption the map draws above the line, which names the laps compared:
    // "berg_lap1 against ruiz_lap2, the fastest lap"; empty otherwise.
    wxString GetTimeCaption() const;
    // Enables and ticks the context menu's items for the state now.
    void PrepareMenu();

    const cTrackFit& GetFit() const { return m_Fit; }
    float GetSelStart() const { return m_SelStart; }
    float GetSelEnd() const { return m_SelEnd; }
    float GetCursorDist() const { return m_CursorDist; }
    bool IsCursorDrawn() const { return m_CursorDrawn; }
    wxPoint GetCursorPoint() const { return wxPoint(m_CursorX, m_CursorY); }
    bool IsShowingDistance() const { return m_ShowDistance; }
    bool IsColouredByTime() const { return m_ColourByTime; }
    void SetColouredByTime(bool colour);
    // The colour of a gain (negative) or loss (positive) of time per metre, against the largest
    // of the lap at full scale: green for a gain, red for a loss, yellow between.
    static wxColour TimeSlopeColour(double slope, double fullScale);
    bool IsDragging() const { return m_Dragging; }
    wxMenu& GetMenu() { return m_Menu; }

    // Command ids of the context menu.
    enum
    {
        ID_RESETZOOM = ID_POPUP_TRACKMAP,
        ID_SHOWDISTANCE,
        ID_COLOURBYTIME
    };

protected:
    wxSize DoGetBestSize() const override;

private:
    // The lap whose line is drawn, or null when none is loaded.
    static const cLap* GetMapLap();
    void FitMap();
    // The cursor disc, inverted on the screen: drawn at a distance, and removed by drawing it
    // again where it was.
    void DrawCursor(float distance);
    void RemoveCursor();
    // Moves the disc to where the cursor lies after a new fit.
    void PlaceCursor();
    // Where the disc of a cursor at the distance goes on the screen now.
    void MoveCursorPoint(const cLap& lap, float distance);
    wxRect GetCursorRect() const;
    // Whether the pane's pixels are on the screen, where a client device context can change
    // them: it is shown, and it has been painted since it was made (before that it may not even
    // be in its place).
    bool IsOnScreen() const;
    // Shows a new selection at once, before the main frame hands it back.
    void ShowSelection(float start, float end);
    void ResetZoom();
    void EndDrag();
    // The laps the colouring by time compares: the first shown lap that is not the reference, and
    // the reference; false when there is nothing to compare.
    bool GetTimeLaps(const cLap*& lap, const cLap*& reference) const;
    // The key of the laps the colouring would compare now; no lap when there is nothing to
    // compare.
    cReadKey ColouringKey() const;
    // Makes the colouring again unless it was made of the laps, and the values, it would be made
    // of now.
    void UpdateColouring();
    void MakeColouring(const cLap& lap, const cLap& reference);
    void DrawColouring(wxDC& dc);
    // At idle time, while coloured and on the screen: the colouring of laps that changed (another
    // reference chosen, new values), or whose caption changed, is made again and shown.
    bool IsColouringStale() const;
    void Recolour();
    // The caption broken at spaces into lines no wider than the pane, where a space allows.
    std::vector<wxString> WrapCaption(const wxString& caption) const;
    int CaptionLineHeight() const;

    void OnPaint(wxPaintEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void OnMotion(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    void OnResetGesture(wxMouseEvent& event);
    void OnRightDown(wxMouseEvent& event);
    void OnMouseWheel(wxMouseEvent& event);
    void OnMenu(wxCommandEvent& event);
    void OnCaptureLost(wxMouseCaptureLostEvent& event);

    // A sample of the map's lap where the fit puts it, with its distance: mapped once a fit,
    // since drawing and every mouse motion go through all of them.
    struct sPoint
    {
        wxPoint m_Screen;
        float m_Distance;
    };

    wxPen m_SelectedPen;
    wxPen m_UnselectedPen;
    cTrackFit m_Fit;
    std::vector<sPoint> m_Points;
    bool m_ShowDistance = false;
    // The top of the cursor distance's text, in window pixels.
    int m_TextY = 0;
    bool m_Dragging = false;
    float m_SelStart = 0.0f;
    float m_SelEnd = 0.0f;
    // The lap distance under the mouse at the last left press on the line; -1 for none.
    float m_DragStart = -1.0f;
    wxMenu m_Menu;
    bool m_CursorDrawn = false;
    // The cursor came while the pane was out of sight; the next paint of the whole disc draws it.
    bool m_CursorPending = false;
    // -1: no cursor.
    float m_CursorDist = -1.0f;
    int m_CursorX = 0;
    int m_CursorY = 0;
    // Whether the mouse pointer is the hand shown over the line.
    bool m_HandCursor = false;
    bool m_Painted = false;
    bool m_ColourByTime = false;

    // The colouring by time, kept from one paint to the next, and what it was made of.
    struct sColouring
    {
        bool m_Made = false;
        cReadKey m_Read;
        cTimeMapPlot m_Plot;
    };
    sColouring m_Colouring;
    // The corners of the reference, found again only when the reference, or what it holds,
    // changes.
    cReadKey m_CornersRead;
    // The time caption the fit made room for, in lines as wide as the pane.
    wxString m_FittedCaption;
    std::vector<wxString> m_CaptionLines;
    std::vector<sTrackCorner> m_Corners;
    cIdleRecompute m_Recompute;
};
