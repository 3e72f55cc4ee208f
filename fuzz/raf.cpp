// The lap reader on hostile files: Load, then, when the lap loaded, the three look-ups by
// distance for every channel and wheel selector, at distances inside, between, below and above
// the lap's samples and at distances taken from the input's last bytes.

#include "fuzzlap.h"
#include "lapdata/catalogue.h"
#include "lapdata/ccarstate.h"
#include "lapdata/clap.h"
#include "util/global.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <vector>

namespace
{
// Enough samples for the binary search to take every turn without making each input slow.
constexpr std::size_t kSampledStates = 8;

// Distances that probe the edges of the look-ups: each sample's own, halfway to the next, outside
// the lap at both ends, and the values no lap has.
std::vector<float> ProbeDistances(const cLap& lap, const std::uint8_t* data, std::size_t size)
{
    const std::size_t count = lap.GetStateCount();
    const float first = lap.GetState(0)->GetDistance();
    const float last = lap.GetState(count - 1)->GetDistance();
    std::vector<float> d = {(first + last) * 0.5f,
                            first,
                            last,
                            first - 1.0f,
                            last + 1.0f,
                            -1e30f,
                            1e30f,
                            std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity(),
                            std::numeric_limits<float>::quiet_NaN()};
    const std::size_t step = count > kSampledStates ? count / kSampledStates : 1;
    for (std::size_t i = 0; i + 1 < count; i += step)
    {
        const float a = lap.GetState(i)->GetDistance();
        const float b = lap.GetState(i + 1)->GetDistance();
        d.push_back(a);
        d.push_back(a + (b - a) * 0.5f);
    }
    // The file's last bytes as distances: arbitrary values the fuzzer can steer.
    for (std::size_t at = size >= 16 ? size - 16 : size; at + 4 <= size; at += 4)
    {
        float v;
        std::memcpy(&v, data + at, sizeof v);
        d.push_back(v);
    }
    return d;
}

// The look-ups' paths depend on the distance, the values' on the channel and the wheel: every
// channel is read at every distance with a wheel selector that turns with the distance, and
// every pairing of channel and selector is read at the first distance.
void Probe(const cLap& lap, float distance, std::size_t turn)
{
    const std::size_t count = lap.GetStateCount();
    if (lap.FindStateIndex(distance) >= count)
        std::abort(); // an index past the samples would be read by every graph
    float x = 0.0f, y = 0.0f;
    lap.GetPositionAt(distance, x, y);
    for (int type = LOGTYPE_FIRST; type < LOGTYPE_LAST; ++type)
    {
        if (turn == 0)
            for (int wheel = 0; wheel < WHEELTYPE_LAST; ++wheel)
                lap.GetValueAt(distance, type, wheel);
        else
            lap.GetValueAt(distance, type, static_cast<int>((turn + type) % WHEELTYPE_LAST));
    }
}

// What the properties pane and the file dialog show of a lap: names, times and the set-up,
// through the same table look-ups they use.
void ReadHeader(const cLap& lap)
{
    (void)lap.GetTrackName();
    (void)lap.GetPlayer();
    (void)FindCarCode(lap.GetCar().m_Name);
    (void)FormatTime(lap.GetLapTime());
    for (int i = 0; i < 4; ++i)
    {
        (void)FormatTime(lap.GetSplitTime(i));
        (void)lap.GetAvgTyreTemp(i);
        (void)GetTyreName(lap.GetCar().m_TyreType[i]);
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    cLap lap("fuzz");
    if (!LoadFuzzLap(lap, data, size))
        return 0;
    ReadHeader(lap);
    const std::vector<float> distances = ProbeDistances(lap, data, size);
    for (std::size_t k = 0; k < distances.size(); ++k)
        Probe(lap, distances[k], k);
    return 0;
}
