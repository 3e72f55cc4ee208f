#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>

// The console report, followed by how many times slower the lap loader is than the floor.
class cRatioReporter : public benchmark::ConsoleReporter
{
public:
    cRatioReporter(std::string load, std::string floor)
        : m_Load(std::move(load)), m_Floor(std::move(floor))
    {
    }

    void ReportRuns(const std::vector<Run>& reports) override;
    void Finalize() override;

private:
    std::string m_Load;
    std::string m_Floor;
    struct sTimes
    {
        double real = 0.0;
        double cpu = 0.0;
    };
    std::map<std::string, sTimes> m_Times; // per benchmark, of its last plain run
};
