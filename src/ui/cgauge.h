#pragma once

#include <wx/dc.h>

// One small gauge of the legend's dashboard: a grey frame divided into equal steps, filled with
// a bar that grows from the left or a marker that moves either side of the middle. The frame and
// its filling can be drawn apart, so that a frame drawn once can be copied under many fillings.
class cGauge
{
public:
    // The frame's top left corner and outer size; the frame itself takes one pixel all round.
    cGauge(wxDC& dc, const wxPoint& pos, const wxSize& size);

    // The frame with steps divisions.
    void DrawFrame(int steps);

    // The frame and a bar from the left, full at range. A value beyond the range fills the gauge.
    void DrawBar(float range, float value, const wxColour& colour, int steps);
    void FillBar(float range, float value, const wxColour& colour);
    // The frame, each half with steps divisions, and a marker three pixels wide centred on the
    // value, 0 in the middle and ±range at the edges, clipped to the inside of the frame. The
    // width must be odd, so that the middle is one column.
    void DrawCentre(float range, float value, const wxColour& colour, int steps);
    void FillCentre(float range, float value, const wxColour& colour);

private:
    // Fills inner columns [first, first + width) of the frame.
    void Fill(int first, int width, const wxColour& colour);

    wxDC& m_Dc;
    wxPoint m_Pos;
    wxSize m_Size;
};
