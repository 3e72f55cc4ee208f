#include "ctempdir.h"
#include "lapfixture.h"
#include "lapdata/ccarstate.h"
#include "lapdata/clap.h"
#include "lapdata/clapclock.h"
#include "analysis/csectortimes.h"
#include "analysis/cselectionstats.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

namespace
{
using lapfixture::Paced;

// Three laps of a 1000 m track with one split at 500 m, all their times known by hand:
//   even:      20 m/s all the way             25 s + 25 s = 50 s
//   fastFirst: 25 m/s to 500 m, then 20 m/s   20 s + 25 s = 45 s
//   fastLast:  20 m/s to 500 m, then 25 m/s   25 s + 20 s = 45 s
// Every 100 m takes 5 s at 20 m/s and 4 s at 25 m/s.
struct SectorTest : testing::Test
{
    cLap* Add(cRafWriter w, const wxString& name, int split1)
    {
        w.splitCount = 2;
        w.splits[1] = w.splits[0];
        w.splits[0] = split1;
        return Load(w, name);
    }
    // The lap written as it is, loaded and kept.
    cLap* Load(const cRafWriter& w, const wxString& name)
    {
        const wxString path = dir.File(name + ".raf");
        EXPECT_TRUE(w.Write(path));
        laps.push_back(std::make_unique<cLap>(name));
        laps.back()->Load(path);
        EXPECT_TRUE(laps.back()->IsLoaded()) << laps.back()->GetLoadError();
        return laps.back().get();
    }
    void AddThree()
    {
        even = Add(Paced({{1000, 20}}), "even", 25000);
        fastFirst = Add(Paced({{500, 25}, {1000, 20}}), "fastFirst", 20000);
        fastLast = Add(Paced({{500, 20}, {1000, 25}}), "fastLast", 25000);
    }
    std::vector<const cLap*> All() const
    {
        std::vector<const cLap*> all;
        for (const auto& lap : laps)
            all.push_back(lap.get());
        return all;
    }

    cTempDir dir;
    std::vector<std::unique_ptr<cLap>> laps;
    cLap* even = nullptr;
    cLap* fastFirst = nullptr;
    cLap* fastLast = nullptr;
};

constexpr double kTolerance = 1e-4; // seconds: distances are stored as floats
} // namespace

TEST_F(SectorTest, SectorTimesComeFromTheSplitsAndTheTheoreticalBestSumsTheBestSectors)
{
    AddThree();
    cSectorTimes times;
    times.Compute(All(), 1000.0f, 10);

    ASSERT_EQ(times.GetSectorCount(), 2);
    const struct
    {
        int lapTime, sector1, sector2;
    } expected[] = {{50000, 25000, 25000}, {45000, 20000, 25000}, {45000, 25000, 20000}};
    ASSERT_EQ(times.GetLaps().size(), 3u);
    for (std::size_t n = 0; n < 3; ++n)
    {
        const cSectorTimes::sLap& row = times.GetLaps()[n];
        EXPECT_EQ(row.m_Lap, laps[n].get());
        EXPECT_EQ(row.m_LapTime, expected[n].lapTime) << n;
        EXPECT_EQ(row.m_Sectors, (std::vector<int>{expected[n].sector1, expected[n].sector2})) << n;
    }
    EXPECT_EQ(times.GetBestSector(0), 20000);
    EXPECT_EQ(times.GetBestSector(1), 20000);
    EXPECT_EQ(times.GetBestLapTime(), 45000);
    EXPECT_EQ(times.GetTheoreticalBest(), 40000);
}

TEST_F(SectorTest, MiniSectorsTimeEachStretchFromTheTimeInLapAtItsEnds)
{
    AddThree();
    cSectorTimes times;
    times.Compute(All(), 1000.0f, 10);

    ASSERT_EQ(times.GetMiniCount(), 10);
    EXPECT_FLOAT_EQ(times.GetMiniStart(3), 300.0f);
    EXPECT_FLOAT_EQ(times.GetMiniEnd(9), 1000.0f);
    const double four = 4.0, five = 5.0;
    const std::vector<std::vector<double>> expected = {
        {five, five, five, five, five, five, five, five, five, five},
        {four, four, four, four, four, five, five, five, five, five},
        {five, five, five, five, five, four, four, four, four, four},
    };
    for (std::size_t n = 0; n < 3; ++n)
        for (int m = 0; m < 10; ++m)
        {
            EXPECT_NEAR(times.GetLaps()[n].m_MiniSectors[m], expected[n][m], kTolerance)
                << "lap " << n << " stretch " << m;
            EXPECT_NEAR(times.GetBestMini(m), four, kTolerance) << m;
            EXPECT_NEAR(times.GetMiniLoss(n, m), expected[n][m] - four, kTolerance);
        }
    EXPECT_NEAR(times.GetTotalMiniLoss(0), 10.0, 1e-3);
    EXPECT_NEAR(times.GetTotalMiniLoss(1), 5.0, 1e-3);
    EXPECT_NEAR(times.GetBestMiniTotal(), 40.0, 1e-3);
}

