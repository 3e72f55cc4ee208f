/*
 * One pass keeps the best timed lap so far, replaced only by a strictly shorter time; entries must
 * not be null.
 */
#include "fastestlap.h"

#include "lapdata/clap.h"

bool IsTimedLap(const cLap& lap)
{
    return lap.GetLapTime() > 0;
}

const cLap* FindFastestLap(const std::vector<const cLap*>& laps)
{
    const cLap* fastest = nullptr;
    for (const cLap* lap : laps)
        if (IsTimedLap(*lap) && (fastest == nullptr || lap->GetLapTime() < fastest->GetLapTime()))
            fastest = lap;
    return fastest;
}
