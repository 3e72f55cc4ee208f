/*
 * Draws one lap's channel as a curve by handing the reading and walking of samples to m_Series and
 * keeping the bounds and pixels here. Each setter changes the series first and then calls
 * UpdateBounds, since new values or a new axis move the extremes. Both ways of drawing fill the
 * shared m_Line afresh from the series before they put it on the screen or picture.
 */
#include "ccurve_y.h"

#include "ccolumnline.h"
#include "cpixelmap.h"
#include "cplotbounds.h"
#include "crasterimage.h"
#include "lapdata/clap.h"

#include <wx/dc.h>

cCurveY::cCurveY(cLap* lap) : cCurveY(lap, 0, 0, nullptr, false) {}

cCurveY::cCurveY(cLap* lap, int log, int wheel, cLap* deltaLap, bool timeAxis,
                 std::shared_ptr<const cIdealLap> deltaIdeal)
    : cCurve(lap), m_Series(lap, log, wheel, deltaLap, timeAxis, std::move(deltaIdeal)),
      m_LogType(log), m_WheelType(wheel)
{
    UpdateBounds();
}

float cCurveY::GetMaxX() const
{
    return m_Series.GetLength();
}

// The place in the walk is kept in m_Series, so a curve has one walk at a time and a new Begin
// drops the one before.
void cCurveY::Begin(float start, float end, int count)
{
    m_Series.Begin(start, end, count);
}

bool cCurveY::Next(float& x, float& y)
{
    return m_Series.Next(x, y);
}

bool cCurveY::GetPointAt(float dist, float& x, float& y)
{
    x = m_Series.ToAxis(dist);
    y = m_Lap->GetValueAt(dist, m_LogType, m_WheelType);
    return true;
}

void cCurveY::SetChannel(int log, int wheel)
{
    // Kept beside the series' own copy because GetPointAt asks the lap directly.
    m_LogType = log;
    m_WheelType = wheel;
    m_Series.SetChannel(log, wheel);
    UpdateBounds();
}

void cCurveY::SetDelta(cLap* lap, std::shared_ptr<const cIdealLap> ideal)
{
    m_Series.SetDelta(lap, std::move(ideal));
    UpdateBounds();
}

void cCurveY::SetTimeAxis(bool time)
{
    if (time == m_Series.IsTimeAxis())
        return;
    m_Series.SetTimeAxis(time);
    UpdateBounds();
}

void cCurveY::UpdateBounds()
{
    // The series reads its values whenever the channel or the reference changes; a new speed unit,
    // or new values of the lap or of the reference, leave them stale.
    if (m_Series.IsStale())
        m_Series.Read();
    cPlotBounds bounds;
    // On a time axis GetLength is a time, as AddBounds expects.
    m_Series.AddBounds(0.0f, m_Series.GetLength(), bounds);
    bounds.Get(m_MinX, m_MaxX, m_MinY, m_MaxY);
    m_HasValues = !bounds.IsEmpty();
}

bool cCurveY::GetBounds(float start, float end, float& minX, float& maxX, float& minY, float& maxY)
{
    cPlotBounds bounds;
    // The sample at or before start and the first beyond end count too. A range whose end is not
    // above its start adds nothing.
    m_Series.AddBounds(start, end, bounds);
    bounds.Get(minX, maxX, minY, maxY);
    return !bounds.IsEmpty();
}

void cCurveY::Draw(wxDC& dc, const cPixelMap& map, float start, float end)
{
    wxASSERT(m_Lap->m_PtrChecker.IsValid());
    if (!IsShown())
        return;
    m_Series.Columns(map, start, end, m_Line, &m_Breaks);
    if (m_Line.empty())
        return;
    dc.SetPen(m_Pen);
    // The end closes the last line: with 10 points and a break at 4, the loop draws points 0 to 3,
    // then 4 to 9.
    m_Breaks.push_back(m_Line.size());
    std::size_t from = 0;
    for (const std::size_t to : m_Breaks)
    {
        // A line of one pixel still shows as that pixel.
        if (to - from == 1)
        {
            wxPoint dot[2] = {m_Line[from], m_Line[from]};
            dc.DrawLines(2, dot);
        }
        else
            dc.DrawLines(static_cast<int>(to - from), m_Line.data() + from);
        from = to;
    }
}

void cCurveY::Draw(cRasterImage& image, const cPixelMap& map, float start, float end)
{
    FindColumns(map, start, end);
    DrawColumns(image);
}

void cCurveY::FindColumns(const cPixelMap& map, float start, float end)
{
    // Emptied even for a hidden curve, so no earlier pixels stay behind.
    m_Line.clear();
    if (IsShown())
        m_Series.Columns(map, start, end, m_Line);
}

void cCurveY::DrawColumns(cRasterImage& image) const
{
    wxASSERT(m_Lap->m_PtrChecker.IsValid());
    if (!IsShown())
        return;
    image.SetColour(m_Pen.GetColour());
    cColumnLine(image).Draw(m_Line);
}