TEST_F(SectorTest, MiniSectorCountIsHeldToItsLimitsAndAStretchMaySpanAChangeOfPace)
{
    AddThree();
    cSectorTimes times;
    times.Compute(All(), 1000.0f, 3);
    ASSERT_EQ(times.GetMiniCount(), 5);
    // 200 m stretches; the middle one of fastFirst is 100 m at 25 m/s and 100 m at 20 m/s.
    const double expected[] = {8.0, 8.0, 9.0, 10.0, 10.0};
    for (int m = 0; m < 5; ++m)
        EXPECT_NEAR(times.GetLaps()[1].m_MiniSectors[m], expected[m], kTolerance) << m;

    times.Compute(All(), 1000.0f, 500);
    EXPECT_EQ(times.GetMiniCount(), 50);
}

TEST_F(SectorTest, DamagedOrMismatchedSplitsGiveNoSectorTimeAndNoTheoreticalBest)
{
    cRafWriter w = Paced({{1000, 20}});
    cLap* backwards = Add(w, "backwards", 60000); // split 1 after the lap time: neither is sure
    cRafWriter one = Paced({{1000, 25}});
    const wxString path = dir.File("one.raf");
    ASSERT_TRUE(one.Write(path));
    laps.push_back(std::make_unique<cLap>("one"));
    laps.back()->Load(path);

    cSectorTimes times;
    times.Compute(All(), 1000.0f, 10);
    ASSERT_EQ(times.GetSectorCount(), 2);
    EXPECT_EQ(times.GetLaps()[0].m_Lap, backwards);
    EXPECT_EQ(times.GetLaps()[0].m_LapTime, cSectorTimes::kNoTime);
    EXPECT_EQ(times.GetLaps()[0].m_Sectors,
              (std::vector<int>{cSectorTimes::kNoTime, cSectorTimes::kNoTime}));
    // One split where the other has two, as many laps of each: the finer layout is compared.
    // The other lap keeps its lap time but has no sectors and takes no part in the bests.
    EXPECT_TRUE(times.GetLaps()[0].m_Compared);
    EXPECT_FALSE(times.GetLaps()[1].m_Compared);
    EXPECT_EQ(times.GetLeftOut(), (std::vector<const cLap*>{laps[1].get()}));
    EXPECT_EQ(times.GetLaps()[1].m_LapTime, 40000);
    EXPECT_EQ(times.GetLaps()[1].m_Sectors,
              (std::vector<int>{cSectorTimes::kNoTime, cSectorTimes::kNoTime}));
    EXPECT_EQ(times.GetBestSector(1), cSectorTimes::kNoTime);
    EXPECT_EQ(times.GetTheoreticalBest(), cSectorTimes::kNoTime);
    EXPECT_EQ(times.GetBestLapTime(), cSectorTimes::kNoTime);
}

