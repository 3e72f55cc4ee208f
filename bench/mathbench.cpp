// A math channel computed as the program computes it when laps load: one expression of ten
// operations over 20 laps of the largest size the format allows (180000 samples each), compiled
// once and evaluated lap by lap. The same lap is evaluated 20 times, which costs what 20 laps
// would without holding 20 of them in memory.

#include "cbenchlapfile.h"
#include "lapdata/clap.h"
#include "math/cmathexpr.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace
{
constexpr int kLaps = 20;

void BM_MathChannel20Laps(benchmark::State& state)
{
    static const cBenchLapFile file(cBenchLapFile::kLongSamples);
    static const std::unique_ptr<cLap> lap = []
    {
        auto loaded = std::make_unique<cLap>("bench");
        loaded->Load(wxString::FromUTF8(file.GetPath().c_str()));
        return loaded;
    }();
    if (!lap->IsLoaded())
    {
        state.SkipWithError("the lap did not load");
        return;
    }
    // Ten operations over five channels.
    const cMathExpr expr("spd / 3.6 * thr / 100 - brk * 0.5 + rpm / 1000 * str - t + 1");
    for (auto _ : state)
        for (int n = 0; n < kLaps; ++n)
            benchmark::DoNotOptimize(expr.Evaluate(*lap).data());
    state.SetItemsProcessed(state.iterations() * kLaps * cBenchLapFile::kLongSamples);
}
BENCHMARK(BM_MathChannel20Laps)->Unit(benchmark::kMillisecond)->UseRealTime();
} // namespace
