#pragma once

#include "analysis/ccornerfinder.h"
#include "ccanvas.h"

#include <vector>

class cLap;
class cTrackFit;

// A lap's line seen from above, coloured by where it gains or loses time against a reference:
// green for a gain, red for a loss, yellow between, at full strength for the steepest of the
// lap, with the reference's corners named beside their apexes. Made once of the two laps, then
// drawn on any canvas through a fit (the track map on the screen, the report's picture).
class cTimeMapPlot
{
public:
    // Each drawn stretch of the lap with the slope of its time difference there, in metres of
    // the track.
    struct sStretch
    {
        float m_X;
        float m_Y;
        float m_Distance;
        double m_Slope;
    };
    struct sCornerName
    {
        wxString m_Name;
        float m_X;
        float m_Y;
    };

    // The lap against the reference over a track of that length, the corners named where the
    // lap drives their apexes.
    void Make(const cLap& lap, const cLap& reference, float trackLength,
              const std::vector<sTrackCorner>& corners);
    bool IsEmpty() const { return m_Stretches.size() < 2; }
    const std::vector<sStretch>& GetStretches() const { return m_Stretches; }
    const std::vector<sCornerName>& GetNames() const { return m_Names; }
    double GetScale() const { return m_Scale; }

    // The coloured line, thicker inside the selection [selStart, selEnd], then the corners'
    // names outwards from the middle of the canvas, inside it, in the canvas's text colour.
    void Draw(cCanvas& canvas, const cTrackFit& fit, float selStart, float selEnd) const;

    // The colour of a gain (negative) or loss (positive) of time per metre, against the largest
    // of the lap at full scale.
    static wxColour TimeSlopeColour(double slope, double fullScale);

    // However many samples a lap has, its line is drawn with about this many segments.
    static constexpr std::size_t kMaxSegments = 1000;

private:
    std::vector<sStretch> m_Stretches;
    double m_Scale = 0.0;
    std::vector<sCornerName> m_Names;
};
