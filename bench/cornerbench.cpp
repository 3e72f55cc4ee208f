// The corner report as the program computes it when the shown laps change: the corners found on
// the reference and measured on 20 laps of the largest size the format allows (180000 samples
// each, half an hour), every lap a different one so that none is passed over as a copy. Beside it
// the steering gauge's range of the same laps, which the legend reads once for each lap that
// comes, on the window's thread. And the whole session analysis (lap table, consistency, set-up
// groups, ideal lap) of the same twenty laps and of 200 laps of a minute each (6000 samples), as
// the Session pane computes it on a worker. And the session report of twenty laps of a minute
// and of the twenty long laps.

#include "crafwriter.h"
#include "analysis/ccornerreport.h"
#include "analysis/csessionanalysis.h"
#include "analysis/csteerrange.h"
#include "lapdata/clap.h"
#include "report/csessionreport.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
constexpr int kLaps = 20;
constexpr int kSamples = 180000;
constexpr int kShortLaps = 200;
constexpr int kShortSamples = 6000;
// A loop of four 100 m straights joined by quarter circles of 30 m radius, driven round and
// round: four corners every 588 m, some three hundred in a lap.
constexpr double kStraight = 100.0, kRadius = 30.0;
constexpr double kArc = kRadius * M_PI / 2.0;
constexpr double kSide = kStraight + kArc;

// The loop's curvature at a distance: left on the arcs, nothing on the straights.
double LoopCurvature(double d)
{
    return std::fmod(d, kSide) > kStraight ? 1.0 / kRadius : 0.0;
}

// 40 m/s on the straights, down to 15 m/s in the middle of each arc, times the lap's pace.
double LoopSpeed(double d, double pace)
{
    const double s = std::fmod(d, kSide);
    const double fromApex = std::fabs(s - (kStraight + kArc / 2.0));
    const double reach = 60.0;
    return pace * (fromApex >= reach ? 40.0 : 15.0 + 25.0 * fromApex / reach);
}

// Lap n of the given number of samples; the set-up changes every tenth lap (the final drive) and
// every seventh lap is illegal, as a session has them.
std::unique_ptr<cLap> MakeLap(int n, int samples = kSamples)
{
    const double pace = 1.0 + 0.002 * n;
    cRafWriter raf;
    raf.samples.resize(static_cast<std::size_t>(samples));
    raf.finalDrive = 4.0f + 0.25f * static_cast<float>(n / 10 % 2);
    raf.hlvc = n % 7 == 6 ? 2 : 1;
    double d = 0.0, x = 0.0, y = 0.0, heading = 0.0;
    for (int m = 0; m < samples; ++m)
    {
        sRafSample& s = raf.samples[static_cast<std::size_t>(m)];
        const double hx = std::cos(heading), hy = std::sin(heading);
        s.SetPose(x, y, hx, hy);
        s.distance = static_cast<float>(d);
        s.speed = static_cast<float>(LoopSpeed(d, pace));
        const double next = LoopSpeed(d + s.speed * 0.01, pace);
        s.brake = next < s.speed ? 0.7f : 0.0f;
        s.throttle = next < s.speed ? 0.0f : 1.0f;
        s.gear = 4;
        // Into the corners and out of them: a steering input of up to 20 degrees.
        s.steer = static_cast<float>(0.35 * LoopCurvature(d) * kRadius);
        const double step = s.speed * 0.01;
        x += hx * step;
        y += hy * step;
        heading += step * LoopCurvature(d);
        d += step;
    }
    raf.trackLength = static_cast<float>(d);
    raf.splits[0] = static_cast<std::int32_t>(samples * 10);
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("tsc_bench_corners_" + std::to_string(::getpid()) + ".raf"))
                                 .string();
    auto lap = std::make_unique<cLap>(wxString::Format("lap %d", n));
    if (raf.Write(path))
        lap->Load(wxString::FromUTF8(path.c_str()));
    std::filesystem::remove(path);
    return lap;
}

// count laps of the given size, made once; empty when one did not load.
std::vector<const cLap*> MakeLaps(std::vector<std::unique_ptr<cLap>>& laps, int count, int samples)
{
    // Written and read one at a time: the twenty long files would take 700 MB at once.
    for (int n = 0; n < count; ++n)
        laps.push_back(MakeLap(n, samples));
    std::vector<const cLap*> all;
    for (const auto& lap : laps)
    {
        if (!lap->IsLoaded())
            return std::vector<const cLap*>();
        all.push_back(lap.get());
    }
    return all;
}

// The twenty long laps, for every benchmark here.
const std::vector<const cLap*>& Laps()
{
    static std::vector<std::unique_ptr<cLap>> laps;
    static const std::vector<const cLap*> loaded = MakeLaps(laps, kLaps, kSamples);
    return loaded;
}

// The 200 laps of a minute.
const std::vector<const cLap*>& ShortLaps()
{
    static std::vector<std::unique_ptr<cLap>> laps;
    static const std::vector<const cLap*> loaded = MakeLaps(laps, kShortLaps, kShortSamples);
    return loaded;
}

