#pragma once

#include "cgraph.h"

class cCurveH;

// The histogram: the share of the selected samples of one lap ("Show") per bin of a channel's
// values, as hatched bars in the lap's colour with the mean marked. Its bins lie on multiples of
// a one-digit step; histograms of the same channel agree on them, so that laps can be compared
// side by side: each asks the others to align whenever its own range changed. Up to the fullest
// bar, with some room above it, goes the share axis: the bars never stand a few pixels high in a
// frame of 100 %.
class cGraphH : public cGraph
{
public:
    explicit cGraphH(cGraphView* view);

    float GetShownStart() override { return m_SelStart; }
    float GetShownEnd() override { return m_SelEnd; }
    int GetRubberBandMode(const wxMouseEvent& event) override;
    // Bins the union of the curves' value ranges.
    void OnRangesChanged() override;
    void OnViewChanged() override;
    void AddLap(cLap* lap) override;
    void RemoveLap(cLap* lap) override;
    void RemoveAllLaps() override;
    bool IsXIntegral() const override;
    bool IsYIntegral() const override { return false; }
    // A histogram has no cursor.
    void SetTrackCursorPos(cGraphView* /*source*/, float /*dist*/, bool /*recentre*/) override {}
    void SetTrackSelection(float start, float end) override;
    // Takes the union of its own and another histogram's value range of the same channel, and
    // bins it: both end with the same bins.
    void SyncWith(cGraph* other) override;
    wxString GetValueText(cLap* lap) override;
    wxString GetAxisUnit(int side) const override;
    wxString GetSettings() override;
    void SetSettings(const wxString& settings) override;

    void SetChannel(int log, int wheel);
    // The lap shown; null only while there is no curve.
    void SetLap(cLap* lap);
    cLap* GetLap() const;
    void SetBins(int count);
    int GetLogType() const { return m_LogType; }
    int GetWheelType() const { return m_WheelType; }
    int GetBinCount() const { return m_BinCount; }

private:
    cCurveH* GetCurveH(std::size_t index) const;
    // Bins m_RangeLo..m_RangeHi.
    void ApplyRange();
    // The share axis to the fullest bar of the lap shown, over the selection.
    void FitShares();
    void PadY(float& minY, float& maxY) const override;

    void DrawLayer(wxDC& dc) override;
    void AddLayerKey(std::vector<double>& key) const override;
    void OnPaint(wxPaintEvent& event);

    float m_SelStart = 0.0f;
    float m_SelEnd = 1.0f;
    int m_BinCount = 0;
    cLap* m_Lap = nullptr;
    int m_LogType = 0;
    int m_WheelType = 0;
    // The values the bins must cover: the curves' own, widened by those of the histograms of
    // the same channel this one aligned with. Empty (lo > hi) without curves.
    float m_RangeLo = 1.0f;
    float m_RangeHi = 0.0f;
};
