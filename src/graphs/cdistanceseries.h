#pragma once

#include "cminmaxarray.h"
#include "lapdata/creadkey.h"

#include <wx/gdicmn.h>

#include <cstddef>
#include <memory>
#include <vector>

class cIdealLap;
class cLap;
class cPixelMap;
class cPlotBounds;

// One lap's channel against the distance in the lap, or its difference from a reference lap at
// the same distance (for the channel Time, from the session's ideal lap as well): the points a distance curve draws, walked without a window. X is the
// distance in the lap, or on a time axis the lap's own time in lap at that distance; the X range
// is 0 to the lap's view length (or the time at it), whatever the samples cover. Ranges given to
// the walks are in X. The value of every sample is read once, when the channel or the reference
// is chosen, and kept with the extremes of its blocks: a paint then reads a plain array, never the
// lap's samples one by one, and a pixel column's span without reading each of its samples. The
// distances are the lap's own array, which every view of the lap shares; only a time axis keeps
// an array of X of its own. What the values were read from (the lap, the reference and the units)
// is kept with them, so that the series knows when they are stale.
class cDistanceSeries
{
public:
    explicit cDistanceSeries(const cLap* lap);
    // The series as the setters below would make it, its values read once.
    cDistanceSeries(const cLap* lap, int log, int wheel, const cLap* deltaLap, bool timeAxis,
                    std::shared_ptr<const cIdealLap> deltaIdeal = nullptr);

    void SetChannel(int log, int wheel);
    // Null gives the plain values; the series' own lap gives the zero line.
    void SetDeltaLap(const cLap* lap) { SetDelta(lap, nullptr); }
    // With an ideal lap, the channel Time is the lap's time less the ideal lap's at each
    // distance (cIdealLap::DeltaAt), and the lap is not read; any other channel, which the ideal
    // lap has no values of, is shown plain. Its owners must outlive the series or be replaced
    // first.
    void SetDelta(const cLap* lap, std::shared_ptr<const cIdealLap> ideal);
    // Reads every sample's value again, as after a change of the speed unit.
    void Read();
    // The key of what the values were read from, and whether the lap, the reference or the units
    // have changed since: Read must read them again.
    const cReadKey& GetReadKey() const { return m_ReadKey; }
    bool IsStale() const { return m_ReadKey != InputKey(); }
    // What the series subtracts at a lap distance for a reference lap: the reference's value
    // there; for the channel Time its time in lap at that distance (cLap::TimeAt), so that
    // the time difference follows the rules of every other time in lap.
    static float ReferenceValueAt(const cLap& reference, float dist, int log, int wheel);
    // X is the time in lap rather than the distance.
    void SetTimeAxis(bool time);
    bool IsTimeAxis() const { return m_TimeAxis; }
    // The end of the X range.
    float GetLength() const;
    // The X of a lap distance, and the lap distance of an X, interpolated between samples; both
    // grow with the sample index, so each maps onto the other. On a time axis X is the lap's
    // clock at the distance (cLap::TimeAt: from the line at an even pace before the first
    // sample), up to the last sample's time, where the axis ends.
    float ToAxis(float dist) const;
    float ToDistance(float x) const;

    // Visits every stride-th sample from lap distance start, the stride chosen so that about
    // count points cover the range; the last point lies past end so that a drawn line reaches
    // the edge. A walk visits each sample at most once, so it ends whatever the distances are.
    void Begin(float start, float end, int count);
    bool Next(float& x, float& y);
    // The extent of every sample from lap distance start to end, as Begin and Next give them.
    void AddBounds(float start, float end, cPlotBounds& bounds) const;

    // The line through every sample from lap distance start to end (from the sample at or before
    // start to the first beyond end) as the pixel conversion places it, with as few points as
    // draw the same pixels: for every pixel column its first sample, its lowest, its highest and
    // its last, a point equal to the one before or lying between its neighbours on the column
    // left out. A column then shows the whole span of its samples, whatever their number, and
    // the lines between columns are those between neighbouring samples. Its cost follows the
    // columns, not the samples. A sample that is no number has no place: the line breaks there,
    // and with breaks given the places in points where a new line starts come back in it (a
    // line of no number at all has no points).
    void Columns(const cPixelMap& map, float start, float end, std::vector<wxPoint>& points,
                 std::vector<std::size_t>* breaks = nullptr) const;

private:
    // Every input of the values as it is now: the ideal lap by the laps it reads, its owners.
    cReadKey InputKey() const;
    // The time difference from the ideal lap at every sample's distance.
    void ReadIdealDelta(std::size_t count);
    // Every sample's X: the lap's distances, or the times kept for a time axis.
    const float* X() const;
    std::size_t XCount() const;
    // The sample at or before x, the first for an x before it, the last for one beyond it.
    std::size_t FindIndex(float x) const;
    // The first sample beyond end, or the last sample.
    std::size_t FindLastIndex(float end) const;
    // The first sample after from, up to last + 1, that does not lie in the pixel column from
    // lies in; distances only grow, so a search that widens its steps finds it. Columns of
    // evenly spread samples hold about as many as their neighbours: the search looks first at
    // the end that many samples give.
    std::size_t FindColumnEnd(const cPixelMap& map, std::size_t from, std::size_t last,
                              std::size_t guess) const;

    const cLap* m_Lap;
    const cLap* m_DeltaLap = nullptr;
    std::shared_ptr<const cIdealLap> m_DeltaIdeal;
    float m_Length;
    int m_LogType = 0;
    int m_WheelType = 0;
    bool m_TimeAxis = false;
    cMinMaxArray m_Values;
    cReadKey m_ReadKey;
    // Every sample's time in lap while X is the time, none otherwise.
    std::vector<float> m_Times;
    std::size_t m_Index = 0;
    float m_End = 0.0f;
    std::size_t m_Stride = 1;
    bool m_Done = true;
};
