#include "ccurve_y.h"

#include "lapdata/ccarstate.h"
#include "lapdata/clap.h"

cCurveY::cCurveY(cLap* lap) : cCurve(lap)
{
    UpdateBounds();
}

float cCurveY::GetMaxX() const
{
    return m_Lap->GetTrackLength();
}

void cCurveY::Begin(float start, float end, int count)
{
    wxASSERT(end > start);
    m_Index = m_Lap->FindStateIndex(start);
    m_End = end;
    m_Done = false;
    const double samples = static_cast<double>(m_Lap->GetStateCount());
    const double span = GetMaxX() - GetMinX();
    // A lap without a length or a caller without a count gets every sample.
    const double share = span > 0.0 ? samples * (end - start) / span : samples;
    const unsigned wanted = count > 0 ? static_cast<unsigned>(count) : 1u;
    m_Stride = static_cast<std::size_t>(static_cast<unsigned>(std::max(0.0, share)) / wanted);
    if (m_Stride == 0)
        m_Stride = 1;
}

bool cCurveY::Next(float& x, float& y)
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

bool cCurveY::GetPointAt(float dist, float& x, float& y)
{
    x = dist;
    y = m_Lap->GetValueAt(dist, m_LogType, m_WheelType);
    return true;
}

void cCurveY::SetChannel(int log, int wheel)
{
    m_LogType = log;
    m_WheelType = wheel;
    UpdateBounds();
}

void cCurveY::SetDeltaLap(cLap* lap)
{
    m_DeltaLap = lap;
    UpdateBounds();
}
