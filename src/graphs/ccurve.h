#pragma once

#include "lapdata/creadkey.h"
#include "util/cobjchecker.h"

#include <wx/pen.h>

class cLap;

// The view of one lap inside one graph. A graph walks a curve's points for a range of lap
// distances with Begin and Next; each kind decides which samples it visits and what X and Y are,
// and draws them with the pixel map the graph gives it.
// The curve refers to its lap but does not own it: the lap manager does, and every graph drops
// the lap's curve before the lap goes.
class cCurve
{
public:
    explicit cCurve(cLap* lap);
    virtual ~cCurve();

    cCurve(const cCurve&) = delete;
    cCurve& operator=(const cCurve&) = delete;

    // Bounds of the whole curve, cached by UpdateBounds.
    virtual float GetMinX() const { return m_MinX; }
    virtual float GetMaxX() const { return m_MaxX; }
    virtual float GetMinY() const { return m_MinY; }
    virtual float GetMaxY() const { return m_MaxY; }

    // Starts an iteration over the samples from lap distance start to end; count is the number
    // of points the caller would like, a hint a kind may ignore. Only one iteration per curve can
    // be under way, since the position lives in the curve.
    virtual void Begin(float start, float end, int count);
    virtual bool Next(float& x, float& y);
    // The point at a lap distance, interpolated; false when the kind has none.
    virtual bool GetPointAt(float dist, float& x, float& y);
    virtual void UpdateBounds();

    // The extent of the points from lap distance start to end, leaving out points out of any
    // physical range; -1..1 on both axes, and false, when there are none.
    virtual bool GetBounds(float start, float end, float& minX, float& maxX, float& minY,
                           float& maxY);
    // Whether the curve has a point within any physical range at all, as UpdateBounds found:
    // one without has nothing to show, nor bounds to fit or range over.
    bool HasValues() const { return m_HasValues; }

    // What the bounds, and any values a kind keeps, were read from: the curve's lap, any other
    // lap a kind reads (a reference), and the units.
    virtual const cReadKey& GetReadKey() const { return m_ReadKey; }
    // One of those changed since (another speed unit, the lap's or the reference's math channels
    // computed again): UpdateBounds must read them again.
    virtual bool IsStale() const;

    // The graph wants it drawn and its lap is visible.
    bool IsShown() const;
    void SetShown(bool shown) { m_Shown = shown; }
    void SetConnect(bool connect) { m_Connect = connect; }
    cLap* GetLap() const { return m_Lap; }
    const wxPen& GetPen() const { return m_Pen; }

protected:
    // Every UpdateBounds of a kind that reads its own lap alone notes what it read.
    void NoteRead();

    float m_MinX = 0.0f;
    float m_MaxX = 0.0f;
    float m_MinY = 0.0f;
    float m_MaxY = 0.0f;
    bool m_HasValues = false;
    wxPen m_Pen;
    bool m_Connect = true;
    cLap* m_Lap;
    bool m_Shown = true;
    cReadKey m_ReadKey;

public:
    cObjChecker m_PtrChecker;
};
