// The track path reader on hostile files: Load, then every edge point the driving line would
// draw and, when there is one, the start/finish node; the box the driving line fits holds
// physical values in order.

#include "cfuzzscratch.h"
#include "lapdata/ctrackpath.h"
#include "lapdata/physicalrange.h"

#include <cstdint>
#include <cstdlib>

namespace
{
// Reads both edge points of node i, so that an index outside the arrays is a read the sanitizer
// sees rather than one the optimiser drops.
void TouchNode(const cTrackPath& trackPath, int i)
{
    for (const float* edge :
         {trackPath.GetLeftX(), trackPath.GetLeftY(), trackPath.GetRightX(), trackPath.GetRightY()})
    {
        volatile float v = edge[i];
        (void)v;
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const wxString& file = cFuzzScratch::Get().Write(data, size);
    cTrackPath trackPath;
    const bool loaded = trackPath.Load(file);
    const int count = trackPath.GetNodeCount();
    if (count < 0 || (loaded && count == 0))
        std::abort(); // a track path without nodes is no track path
    // A refused file is deleted by its owner, but its getters must still agree with each other.
    for (int i = 0; i < count; ++i)
        TouchNode(trackPath, i);
    if (trackPath.HasFinishLine())
        TouchNode(trackPath, trackPath.GetFinishIndex());
    float minX = 0.0f, maxX = 0.0f, minY = 0.0f, maxY = 0.0f;
    if (loaded && trackPath.GetBounds(minX, maxX, minY, maxY) &&
        !(IsPhysical(minX) && IsPhysical(maxX) && IsPhysical(minY) && IsPhysical(maxY) &&
          minX <= maxX && minY <= maxY))
        std::abort();
    return 0;
}
