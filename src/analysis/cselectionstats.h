#pragma once

class cLap;

// One channel of one lap over a stretch of track: its smallest, largest and mean value in
// display units, and the time the lap took through the stretch. The stretch's ends count with
// the values interpolated there; the mean is over time, not over samples. Values out of any
// physical range (infinities, NaN, 1e38) are left out, as the views leave them out of their
// scales: the mean is over the time between neighbouring values that count.
class cSelectionStats
{
public:
    // type and wheel as cCarState::GetValue takes them; start and end in either order.
    cSelectionStats(const cLap& lap, int type, int wheel, float start, float end);

    // False when no value in the stretch counts; min, max and mean are then 0.
    bool HasValues() const { return m_Points > 0; }
    double GetMin() const { return m_Min; }
    double GetMax() const { return m_Max; }
    double GetMean() const { return m_Mean; }
    // Seconds.
    double GetTime() const { return m_Time; }

private:
    void Add(double time, float value);

    double m_Min = 0.0;
    double m_Max = 0.0;
    double m_Mean = 0.0;
    double m_Time = 0.0;
    // The running sums, and the last value that counted while its neighbour may still pair
    // with it.
    int m_Points = 0;
    double m_Sum = 0.0;
    double m_Area = 0.0;
    double m_Covered = 0.0;
    bool m_HasLast = false;
    double m_LastTime = 0.0;
    double m_LastValue = 0.0;
};
