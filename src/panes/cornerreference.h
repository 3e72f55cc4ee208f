#pragma once

#include <functional>

class cGraphView;
class cLap;

// The first distance graph of the stack, or null; the panes that compare laps ask for it
// whenever they need their reference.
using tFirstDistanceGraph = std::function<cGraphView*()>;

// The lap the corner report and the time-coloured track map compare against: the "Difference
// with" lap of the first distance graph, the lap the user already compares against, else the
// fastest shown lap (FindFastestLap). Null when no graph names one and no shown lap has a lap
// time.
const cLap* FindCornerReference(const tFirstDistanceGraph& firstGraph);
