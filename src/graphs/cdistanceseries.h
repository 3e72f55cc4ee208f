#pragma once

#include <cstddef>

class cLap;

// One lap's channel against the distance in the lap, or its difference from a reference lap at
// the same distance: the points a distance curve draws, walked without a window. The X range is
// 0 to the lap's view length, whatever distance the samples cover.
class cDistanceSeries
{
public:
    explicit cDistanceSeries(const cLap* lap);

    void SetChannel(int log, int wheel);
    // Null gives the plain values; the series' own lap gives the zero line.
    void SetDeltaLap(const cLap* lap) { m_DeltaLap = lap; }
    float GetLength() const { return m_Length; }

    // Visits every stride-th sample from lap distance start, the stride chosen so that about
    // count points cover the range; the last point lies past end so that a drawn line reaches
    // the edge. A walk visits each sample at most once, so it ends whatever the distances are.
    void Begin(float start, float end, int count);
    bool Next(float& x, float& y);

private:
    const cLap* m_Lap;
    const cLap* m_DeltaLap = nullptr;
    float m_Length;
    int m_LogType = 0;
    int m_WheelType = 0;
    std::size_t m_Index = 0;
    float m_End = 0.0f;
    std::size_t m_Stride = 1;
    bool m_Done = true;
};
