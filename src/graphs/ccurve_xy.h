#pragma once

#include "ccurve.h"

#include <wx/gdicmn.h>

#include <vector>

class cPixelMap;

// One lap's channel against another channel, sample by sample, over a range of lap distances.
// Every sample is visited: the points do not follow the X axis, so none can be skipped. The two
// values of every sample are read once, when the channels are chosen, and kept, one array a
// channel, the sample's place in them that in the lap's array of distances: a paint or a click
// walks them all.
class cCurveXY : public cCurve
{
public:
    explicit cCurveXY(cLap* lap);
    // The curve as SetChannels would make it, the lap's values read once.
    cCurveXY(cLap* lap, int logX, int logY, int wheel);

    // From the sample at or just before start to the first sample beyond end; count is ignored.
    void Begin(float start, float end, int count) override;
    bool Next(float& x, float& y) override;
    // Both channels at the distance, interpolated between the two samples around it.
    bool GetPointAt(float dist, float& x, float& y) override;
    // Reads the values of every sample, then the bounds over the whole lap.
    void UpdateBounds() override;

    void SetChannels(int logX, int logY, int wheel);

    // Draws the samples Begin and Next would give into the picture, in the picture's colour: a
    // line from each point to the next, or each point but the first as a dot. It reads the curve
    // and its lap only, so that two threads may draw one curve into two bands of a picture, or
    // two curves into two pictures. Points on the pixel of the point before add nothing to the
    // picture and are passed over. points is room for the pixels of a line, kept by the caller
    // from one drawing to the next. The picture is a cRasterImage or a cLitMask.
    template <class tPicture>
    void Draw(tPicture& image, const cPixelMap& map, float start, float end,
              std::vector<wxPoint>& points) const;
    // Among the samples from selStart to selEnd (those below selStart passed over, the walk
    // ending at the first beyond selEnd), the one whose pixel lies nearest to (x, y): when its
    // squared distance is below best, best and dist take its squared distance and its lap
    // distance. An earlier sample wins a tie.
    void FindNearest(const cPixelMap& map, float selStart, float selEnd, int x, int y, double& best,
                     float& dist) const;

private:
    int m_LogTypeX = 0;
    int m_LogTypeY = 0;
    int m_WheelType = 0;
    std::size_t m_Index = 0;
    float m_End = 0.0f;
    bool m_Done = true;
    // The two channels' values, one a sample.
    std::vector<float> m_X;
    std::vector<float> m_Y;
};
