/*
 * Looks the reference lap up afresh at each call, keeping nothing.
 */
#include "referencelap.h"

#include "analysis/fastestlap.h"
#include "model/cmgr.h"

const cLap* FindReferenceLap()
{
    return FindFastestLap(cMgr::GetMgr()->GetLapsInLoadOrder());
}