void BM_Corners20Laps(benchmark::State& state)
{
    const std::vector<const cLap*>& compared = Laps();
    if (compared.empty())
    {
        state.SkipWithError("a lap did not load");
        return;
    }
    cCornerReport report;
    for (auto _ : state)
    {
        report.Compute(*compared.front(), compared);
        benchmark::DoNotOptimize(report.GetLapDelta(report.GetLapCount() - 1));
    }
    state.counters["corners"] = static_cast<double>(report.GetCornerCount());
    state.counters["laps"] = static_cast<double>(report.GetLapCount());
    state.SetItemsProcessed(state.iterations() * kLaps * kSamples);
}
BENCHMARK(BM_Corners20Laps)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SteerRange20Laps(benchmark::State& state)
{
    const std::vector<const cLap*>& laps = Laps();
    if (laps.empty())
    {
        state.SkipWithError("a lap did not load");
        return;
    }
    float range = 0.0f;
    for (auto _ : state)
    {
        float largest = 0.0f;
        for (const cLap* lap : laps)
            largest = std::max(largest, cSteerRange::Largest(*lap));
        range = cSteerRange::RoundUp(largest);
        benchmark::DoNotOptimize(range);
    }
    state.counters["range_deg"] = range;
    state.SetItemsProcessed(state.iterations() * kLaps * kSamples);
}
BENCHMARK(BM_SteerRange20Laps)->Unit(benchmark::kMillisecond)->UseRealTime();

// The session analysis of the laps, legal laps only, as the Session pane's job runs it.
void SessionOf(benchmark::State& state, const std::vector<const cLap*>& laps, int samples)
{
    if (laps.empty())
    {
        state.SkipWithError("a lap did not load");
        return;
    }
    cSessionAnalysis analysis;
    cSessionAnalysis::sOptions options;
    options.m_LegalOnly = true;
    for (auto _ : state)
    {
        analysis.Compute(laps, options);
        benchmark::DoNotOptimize(analysis.GetSummary().m_IdealTime);
    }
    state.counters["corners"] = static_cast<double>(analysis.GetCorners().size());
    state.counters["groups"] = static_cast<double>(analysis.GetGroups().size());
    state.counters["counted"] = static_cast<double>(analysis.GetSummary().m_CountedCount);
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(laps.size()) * samples);
}

void BM_Session20LongLaps(benchmark::State& state)
{
    SessionOf(state, Laps(), kSamples);
}
BENCHMARK(BM_Session20LongLaps)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Session200Laps(benchmark::State& state)
{
    SessionOf(state, ShortLaps(), kShortSamples);
}
BENCHMARK(BM_Session200Laps)->Unit(benchmark::kMillisecond)->UseRealTime();

// What a distance graph's time difference works out at every sample of the twenty long laps when
// it reads its values: the sample's time less the fastest lap's at its distance (0), or less the
// session's ideal lap's (1, cIdealLap::TimeAt: its segment, then the segment owner's clock).
void BM_TimeDifference20LongLaps(benchmark::State& state)
{
    const std::vector<const cLap*>& laps = Laps();
    if (laps.empty())
    {
        state.SkipWithError("a lap did not load");
        return;
    }
    cSessionAnalysis analysis;
    analysis.Compute(laps, cSessionAnalysis::sOptions());
    const cIdealLap& ideal = analysis.GetIdeal();
    const cLap* fastest = analysis.GetReference();
    if (ideal.IsEmpty() || fastest == nullptr)
    {
        state.SkipWithError("no ideal lap");
        return;
    }
    const bool fromIdeal = state.range(0) != 0;
    std::vector<float> values;
    for (auto _ : state)
        for (const cLap* lap : laps)
        {
            const std::vector<float>& distances = lap->GetDistances();
            values.resize(lap->GetStateCount());
            lap->GetSampleValues(0, values.size(), LOGTYPE_TIME, 0, values.data());
            for (std::size_t i = 0; i < values.size(); ++i)
                values[i] -=
                    static_cast<float>(fromIdeal ? ideal.TimeAt(distances[i])
                                                 : fastest->TimeAt(distances[i]));
            benchmark::DoNotOptimize(values.data());
        }
    state.counters["segments"] = static_cast<double>(ideal.GetSegments().size());
    state.SetItemsProcessed(state.iterations() * kLaps * kSamples);
}
BENCHMARK(BM_TimeDifference20LongLaps)
    ->ArgName("ideal")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The whole session report of the laps as trackscope-export --report and the window's export
// write it, from the loaded laps to the page: the analysis, the corners of the fastest against
// the reference, the pictures and the tables. The page's size in kB beside it.
void ReportOf(benchmark::State& state, const std::vector<const cLap*>& laps, int samples)
{
    if (laps.empty())
    {
        state.SkipWithError("a lap did not load");
        return;
    }
    cSessionReport::sInput input;
    input.m_Laps = laps;
    std::size_t bytes = 0;
    for (auto _ : state)
    {
        const std::string page = cSessionReport::Write(input);
        bytes = page.size();
        benchmark::DoNotOptimize(page.data());
    }
    state.counters["page_kB"] = static_cast<double>(bytes) / 1024.0;
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(laps.size()) * samples);
}

void BM_Report20Laps(benchmark::State& state)
{
    const std::vector<const cLap*>& all = ShortLaps();
    const std::vector<const cLap*> twenty(all.begin(),
                                          all.begin() + std::min<std::size_t>(all.size(), kLaps));
    ReportOf(state, twenty, kShortSamples);
}
BENCHMARK(BM_Report20Laps)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Report20LongLaps(benchmark::State& state)
{
    ReportOf(state, Laps(), kSamples);
}
BENCHMARK(BM_Report20LongLaps)->Unit(benchmark::kMillisecond)->UseRealTime();
} // namespace
