/*
 * Generates a set of demo files: several simulated laps for each of two drivers, and the path of
 * the circuit they share. The constructor lays out the circuit and the drivers' habits; Write then
 * makes the folders, simulates and saves lap after lap, and finishes with the track path. The
 * random variation is seeded from the driver and the lap number, not from the clock.
 */
#include "cdemoset.h"

#include "clapsimulator.h"
#include "crafwriter.h"
#include "crandom.h"
#include "ctrackpathwriter.h"

#include <filesystem>
#include <stdexcept>

namespace
{
// Track path nodes lie this many centreline points (about a metre each) apart.
constexpr std::size_t kNodeSpacing = 4;

// The outline: a long start/finish straight, a quick left, a fast kink, a hairpin, a run of
// linked bends of mixed radius and a tight final corner onto the straight. About 3.1 km.
std::vector<sCorner> DemoLayout()
{
    // Each entry is x, y and radius in metres. cCircuit throws if a radius needs too much of a
    // side: the 14 m hairpin already takes about 69 m of the 122 m it may use.
    return {{595, 0, 45},     {680, 357, 150}, {663, 706, 14}, {578, 476, 35},
            {357, 544, 60},   {212, 408, 30},  {34, 544, 80},  {-212, 476, 25},
            {-153, 255, 120}, {-323, 102, 30}, {-255, 0, 40}};
}
} // namespace

// The origin lies on the straight along y = 0 between the last corner and the first. Passing
// kNodeSpacing makes the point count divide evenly into path nodes.
cDemoSet::cDemoSet() : m_Circuit(DemoLayout(), 0.0, 0.0, kNodeSpacing)
{
    // Keeps the default set-up, so changing sSetup's defaults changes these laps too.
    sDriver quick;
    quick.player = "Ana Ruiz ^vRTM"; // shows as "Ana Ruiz |RTM"
    quick.fileStem = "ruiz";
    quick.gripUse = 0.98;
    quick.brakeUse = 0.93;
    quick.edgeMargin = 0.8;
    quick.lineWobble = 0.25;
    quick.seed = 0x1001;
    m_Drivers.push_back(quick);

    sDriver steady;
    steady.player = "Tomas Berg";
    // Stems must differ between drivers, or one driver's laps would overwrite the other's.
    steady.fileStem = "berg";
    steady.setup.finalDrive = 4.30f;
    steady.setup.frontSpring = 66000.0f;
    steady.setup.rearSpring = 52000.0f;
    steady.setup.frontBrake = 1200.0f;
    steady.setup.rearBrake = 650.0f;
    steady.setup.frontAntiRoll = 25000.0f;
    steady.driverAids = 0x02;
    steady.gripUse = 0.94;
    steady.brakeUse = 0.85;
    steady.edgeMargin = 1.6;
    steady.lineWobble = 0.5;
    steady.seed = 0x2002;
    m_Drivers.push_back(steady);
}

std::vector<std::string> cDemoSet::Write(const std::string& outDir) const
{
    const std::filesystem::path root(outDir);
    const std::string rafFolder = (root / "raf").string();
    const std::string smxFolder = (root / "smx").string();
    // Folders that already exist are fine.
    std::filesystem::create_directories(rafFolder);
    std::filesystem::create_directories(smxFolder);

    std::vector<std::string> written;
    // A failed lap throws out of the loop and leaves the files written before it on disk.
    for (const sDriver& driver : m_Drivers)
        for (int lap = 1; lap <= kLapsPerDriver; ++lap)
            written.push_back(WriteLap(driver, lap, rafFolder));
    written.push_back(WriteTrackPath(smxFolder));
    return written;
}

std::string cDemoSet::WriteLap(const sDriver& driver, int lap, const std::string& folder) const
{
    // Each lap strays from the driver's habits by a little of its own.
    cRandom rng(driver.seed * 31 + static_cast<std::uint64_t>(lap));
    // The draws below share one generator, so adding, removing or reordering one changes the
    // values after it and with them the lap.
    sLapStyle style;
    style.gripUse = driver.gripUse * rng.Uniform(0.985, 1.01);
    style.brakeUse = driver.brakeUse * rng.Uniform(0.95, 1.03);
    style.edgeMargin = driver.edgeMargin * rng.Uniform(0.85, 1.2);
    style.lineWobble = driver.lineWobble;
    // Time in seconds from crossing the line to the first sample, kept inside one 0.01 s sampling
    // interval.
    style.startPhase = rng.Uniform(0.0005, 0.0095);
    style.tyreTemp = rng.Uniform(70.0, 80.0);
    style.seed = rng.Next();

    cRafWriter raf;
    raf.trackCode = "BL1";
    raf.track = "Blackwood";
    raf.config = "GP Track";
    raf.trackLength = static_cast<float>(m_Circuit.GetLength());
    raf.player = driver.player;
    raf.driverAids = driver.driverAids;
    raf.hlvc = 1;
    const cCarModel car(driver.setup);
    car.WriteSetup(raf);
    // Fills in the samples and split times, so it has to come before the file is written.
    cLapSimulator(m_Circuit, car, style).Drive(raf);

    const std::string path =
        (std::filesystem::path(folder) / (driver.fileStem + "_lap" + std::to_string(lap) + ".raf"))
            .string();
    if (!raf.Write(path))
        throw std::runtime_error(path + ": could not write");
    return path;
}

std::string cDemoSet::WriteTrackPath(const std::string& folder) const
{
    cTrackPathWriter pth;
    pth.finishIndex = 0;
    // The point count is a multiple of the spacing, so the gap from the last node back to the
    // first equals the others.
    for (std::size_t i = 0; i < m_Circuit.GetPointCount(); i += kNodeSpacing)
    {
        const long long at = static_cast<long long>(i);
        sPathNode node;
        node.x = static_cast<float>(m_Circuit.X(at));
        node.y = static_cast<float>(m_Circuit.Y(at));
        node.z = static_cast<float>(m_Circuit.Z(at));
        node.dirX = static_cast<float>(m_Circuit.DirX(at));
        node.dirY = static_cast<float>(m_Circuit.DirY(at));
        // The direction is the level tangent; the slope shows only in the nodes' heights.
        node.dirZ = 0.0f;
        // Offsets go to the right of the direction: the left edge lies at minus the half width.
        const float half = static_cast<float>(m_Circuit.HalfWidth(at));
        node.edgeA = -half;
        node.edgeB = half;
        // The limits lie 4 m beyond the road's edges: a half width of 6 m gives edges at -6 and 6
        // and limits at -10 and 10.
        node.limitLeft = -half - 4.0f;
        node.limitRight = half + 4.0f;
        pth.nodes.push_back(node);
    }
    const std::string path = (std::filesystem::path(folder) / "BL1.pth").string();
    if (!pth.Write(path))
        throw std::runtime_error(path + ": could not write");
    return path;
}
