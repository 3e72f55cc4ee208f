#pragma once

#include <vector>

class cLap;

// The one rule for "the fastest lap", whoever asks: the reference lap's default kind (which
// ref(), the graphs, the corners and the map read), the reference menu and the watched folder's
// gap to the best. Only a timed lap can be the fastest; of equal times the one
// that comes first in the laps given wins, and every caller gives them in the order they were
// loaded (cMgr::GetLapsInLoadOrder), so that a lap opened later never takes the place of one as
// fast.

// Whether the lap has a lap time to compare: a time of zero or less is none.
bool IsTimedLap(const cLap& lap);
// The timed lap of the shortest lap time, the first of equal times; null when none is timed.
const cLap* FindFastestLap(const std::vector<const cLap*>& laps);
