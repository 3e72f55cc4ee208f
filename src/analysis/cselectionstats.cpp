#include "cselectionstats.h"

#include "lapdata/ccarstate.h"
#include "lapdata/clap.h"
#include "lapdata/physicalrange.h"

#include <algorithm>
#include <utility>

cSelectionStats::cSelectionStats(const cLap& lap, int type, int wheel, float start, float end)
{
    if (end < start)
        std::swap(start, end);
    const std::size_t count = lap.GetStateCount();
    if (count == 0)
        return;

    // The values at the ends and at every sample strictly inside, each with its time in lap.
    const double startTime = lap.TimeAt(start);
    Add(startTime, lap.GetValueAt(start, type, wheel));
    for (std::size_t i = lap.FindStateIndex(start); i < count; ++i)
    {
        const cCarState& state = *lap.GetState(i);
        if (state.m_Distance >= end)
            break;
        if (state.m_Distance > start)
            Add(state.m_TimeInLap, lap.GetSampleValue(i, type, wheel));
    }
    const double endTime = lap.TimeAt(end);
    Add(endTime, lap.GetValueAt(end, type, wheel));

    m_Time = endTime - startTime;
    if (m_Points == 0)
        return;
    // A stretch of no time (a single point, or values that count only between others that do
    // not) has the plain average of its values.
    m_Mean = m_Covered > 0.0 ? m_Area / m_Covered : m_Sum / m_Points;
}

void cSelectionStats::Add(double time, float value)
{
    if (!IsPhysical(value))
    {
        m_HasLast = false;
        return;
    }
    if (m_HasLast)
    {
        m_Area += (time - m_LastTime) * (value + m_LastValue) / 2.0;
        m_Covered += time - m_LastTime;
    }
    m_HasLast = true;
    m_LastTime = time;
    m_LastValue = value;
    m_Min = m_Points == 0 ? value : std::min<double>(m_Min, value);
    m_Max = m_Points == 0 ? value : std::max<double>(m_Max, value);
    m_Sum += value;
    ++m_Points;
}