// Laps whose splits are laid out otherwise beside the three of two splits (bests 20 s and 20 s,
// fastest 45 s): they used to make the fastest lap, so that the theoretical best of 40 s came
// out slower than a 38 s lap of one split. And a fastest lap with a damaged split, whose own
// sectors are unknown: the theoretical best is never slower than it.
TEST_F(SectorTest, OnlyLapsOfTheCommonSplitLayoutAreComparedAndTheTheoreticalBestIsNoSlower)
{
    const auto withSplits = [this](const wxString& name, double speed, std::vector<int> splits)
    {
        cRafWriter w = Paced({{1000, speed}});
        w.splitCount = static_cast<signed char>(splits.size());
        for (std::size_t s = 0; s < splits.size(); ++s)
            w.splits[s] = splits[s];
        return Load(w, name);
    };
    AddThree();
    const cLap* one = withSplits("one_split", 1000.0 / 38.0, {38000});
    const cLap* three = withSplits("three_splits", 1000.0 / 39.0, {13000, 26000, 39000});
    cSectorTimes times;
    times.Compute(All(), 1000.0f, 10);
    ASSERT_EQ(times.GetSectorCount(), 2);
    EXPECT_EQ(times.GetLeftOut(), (std::vector<const cLap*>{one, three}));
    EXPECT_EQ(times.GetBestLapTime(), 45000);
    EXPECT_EQ(times.GetBestSector(0), 20000);
    EXPECT_EQ(times.GetTheoreticalBest(), 40000);
    EXPECT_EQ(times.GetLaps()[3].m_LapTime, 38000) << "a lap left out keeps its own lap time";

    // Even at 25 s + 25 s, and a 45 s lap whose one split is damaged: the sum of the bests would
    // be 50 s.
    laps.clear();
    Add(Paced({{1000, 20}}), "even", 25000);
    Add(Paced({{500, 25}, {1000, 20}}), "fast_damaged", -5);
    times.Compute(All(), 1000.0f, 10);
    EXPECT_TRUE(times.GetLeftOut().empty());
    EXPECT_EQ(times.GetBestSector(0), 25000);
    EXPECT_EQ(times.GetBestSector(1), 25000);
    EXPECT_EQ(times.GetBestLapTime(), 45000);
    EXPECT_EQ(times.GetTheoreticalBest(), 45000);
}

TEST_F(SectorTest, NoLapsGiveEmptyTablesAndOneLapIsItsOwnBest)
{
    cSectorTimes times;
    times.Compute({}, 1000.0f, 10);
    EXPECT_TRUE(times.GetLaps().empty());
    EXPECT_EQ(times.GetMiniCount(), 0);
    EXPECT_EQ(times.GetTheoreticalBest(), cSectorTimes::kNoTime);

    Add(Paced({{500, 25}, {1000, 20}}), "only", 20000);
    times.Compute(All(), 1000.0f, 10);
    EXPECT_EQ(times.GetTheoreticalBest(), 45000);
    EXPECT_EQ(times.GetBestLapTime(), 45000);
    EXPECT_NEAR(times.GetTotalMiniLoss(0), 0.0, kTolerance);
}

