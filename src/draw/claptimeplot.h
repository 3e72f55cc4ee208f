#pragma once

#include "ccanvas.h"

#include <cstddef>

class cSessionAnalysis;

// The session's lap times against their numbers, drawn on any canvas (the Session pane's chart
// on the screen, the report's picture): a point per timed lap in the colour of its set-up group
// (hollow for an illegal lap), a ring round the fastest, the rolling mean of five counted laps,
// the trend line and the ideal lap's time, with the times left and the lap numbers below.
class cLapTimePlot
{
public:
    static constexpr int kPointRadius = 5;
    static constexpr int kHitRadius = 8;

    // The analysis drawn, which the caller keeps; null for none.
    explicit cLapTimePlot(const cSessionAnalysis* analysis) : m_Analysis(analysis) {}

    void Draw(cCanvas& canvas) const;
    // Where the lap's point lies in a chart of that size; false for a lap without one.
    bool GetPoint(std::size_t lap, const wxSize& size, wxPoint& point) const;
    // The lap whose point is within kHitRadius pixels; -1 for none.
    int HitTest(const wxPoint& at, const wxSize& size) const;

    // The colour of set-up group g, the same in the chart and the tables.
    static wxColour GroupColour(std::size_t group);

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
    void DrawAxes(cCanvas& canvas, const sFrame& frame) const;
    void DrawLines(cCanvas& canvas, const sFrame& frame) const;
    void DrawPoints(cCanvas& canvas, const sFrame& frame) const;

    const cSessionAnalysis* m_Analysis;
};
