#include "cratioreporter.h"

#include <cstdio>

void cRatioReporter::ReportRuns(const std::vector<Run>& reports)
{
    for (const Run& run : reports)
        if (run.run_type == Run::RT_Iteration && !run.error_occurred)
            m_Times[run.run_name.function_name] = {run.GetAdjustedRealTime(),
                                                   run.GetAdjustedCPUTime()};
    ConsoleReporter::ReportRuns(reports);
}

void cRatioReporter::Finalize()
{
    ConsoleReporter::Finalize();
    const auto load = m_Times.find(m_Load);
    const auto floor = m_Times.find(m_Floor);
    if (load == m_Times.end() || floor == m_Times.end() || floor->second.real <= 0.0 ||
        floor->second.cpu <= 0.0)
        return;
    // Real time includes waiting for the disk; CPU time is steadier on a busy machine.
    std::printf("\n%s / %s: %.2f in real time, %.2f in CPU time (target: at most 3)\n",
                m_Load.c_str(), m_Floor.c_str(), load->second.real / floor->second.real,
                load->second.cpu / floor->second.cpu);
}
