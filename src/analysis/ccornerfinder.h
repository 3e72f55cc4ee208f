#pragma once

#include <wx/string.h>

#include <cstddef>
#include <utility>
#include <vector>

class cLap;

// One corner of a track, as found on a reference lap: a stretch of the driven path that bends
// tightly and where the car slows. Distances in metres from the start line.
struct sTrackCorner
{
    wxString m_Name;      // "T1", "T2" ... in track order from the start line
    float m_Start = 0.0f; // where the bend begins
    float m_Apex = 0.0f;  // where the reference lap is slowest inside it
    float m_End = 0.0f;   // where the bend ends; m_Start < m_Apex < m_End
};

// Finds the corners of a track from one lap. The path's curvature comes from the lap's own
// positions, sampled evenly by distance and smoothed over some metres so that the jitter of
// float positions makes no corner; a stretch of high curvature with a speed minimum in it is a
// corner, and stretches closer than a short gap are one corner.
class cCornerFinder
{
public:
    // The lap must be loaded with its samples. Never throws; a lap it can find nothing on gives
    // no corners and a status saying why.
    explicit cCornerFinder(const cLap& lap);

    // In track order, named "T1", "T2" ...; empty when none is found.
    const std::vector<sTrackCorner>& GetCorners() const { return m_Corners; }
    // Empty when corners were found; otherwise "No corners found: " and the reason, for the user.
    const wxString& GetStatus() const { return m_Status; }

    // The samples the finder and the report read of a lap: distance, position, speed and pedals
    // within any physical range, and no distance past the lap's end (GetDistanceLimit). False
    // for a lap holding any other value there: its corners would be made of damage.
    static bool HasPhysicalSamples(const cLap& lap);
    // The same for the samples from first up to end (or the lap's last).
    static bool HasPhysicalSamples(const cLap& lap, std::size_t first, std::size_t end);
    // Where the lap is slowest between two distances, the ends counting with the speed
    // interpolated there: the distance and the speed (m/s). The lap must have samples.
    static void FindSlowest(const cLap& lap, float start, float end, float& distance, float& speed);
    // The same, the search for start walking forward from sample from, which lies before it:
    // a caller going along the lap reads each sample once instead of searching the whole lap.
    static void FindSlowest(const cLap& lap, std::size_t from, float start, float end,
                            float& distance, float& speed);
    // The lap's speed at a distance, interpolated between its samples (m/s).
    static float SpeedAt(const cLap& lap, float distance);
    static float SpeedAt(const cLap& lap, std::size_t from, float distance);
    // The sample cLap::FindStateIndex gives for the distance, found by walking forward from
    // sample from when that lies before the distance, by searching otherwise.
    static std::size_t IndexAt(const cLap& lap, std::size_t from, float distance);

private:
    // The lap resampled every kStep metres: position and speed.
    struct sGrid
    {
        float m_First = 0.0f; // the distance of point 0
        std::vector<double> m_X, m_Y, m_Speed;
    };
    static sGrid Resample(const cLap& lap);
    // Signed curvature (1/m) at each point, from chords kChord metres long either side.
    static std::vector<double> Curvature(const sGrid& grid);
    // The runs of points bending tighter than kMaxRadius, as [first, last] index pairs, runs
    // closer than kMergeGap joined.
    static std::vector<std::pair<std::size_t, std::size_t>> Bends(const std::vector<double>& k);
    void Find(const cLap& lap);

    std::vector<sTrackCorner> m_Corners;
    wxString m_Status;
};
