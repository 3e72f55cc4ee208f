#pragma once

class cLap;

// One channel of one lap over a stretch of track: its smallest, largest and mean value in
// display units, and the time the lap took through the stretch. The stretch's ends count with
// the values interpolated there; the mean is over time, not over samples.
class cSelectionStats
{
public:
    // type and wheel as cCarState::GetValue takes them; start and end in either order.
    cSelectionStats(const cLap& lap, int type, int wheel, float start, float end);

    double GetMin() const { return m_Min; }
    double GetMax() const { return m_Max; }
    double GetMean() const { return m_Mean; }
    // Seconds.
    double GetTime() const { return m_Time; }

private:
    double m_Min = 0.0;
    double m_Max = 0.0;
    double m_Mean = 0.0;
    double m_Time = 0.0;
};
