#pragma once

#include "ccurve.h"
#include "cdistanceseries.h"

#include <vector>

class cPixelMap;
class cRasterImage;
class wxDC;

// One lap's channel against the distance in the lap, or its difference from a reference lap at
// the same distance; the points come from a cDistanceSeries. On a time axis X is the lap's own
// time in lap, and the ranges given to Begin and Draw are times.
class cCurveY : public cCurve
{
public:
    explicit cCurveY(cLap* lap);
    // The curve as the setters below would make it, the lap's values read once.
    cCurveY(cLap* lap, int log, int wheel, cLap* deltaLap, bool timeAxis,
            std::shared_ptr<const cIdealLap> deltaIdeal = nullptr);

    float GetMinX() const override { return 0.0f; }
    float GetMaxX() const override;

    // Visits every stride-th sample, the stride chosen so that about count points cover the
    // range; the last point lies past the end so that a drawn line reaches the edge.
    void Begin(float start, float end, int count) override;
    bool Next(float& x, float& y) override;
    // The lap's own value at the distance, never a difference, at the distance's X.
    bool GetPointAt(float dist, float& x, float& y) override;
    // Every pixel column from its first sample to its last through its lowest and highest, so
    // that no sample goes unseen however many share a column; the graph's map gives the pixels.
    void Draw(wxDC& dc, const cPixelMap& map, float start, float end);
    // The same line drawn into the picture in the lap's colour, smoothed by cColumnLine: its
    // points worked out, then drawn. The first half reads only the curve's series and writes
    // only its points, so that several curves may work theirs out on several threads at once,
    // and be drawn one after the other.
    void Draw(cRasterImage& image, const cPixelMap& map, float start, float end);
    void FindColumns(const cPixelMap& map, float start, float end);
    void DrawColumns(cRasterImage& image) const;
    // The bounds over every sample, its values read again when what they were read from changed.
    void UpdateBounds() override;
    // The lap, the reference and the units the series read.
    const cReadKey& GetReadKey() const override { return m_Series.GetReadKey(); }
    bool IsStale() const override { return m_Series.IsStale(); }
    // Over every sample of the range, not a sample of them: a fit must not lose a spike of one
    // sample.
    bool GetBounds(float start, float end, float& minX, float& maxX, float& minY,
                   float& maxY) override;

    void SetChannel(int log, int wheel);
    // Null shows the plain values; the curve's own lap gives the zero line. An ideal lap takes
    // the place of the lap for the channel Time (cDistanceSeries::SetDelta).
    void SetDelta(cLap* lap, std::shared_ptr<const cIdealLap> ideal);
    void SetTimeAxis(bool time);
    bool IsTimeAxis() const { return m_Series.IsTimeAxis(); }
    // The X of a lap distance in this lap, and back.
    float ToAxis(float dist) const { return m_Series.ToAxis(dist); }
    float ToDistance(float x) const { return m_Series.ToDistance(x); }

private:
    cDistanceSeries m_Series;
    // The pixels of the line, kept from one paint to the next.
    std::vector<wxPoint> m_Line;
    // Where in it a line starts again after values that are no number.
    std::vector<std::size_t> m_Breaks;
    int m_LogType = 0;
    int m_WheelType = 0;
};
