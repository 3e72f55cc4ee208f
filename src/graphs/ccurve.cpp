/*
 * Supplies the defaults the kinds of curve build on: an iteration that yields no points, and
 * bounds gathered by running the virtual Begin and Next over a range. UpdateBounds stores a read
 * key along with the bounds, and IsStale compares that key with a freshly built one.
 */
#include "ccurve.h"

#include "lapdata/ccarstate.h"
#include "cplotbounds.h"
#include "lapdata/clap.h"
#include "lapdata/lapranges.h"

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

bool cCurve::GetBounds(float start, float end, float& minX, float& maxX, float& minY, float& maxY)
{
    wxASSERT(this->m_PtrChecker.IsValid());
    wxASSERT(m_Lap->m_PtrChecker.IsValid());
    // This restarts the curve's one iteration, so a caller in the middle of its own Next loop
    // would lose its place.
    Begin(start, end, 10000);
    cPlotBounds bounds;
    float x = 0.0f;
    float y = 0.0f;
    while (Next(x, y))
        bounds.Add(x, y);
    bounds.Get(minX, maxX, minY, maxY);
    return !bounds.IsEmpty();
}

void cCurve::UpdateBounds()
{
    NoteRead();
    m_HasValues = GetBounds(0.0f, GetViewLength(*m_Lap), m_MinX, m_MaxX, m_MinY, m_MaxY);
}

void cCurve::NoteRead()
{
    m_ReadKey = cReadKey({m_Lap});
}

bool cCurve::IsStale() const
{
    return m_ReadKey != cReadKey({m_Lap});
}
