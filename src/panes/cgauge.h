#pragma once

#include <wx/dc.h>

// One small gauge of the legend's dashboard: a grey frame divided into equal steps, filled with
// a bar that grows from the left or a marker that moves either side of the middle.
class cGauge
{
public:
    // The frame's top left corner and outer size; the frame itself takes one pixel all round.
    cGauge(wxDC& dc, const wxPoint& pos, const wxSize& size);

    // A bar from the left, full at range; steps divisions of the frame. A value beyond the range
    // fills the gauge.
    void DrawBar(float range, float value, const wxColour& colour, int steps);
    // A marker three pixels wide centred on the value, 0 in the middle and ±range at the edges,
    // clipped to the inside of the frame; each half of the frame has steps divisions. The width
    // must be odd, so that the middle is one column.
    void DrawCentre(float range, float value, const wxColour& colour, int steps);

private:
    void DrawFrame(int steps);
    // Fills inner columns [first, first + width) of the frame.
    void Fill(int first, int width, const wxColour& colour);

    wxDC& m_Dc;
    wxPoint m_Pos;
    wxSize m_Size;
};
