#pragma once

#include <cstdint>
#include <string>

// A lap of the given number of samples, written once by the project's own writer into a
// temporary file and removed again when the benchmark ends.
class cBenchLapFile
{
public:
    // The largest lap the format allows (half an hour) and a normal one (a minute).
    static constexpr std::int32_t kLongSamples = 180000;
    static constexpr std::int32_t kShortSamples = 6000;

    explicit cBenchLapFile(std::int32_t samples);
    ~cBenchLapFile();
    cBenchLapFile(const cBenchLapFile&) = delete;
    cBenchLapFile& operator=(const cBenchLapFile&) = delete;

    const std::string& GetPath() const { return m_Path; }
    std::int64_t GetSize() const { return m_Size; }
    std::int32_t GetSamples() const { return m_Samples; }
    bool IsValid() const { return m_Size > 0; }

private:
    std::string m_Path;
    std::int32_t m_Samples;
    std::int64_t m_Size = 0;
};
