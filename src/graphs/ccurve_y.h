#pragma once

#include "ccurve.h"

// One lap's channel against the distance in the lap, or its difference from a reference lap at
// the same distance. The X range is 0 to the track length, whatever distance the samples cover.
class cCurveY : public cCurve
{
public:
    explicit cCurveY(cLap* lap);

    float GetMinX() const override { return 0.0f; }
    float GetMaxX() const override;

    // Visits every stride-th sample, the stride chosen so that about count points cover the
    // range; the last point lies past the end so that a drawn line reaches the edge.
    void Begin(float start, float end, int count) override;
    bool Next(float& x, float& y) override;
    // The lap's own value at the distance, never a difference.
    bool GetPointAt(float dist, float& x, float& y) override;

    void SetChannel(int log, int wheel);
    // Null shows the plain values; the curve's own lap gives the zero line.
    void SetDeltaLap(cLap* lap);

private:
    cLap* m_DeltaLap = nullptr;
    int m_LogType = 0;
    int m_WheelType = 0;
    std::size_t m_Index = 0;
    float m_End = 0.0f;
    std::size_t m_Stride = 1;
    bool m_Done = true;
};
