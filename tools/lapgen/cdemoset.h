#pragma once

#include "ccarmodel.h"
#include "ccircuit.h"

#include <cstdint>
#include <string>
#include <vector>

// The demo laps: a session of flying laps by two drivers of different pace on a made-up circuit
// of its own, "Demo Circuit" (DE1), with its track path. Each driver's laps are numbered in the
// order driven; after the first few the team changes the set-up, one lap cuts a corner and is
// marked illegal, and one driver brakes early for the hairpin in some laps.
class cDemoSet
{
public:
    cDemoSet();

    static constexpr const char* kTrackCode = "DE1";
    // The lap file's track and configuration fields, which the catalogue knows by the code.
    static constexpr const char* kTrack = "Demo";
    static constexpr const char* kConfig = "Circuit";
    static constexpr int kLapsPerDriver = 5;
    // Laps driven on the first set-up; the later ones are on the second.
    static constexpr int kLapsBeforeSetupChange = 2;

    // Writes outDir/raf/*.raf and outDir/smx/DE1.pth, creating the folders; returns the paths
    // written. Throws std::runtime_error when a file cannot be written.
    std::vector<std::string> Write(const std::string& outDir) const;

private:
    struct sDriver
    {
        std::string player; // as the simulator stores it, with its ^-escapes
        std::string fileStem;
        unsigned char driverAids = 0;
        double gripUse = 1.0, brakeUse = 0.9, edgeMargin = 1.0, lineWobble = 0.3;
        std::vector<int> earlyBrakingLaps; // laps in which he brakes early for the hairpin
        int cutLap = 0;                    // the lap in which he cuts a corner; 0 for none
        std::uint64_t seed = 0;
    };

    std::string WriteLap(const sDriver& driver, int lap, const std::string& folder) const;
    std::string WriteTrackPath(const std::string& folder) const;

    cCircuit m_Circuit;
    std::vector<sDriver> m_Drivers;
    sSetup m_FirstSetup, m_SecondSetup;
};
