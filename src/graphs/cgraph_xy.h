#pragma once

#include "cgraph.h"
#include "clitmask.h"
#include "crasterimage.h"

#include <vector>

class cCurveXY;

// The XY plot: one channel against another for every lap, over the track selection, as lines
// or dots, with a filled marker at each lap's point at the track cursor. It follows the
// selection by drawing only the selected samples, never by zooming, and publishes nothing of its
// own view. A click picks the sample drawn nearest to it, of any lap, as the track cursor; the
// crosshair follows the mouse. Two channels of one unit keep one scale on both axes ("Same
// scale", on at first), so that lateral against longitudinal G draws the friction circle round.
class cGraphXY : public cGraph
{
public:
    explicit cGraphXY(cGraphView* view);

    float GetShownStart() override { return m_SelStart; }
    float GetShownEnd() override { return m_SelEnd; }
    int GetRubberBandMode(const wxMouseEvent& event) override;
    void OnClick(int x, int y) override;
    // The laps' values may have been read again: their pixels are drawn anew.
    void OnRangesChanged() override;
    bool IsSameScale() const override;
    void AddLap(cLap* lap) override;
    void RemoveLap(cLap* lap) override;
    void RemoveAllLaps() override;
    bool IsXIntegral() const override;
    bool IsYIntegral() const override;
    // Only a move that asks to recentre moves the markers: a click, not the mouse gliding over
    // a distance graph.
    void SetTrackCursorPos(cGraphView* source, float dist, bool recentre) override;
    void SetTrackSelection(float start, float end) override;
    wxString GetValueText(cLap* lap) override;
    wxString GetAxisUnit(int side) const override;
    wxString GetSettings() override;
    void SetSettings(const wxString& settings) override;

    void SetChannels(int logX, int logY, int wheel);
    // Lines (true) or dots.
    void SetConnect(bool connect);
    // One scale on both axes while their channels share a unit.
    void SetSameScale(bool same);
    bool GetSameScale() const { return m_SameScale; }
    // Both channels have one unit, so that one scale can serve them.
    bool HaveOneUnit() const;
    void SetCursorDist(float dist);
    // The lap distance of the selected sample of any lap, shown or not, drawn nearest to the
    // window pixel; -1 when none lies within 12 pixels.
    float NearestSampleDistance(int x, int y) const;

    int GetLogTypeX() const { return m_LogTypeX; }
    int GetLogTypeY() const { return m_LogTypeY; }
    int GetWheelType() const { return m_WheelType; }
    bool GetConnect() const { return m_Connect; }
    float GetCursorDist() const { return m_CursorDist; }

private:
    // The value rectangle of the laps, widened along one axis to the window's shape while both
    // keep one scale.
    void OnScaling(int w, int h) override;
    cCurveXY* GetCurveXY(std::size_t index) const;
    // Around every lap's marker, for repainting only there.
    wxRect GetMarkerRect();
    void DrawLayer(wxDC& dc) override;
    // The markers at the track cursor.
    void DrawOverlays(wxDC& dc) override;
    void AddLayerKey(std::vector<double>& key) const override;
    // Every shown lap's pixels into the picture under way, in lap order.
    void DrawCurves();
    // Draws every lap's points again, on both cores when there are many, when anything they
    // depend on changed: the scales, the size, the selection, lines or dots, the channels, the
    // laps and their visibility.
    void UpdateLapPixels();

    void OnPaint(wxPaintEvent& event);

    float m_SelStart = 0.0f;
    float m_SelEnd = 1.0f;
    float m_CursorDist = -1.0f;
    int m_LogTypeX = 0;
    int m_LogTypeY = 0;
    int m_WheelType = 0;
    bool m_SameScale = true;
    // The laps' value rectangle, before one scale widens it.
    float m_LapsMinX = 0.0f;
    float m_LapsMaxX = 1.0f;
    float m_LapsMinY = 0.0f;
    float m_LapsMaxY = 1.0f;
    cRasterImage m_Image;
    // The pixels of one lap's line, kept between paints: for the laps this thread draws, and
    // for those a helper thread draws.
    std::vector<wxPoint> m_Line;
    std::vector<wxPoint> m_HelperLine;
    // The pixels each lap lights, drawn once for a scale and kept for the paints that follow,
    // and what they were drawn for.
    std::vector<cLitMask> m_LapPixels;
    sLayerKey m_LapPixelsKey;
};
