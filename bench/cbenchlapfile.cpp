/*
 * Writes a synthetic lap into the temporary folder on construction and deletes it on destruction,
 * so the file lives as long as the object. The constructor computes the samples, hands them to the
 * writer and then takes the size from the file on disk. That size doubles as the success flag: it
 * stays 0 when writing or measuring fails.
 */
#include "cbenchlapfile.h"

#include "crafwriter.h"

#include <cmath>
#include <filesystem>
#include <system_error>
#include <unistd.h>

cBenchLapFile::cBenchLapFile(std::int32_t samples) : m_Samples(samples)
{
    // The process id and the sample count keep runs side by side, and laps of different sizes,
    // from sharing one file.
    m_Path = (std::filesystem::temp_directory_path() /
              ("tsc_bench_" + std::to_string(::getpid()) + "_" + std::to_string(samples) + ".raf"))
                 .string();

    // Round and round a 500 m circle at 30 m/s: every field changes from sample to sample, as in
    // a real lap, and the reader's checks all pass.
    cRafWriter raf;
    raf.samples.resize(static_cast<std::size_t>(samples));
    for (std::int32_t m = 0; m < samples; ++m)
    {
        sRafSample& s = raf.samples[static_cast<std::size_t>(m)];
        // 30 m/s for 10 ms a sample gives 0.3 m: sample 1000 lies 300 m along, at an angle of 0.6
        // rad.
        const double along = 0.3 * m;
        const double a = along / 500.0;
        s.throttle = static_cast<float>(0.5 + 0.5 * std::sin(a * 7.0));
        s.brake = static_cast<float>(0.5 - 0.5 * std::sin(a * 7.0));
        s.steer = static_cast<float>(0.1 * std::cos(a * 3.0));
        s.clutch = 0.0f;
        s.gear = static_cast<signed char>(2 + m % 5);
        s.speed = 30.0f;
        s.x = static_cast<float>(500.0 * std::cos(a));
        s.y = static_cast<float>(500.0 * std::sin(a));
        s.z = static_cast<float>(2.0 * std::sin(a * 5.0));
        s.engineSpeed = static_cast<float>(500.0 + 100.0 * std::sin(a * 11.0));
        s.distance = static_cast<float>(along);
        const float fx = static_cast<float>(-std::sin(a)), fy = static_cast<float>(std::cos(a));
        s.fwd[0] = fx;
        s.fwd[1] = fy;
        s.fwd[2] = 0.0f;
        s.right[0] = fy; // the heading turned clockwise
        s.right[1] = -fx;
        s.right[2] = 0.0f;
        for (int w = 0; w < 4; ++w)
        {
            sRafWheelSample& ws = s.wheels[w];
            ws.suspDeflection = static_cast<float>(0.05 + 0.01 * std::sin(a * 13.0 + w));
            ws.wheelAngle = w < 2 ? s.steer / 15.0f : 0.0f;
            ws.latForce = static_cast<float>(2000.0 * std::sin(a * 3.0 + w));
            ws.longForce = static_cast<float>(800.0 * std::cos(a * 7.0 + w));
            ws.load = static_cast<float>(3000.0 + 500.0 * std::sin(a * 5.0 + w));
            ws.angularSpeed = 30.0f / 0.3f;
            ws.camber = -0.03f;
            ws.tyreTemp = static_cast<signed char>(70 + w);
        }
    }
    if (!raf.Write(m_Path))
        return;
    std::error_code ec;
    const auto size = std::filesystem::file_size(m_Path, ec);
    m_Size = ec ? 0 : static_cast<std::int64_t>(size);
}

cBenchLapFile::~cBenchLapFile()
{
    // Given an error code, remove reports a failure there instead of throwing, which would end the
    // program from a destructor.
    std::error_code ec;
    std::filesystem::remove(m_Path, ec);
}
