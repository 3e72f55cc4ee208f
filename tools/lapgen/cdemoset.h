#pragma once

#include "ccarmodel.h"
#include "ccircuit.h"

#include <string>
#include <vector>

// The demo laps: a few flying laps by two drivers of different pace and set-up on a circuit
// laid out for the Blackwood "GP Track" configuration, with its track path.
class cDemoSet
{
public:
    cDemoSet();

    // Writes outDir/raf/*.raf and outDir/smx/BL1.pth, creating the folders; returns the paths
    // written. Throws std::runtime_error when a file cannot be written.
    std::vector<std::string> Write(const std::string& outDir) const;

private:
    struct sDriver
    {
        std::string player; // as the simulator stores it, with its ^-escapes
        std::string fileStem;
        sSetup setup;
        unsigned char driverAids = 0;
        double gripUse = 1.0, brakeUse = 0.9, edgeMargin = 1.0, lineWobble = 0.3;
        std::uint64_t seed = 0;
    };

    std::string WriteLap(const sDriver& driver, int lap, const std::string& folder) const;
    std::string WriteTrackPath(const std::string& folder) const;

    static constexpr int kLapsPerDriver = 3;

    cCircuit m_Circuit;
    std::vector<sDriver> m_Drivers;
};
