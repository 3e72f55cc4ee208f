#pragma once

#include "ui/menuids.h"
#include "ccurvearray.h"
#include "cpixelmap.h"
#include "cruler.h"
#include "lapdata/creadkey.h"
#include "util/cobjchecker.h"

#include <wx/bitmap.h>
#include <wx/menu.h>
#include <wx/window.h>

#include <functional>
#include <limits>
#include <optional>
#include <vector>

class cGraphView;
class cLap;
class cRasterImage;
class wxDC;

// Graph kinds, as the graph layout string stores them.
enum
{
    GRAPHTYPE_Y = 1,
    GRAPHTYPE_XY = 2,
    GRAPHTYPE_H = 3
};

// Mouse gestures of a graph: a press that may still become a click or a drag, and the two
// kinds of rubber band.
enum
{
    RBBMODE_NONE = 0,
    RBBMODE_PREPARE = 1,
    RBBMODE_X = 2,
    RBBMODE_XY = 3
};

// The plotting window the graph kinds share. It maps the value rectangle (m_MinX, m_MinY) ..
// (m_MaxX, m_MaxY) onto a virtual canvas zoom times the window's size, which the owning view
// scrolls; it keeps the tick steps of the grid and the rulers, zooms and fits, draws the grid,
// runs the rubber band and the crosshair, and reports a changed visible range once per idle
// time. What is drawn, how laps become curves and what the track-wide state means to a graph
// is left to the kinds.
class cGraph : public wxWindow
{
public:
    cGraph(cGraphView* view, int type);
    ~cGraph() override;

    // The range of X whose samples the graph displays (lap distance, or time in lap on a time
    // axis), which is also what Fit measures.
    virtual float GetShownStart() = 0;
    virtual float GetShownEnd() = 0;
    // The band a drag starts with, from the modifier keys of its first motion.
    virtual int GetRubberBandMode(const wxMouseEvent& event);
    // Called by UpdateRanges between the new value rectangle and the new scales.
    virtual void OnRangesChanged() {}
    // Called by UpdateRanges once the new value rectangle has its scales.
    virtual void OnRangesApplied() {}
    // A press and release without a band, at window pixel (x, y).
    virtual void OnClick(int x, int y);
    // The visible part changed since the last idle time.
    virtual void OnViewChanged() {}
    virtual void AddLap(cLap* lap) = 0;
    virtual void RemoveLap(cLap* lap) = 0;
    virtual void RemoveAllLaps() = 0;
    // The window's reference lap may have changed; a graph that compares laps takes it again.
    virtual void ApplyReference() {}

    virtual int XToPixel(float x) const;
    virtual int YToPixel(float y) const;
    // The conversion XToPixel and YToPixel make, for loops over many values.
    cPixelMap GetPixelMap() const;
    virtual float PixelToX(int px) const;
    virtual float PixelToY(int py) const;
    // The values at the left edge and at the bottom edge.
    virtual void GetOrigin(float& x, float& y) const;
    // Scrolls so that x lies at the left edge and y at the bottom edge, to the scroll unit.
    virtual void SetOrigin(float x, float y);
    virtual bool IsXIntegral() const = 0;
    virtual bool IsYIntegral() const = 0;
    // X is a time in seconds, which the rulers label as minutes and seconds.
    virtual bool IsXTime() const { return false; }
    // A value unit is as long on X as on Y: every zoom, reset and fit changes both alike.
    virtual bool IsSameScale() const { return false; }

    virtual void SetTrackCursorPos(cGraphView* source, float dist, bool recentre) = 0;
    virtual void SetTrackSelection(float start, float end) = 0;
    // Another graph asked the graphs of its kind to align with it.
    virtual void SyncWith(cGraph* other);
    // The value of the lap under the mouse, for the legend.
    virtual wxString GetValueText(cLap* lap) = 0;
    // The unit of the values along the axis on side (wxBOTTOM or wxLEFT), which its ruler shows;
    // empty for none.
    virtual wxString GetAxisUnit(int /*side*/) const { return wxString(); }

    // While one lives, the graph takes the mouse to stay where it was when it was made: a reader
    // that asks for the value under the mouse of many laps in a row (the legend's dashboard)
    // then asks the display where the mouse is once, not once a lap.
    class cMouseSnapshot
    {
    public:
        explicit cMouseSnapshot(cGraph& graph);
        ~cMouseSnapshot();
        cMouseSnapshot(const cMouseSnapshot&) = delete;
        cMouseSnapshot& operator=(const cMouseSnapshot&) = delete;

    private:
        cGraph& m_Graph;
    };
    virtual wxString GetSettings() = 0;
    virtual void SetSettings(const wxString& settings) = 0;

    // Paints the whole graph onto any device context: the window, or a bitmap for tests,
    // benchmarks and export.
    void Draw(wxDC& dc);
    // A refresh of the whole window says that what the graph shows changed: the next paint
    // draws the curves again. A refresh of a part only asks to paint it from what was drawn.
    void Refresh(bool eraseBackground = true, const wxRect* rect = nullptr) override;
    // How many times the picture under the overlays was drawn for the window.
    int GetLayerDrawCount() const { return m_LayerDraws; }

