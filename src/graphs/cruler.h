#pragma once

#include "util/cobjchecker.h"

#include <wx/window.h>

class cGraph;
class cGraphView;
class wxDC;

// The scale of one axis of a graph, below it (wxBOTTOM) or left of it (wxLEFT): ticks with
// sub-divisions and value labels. It computes no scale of its own; it reads the graph's tick
// step and sub-divisions and uses the graph's conversions, so its ticks stand exactly at the
// grid lines. The graph has it repainted after each of its own paints.
class cRuler : public wxWindow
{
public:
    cRuler(cGraphView* view, int side);

    // Once attached, a ruler stays with its graph.
    void SetGraph(cGraph* graph);
    cGraph* GetGraph() const { return m_Graph; }
    int GetSide() const { return m_Side; }

    void Draw(wxDC& dc);

    // Length in pixels of sub-tick index (0 is the labelled tick) of count sub-divisions.
    static int TickLength(int index, int count);
    // The label format for a tick step: as many decimals as the step needs.
    static wxString LabelFormat(float step);

    // Where a label of the given length that would start at pos goes within [0, limit]: pushed
    // inside when its tick is inside, -1 when its tick is outside or it would overlap the
    // previous label, which ended at last.
    static int PlaceLabel(int pos, int length, int tick, int limit, int last);
    // How far the label of 0, length long, at its tick, must be pushed to lie within [0, limit].
    static int ZeroPush(int tick, int length, int limit);

private:
    void DrawX(wxDC& dc, int w);
    void DrawY(wxDC& dc, int h);

    void OnPaint(wxPaintEvent& event);
    void OnMouse(wxMouseEvent& event);

    cGraph* m_Graph = nullptr;
    int m_Side;

public:
    cObjChecker m_PtrChecker;
};
