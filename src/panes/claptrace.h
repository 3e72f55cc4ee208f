#pragma once

#include "util/cobjref.h"

#include <wx/gdicmn.h>

#include <cstddef>
#include <vector>

class cLap;
class cWorldView;
class wxDC;

// One lap's driving line made ready for drawing and hit testing: the positions of all its
// samples in one compact array, and the bounds of each run of samples, so that runs that lie
// outside the window are passed over whole when the view is zoomed in.
class cLapTrace
{
public:
    explicit cLapTrace(const cLap& lap);

    // Whether this is the trace of that lap (and not of one closed since at the same address).
    bool IsOf(const cLap* lap) const { return m_Lap.Is(lap); }
    std::size_t GetCount() const { return m_X.size(); }

    // A line from each sample to the next, in the pen the device context holds, as far as it
    // reaches the area.
    void Draw(wxDC& dc, const cWorldView& view, const wxRect& area) const;

    // The sample whose window pixel lies nearest the point, if it is nearer than `best` (squared
    // pixels) and within `limit` pixels: then `best` and `index` take its values. Of equally
    // near samples the first one stays.
    void FindNearest(const cWorldView& view, const wxPoint& point, double limit, double& best,
                     std::size_t& index) const;

private:
    // Samples per run; a run's bounds include the first sample of the next run, so that every
    // segment lies within the bounds of one run.
    static constexpr std::size_t kRun = 256;

    struct sBounds
    {
        float minX, maxX, minY, maxY;
    };

    cObjRef<cLap> m_Lap;
    std::vector<float> m_X;
    std::vector<float> m_Y;
    std::vector<sBounds> m_Bounds;
};