    int GetType() const;
    // The rulers the graph has repainted at the end of each of its paints.
    void SetRulerX(cRuler* ruler);
    void SetRulerY(cRuler* ruler);
    // The scale of the axis on side (wxBOTTOM or wxLEFT) as the graph draws it now, for its
    // ruler.
    cRuler::sScale GetRulerScale(int side) const;
    float GetTickStepX() const { return m_TickStepX; }
    float GetTickStepY() const { return m_TickStepY; }
    int GetSubTicksX() const { return m_SubTicksX; }
    int GetSubTicksY() const { return m_SubTicksY; }
    int GetCurveCount() const { return static_cast<int>(m_Curves.GetCount()); }
    // The index of the lap's curve, -1 when the graph has none.
    int FindCurve(const cLap* lap) const;
    // Null for an index outside the curves.
    cCurve* GetCurve(int index) const;
    float GetZoomX() const { return m_ZoomX; }
    float GetZoomY() const { return m_ZoomY; }
    cGraphView* GetView() const { return m_View; }

    void UpdateRanges();
    void UpdateScales();
    // Clamp into [1, 100] and store; true if the zoom changed. Nothing else changes.
    bool SetZoomX(float zoom);
    bool SetZoomY(float zoom);
    // Multiply one zoom, keeping the left and the bottom edge where they are.
    void ZoomXBy(float factor);
    void ZoomYBy(float factor);
    // wxHORIZONTAL, wxVERTICAL or wxBOTH.
    void ResetZoom(int orientation);
    // Zoom and scroll so that the shown part of every shown curve fills the window; nothing
    // changes when no shown curve has a usable value there.
    virtual void Fit();
    // The user zoomed or scrolled Y himself, with the wheel, a band drawn with Shift or "Reset
    // zoom Y". A scroll bar's events tell no move of the user's from one the toolkit makes when
    // the range changes under it, and do not count.
    virtual void OnUserMovedY() {}
    // Whether every curve shown has no usable value at all (a math channel of 1/0, say): the
    // graph then says so in its middle, kNothingToShow.
    bool HasNothingToShow() const;
    static constexpr const char* kNothingToShow =
        "Nothing to show: no value of the laps shown is a finite number";
    void Rebuild();

    void SetCrossHair(bool on);
    void ShowCrossHair(int x, int y);
    void HideCrossHair();
    void ShowCrossHairAtMouse();
    bool IsCrossHairDrawn() const { return m_CrossHairDrawn; }
    int GetRubberBandState() const { return m_RubberBandMode; }

    void PostCursorAtMouse(bool recentre);
    void PostNoCursor();
    void MarkViewChanged() { m_ViewChanged = true; }
    void SetFirstLast(bool first, bool last);
    wxMenu& GetMenu() { return m_Menu; }

    // Command ids of the context menu.
    enum
    {
        ID_RESETZOOM = ID_POPUP_GRAPH,
        ID_RESETZOOMY,
        ID_FIT,
        ID_EQUALHEIGHTS,
        ID_MOVEUP,
        ID_MOVEDOWN,
        ID_EXPORTIMAGE,
        // A kind's own item.
        ID_FITY
    };

protected:
    // Which grid lines a kind draws, and whether it marks the zero line of an axis.
    struct sGridStyle
    {
        bool vertical = true;
        bool zeroX = false;
        bool zeroY = false;
    };
    // The grid of the visible range of a w × h picture, through the device context or into a
    // picture the kind draws itself.
    void DrawGrid(wxDC& dc, int w, int h, const sGridStyle& style);
    void DrawGrid(cRasterImage& image, const sGridStyle& style);
    // Whether the device context is a picture of pixels at the window's scale (the window, or a
    // bitmap of its size), which a kind may draw itself; a scaled export or a drawing of
    // shapes (SVG) takes the device context's own lines.
    static bool IsPixelTarget(const wxDC& dc);
    // The picture under the overlays: the background, the grid and the curves. The window keeps
    // it and paints from it until what it shows changes.
    virtual void DrawLayer(wxDC& dc) = 0;
    // What a kind draws over that picture on every paint.
    virtual void DrawOverlays(wxDC& /*dc*/) {}
    // What the picture depends on beyond the scales, the scroll position, the size and each
    // curve's visibility, colour and what it read.
    virtual void AddLayerKey(std::vector<double>& /*key*/) const {}
    // Everything the picture of a w × h window depends on: its geometry and looks, AddLayerKey's
    // included, and what every curve drawn was read from (each lap's stamp, the reference's too,
    // and the units), so that new values in any lap a curve read draw the picture again.
    struct sLayerKey
    {
        std::vector<double> m_Looks;
        std::vector<cReadKey> m_Reads;
        bool operator==(const sLayerKey& other) const
        {
            return m_Looks == other.m_Looks && m_Reads == other.m_Reads;
        }
        bool operator!=(const sLayerKey& other) const { return !(*this == other); }
    };
    sLayerKey GetLayerKey(const wxSize& size) const;
    // A paint of the window: the kept picture, drawn again first when anything it depends on
    // changed, then the overlays.
    void PaintFromLayer(wxDC& dc);
    // The end of every kind's painting: the rulers follow, and a crosshair that was on the
    // screen is put back over the fresh pixels.
    void FinishDrawing(wxDC& dc);
    // The line of kNothingToShow in the middle of a w × h picture, when the graph has nothing
    // to show.
    void DrawNothingToShow(wxDC& dc, const wxSize& size) const;
    wxPoint GetMouseInClient() const;
    // For kinds whose crosshair follows the mouse rather than the track cursor: it is drawn
    // where the mouse moves and taken away when the mouse leaves. The events go on afterwards.
    void FollowMouseWithCrossHair();
    // Whether a size event brings a new size, and not only a layout that kept it.
    bool IsResize(const wxSizeEvent& event) const { return event.GetSize() != m_LastSize; }
    // The value at the left edge that a resize keeps there.
    float GetKeptOriginX() const;
    // Called by UpdateScales before it makes the scales for a client area of w × h, for a kind
    // whose value rectangle follows the window's shape.
    virtual void OnScaling(int /*w*/, int /*h*/) {}
    // The room a kind leaves around the values it fits Y to, so that they keep clear of the
    // frame; none unless the kind says.
    virtual void PadY(float& /*minY*/, float& /*maxY*/) const {}
    // The extent of every shown curve over the shown range, widened where it is too narrow to
    // draw and padded as the kind pads Y; false while no curve is shown.
    bool GetShownBounds(float& minX, float& maxX, float& minY, float& maxY);
    // The zoom that shows the part of the full range: a part that is nearly the whole shows the
    // whole, without a scroll bar for a few pixels.
    static float FittedZoom(float full, float part);

