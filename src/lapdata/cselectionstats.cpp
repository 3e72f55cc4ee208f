#include "cselectionstats.h"

#include "ccarstate.h"
#include "clap.h"
#include "csectortimes.h"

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
    double lastTime = cSectorTimes::TimeAt(lap, start);
    double lastValue = lap.GetValueAt(start, type, wheel);
    const double firstTime = lastTime;
    double area = 0.0;
    double sum = lastValue;
    int points = 1;
    m_Min = m_Max = lastValue;
    const auto add = [&](double time, double value)
    {
        area += (time - lastTime) * (value + lastValue) / 2.0;
        lastTime = time;
        lastValue = value;
        sum += value;
        ++points;
        m_Min = std::min(m_Min, value);
        m_Max = std::max(m_Max, value);
    };
    for (std::size_t i = lap.FindStateIndex(start); i < count; ++i)
    {
        const cCarState& state = *lap.GetState(i);
        if (state.m_Distance >= end)
            break;
        if (state.m_Distance > start)
            add(cSectorTimes::SampleTime(lap, i), state.GetValue(type, wheel));
    }
    add(cSectorTimes::TimeAt(lap, end), lap.GetValueAt(end, type, wheel));

    m_Time = lastTime - firstTime;
    // A stretch of no time (a single point) has the plain average of its values.
    m_Mean = m_Time > 0.0 ? area / m_Time : sum / points;
}
