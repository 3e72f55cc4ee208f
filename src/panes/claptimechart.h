#pragma once

#include "draw/claptimeplot.h"

#include <wx/window.h>

#include <cstddef>
#include <functional>

class cSessionAnalysis;
class wxDC;

// The session's lap times against their numbers, as cLapTimePlot draws them. Moving the mouse
// over a point names the lap in the tooltip; a click on one hands its index to the pane.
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

    static constexpr int kPointRadius = cLapTimePlot::kPointRadius;
    static constexpr int kHitRadius = cLapTimePlot::kHitRadius;

private:
    void OnPaint(wxPaintEvent& event);
    void OnMotion(wxMouseEvent& event);
    void OnLeftDown(wxMouseEvent& event);

    const cSessionAnalysis* m_Analysis = nullptr;
    tPick m_Pick;
    int m_TipLap = -1;
};
