#include "ccurve_y.h"

#include "lapdata/clap.h"

cCurveY::cCurveY(cLap* lap) : cCurve(lap), m_Series(lap)
{
    UpdateBounds();
}

float cCurveY::GetMaxX() const
{
    return m_Series.GetLength();
}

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
    x = dist;
    y = m_Lap->GetValueAt(dist, m_LogType, m_WheelType);
    return true;
}

void cCurveY::SetChannel(int log, int wheel)
{
    m_LogType = log;
    m_WheelType = wheel;
    m_Series.SetChannel(log, wheel);
    UpdateBounds();
}

void cCurveY::SetDeltaLap(cLap* lap)
{
    m_Series.SetDeltaLap(lap);
    UpdateBounds();
}
