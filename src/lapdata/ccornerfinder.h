#pragma once

#include <wx/string.h>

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

private:
    std::vector<sTrackCorner> m_Corners;
    wxString m_Status;
};
