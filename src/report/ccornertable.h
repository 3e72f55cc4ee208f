#pragma once

#include "ctexttable.h"

#include <cstddef>
#include <functional>
#include <vector>

class cCornerReport;

// The corner report as a table, the same in the Corners pane and the printed report: a row per
// corner in the order given (name, apex, the reference's time, each other lap's loss, and the
// spreads once there are laps enough), then the finish and the whole lap, whose losses add up.
// A lap without a time in a stretch shows the dash.
class cCornerTable
{
public:
    // The reference's time comes after the corner's name and apex, then one column per other
    // lap.
    static constexpr int kFirstLapColumn = 2;

    // A lap's name as its column label says it (the pane shortens long ones).
    using tLabel = std::function<wxString(const wxString& name)>;

    // No column marked as the one the corners are sorted by: a printed table is not sorted.
    static constexpr std::size_t kNoSortMark = static_cast<std::size_t>(-1);

    // sortLap marks the column the corners are sorted by (0: by track order).
    static cTextTable Make(const cCornerReport& report, const std::vector<std::size_t>& corners,
                           std::size_t sortLap, bool mph, const tLabel& label);
    // What a cell shows where the lap has no time: an em dash.
    static wxString NoTime();
};
