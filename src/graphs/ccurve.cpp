#include "ccurve.h"

#include "cgraph.h"
#include "cplotbounds.h"
#include "lapdata/clap.h"
#include "lapdata/physicalrange.h"

#include <wx/dc.h>

#include <algorithm>
#include <cmath>
#include <vector>

cCurve::cCurve(cLap* lap) : m_Lap(lap)
{
    wxASSERT(m_Lap->m_PtrChecker.IsValid());
    wxASSERT(m_Lap != 0);
    wxASSERT(m_Lap->GetStateCount() > 1);
    m_Pen = wxPen(m_Lap->GetColour(), 1, wxPENSTYLE_SOLID);
}

cCurve::~cCurve() = default;

void cCurve::Begin(float /*start*/, float /*end*/, int /*count*/) {}

bool cCurve::Next(float& /*x*/, float& /*y*/)
{
    return false;
}

bool cCurve::GetPointAt(float /*dist*/, float& /*x*/, float& /*y*/)
{
    return false;
}

bool cCurve::IsShown() const
{
    return m_Shown && m_Lap->IsVisible();
}

void cCurve::GetBounds(float start, float end, float& minX, float& maxX, float& minY, float& maxY)
{
    wxASSERT(this->m_PtrChecker.IsValid());
    wxASSERT(m_Lap->m_PtrChecker.IsValid());
    Begin(start, end, 10000);
    cPlotBounds bounds;
    float x = 0.0f;
    float y = 0.0f;
    while (Next(x, y))
        bounds.Add(x, y);
    bounds.Get(minX, maxX, minY, maxY);
}

void cCurve::UpdateBounds()
{
    NoteRead();
    GetBounds(0.0f, GetViewLength(*m_Lap), m_MinX, m_MaxX, m_MinY, m_MaxY);
}

void cCurve::NoteRead()
{
    m_ReadKey = cReadKey({m_Lap});
}

bool cCurve::IsStale() const
{
    return m_ReadKey != cReadKey({m_Lap});
}

void cCurve::Draw(wxDC& dc, cGraph* graph, float start, float end)
{
    wxASSERT(m_Lap->m_PtrChecker.IsValid());
    if (!IsShown())
        return;
    dc.SetPen(m_Pen);
    // The border is counted in, so a graph with any client area asks for at least one point.
    Begin(start, end, graph->GetSize().x / 2);
    float x = 0.0f;
    float y = 0.0f;
    // The points are collected first: one polyline costs far less than a line per segment.
    std::vector<wxPoint> points;
    while (Next(x, y))
        points.emplace_back(graph->XToPixel(x), graph->YToPixel(y));
    if (points.empty())
        return;
    if (m_Connect)
    {
        if (points.size() > 1)
            dc.DrawLines(static_cast<int>(points.size()), points.data());
        return;
    }
    // The first point only starts the curve, as it would start a line.
    for (std::size_t i = 1; i < points.size(); ++i)
        dc.DrawPoint(points[i]);
}
