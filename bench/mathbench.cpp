// A math channel computed as the program computes it when laps load: one expression of ten
// operations over 20 laps of the largest size the format allows (180000 samples each), compiled
// once and evaluated lap by lap. The same lap is evaluated 20 times, which costs what 20 laps
// would without holding 20 of them in memory.

#include "cbenchlapfile.h"
#include "lapdata/clap.h"
#include "math/cmathexpr.h"
#include "math/cmathlibrary.h"

#include <benchmark/benchmark.h>

#include <cstdint>

namespace
{
constexpr int kLaps = 20;

// A generated lap of the given samples, written and loaded once for every run of a benchmark.
struct sBenchLap
{
    explicit sBenchLap(std::int32_t samples) : file(samples)
    {
        lap.Load(wxString::FromUTF8(file.GetPath().c_str()));
    }
    // Whether it loaded; the benchmark says so when it did not.
    bool IsLoaded(benchmark::State& state) const
    {
        if (!lap.IsLoaded())
            state.SkipWithError("the lap did not load");
        return lap.IsLoaded();
    }

    const cBenchLapFile file;
    cLap lap{"bench"};
};

void BM_MathChannel20Laps(benchmark::State& state)
{
    static const sBenchLap bench(cBenchLapFile::kLongSamples);
    if (!bench.IsLoaded(state))
        return;
    // Ten operations over five channels.
    const cMathExpr expr("spd / 3.6 * thr / 100 - brk * 0.5 + rpm / 1000 * str - t + 1");
    for (auto _ : state)
        for (int n = 0; n < kLaps; ++n)
            benchmark::DoNotOptimize(expr.Evaluate(bench.lap).data());
    state.SetItemsProcessed(state.iterations() * kLaps * cBenchLapFile::kLongSamples);
}
BENCHMARK(BM_MathChannel20Laps)->Unit(benchmark::kMillisecond)->UseRealTime();
// A library of channels that use channels: levels of five, each channel of a level the sum of
// the five below it (the first level reads spd). The paths from a top channel down multiply by
// five a level, the channels only add five: what a library costs must follow the channels.
wxString LayeredLibrary(int levels)
{
    wxString text;
    for (int level = 0; level < levels; ++level)
        for (int c = 0; c < 5; ++c)
        {
            text += wxString::Format("l%dc%d = ", level, c);
            if (level == 0)
                text += wxString::Format("spd + %d\n", c);
            else
                text += wxString::Format("l%dc0 + l%dc1 + l%dc2 + l%dc3 + l%dc4\n", level - 1,
                                         level - 1, level - 1, level - 1, level - 1);
        }
    return text;
}

// The library read from its text, as Import… reads a file, then computed over a one-minute lap,
// as when a lap loads.
void BM_MathLayeredLibrary(benchmark::State& state)
{
    static const sBenchLap bench(cBenchLapFile::kShortSamples);
    if (!bench.IsLoaded(state))
        return;
    const wxString text = LayeredLibrary(static_cast<int>(state.range(0)));
    for (auto _ : state)
    {
        const cMathLibrary library = cMathLibrary::FromText(text);
        benchmark::DoNotOptimize(library.Evaluate(bench.lap, &bench.lap, false).data());
    }
    state.counters["channels"] = static_cast<double>(5 * state.range(0));
}
BENCHMARK(BM_MathLayeredLibrary)->DenseRange(2, 8)->Unit(benchmark::kMillisecond)->UseRealTime();
} // namespace
