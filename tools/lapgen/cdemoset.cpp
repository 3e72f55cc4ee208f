#include "cdemoset.h"

#include "clapsimulator.h"
#include "crafwriter.h"
#include "crandom.h"
#include "ctrackpathwriter.h"

#include <algorithm>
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
    return {{595, 0, 45},     {680, 357, 150}, {663, 706, 14}, {578, 476, 35},
            {357, 544, 60},   {212, 408, 30},  {34, 544, 80},  {-212, 476, 25},
            {-153, 255, 120}, {-323, 102, 30}, {-255, 0, 40}};
}

// Where the hairpin's braking zone lies, and how gently a driver brakes there when he brakes
// early: the same speed at the apex, reached some 25 m sooner.
constexpr sStretch kHairpinBraking{1060.0, 1245.0};
constexpr double kEarlyBraking = 0.75;
// The left-hander before the last corner, whose inside a lap may cut, and by how far: all four
// wheels off the road, which the simulator marks illegal.
constexpr sStretch kCutBend{2690.0, 2800.0};
constexpr double kCutDepth = 2.0;
// How much more of the grip a driver dares to use in each of his first laps, as the tyres come
// in and he finds his marks, up to his best.
constexpr double kLearnPerLap = 0.004;
constexpr int kLearningLaps = 3;
constexpr unsigned char kHlvcLegal = 1;
constexpr unsigned char kHlvcIllegal = 2;
} // namespace

cDemoSet::cDemoSet() : m_Circuit(DemoLayout(), 0.0, 0.0, kNodeSpacing)
{
    // After the first laps the team softens the front anti-roll bar against the rear and fits a
    // shorter final drive: quicker through the slow bends and out of them, a little slower
    // through the fast ones.
    m_SecondSetup = m_FirstSetup;
    m_SecondSetup.frontAntiRoll = 18000.0f;
    m_SecondSetup.rearAntiRoll = 16000.0f;
    m_SecondSetup.finalDrive = 4.35f;

    sDriver quick;
    quick.player = "Ana Ruiz ^vRTM"; // shows as "Ana Ruiz |RTM"
    quick.fileStem = "ruiz";
    quick.gripUse = 0.985;
    quick.brakeUse = 0.93;
    quick.edgeMargin = 0.8;
    quick.lineWobble = 0.25;
    quick.cutLap = 4;
    quick.seed = 0x1001;
    m_Drivers.push_back(quick);

    sDriver steady;
    steady.player = "Tomas Berg";
    steady.fileStem = "berg";
    steady.driverAids = 0x02;
    steady.gripUse = 0.975;
    steady.brakeUse = 0.9;
    steady.edgeMargin = 1.1;
    steady.lineWobble = 0.4;
    steady.earlyBrakingLaps = {2, 4};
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
    sLapStyle style;
    const int learnt = std::min(lap - 1, kLearningLaps);
    style.gripUse = driver.gripUse * (1.0 + kLearnPerLap * learnt) * rng.Uniform(0.996, 1.004);
    style.brakeUse = driver.brakeUse * rng.Uniform(0.97, 1.02);
    style.edgeMargin = driver.edgeMargin * rng.Uniform(0.9, 1.1);
    style.lineWobble = driver.lineWobble;
    style.startPhase = rng.Uniform(0.0005, 0.0095);
    // The tyres are warmer at the line lap after lap.
    style.tyreTemp = 68.0 + 3.0 * learnt + rng.Uniform(-1.0, 1.0);
    const std::vector<int>& early = driver.earlyBrakingLaps;
    if (std::find(early.begin(), early.end(), lap) != early.end())
    {
        style.cautious = kHairpinBraking;
        style.cautiousBraking = kEarlyBraking;
    }
    if (lap == driver.cutLap)
    {
        style.cut = kCutBend;
        style.cutDepth = kCutDepth;
    }
    style.seed = rng.Next();

    cRafWriter raf;
    raf.trackCode = kTrackCode;
    raf.track = kTrack;
    raf.config = kConfig;
    raf.trackLength = static_cast<float>(m_Circuit.GetLength());
    raf.player = driver.player;
    raf.driverAids = driver.driverAids;
    raf.hlvc = lap == driver.cutLap ? kHlvcIllegal : kHlvcLegal;
    const cCarModel car(lap <= kLapsBeforeSetupChange ? m_FirstSetup : m_SecondSetup);
    car.WriteSetup(raf);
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
    for (std::size_t i = 0; i < m_Circuit.GetPointCount(); i += kNodeSpacing)
    {
        const long long at = static_cast<long long>(i);
        sPathNode node;
        node.x = static_cast<float>(m_Circuit.X(at));
        node.y = static_cast<float>(m_Circuit.Y(at));
        node.z = static_cast<float>(m_Circuit.Z(at));
        node.dirX = static_cast<float>(m_Circuit.DirX(at));
        node.dirY = static_cast<float>(m_Circuit.DirY(at));
        node.dirZ = 0.0f;
        // Offsets go to the right of the direction: the left edge lies at minus the half width.
        const float half = static_cast<float>(m_Circuit.HalfWidth(at));
        node.edgeA = -half;
        node.edgeB = half;
        node.limitLeft = -half - 4.0f;
        node.limitRight = half + 4.0f;
        pth.nodes.push_back(node);
    }
    const std::string path =
        (std::filesystem::path(folder) / (std::string(kTrackCode) + ".pth")).string();
    if (!pth.Write(path))
        throw std::runtime_error(path + ": could not write");
    return path;
}
