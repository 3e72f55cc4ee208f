#pragma once

#include "cpixelmap.h"
#include "util/cobjchecker.h"

#include <wx/bitmap.h>
#include <wx/weakref.h>
#include <wx/window.h>

#include <functional>
#include <optional>

class wxDC;

// The scale of one axis of a graph, below it (wxBOTTOM) or left of it (wxLEFT): ticks with
// sub-divisions and value labels. It computes no scale of its own and knows no graph: at every
// paint it takes the tick step and sub-divisions and the conversion of values to pixels from the
// source its view connected it to, the graph's own, so its ticks stand exactly at the graph's
// grid lines. The graph has it repainted after each of its own paints that changed its scale.
class cRuler : public wxWindow
{
public:
    // What a ruler draws: where the values lie in the graph's window, the step between labelled
    // ticks and its sub-divisions, whether the values are times (labelled as minutes and
    // seconds, on an X ruler), and the unit of the axis, empty for none.
    struct sScale
    {
        cPixelMap m_Map;
        float m_Step = 1.0f;
        int m_SubTicks = 1;
        bool m_Time = false;
        wxString m_Unit;
        bool operator==(const sScale& other) const
        {
            return m_Map == other.m_Map && m_Step == other.m_Step &&
                   m_SubTicks == other.m_SubTicks && m_Time == other.m_Time &&
                   m_Unit == other.m_Unit;
        }
        bool operator!=(const sScale& other) const { return !(*this == other); }
    };

    using tScaleSource = std::function<sScale()>;

    cRuler(wxWindow* parent, int side);

    // Where each paint takes the scale from; without a source a ruler paints only its
    // background.
    void SetScaleSource(tScaleSource source) { m_ScaleSource = std::move(source); }
    // The window an X ruler hands its mouse to, so that the pointer acts along the axis as it
    // would over that window.
    void SetMouseTarget(wxWindow* target) { m_MouseTarget = target; }
    int GetSide() const { return m_Side; }

    void Draw(wxDC& dc);
    // Repaints the ruler when what it shows is no longer what its source gives (the scale or the
    // size changed); a paint of the graph that moved only a marker leaves the ruler's pixels, and
    // the toolkit's drawing of the windows around it, alone.
    void RefreshIfStale();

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
    void DrawX(wxDC& dc, const sScale& scale, int w);
    void DrawY(wxDC& dc, const sScale& scale, int h);

    // Whether the kept picture shows the scale at the size.
    bool PictureShows(const sScale& scale, const wxSize& size) const;
    void OnPaint(wxPaintEvent& event);
    void OnMouse(wxMouseEvent& event);

    tScaleSource m_ScaleSource;
    wxWeakRef<wxWindow> m_MouseTarget;
    int m_Side;
    // What the window shows, kept and painted again until the scale or the size change: its
    // text costs far more to lay out than its pixels to copy.
    wxBitmap m_Picture;
    std::optional<sScale> m_PictureScale;

public:
    cObjChecker m_PtrChecker;
};
