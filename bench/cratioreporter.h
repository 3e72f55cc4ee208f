#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

// The console report, followed by how many times slower one benchmark is than another of the
// same run, for each pair asked for. With repetitions, each side is the median of its runs.
class cRatioReporter : public benchmark::ConsoleReporter
{
public:
    struct sRatio
    {
        std::string what;  // a benchmark and its argument, e.g. "BM_LapLoad/6000"
        std::string base;  // the one it is measured against
        double target = 0; // printed beside the ratio; 0 for none
    };

    explicit cRatioReporter(std::vector<sRatio> ratios) : m_Ratios(std::move(ratios)) {}

    void ReportRuns(const std::vector<Run>& reports) override;
    void Finalize() override;

private:
    struct sTimes
    {
        std::vector<double> real;
        std::vector<double> cpu;
    };

    std::vector<sRatio> m_Ratios;
    std::map<std::string, sTimes> m_Times; // per benchmark and argument, of every plain run
};
