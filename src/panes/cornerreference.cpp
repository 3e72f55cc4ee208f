#include "cornerreference.h"

#include "graphs/cgraph_y.h"
#include "graphs/cgraphview.h"
#include "lapdata/clap.h"
#include "model/cmgr.h"

const cLap* FindCornerReference(const tFirstDistanceGraph& firstGraph)
{
    const cGraphView* view = firstGraph ? firstGraph() : nullptr;
    const auto* graph = view != nullptr ? dynamic_cast<const cGraphY*>(view->GetGraph()) : nullptr;
    if (graph != nullptr && graph->GetDeltaLap() != nullptr)
        return graph->GetDeltaLap();
    const cLap* fastest = nullptr;
    for (const cLap* lap : cMgr::GetMgr()->GetShownLaps())
    {
        // A lap without a time of its own is no one's yardstick while another has one.
        const bool timed = lap->GetLapTime() > 0;
        const bool fastestTimed = fastest != nullptr && fastest->GetLapTime() > 0;
        if (fastest == nullptr ||
            (timed && (!fastestTimed || lap->GetLapTime() < fastest->GetLapTime())))
            fastest = lap;
    }
    return fastest;
}