    wxMenu m_Menu;
    bool m_ViewChanged = false;
    cGraphView* m_View;
    int m_GraphType;
    bool m_Connect = true;
    cRuler* m_RulerX = nullptr;
    cRuler* m_RulerY = nullptr;
    cCurveArray m_Curves;
    float m_MinX = 0.0f;
    float m_MaxX = 1.0f;
    float m_MinY = 0.0f;
    float m_MaxY = 1.0f;
    float m_ScaleX = 1.0f;
    float m_ScaleY = 1.0f;
    float m_ZoomX = 1.0f;
    float m_ZoomY = 1.0f;
    float m_TickStepX = 1.0f;
    float m_TickStepY = 1.0f;
    int m_SubTicksX = 1;
    int m_SubTicksY = 1;
    int m_RubberBandMode = RBBMODE_NONE;
    wxPoint m_RubberBandStart;
    wxPoint m_RubberBandEnd;
    bool m_CrossHairEnabled = false;
    bool m_CrossHairDrawn = false;
    wxPoint m_CrossHairPos;
    // The size the scales were last made for, so that a resize can keep the bottom edge and
    // tell whether the view moved.
    wxSize m_ClientSize{0, 0};
    // The size of the last size event that changed it.
    wxSize m_LastSize;
    // The value SetOrigin last put at the left edge; not a number before the first.
    float m_OriginX = std::numeric_limits<float>::quiet_NaN();
    // Where a cMouseSnapshot found the mouse, while it lives.
    std::optional<wxPoint> m_MouseSnapshot;
    // The picture the window paints from, and what it was drawn for.
    wxBitmap m_Layer;
    sLayerKey m_LayerKey;
    bool m_LayerValid = false;
    int m_LayerDraws = 0;

public:
    cObjChecker m_PtrChecker;

private:
    // Calls line(vertical, position, zero) for every grid line; zero is the line at value 0.
    void ForEachGridLine(int w, int h, bool vertical,
                         const std::function<void(bool, int, bool)>& line) const;
    // Clamp into [1, 100] and store in one of the two zooms; true if it changed.
    static bool StoreZoom(float& current, float zoom);
    void ZoomBy(float& current, float factor);
    // Zooms by zx along X and zy along Y (one zoom for both, the smaller, while both keep one
    // scale) and puts the values from (left, bottom) to (right, top) in view: at the left and
    // bottom edges, or in the middle along an axis that shows more than them.
    void ZoomOnto(float zx, float zy, float left, float bottom, float right, float top);
    void BuildMenu();
    void DrawRubberBand();
    void CancelRubberBand();
    void EndRubberBand();

    void OnIdle(wxIdleEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnKeyDown(wxKeyEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void OnMotion(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    void OnResetGesture(wxMouseEvent& event);
    void OnRightDown(wxMouseEvent& event);
    void OnMenu(wxCommandEvent& event);
    void OnMouseWheel(wxMouseEvent& event);
    void OnCaptureLost(wxMouseCaptureLostEvent& event);
    void OnCrossHairMotion(wxMouseEvent& event);
    void OnCrossHairEnter(wxMouseEvent& event);
    void OnCrossHairLeave(wxMouseEvent& event);
};