TEST_F(SectorTest, TimeAtDistanceBeforeTheFirstAndAfterTheLastSample)
{
    // Starts 1 m past the line at 20 m/s: the reader gives the first sample 0.05 s.
    cRafWriter w = lapfixture::Straight(100, 20.0f); // 1 m ... 20.8 m, samples 0.01 s apart
    w.trackLength = 30.0f;
    w.splits[0] = 2000;
    const cLap* lap = Add(w, "straight", 1000);
    const struct
    {
        float distance;
        double time;
    } cases[] = {
        {0.0f, 0.0},
        {0.5f, 0.025},
        {1.0f, 0.05},
        {1.1f, 0.055},
        {20.8f, 1.04},
        // From the last sample (20.8 m, 1.04 s) to the line (30 m) at the lap time (2 s).
        {25.4f, 1.52},
        {30.0f, 2.0},
        {40.0f, 2.0},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(lap->TimeAt(c.distance), c.time, kTolerance) << c.distance;

    // A lap time before the last sample says nothing about the end: the last speed does.
    w.splits[0] = 500;
    const cLap* early = Add(w, "early", 100);
    EXPECT_NEAR(early->TimeAt(22.8f), 1.14, kTolerance);
}

TEST_F(SectorTest, StatisticsOverASelectionInDisplayUnits)
{
    AddThree();
    // fastFirst from 400 m to 600 m: 100 m at 90 km/h, then 100 m at 72 km/h; 4 s + 5 s.
    struct Unit
    {
        bool mph;
        double factor;
    };
    for (const Unit unit : {Unit{false, 1.0}, Unit{true, 0.6215040397762585}})
    {
        cCarState::s_SpeedInMph = unit.mph;
        const cSelectionStats stats(*fastFirst, LOGTYPE_SPEED, 0, 600.0f, 400.0f);
        EXPECT_NEAR(stats.GetMin(), 72.0 * unit.factor, 1e-3);
        EXPECT_NEAR(stats.GetMax(), 90.0 * unit.factor, 1e-3);
        EXPECT_NEAR(stats.GetMean(), (4 * 90.0 + 5 * 72.0) / 9 * unit.factor, 0.05);
        EXPECT_NEAR(stats.GetTime(), 9.0, kTolerance);
    }
    cCarState::s_SpeedInMph = false;

    // A selection of no length: one value, no time.
    const cSelectionStats point(*even, LOGTYPE_SPEED, 0, 300.0f, 300.0f);
    EXPECT_NEAR(point.GetMin(), 72.0, 1e-3);
    EXPECT_NEAR(point.GetMean(), 72.0, 1e-3);
    EXPECT_NEAR(point.GetTime(), 0.0, kTolerance);
}

TEST_F(SectorTest, DamagedLapsGiveNoTimesAndTakeNoPartInTheBests)
{
    constexpr int kMax = std::numeric_limits<int>::max();
    constexpr int kMin = std::numeric_limits<int>::min();
    AddThree(); // bests 20 s and 20 s, fastest lap 45 s, theoretical best 40 s
    // Each damaged lap has a split or a lap time that would win a column.
    const struct
    {
        const char* name;
        int split1, lapTime;
    } damaged[] = {
        {"split_after_the_lap_time", 60000, 10000},
        {"negative_split", -5, 60000},
        {"lap_time_int_max", 10000, kMax},
        {"smallest_and_largest_int", kMin, kMax},
        {"lap_time_past_a_day", 1, cSectorTimes::kMaxLapTime + 1},
        {"no_lap_time", 10000, 0},
    };
    for (const auto& d : damaged)
    {
        cRafWriter w = Paced({{1000, 20}});
        w.splits[0] = d.lapTime;
        Add(w, d.name, d.split1);
    }
    cSectorTimes times;
    times.Compute(All(), 1000.0f, 10);
    ASSERT_EQ(times.GetLaps().size(), 9u);
    EXPECT_EQ(times.GetBestSector(0), 20000);
    EXPECT_EQ(times.GetBestSector(1), 20000);
    EXPECT_EQ(times.GetBestLapTime(), 45000);
    EXPECT_EQ(times.GetTheoreticalBest(), 40000);
    for (std::size_t n = 3; n < times.GetLaps().size(); ++n)
    {
        const cSectorTimes::sLap& row = times.GetLaps()[n];
        SCOPED_TRACE(row.m_Lap->GetName().ToStdString());
        // A sane lap time stays, whatever its splits: it is the lap's own.
        EXPECT_EQ(row.m_LapTime, n == 4 ? 60000 : cSectorTimes::kNoTime);
        for (const int sector : row.m_Sectors)
            EXPECT_EQ(sector, cSectorTimes::kNoTime);
    }
}

TEST_F(SectorTest, AStretchALapWasNotRecordedThroughHasNoTimeAndNoBest)
{
    using lapfixture::Paced;
    Add(Paced({{1000, 20}}), "even", 25000); // 5 s every 100 m
    // Two samples, on the line and at 997.5 m, 10 ms apart: interpolated between them, every
    // stretch would take a thousandth of a second.
    cRafWriter two = Paced({{1000, 25}});
    two.samples = {two.samples.front(), two.samples[3990]};
    Add(two, "two_samples", 20000);
    // 25 m/s, recorded to 500 m only: 4 s a stretch there, nothing after.
    cRafWriter half = Paced({{1000, 25}});
    half.samples.resize(2000);
    Add(half, "first_half", 20000);
    // 20 m/s recorded to 980 m with a lap time of the largest int: the last stretch ends at the
    // last speed, not 24 days later.
    cRafWriter forever = Paced({{1000, 20}});
    forever.samples.resize(4900);
    forever.splits[0] = std::numeric_limits<int>::max();
    Add(forever, "forever", 25000);

    cSectorTimes times;
    times.Compute(All(), 1000.0f, 10);
    constexpr double kNone = cSectorTimes::kNoMiniTime;
    for (int m = 0; m < 10; ++m)
    {
        SCOPED_TRACE(m);
        EXPECT_FALSE(times.HasMiniTime(1, m));
        EXPECT_EQ(times.GetLaps()[1].m_MiniSectors[m], kNone);
        EXPECT_EQ(times.GetMiniLoss(1, m), 0.0);
        EXPECT_EQ(times.HasMiniTime(2, m), m < 5);
        EXPECT_NEAR(times.GetBestMini(m), m < 5 ? 4.0 : 5.0, kTolerance);
        EXPECT_NEAR(times.GetLaps()[3].m_MiniSectors[m], 5.0, 1e-3);
    }
    EXPECT_NEAR(times.GetMiniTotal(0), 50.0, 1e-3);
    EXPECT_NEAR(times.GetTotalMiniLoss(0), 5.0, 1e-3);
    EXPECT_EQ(times.GetMiniTotal(1), kNone);
    EXPECT_EQ(times.GetTotalMiniLoss(2), kNone);
    EXPECT_NEAR(times.GetBestMiniTotal(), 45.0, 1e-3);

    // With no lap recorded through a stretch, it has no best, and the bests no sum.
    cSectorTimes partial;
    partial.Compute({laps[2].get()}, 1000.0f, 10);
    EXPECT_EQ(partial.GetBestMini(7), kNone);
    EXPECT_EQ(partial.GetBestMiniTotal(), kNone);
}

// The one rule of sector times from splits, which the properties pane shows too: hostile splits
// give no sector rather than a difference past an int (-5 then 2,000,000,000 used to overflow),
// nor one longer than the lap, nor one that swallows the sectors before it.
TEST(SectorRule, SectorsFromSplitsArePositiveIntsOrNone)
{
    constexpr int kNone = cSectorTimes::kNoTime;
    constexpr int kMax = std::numeric_limits<int>::max();
    constexpr int kMin = std::numeric_limits<int>::min();
    constexpr int kDay = cSectorTimes::kMaxLapTime;
    const struct
    {
        std::vector<int> splits;
        std::vector<int> sectors;
    } cases[] = {
        {{}, {}},
        {{100000}, {100000}},
        {{30000, 65000, 100000}, {30000, 35000, 35000}},
        {{1000, 2000, 3000, 4000}, {1000, 1000, 1000, 1000}},
        {{1, kDay}, {1, kDay - 1}},
        // An invalid lap time: not positive, past a day, or not after a split. No sector at all.
        {{0}, {kNone}},
        {{-100000}, {kNone}},
        {{kDay + 1}, {kNone}},
        {{kMax}, {kNone}},
        {{-5, 2000000000}, {kNone, kNone}},
        {{60000, 50000}, {kNone, kNone}},
        {{30000, 95000, 90000}, {kNone, kNone, kNone}},
        {{30000, 65000, 0}, {kNone, kNone, kNone}},
        {{kMin, kMax}, {kNone, kNone}},
        {{kMax, kMin, kMax}, {kNone, kNone, kNone}},
        {{1, kMax}, {kNone, kNone}},
        // A damaged split: neither sector next to it has a time; the others keep theirs.
        {{-5, 100000}, {kNone, kNone}},
        {{-5, -5, 100000}, {kNone, kNone, kNone}},
        {{0, 0, 100000}, {kNone, kNone, kNone}},
        {{30000, 20000, 90000}, {kNone, kNone, kNone}},
        {{30000, kMin, 60000, 90000}, {30000, kNone, kNone, 30000}},
        {{30000, 60000, 60000, 90000}, {30000, kNone, kNone, kNone}},
        {{30000, 60000, 95000, 90000}, {kNone, kNone, kNone, kNone}},
        {{30000, 60000, 75000, 90000}, {30000, 30000, 15000, 15000}},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(cSectorTimes::Sectors(c.splits.data(), static_cast<int>(c.splits.size())),
                  c.sectors)
            << testing::PrintToString(c.splits);
        // Every sector given lies within the lap, and together they are no longer than it.
        const std::vector<int> sectors =
            cSectorTimes::Sectors(c.splits.data(), static_cast<int>(c.splits.size()));
        long long sum = 0;
        for (const int sector : sectors)
            sum += sector == kNone ? 0 : sector;
        if (sum > 0)
        {
            EXPECT_LE(sum, cLapClock::LapTime(c.splits.data(), static_cast<int>(c.splits.size())));
        }
    }
}

TEST_F(SectorTest, ALapWithHostileSplitsHasTheSectorsOfItsSplits)
{
    cRafWriter w = Paced({{1000, 20}});
    w.splits[0] = 2000000000;
    const cLap* lap = Add(w, "hostile", -5);
    ASSERT_EQ(lap->GetSplitCount(), 2);
    EXPECT_EQ(lap->GetClockLapTime(), cSectorTimes::kNoTime);
    EXPECT_EQ(cSectorTimes::Sectors(*lap),
              (std::vector<int>{cSectorTimes::kNoTime, cSectorTimes::kNoTime}));
}

TEST_F(SectorTest, TimeAtDistanceStaysFiniteWhateverTheSamplesHold)
{
    // Straight laps: 1 m ... 20.8 m at 20 m/s, samples 0.01 s apart, 30 m long, lap time 2 s.
    const float kInf = std::numeric_limits<float>::infinity();
    const struct
    {
        const char* what;
        std::function<void(cRafWriter&)> edit;
        float distance;
        double time;
    } cases[] = {
        // The reader times the first sample by distance over speed: NaN, or infinity, which
        // would carry into every sample's time; such a lap is timed from its first sample.
        {"first speed NaN", [](cRafWriter& w) { w.samples[0].speed = std::nanf(""); }, 1.1f, 0.005},
        {"first speed NaN, last sample", [](cRafWriter& w) { w.samples[0].speed = std::nanf(""); },
         20.8f, 0.99},
        {"first speed 1e-38", [](cRafWriter& w) { w.samples[0].speed = 1e-38f; }, 20.8f, 0.99},
        // Between a sample at minus infinity and the next one there is no fraction to take.
        {"first distance -inf", [&](cRafWriter& w) { w.samples[0].distance = -kInf; }, 1.1f, 0.0},
        // The search lands on the damaged sample (t = 0.05 s + 50 * 0.01 s) and goes no further.
        {"inner distance NaN", [](cRafWriter& w) { w.samples[50].distance = std::nanf(""); }, 11.0f,
         0.55},
        // A lap time before the last sample, and a last speed near 0: walking pace to the end.
        {"last speed 1e-20",
         [](cRafWriter& w)
         {
             w.samples.back().speed = 1e-20f;
             w.splits[0] = 500;
         },
         22.8f, 1.04 + 2.0},
        {"last speed inf",
         [&](cRafWriter& w)
         {
             w.samples.back().speed = kInf;
             w.splits[0] = 500;
         },
         22.8f, 1.04},
    };
    for (const auto& c : cases)
    {
        cRafWriter w = lapfixture::Straight(100, 20.0f);
        w.trackLength = 30.0f;
        w.splits[0] = 2000;
        c.edit(w);
        const cLap* lap = Add(w, "hostile", 1000);
        EXPECT_NEAR(lap->TimeAt(c.distance), c.time, kTolerance) << c.what;
        // And anywhere on the track, and beyond.
        for (const float d : {-5.0f, 0.0f, 0.5f, 10.0f, 25.0f, 30.0f, 1e6f, 3e38f})
            EXPECT_TRUE(std::isfinite(lap->TimeAt(d))) << c.what << " at " << d;
    }
}

TEST_F(SectorTest, StatisticsLeaveOutValuesOutOfAnyPhysicalRange)
{
    // 20 m/s all the way, one sample between 300 m and 400 m damaged: still 72 km/h throughout,
    // 5 s.
    const float kInf = std::numeric_limits<float>::infinity();
    for (const float bad : {kInf, -kInf, std::nanf(""), 1e38f, -1e38f, 2e6f})
    {
        cRafWriter w = Paced({{1000, 20}});
        w.samples[1750].speed = bad;
        const cLap* lap = Add(w, "damaged", 25000);
        const cSelectionStats stats(*lap, LOGTYPE_SPEED, 0, 300.0f, 400.0f);
        ASSERT_TRUE(stats.HasValues()) << bad;
        EXPECT_NEAR(stats.GetMin(), 72.0, 1e-3) << bad;
        EXPECT_NEAR(stats.GetMax(), 72.0, 1e-3) << bad;
        EXPECT_NEAR(stats.GetMean(), 72.0, 1e-3) << bad;
        EXPECT_NEAR(stats.GetTime(), 5.0, kTolerance) << bad;
    }

    // No value in the stretch counts: none to show, but the time through it.
    cRafWriter w = Paced({{1000, 20}});
    for (sRafSample& s : w.samples)
        s.speed = std::nanf("");
    const cLap* lap = Add(w, "no_speed", 25000);
    const cSelectionStats stats(*lap, LOGTYPE_SPEED, 0, 300.0f, 400.0f);
    EXPECT_FALSE(stats.HasValues());
    EXPECT_NEAR(stats.GetTime(), 5.0, kTolerance);
}
