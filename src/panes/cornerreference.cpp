/*
 * Picks the lap to compare with anew on each call, from the first distance graph and the laps'
 * visibility at that moment, and keeps nothing between calls.
 */
#include "cornerreference.h"

#include "analysis/fastestlap.h"
#include "graphs/cgraph_y.h"
#include "graphs/cgraphview.h"
#include "lapdata/clap.h"
#include "model/cmgr.h"

#include <algorithm>

const cLap* FindCornerReference(const tFirstDistanceGraph& firstGraph)
{
    // An empty function counts as no view, and a graph of another type as none: both fall through
    // to the fastest shown lap.
    const cGraphView* view = firstGraph ? firstGraph() : nullptr;
    const auto* graph = view != nullptr ? dynamic_cast<const cGraphY*>(view->GetGraph()) : nullptr;
    if (graph != nullptr && graph->GetDeltaLap() != nullptr)
        return graph->GetDeltaLap();
    std::vector<const cLap*> shown = cMgr::GetMgr()->GetLapsInLoadOrder();
    shown.erase(std::remove_if(shown.begin(), shown.end(),
                               [](const cLap* lap) { return !lap->IsVisible(); }),
                shown.end());
    return FindFastestLap(shown);
}
