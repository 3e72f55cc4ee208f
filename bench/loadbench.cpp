// How fast a lap loads, against a floor: the same file read in one piece and its fields decoded
// in one sequential pass. For the largest lap the format allows and for a normal one-minute lap;
// also how much memory a loaded lap's samples take, how many page faults a load costs, and what
// `trackscope-export --info` costs as a whole process beside the load itself.

#include "cbenchlapfile.h"
#include "cratioreporter.h"
#include "lapdata/clap.h"
#include "util/cassertreport.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <malloc.h>
#include <sys/resource.h>
#include <memory>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace
{
const cBenchLapFile& LapFile(std::int32_t samples)
{
    static const cBenchLapFile longLap(cBenchLapFile::kLongSamples);
    static const cBenchLapFile shortLap(cBenchLapFile::kShortSamples);
    return samples == cBenchLapFile::kLongSamples ? longLap : shortLap;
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

// The lap file of the benchmark's argument, or null after reporting why there is none.
const cBenchLapFile* FileFor(benchmark::State& state)
{
    const cBenchLapFile& file = LapFile(static_cast<std::int32_t>(state.range(0)));
    if (file.IsValid())
        return &file;
    state.SkipWithError("could not write the lap file");
    return nullptr;
}

// Page faults of the process so far: a load that touches fresh memory pays one for each page.
long Faults()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

void BM_LapLoad(benchmark::State& state)
{
    const cBenchLapFile* file = FileFor(state);
    if (!file)
        return;
    std::size_t sampleBytes = 0;
    const long faults = Faults();
    for (auto _ : state)
    {
        cLap lap("bench");
        lap.Load(file->GetPath());
        if (!lap.IsLoaded())
        {
            state.SkipWithError(lap.GetLoadError().utf8_str());
            return;
        }
        sampleBytes = lap.GetSampleBytes();
        benchmark::DoNotOptimize(lap.GetState(lap.GetStateCount() - 1));
    }
    state.SetBytesProcessed(state.iterations() * file->GetSize());
    state.counters["faults"] = benchmark::Counter(static_cast<double>(Faults() - faults),
                                                  benchmark::Counter::kAvgIterations);
    state.counters["file_MB"] = static_cast<double>(file->GetSize()) / 1e6;
    state.counters["lap_MB"] = static_cast<double>(sampleBytes) / 1e6;
    state.counters["lap_per_file"] = static_cast<double>(sampleBytes) / file->GetSize();
    state.counters["sample_bytes"] = static_cast<double>(sizeof(cCarState));
}

void BM_DecodeFloor(benchmark::State& state)
{
    const cBenchLapFile* file = FileFor(state);
    if (!file)
        return;
    const long faults = Faults();
    for (auto _ : state)
    {
        const std::vector<sFloorSample> samples = DecodeFloor(file->GetPath());
        if (samples.size() != static_cast<std::size_t>(file->GetSamples()))
        {
            state.SkipWithError("the floor decoded a different number of samples");
            return;
        }
        benchmark::DoNotOptimize(samples.back());
    }
    state.SetBytesProcessed(state.iterations() * file->GetSize());
    state.counters["faults"] = benchmark::Counter(static_cast<double>(Faults() - faults),
                                                  benchmark::Counter::kAvgIterations);
}

// Runs trackscope-export with the arguments, its output thrown away; false if it failed.
bool RunExport(std::vector<std::string> args)
{
    args.insert(args.begin(), TSC_EXPORT);
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    return spawned == 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) &&
           WEXITSTATUS(status) == 0;
}

// `trackscope-export --info` of the lap as a whole process: starting, loading, printing, ending.
void BM_InfoProcess(benchmark::State& state)
{
    const cBenchLapFile* file = FileFor(state);
    if (!file)
        return;
    for (auto _ : state)
        if (!RunExport({"--info", file->GetPath()}))
        {
            state.SkipWithError("trackscope-export --info failed");
            return;
        }
}

// The same program started and ended with nothing to load: what any run of it costs at least.
void BM_ProcessStart(benchmark::State& state)
{
    for (auto _ : state)
        if (!RunExport({"--help"}))
        {
            state.SkipWithError("trackscope-export --help failed");
            return;
        }
}

// In milliseconds of real time: the spare thread's work and a child process's count too.
void Timed(benchmark::internal::Benchmark* b)
{
    b->Unit(benchmark::kMillisecond)->UseRealTime();
}

void Register()
{
    // Each load right after its floor, so that both see the same machine.
    for (const std::int32_t samples : {cBenchLapFile::kShortSamples, cBenchLapFile::kLongSamples})
    {
        Timed(benchmark::RegisterBenchmark("BM_DecodeFloor", BM_DecodeFloor)->Arg(samples));
        Timed(benchmark::RegisterBenchmark("BM_LapLoad", BM_LapLoad)->Arg(samples));
    }
    Timed(benchmark::RegisterBenchmark("BM_InfoProcess", BM_InfoProcess)
              ->Arg(cBenchLapFile::kLongSamples));
    Timed(benchmark::RegisterBenchmark("BM_ProcessStart", BM_ProcessStart));
}
} // namespace

int main(int argc, char** argv)
{
    cAssertReport::Install();
    // Large blocks come from the heap and stay there between iterations, as the lap's many small
    // samples do; otherwise the floor would pay fresh pages on every pass and the lap would not.
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 512 * 1024 * 1024);
    Register();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    const std::string shortLap = "/" + std::to_string(cBenchLapFile::kShortSamples);
    const std::string longLap = "/" + std::to_string(cBenchLapFile::kLongSamples);
    cRatioReporter reporter({
        {"BM_LapLoad" + shortLap, "BM_DecodeFloor" + shortLap, 1.5},
        {"BM_LapLoad" + longLap, "BM_DecodeFloor" + longLap, 1.5},
        {"BM_InfoProcess" + longLap, "BM_LapLoad" + longLap, 0},
        {"BM_ProcessStart/", "BM_LapLoad" + longLap, 0},
    });
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
