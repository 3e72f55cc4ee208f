#pragma once

#include <cstdint>
#include <string>

// The largest lap the format allows, written once by the project's own writer into a temporary
// file and removed again when the benchmark ends.
class cBenchLapFile
{
public:
    static constexpr std::int32_t kSamples = 180000;

    cBenchLapFile();
    ~cBenchLapFile();
    cBenchLapFile(const cBenchLapFile&) = delete;
    cBenchLapFile& operator=(const cBenchLapFile&) = delete;

    const std::string& GetPath() const { return m_Path; }
    std::int64_t GetSize() const { return m_Size; }
    bool IsValid() const { return m_Size > 0; }

private:
    std::string m_Path;
    std::int64_t m_Size = 0;
};
