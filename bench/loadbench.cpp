// How fast a lap of the largest size loads, against a floor: the same file read in one piece and
// its fields decoded in one sequential pass. Also how much memory the loaded lap holds.

#include "cbenchlapfile.h"
#include "cratioreporter.h"
#include "lapdata/clap.h"
#include "util/cassertreport.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <malloc.h>
#include <memory>
#include <vector>

namespace
{
const cBenchLapFile& LapFile()
{
    static const cBenchLapFile file;
    return file;
}

// The fields the loader keeps from one data block, decoded and nothing more.
struct sFloorSample
{
    float throttle, brake, steer, clutch;
    signed char gear;
    float speed;
    std::int32_t x, y, z;
    float engineSpeed, distance;
    std::int16_t right[3], fwd[3];
    float wheel[4][7];
    signed char tyreTemp[4];
};

template <typename T> T Get(const char* p)
{
    T value;
    std::memcpy(&value, p, sizeof value);
    return value;
}

constexpr std::size_t kHeader = 1024, kBlock = 192, kWheels = 64, kWheel = 32;

sFloorSample DecodeBlock(const char* b)
{
    sFloorSample s;
    s.throttle = Get<float>(b + 0);
    s.brake = Get<float>(b + 4);
    s.steer = Get<float>(b + 8);
    s.clutch = Get<float>(b + 12);
    s.gear = Get<signed char>(b + 20);
    s.speed = Get<float>(b + 24);
    s.x = Get<std::int32_t>(b + 32);
    s.y = Get<std::int32_t>(b + 36);
    s.z = Get<std::int32_t>(b + 40);
    s.engineSpeed = Get<float>(b + 44);
    s.distance = Get<float>(b + 48);
    for (int k = 0; k < 3; ++k)
    {
        s.right[k] = Get<std::int16_t>(b + 52 + 2 * k);
        s.fwd[k] = Get<std::int16_t>(b + 58 + 2 * k);
    }
    for (int w = 0; w < 4; ++w)
    {
        const char* wb = b + kWheels + kWheel * w;
        for (int f = 0; f < 7; ++f)
            s.wheel[w][f] = Get<float>(wb + 4 * f);
        s.tyreTemp[w] = Get<signed char>(wb + 28);
    }
    return s;
}

// The file streamed through one buffer of whole blocks, each block decoded as it passes.
std::vector<sFloorSample> DecodeFloor(const std::string& path)
{
    std::vector<sFloorSample> out;
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"),
                                                               &std::fclose);
    char header[kHeader];
    if (!file || std::fread(header, 1, kHeader, file.get()) != kHeader)
        return out;
    const auto count = static_cast<std::size_t>(Get<std::int32_t>(header + 20));
    out.reserve(count);
    constexpr std::size_t kChunkBlocks = 512;
    std::vector<char> chunk(kBlock * kChunkBlocks);
    while (out.size() < count)
    {
        const std::size_t want = std::min(kChunkBlocks, count - out.size());
        const std::size_t got = std::fread(chunk.data(), kBlock, want, file.get());
        if (got == 0)
            break;
        for (std::size_t m = 0; m < got; ++m)
            out.push_back(DecodeBlock(chunk.data() + kBlock * m));
    }
    return out;
}

void BM_LapLoad(benchmark::State& state)
{
    const cBenchLapFile& file = LapFile();
    if (!file.IsValid())
    {
        state.SkipWithError("could not write the lap file");
        return;
    }
    std::size_t heldBytes = 0;
    for (auto _ : state)
    {
        const std::size_t before = mallinfo2().uordblks;
        cLap lap("bench");
        lap.Load(file.GetPath());
        if (!lap.IsLoaded())
        {
            state.SkipWithError(lap.GetLoadError().utf8_str());
            return;
        }
        heldBytes = mallinfo2().uordblks - before;
        benchmark::DoNotOptimize(lap.GetState(lap.GetStateCount() - 1));
    }
    state.SetBytesProcessed(state.iterations() * file.GetSize());
    state.counters["file_MB"] = static_cast<double>(file.GetSize()) / 1e6;
    state.counters["lap_MB"] = static_cast<double>(heldBytes) / 1e6;
    state.counters["lap_per_file"] = static_cast<double>(heldBytes) / file.GetSize();
    state.counters["sample_bytes"] = static_cast<double>(sizeof(cCarState));
}

void BM_DecodeFloor(benchmark::State& state)
{
    const cBenchLapFile& file = LapFile();
    if (!file.IsValid())
    {
        state.SkipWithError("could not write the lap file");
        return;
    }
    for (auto _ : state)
    {
        const std::vector<sFloorSample> samples = DecodeFloor(file.GetPath());
        if (samples.size() != static_cast<std::size_t>(cBenchLapFile::kSamples))
        {
            state.SkipWithError("the floor decoded a different number of samples");
            return;
        }
        benchmark::DoNotOptimize(samples.back());
    }
    state.SetBytesProcessed(state.iterations() * file.GetSize());
}

BENCHMARK(BM_LapLoad)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DecodeFloor)->Unit(benchmark::kMillisecond)->UseRealTime();
} // namespace

int main(int argc, char** argv)
{
    cAssertReport::Install();
    // Large blocks come from the heap and stay there between iterations, as the lap's many small
    // samples do; otherwise the floor would pay fresh pages on every pass and the lap would not.
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 512 * 1024 * 1024);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    cRatioReporter reporter("BM_LapLoad", "BM_DecodeFloor");
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
