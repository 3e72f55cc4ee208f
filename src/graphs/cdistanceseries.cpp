#include "cdistanceseries.h"

#include "cplotmath.h"
#include "lapdata/ccarstate.h"
#include "lapdata/clap.h"
#include "lapdata/physicalrange.h"

#include <wx/debug.h>

cDistanceSeries::cDistanceSeries(const cLap* lap) : m_Lap(lap), m_Length(GetViewLength(*lap)) {}

void cDistanceSeries::SetChannel(int log, int wheel)
{
    m_LogType = log;
    m_WheelType = wheel;
}

void cDistanceSeries::Begin(float start, float end, int count)
{
    wxASSERT(end > start);
    m_Index = m_Lap->FindStateIndex(start);
    m_End = end;
    m_Done = m_Lap->GetStateCount() == 0;
    m_Stride = cPlotMath::Stride(m_Lap->GetStateCount(), start, end, m_Length, count);
}

bool cDistanceSeries::Next(float& x, float& y)
{
    if (m_Done)
        return false;
    const std::size_t count = m_Lap->GetStateCount();
    if (m_Index >= count)
    {
        m_Index = count - 1;
        m_Done = true;
    }
    const cCarState* state = m_Lap->GetState(m_Index);
    if (state->GetDistance() > m_End)
        m_Done = true;
    x = state->GetDistance();
    y = state->GetValue(m_LogType, m_WheelType);
    if (m_DeltaLap == m_Lap)
        y = 0.0f;
    else if (m_DeltaLap != nullptr)
        y -= m_DeltaLap->GetValueAt(x, m_LogType, m_WheelType);
    m_Index += m_Stride;
    return true;
}
