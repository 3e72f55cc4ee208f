#pragma once

#include <wx/window.h>

#include <cstddef>
#include <functional>

class cSessionAnalysis;
class wxDC;

// The session's lap times against their numbers: a point per timed lap in the colour of its
// set-up group (hollow for an illegal lap), a ring round the fastest, the rolling mean of five
// counted laps, the trend line and the ideal lap's time. Moving the mouse over a point names the
// lap in the tooltip; a click on one hands its index to the pane.
class cLapTimeChart : public wxWindow
{
public:
    using tPick = std::function<void(std::size_t lap)>;

    cLapTimeChart(wxWindow* parent, tPick pick);

    // The analysis drawn, which the pane keeps; null for none.
    void SetAnalysis(const cSessionAnalysis* analysis);
    // Draws the whole chart into a DC of the given size: the screen, or a bitmap in tests.
    void Draw(wxDC& dc, const wxSize& size) const;
    // Where the lap's point lies in a chart of that size; false for a lap without one.
    bool GetPoint(std::size_t lap, const wxSize& size, wxPoint& point) const;
    // The lap whose point is within kHitRadius pixels; -1 for none.
    int HitTest(const wxPoint& at, const wxSize& size) const;

    // The colour of set-up group g, the same in the chart and the table.
    static wxColour GroupColour(std::size_t group);

    static constexpr int kPointRadius = 5;
    static constexpr int kHitRadius = 8;

private:
    // The plot's frame and value range for a chart of that size.
    struct sFrame
    {
        wxRect m_Plot;
        double m_MinTime = 0.0;
        double m_MaxTime = 1.0;
        std::size_t m_Laps = 1;
        int X(double number) const;
        int Y(double seconds) const;
    };
    bool MakeFrame(const wxSize& size, sFrame& frame) const;
    void DrawAxes(wxDC& dc, const sFrame& frame) const;
    void DrawLines(wxDC& dc, const sFrame& frame) const;
    void DrawPoints(wxDC& dc, const sFrame& frame) const;

    void OnPaint(wxPaintEvent& event);
    void OnMotion(wxMouseEvent& event);
    void OnLeftDown(wxMouseEvent& event);

    const cSessionAnalysis* m_Analysis = nullptr;
    tPick m_Pick;
    int m_TipLap = -1;
};
