#include "cratioreporter.h"

#include <algorithm>
#include <cstdio>

namespace
{
double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}
} // namespace

void cRatioReporter::ReportRuns(const std::vector<Run>& reports)
{
    for (const Run& run : reports)
        if (run.run_type == Run::RT_Iteration && !run.error_occurred)
        {
            sTimes& times = m_Times[run.run_name.function_name + "/" + run.run_name.args];
            times.real.push_back(run.GetAdjustedRealTime());
            times.cpu.push_back(run.GetAdjustedCPUTime());
        }
    ConsoleReporter::ReportRuns(reports);
}

void cRatioReporter::Finalize()
{
    ConsoleReporter::Finalize();
    std::printf("\n");
    for (const sRatio& ratio : m_Ratios)
    {
        const auto what = m_Times.find(ratio.what);
        const auto base = m_Times.find(ratio.base);
        if (what == m_Times.end() || base == m_Times.end())
            continue;
        // Real time is what the user waits; the CPU time is the measuring thread's alone, so it
        // leaves out the work of the spare thread and of a child process.
        const double real = Median(what->second.real) / Median(base->second.real);
        const double cpu = Median(what->second.cpu) / Median(base->second.cpu);
        std::printf("%s / %s: %.2f in real time, %.2f in CPU time", ratio.what.c_str(),
                    ratio.base.c_str(), real, cpu);
        if (ratio.target > 0)
            std::printf(" (target: at most %.1f)", ratio.target);
        std::printf("\n");
    }
}
