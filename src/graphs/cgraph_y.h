#pragma once

#include "cgraph.h"
#include "crasterimage.h"

#include <memory>

class cCurveY;
class cIdealLap;

// The distance graph: one channel of every lap against the distance in the lap, or each lap's
// difference from a reference lap. Its visible distance range is the track selection: it
// publishes the range after the user changed it and follows the selection by zooming and
// scrolling X. The mouse over it moves the track cursor.
//
// On a time axis each lap is drawn against its own time in lap. The track cursor and the
// selection stay distances: the graph shows and publishes them through its axis lap, the
// reference lap when there is one and else the first lap, so that a time graph shows the time
// its axis lap took over the selected distances and the cursor at that lap's time. Time itself
// (the time-difference channel) is always drawn against distance.
//
// With "Fit Y to the view" (on at first) the graph fits Y to the samples it shows after every
// change of what it shows along X, until the user moves Y himself; "Fit" turns it on again. Y
// always leaves some room above and below the values, so that extremes never touch the frame.
class cGraphY : public cGraph
{
public:
    explicit cGraphY(cGraphView* view);

    float GetShownStart() override;
    float GetShownEnd() override;
    int GetRubberBandMode(const wxMouseEvent& event) override;
    void OnClick(int x, int y) override;
    void OnViewChanged() override;
    void AddLap(cLap* lap) override;
    void RemoveLap(cLap* lap) override;
    void RemoveAllLaps() override;
    bool IsXIntegral() const override { return false; }
    bool IsYIntegral() const override;
    bool IsXTime() const override;
    void SetTrackCursorPos(cGraphView* source, float dist, bool recentre) override;
    void SetTrackSelection(float start, float end) override;
    wxString GetValueText(cLap* lap) override;
    wxString GetAxisUnit(int side) const override;
    wxString GetSettings() override;
    void SetSettings(const wxString& settings) override;
    // Both axes, and Y follows the view again.
    void Fit() override;
    // Y stays where the user put it.
    void OnUserMovedY() override;

    // Switching to the Time channel, read as time gained or lost, turns "Difference with" on;
    // switching away gives back what the graph had before.
    void SetChannel(int log, int wheel);
    // The lap this graph compares with instead of the window's reference, which turns
    // "Difference with" on; null: the window's reference (cMgr::GetReferenceLap) again.
    void SetDeltaLap(cLap* lap);
    int GetLogType() const { return m_LogType; }
    int GetWheelType() const { return m_WheelType; }
    // The lap the differences are taken from now; null while the graph shows plain values or the
    // differences from the ideal lap.
    cLap* GetDeltaLap() const;
    // The session's ideal lap the time differences are taken from now (the window's reference,
    // for the channel Time); null otherwise.
    const cIdealLap* GetDeltaIdeal() const { return m_DeltaIdeal.get(); }
    // Whether the graph shows differences, from a lap or from the ideal lap.
    bool IsDifference() const { return m_DeltaLap != nullptr || m_DeltaIdeal != nullptr; }
    // The lap chosen for this graph alone; null while it compares with the window's reference.
    cLap* GetOwnDeltaLap() const { return m_OwnDeltaLap; }
    // "Difference with": every lap shown as its difference from the window's reference lap, or
    // from the graph's own lap. Kept while there is no lap to take it from; the reference is
    // taken as soon as there is one.
    void SetDeltaEnabled(bool enabled);
    bool IsDeltaEnabled() const { return m_DeltaEnabled; }
    void ApplyReference() override;
    // The lap compared with as the user reads it: "ruiz_lap2, the fastest lap", "berg_lap1,
    // chosen for this graph", "the ideal lap, 1:23.456"; empty while the graph shows plain values.
    wxString DescribeDeltaLap() const;
    // The window's reference as this graph compares with it: the time difference may take the
    // ideal lap, every other channel the lap standing in for it.
    wxString DescribeWindowReference() const;
    // The X axis the user chose; the channel decides whether it can be shown (IsXTime).
    void SetTimeAxis(bool time);
    bool IsTimeAxisChosen() const { return m_TimeAxis; }
    // Whether a channel can be drawn against time.
    static bool CanShowAgainstTime(int log);
    // Y fits itself to the samples in view whenever X changes.
    void SetFitY(bool fit);
    bool IsFitY() const { return m_FitY; }
    // The X at a lap distance on the axis, and the lap distance at an X, by the axis lap.
    float DistanceToX(float dist) const;
    float XToDistance(float x) const;

private:
    // The lap the graph's choices take the differences from now, never the lap going.
    cLap* FindDeltaLap(const cLap* going = nullptr) const;
    // The ideal lap the time differences are taken from now, never one made of the lap going.
    std::shared_ptr<const cIdealLap> FindDeltaIdeal(const cLap* going = nullptr) const;
    // Every curve takes its differences from what the choices give now.
    void ApplyDelta(const cLap* going = nullptr);
    // Every curve takes its differences from the ideal lap, else from the lap (null: none).
    void UseDeltaLap(cLap* lap, std::shared_ptr<const cIdealLap> ideal);
    cCurveY* GetCurveY(std::size_t index) const;
    // The curve whose times place the track cursor and the selection; null without curves.
    cCurveY* GetAxisCurve() const;
    // Every curve takes the axis the channel and the choice give, and the selected distances
    // stay what the graph shows.
    void ApplyAxis();
    void PostCursorAtMouseDistance();
    // The lap's value at a distance, less the reference's.
    float GetValueAt(cLap* lap, float dist) const;
    void Changed();
    // Every curve's points for a drawing of X from start to end.
    void FindColumns(float start, float end);
    // The value rectangle leaves room around the values, as every fit of Y does.
    void OnRangesChanged() override;
    void OnRangesApplied() override { FitYToView(); }
    void PadY(float& minY, float& maxY) const override;
    // Y to the samples in view, while it follows the view.
    void FitYToView();
    // Whether Y follows the view, and the view's vertical bar with it.
    void KeepFitY(bool fit);
    void DrawLayer(wxDC& dc) override;
    void AddLayerKey(std::vector<double>& key) const override;

    void OnMotion(wxMouseEvent& event);
    void OnEnter(wxMouseEvent& event);
    void OnLeave(wxMouseEvent& event);
    void OnPaint(wxPaintEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnRightDown(wxMouseEvent& event);
    void OnFitYMenu(wxCommandEvent& event);

    int m_LogType = 0;
    int m_WheelType = 0;
    cLap* m_DeltaLap = nullptr;
    std::shared_ptr<const cIdealLap> m_DeltaIdeal;
    cLap* m_OwnDeltaLap = nullptr;
    bool m_DeltaEnabled = false;
    // "Difference with" as it was before the graph switched to the Time channel.
    bool m_DeltaBeforeTime = false;
    bool m_TimeAxis = false;
    // The picture the curves are drawn into for the screen, kept from one drawing to the next.
    cRasterImage m_Image;
    bool m_FitY = true;
};
