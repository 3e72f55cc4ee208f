/*
 * Counts a lap's samples into value bins over a range of distances and draws each filled bin's
 * share as a hatched bar, with a mark at the mean. Draw and GetTallestShare both count through
 * Begin, which keeps the bins under two keys and merely rewinds when both still match. Next then
 * walks the filled bins by m_Index and m_Phase, so these calls share one position and one set of
 * counts.
 */
#include "ccurve_h.h"

#include "chistogrambins.h"
#include "cpixelmap.h"
#include "lapdata/ccarstate.h"
#include "lapdata/clap.h"
#include "lapdata/physicalrange.h"

#include <wx/brush.h>
#include <wx/dc.h>

#include <algorithm>
#include <cmath>

namespace
{
// The mean's mark: a triangle this high, pointing down from the top edge.
constexpr int kMeanMarkHeight = 6;
constexpr int kMeanMarkHalfWidth = 3;
// The mean's dotted line starts this far above the bar that holds the mean.
constexpr int kMeanLineGap = 4;
} // namespace

cCurveH::cCurveH(cLap* lap) : cCurve(lap)
{
    wxASSERT(m_Lap->GetStateCount() > 0);
    UpdateBounds();
}

void cCurveH::UpdateBounds()
{
    NoteRead();
    // CountingKey never builds an empty key, so clearing this one makes the next Begin count again
    // even for the same range and bins.
    m_CountedKey.clear();
    m_MinY = 0.0f;
    m_MaxY = 100.0f;
    // The limits start crossed: lo is still above hi after the loop only if no value was taken.
    float lo = 1e20f;
    float hi = -1e20f;
    for (std::size_t i = 0; i < m_Lap->GetStateCount(); ++i)
    {
        const float v = m_Lap->GetSampleValue(i, m_LogType, m_WheelType);
        if (!IsPhysical(v))
            continue;
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    // A lap without one usable value still needs bounds; 0 is as good as any.
    m_HasValues = lo <= hi;
    if (!m_HasValues)
        lo = hi = 0.0f;
    m_MinX = lo;
    m_MaxX = hi;
}

void cCurveH::SetChannel(int log, int wheel)
{
    m_LogType = log;
    m_WheelType = wheel;
    // The bins set for the former channel stay as they are, so SetBins must follow with bins that
    // cover the new range.
    UpdateBounds();
}

void cCurveH::SetBins(float start, float end, int count)
{
    wxASSERT(start <= m_MinX);
    wxASSERT(end >= m_MaxX);
    m_BinStart = start;
    m_BinEnd = end;
    m_BinCount = std::max(0, count);
}

float cCurveH::GetBinWidth() const
{
    // Without bins this would divide by 0; Begin and Next both return before calling it when
    // m_BinCount is 0.
    return (m_BinEnd - m_BinStart) / static_cast<float>(m_BinCount);
}

int cCurveH::NextFilledBin(int index) const
{
    while (index < m_BinCount && m_Bins[static_cast<std::size_t>(index)] == 0)
        ++index;
    return index;
}

std::vector<double> cCurveH::CountingKey(float start, float end) const
{
    return {start,
            end,
            m_BinStart,
            m_BinEnd,
            static_cast<double>(m_BinCount),
            static_cast<double>(m_LogType),
            static_cast<double>(m_WheelType)};
}

void cCurveH::Begin(float start, float end, int /*count*/)
{
    wxASSERT(end > start);
    wxASSERT(m_BinStart < m_BinEnd);
    m_Phase = 0;
    std::vector<double> key = CountingKey(start, end);
    cReadKey read({m_Lap});
    if (key == m_CountedKey && read == m_CountedRead)
    {
        m_Index = NextFilledBin(0);
        return;
    }
    m_CountedKey = std::move(key);
    m_CountedRead = std::move(read);
    m_Bins.assign(static_cast<std::size_t>(m_BinCount), 0);
    m_Count = 0;
    m_Sum = 0.0;
    // With the index at the end, Next yields nothing after the early return below and so never
    // divides by a count of 0.
    m_Index = m_BinCount;
    if (m_BinCount == 0 || !(m_BinStart < m_BinEnd))
        return;
    const float width = GetBinWidth();
    for (std::size_t i = 0; i < m_Lap->GetStateCount(); ++i)
    {
        const cCarState* state = m_Lap->GetState(i);
        if (state->GetDistance() < start)
            continue;
        // Ending here relies on the samples standing in order of rising distance; one exactly at
        // end is still counted.
        if (state->GetDistance() > end)
            break;
        const float v = m_Lap->GetSampleValue(i, m_LogType, m_WheelType);
        if (!IsPhysical(v))
            continue;
        ++m_Bins[static_cast<std::size_t>(cHistogramBins::BinOf(v, m_BinStart, width, m_BinCount))];
        ++m_Count;
        m_Sum += v;
    }
    m_Index = NextFilledBin(0);
}

float cCurveH::GetTallestShare(float start, float end)
{
    if (!(end > start) || !(m_BinStart < m_BinEnd))
        return 0.0f;
    Begin(start, end, 0);
    if (m_Count == 0)
        return 0.0f;
    // A count above 0 means at least one bin exists, so there is an element to find. With 30 of
    // 120 samples in it the share is 25.
    const int fullest = *std::max_element(m_Bins.begin(), m_Bins.end());
    return static_cast<float>(fullest) * 100.0f / static_cast<float>(m_Count);
}

// Two calls make one bar. With bins from 100, 10 wide, and 5 of 20 samples in bin 2, the first
// call gives 120 and 25, the second 130 and 0; only the second moves on to the next filled bin.
bool cCurveH::Next(float& x, float& y)
{
    if (m_Index >= m_BinCount)
        return false;
    const float width = GetBinWidth();
    x = static_cast<float>(m_Index) * width + m_BinStart;
    y = static_cast<float>(m_Bins[static_cast<std::size_t>(m_Index)]) * 100.0f /
        static_cast<float>(m_Count);
    if (m_Phase == 1)
    {
        x += width;
        y = 0.0f;
        m_Index = NextFilledBin(m_Index + 1);
        m_Phase = 0;
    }
    else
        m_Phase = 1;
    return true;
}

void cCurveH::Draw(wxDC& dc, const cPixelMap& map, float start, float end)
{
    wxASSERT(m_Lap->m_PtrChecker.IsValid());
    if (!IsShown())
        return;
    Begin(start, end, 0);
    m_Mean = m_Count > 0 ? static_cast<float>(m_Sum / m_Count) : 0.0f;
    const int mx = map.X(m_Mean);
    // Stays -1 when no bar covers the mean's column, as can happen when the mean falls among empty
    // bins.
    int top = -1;
    dc.SetPen(m_Pen);
    const wxBrush hatch(m_Pen.GetColour(), wxBRUSHSTYLE_BDIAGONAL_HATCH);
    float x1 = 0.0f;
    float y1 = 0.0f;
    float x2 = 0.0f;
    float y2 = 0.0f;
    while (Next(x1, y1) && Next(x2, y2))
    {
        const wxPoint a(map.X(x1), map.Y(y1));
        const wxPoint b(map.X(x2) + 1, map.Y(0.0f));
        // White first, so that the grid does not show through the hatching.
        dc.SetBrush(*wxWHITE_BRUSH);
        dc.DrawRectangle(a.x, a.y, b.x - a.x, b.y - a.y);
        dc.SetBrush(hatch);
        dc.DrawRectangle(a.x, a.y, b.x - a.x, b.y - a.y);
        if (a.x <= mx && mx < b.x)
            top = a.y;
    }
    // Without one usable value in the lap there is no mean to mark; a selection without samples
    // marks it at 0.
    if (!m_HasValues)
        return;
    dc.SetPen(wxPen(m_Pen.GetColour(), 1, wxPENSTYLE_DOT));
    dc.DrawLine(mx, top - kMeanLineGap, mx, 0);
    // The axis is fitted to the bars, with 100 % far above them as a rule.
    const int r = 0;
    const wxPoint mark[3] = {wxPoint(mx, r + kMeanMarkHeight), wxPoint(mx - kMeanMarkHalfWidth, r),
                             wxPoint(mx + kMeanMarkHalfWidth, r)};
    dc.SetPen(m_Pen);
    dc.SetBrush(wxBrush(m_Pen.GetColour()));
    dc.DrawPolygon(3, mark);
}
