#include "coursefixture.h"
#include "ctempdir.h"
#include "lapfixture.h"
#include "lapdata/ccarstate.h"
#include "analysis/ccornerfinder.h"
#include "analysis/ccornerreport.h"
#include "lapdata/clap.h"
#include "model/lapformats.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

namespace
{
using coursefixture::sCourse;
using coursefixture::ThreeCorners;

// The course's figures, by hand (see coursefixture.h).
constexpr double kT1Start = 300.0, kT1Apex = 331.42, kT1End = 362.83;
constexpr double kT2Start = 662.83, kT2Apex = 709.96, kT2End = 757.08;
constexpr double kT3Start = 1307.08, kT3Apex = 1346.35, kT3End = 1385.62;
// The curvature is read over 32 m, so a corner starts and ends within 16 m of its arc's ends:
// before the arc of a tight bend, inside that of a wide one.
constexpr double kReach = 16.0;

struct CornerTest : testing::Test
{
    const cLap* Load(const cRafWriter& w, const wxString& name)
    {
        const wxString path = dir.File(name + ".raf");
        EXPECT_TRUE(w.Write(path));
        laps.push_back(std::make_unique<cLap>(name));
        laps.back()->Load(path);
        EXPECT_TRUE(laps.back()->IsLoaded()) << laps.back()->GetLoadError();
        return laps.back().get();
    }
    const cLap* Drive(const sCourse& course, const wxString& name)
    {
        const cRafWriter w = course.Drive();
        lapTimes.push_back(w.splits[0]);
        return Load(w, name);
    }
    // The course with T2 driven worse: braking from 570 m instead of 590 m, and 20 m/s at the
    // apex instead of 22 (7.2 km/h, 4.5 mph less).
    static sCourse SlowT2()
    {
        sCourse c = ThreeCorners();
        c.speeds[3] = {570.0, 45.0};
        c.speeds[4].speed = 20.0;
        c.pedals[1].brakeFrom = 570.0;
        return c;
    }

    cTempDir dir;
    std::vector<std::unique_ptr<cLap>> laps;
    std::vector<int> lapTimes;
};

void ExpectWithin(double value, double low, double high, const char* what)
{
    EXPECT_GE(value, low) << what;
    EXPECT_LE(value, high) << what;
}

// No text of the report may show a number that is not one.
void ExpectNoBadNumber(const wxString& text)
{
    const wxString lower = text.Lower();
    EXPECT_EQ(lower.Find("nan"), wxNOT_FOUND) << text;
    EXPECT_EQ(lower.Find("inf"), wxNOT_FOUND) << text;
}

// The report as the export tool writes it.
wxString CornerCsv(const cCornerReport& report, bool mph)
{
    char* text = nullptr;
    std::size_t size = 0;
    std::FILE* out = open_memstream(&text, &size);
    WriteCornerCsv(report, out, mph);
    std::fclose(out);
    const wxString csv = wxString::FromUTF8(text, size);
    std::free(text);
    return csv;
}

TEST_F(CornerTest, FindsTheBendsTheCarSlowsForAndNoOther)
{
    const cLap* lap = Drive(ThreeCorners(), "ref");
    const cCornerFinder finder(*lap);
    ASSERT_EQ(finder.GetCorners().size(), 3u) << finder.GetStatus();
    EXPECT_TRUE(finder.GetStatus().empty());
    const double expected[3][3] = {
        {kT1Start, kT1Apex, kT1End}, {kT2Start, kT2Apex, kT2End}, {kT3Start, kT3Apex, kT3End}};
    for (std::size_t c = 0; c < 3; ++c)
    {
        const sTrackCorner& corner = finder.GetCorners()[c];
        EXPECT_EQ(corner.m_Name, wxString::Format("T%zu", c + 1));
        ExpectWithin(corner.m_Start, expected[c][0] - kReach, expected[c][0] + kReach, "start");
        EXPECT_NEAR(corner.m_Apex, expected[c][1], 0.5) << corner.m_Name;
        ExpectWithin(corner.m_End, expected[c][2] - kReach, expected[c][2] + kReach, "end");
    }
}

TEST_F(CornerTest, AChicaneIsOneOrTwoCornersAndAStraightNone)
{
    // A left and a right of 30 m through 45 degrees each, back to back, the car slowest between
    // them; then a straight where the car brakes hard and speeds up again.
    sCourse c;
    const double arc = 30.0 * M_PI / 4.0;
    c.pieces = {{300.0, 0.0}, {arc, 30.0}, {arc, -30.0}, {600.0, 0.0}};
    const double middle = 300.0 + arc;
    c.speeds = {{220.0, 45.0}, {middle, 20.0}, {middle + 100.0, 40.0},
                {600.0, 45.0}, {700.0, 25.0},  {800.0, 45.0}};
    c.pedals = {{220.0, 300.0, middle}, {600.0, 700.0, 700.0}};
    const cCornerFinder finder(*Drive(c, "chicane"));
    ASSERT_GE(finder.GetCorners().size(), 1u);
    ASSERT_LE(finder.GetCorners().size(), 2u);
    for (const sTrackCorner& corner : finder.GetCorners())
        EXPECT_LT(corner.m_End, 300.0 + 2.0 * arc + kReach) << "a corner on the straight";
}

TEST_F(CornerTest, EachFigureOfACornerFollowsTheCourse)
{
    const sCourse course = ThreeCorners();
    const cLap* ref = Drive(course, "ref");
    cCornerReport report;
    report.Compute(*ref, {ref});
    ASSERT_EQ(report.GetCornerCount(), 3u);
    ASSERT_EQ(report.GetLapCount(), 1u);
    const double apexes[3] = {kT1Apex, kT2Apex, kT3Apex};
    const double minSpeeds[3] = {18.0, 22.0, 40.0};
    // T1 and T2 brake where the course says, to within the sample the pedal comes in on (at
    // most 45 m/s for 10 ms); T3 is taken with a lift only.
    const double brakes[3] = {230.0, 590.0, -1.0};
    const double throttles[3] = {345.0, 725.0, kT3Apex};
    for (std::size_t c = 0; c < 3; ++c)
    {
        const cCornerReport::sCornerLap& cell = report.Get(c, 0);
        SCOPED_TRACE(c);
        EXPECT_NEAR(cell.m_Apex, apexes[c], 0.5);
        // Between samples 0.45 m apart at most.
        EXPECT_NEAR(cell.m_MinSpeed, minSpeeds[c], 0.04);
        EXPECT_NEAR(cell.m_EntrySpeed, course.SpeedAt(cell.m_Start), 0.05);
        EXPECT_NEAR(cell.m_ExitSpeed, course.SpeedAt(cell.m_End), 0.05);
        EXPECT_EQ(cell.m_HasBrake, brakes[c] > 0.0);
        if (cell.m_HasBrake)
        {
            EXPECT_NEAR(cell.m_Brake, brakes[c], 0.45);
        }
        ASSERT_TRUE(cell.m_HasThrottle);
        // The throttle of T3 never shuts: it is on at the apex itself.
        EXPECT_NEAR(cell.m_Throttle, throttles[c], 0.45);
        EXPECT_EQ(cell.m_Delta, 0.0);
    }
    // The first segment runs from the line to T1's end; the time of the course's speeds over it
    // is what the samples give, to the millisecond each end is cut at and the 10 ms steps.
    double expected = 0.0;
    for (double d = 0.0; d < report.Get(0, 0).m_End; d += 0.01)
        expected += 0.01 / course.SpeedAt(d);
    EXPECT_NEAR(report.Get(0, 0).m_Time, expected, 0.012);
    EXPECT_NEAR(report.GetFinish(0).m_End, course.Length(), 0.01);
    EXPECT_NEAR(report.GetLapTime(0), lapTimes[0] / 1000.0, 1e-9);
}

TEST_F(CornerTest, SegmentDeltasAddUpToTheLapTimeDifferenceAndTheCoachNamesTheSlowCorner)
{
    const cLap* ref = Drive(ThreeCorners(), "ref");
    const cLap* slow = Drive(SlowT2(), "slow");
    cCornerReport report;
    report.Compute(*ref, {slow, ref});
    ASSERT_EQ(report.GetLapCount(), 2u);
    EXPECT_EQ(report.GetLaps()[0], ref);
    EXPECT_EQ(report.GetLaps()[1], slow);
    ASSERT_EQ(report.GetCornerCount(), 3u);

    // Whole milliseconds: the sum is exact.
    long long sum = std::llround(report.GetFinish(1).m_Delta * 1000.0);
    for (std::size_t c = 0; c < 3; ++c)
        sum += std::llround(report.Get(c, 1).m_Delta * 1000.0);
    EXPECT_EQ(sum, lapTimes[1] - lapTimes[0]);
    EXPECT_NEAR(report.GetLapDelta(1), (lapTimes[1] - lapTimes[0]) / 1000.0, 1e-9);
    EXPECT_EQ(report.GetSlowestLap(), 1u);

    // Each segment's delta is what the two courses' speeds give over it, to the samples' 10 ms:
    // T2 loses, T1 nothing, and T3's segment the rest of the slow exit from T2.
    const sCourse fast = ThreeCorners(), slower = SlowT2();
    const auto loss = [&](double from, double to)
    {
        double time = 0.0;
        for (double d = from; d < to; d += 0.01)
            time += 0.01 / slower.SpeedAt(d) - 0.01 / fast.SpeedAt(d);
        return time;
    };
    double from = 0.0;
    for (std::size_t c = 0; c < 3; ++c)
    {
        EXPECT_NEAR(report.Get(c, 1).m_Delta, loss(from, report.Get(c, 1).m_End), 0.012) << c;
        from = report.Get(c, 1).m_End;
    }
    EXPECT_NEAR(report.Get(0, 1).m_Delta, 0.0, 0.011);
    EXPECT_GT(report.Get(1, 1).m_Delta, 0.1);
    EXPECT_EQ(report.CornersByLoss(1).front(), 1u);

    // The slow lap leaves T2 slower too: at its end the course says by how much.
    const double end = report.Get(1, 1).m_End;
    const double exitKmh = (fast.SpeedAt(end) - slower.SpeedAt(end)) * 3.6;
    ASSERT_GE(std::round(exitKmh), 1.0);
    // T3's segment carries the rest of that slow exit, with no reason of its own.
    EXPECT_EQ(report.GetCoachLine(1, false),
              wxString::Format("T2 loses %.2f s: braked 20 m earlier, 7 km/h less at the apex, "
                               "%.0f km/h less at the exit; T3 loses %.2f s",
                               report.Get(1, 1).m_Delta, std::round(exitKmh),
                               report.Get(2, 1).m_Delta));
    EXPECT_TRUE(
        report.GetReason(1, 1, true).StartsWith("braked 20 m earlier, 4 mph less at the apex"))
        << report.GetReason(1, 1, true);
    EXPECT_EQ(report.GetReason(0, 1, false), "");
    EXPECT_EQ(report.GetCoachLine(0, false),
              "The reference lap: the others are measured against it.");
    // Against the slow lap the reference gains in T2: it loses nowhere.
    cCornerReport reversed;
    reversed.Compute(*slow, {ref});
    EXPECT_EQ(reversed.GetCoachLine(1, false),
              "This lap loses no time against the reference in any corner.");
}

TEST_F(CornerTest, SpreadsNeedThreeLaps)
{
    const cLap* ref = Drive(ThreeCorners(), "ref");
    const cLap* slow = Drive(SlowT2(), "slow");
    cCornerReport two;
    two.Compute(*ref, {slow});
    double spread = -1.0;
    EXPECT_FALSE(two.GetBrakeSpread(1, spread));
    EXPECT_FALSE(two.GetMinSpeedSpread(1, spread));

    sCourse slower = SlowT2();
    slower.speeds[3] = {550.0, 45.0};
    slower.speeds[4].speed = 18.0;
    slower.pedals[1].brakeFrom = 550.0;
    const cLap* slowest = Drive(slower, "slowest");
    cCornerReport three;
    three.Compute(*ref, {slow, slowest});
    // Braking at 590, 570 and 550 m; 22, 20 and 18 m/s at the apex: a population spread of
    // sqrt(800 / 3) m and sqrt(8 / 3) m/s.
    ASSERT_TRUE(three.GetBrakeSpread(1, spread));
    EXPECT_NEAR(spread, std::sqrt(800.0 / 3.0), 0.5);
    ASSERT_TRUE(three.GetMinSpeedSpread(1, spread));
    EXPECT_NEAR(spread, std::sqrt(8.0 / 3.0), 0.02);
    // T3 is braked for by no lap.
    EXPECT_FALSE(three.GetBrakeSpread(2, spread));
}

TEST_F(CornerTest, ACornersZoneRunsFromTheEarliestBrakingPointToItsEnd)
{
    const cLap* ref = Drive(ThreeCorners(), "ref");
    const cLap* slow = Drive(SlowT2(), "slow");
    cCornerReport report;
    report.Compute(*ref, {slow});
    ASSERT_EQ(report.GetCornerCount(), 3u);
    // T1: both brake from 230 m; T2: the reference from 590 m, the slow lap from 570 m; T3 is
    // taken with a lift, so it starts where its bend does. Each within a sample.
    const double starts[3] = {230.0, 570.0, report.GetCorners()[2].m_Start};
    for (std::size_t c = 0; c < 3; ++c)
    {
        SCOPED_TRACE(c);
        const cCornerReport::sZone zone = report.GetZone(c);
        EXPECT_NEAR(zone.m_Start, starts[c], 0.45);
        EXPECT_EQ(zone.m_End, report.GetCorners()[c].m_End);
    }
    ExpectWithin(report.GetZone(2).m_Start, kT3Start - kReach, kT3Start + kReach, "T3 start");

    // Braking only once inside the bend, short of the apex: the zone is the corner's own.
    sCourse late = ThreeCorners();
    late.pedals[0] = {320.0, 331.0, 345.0};
    const cLap* lateLap = Drive(late, "late");
    cCornerReport alone;
    alone.Compute(*lateLap, {});
    ASSERT_GE(alone.GetCornerCount(), 1u);
    ASSERT_TRUE(alone.Get(0, 0).m_HasBrake);
    EXPECT_NEAR(alone.Get(0, 0).m_Brake, 320.0, 0.45);
    EXPECT_EQ(alone.GetZone(0).m_Start, alone.GetCorners()[0].m_Start);
}

TEST_F(CornerTest, ARefusedOrRepeatedLapIsNotCompared)
{
    const cLap* ref = Drive(ThreeCorners(), "ref");
    const cLap* copy = Drive(ThreeCorners(), "copy");
    cRafWriter other = SlowT2().Drive();
    other.track = "South City";
    other.config = "Classic";
    const cLap* elsewhere = Load(other, "elsewhere");
    cCornerReport report;
    report.Compute(*ref, {ref, copy, elsewhere});
    EXPECT_EQ(report.GetLapCount(), 1u);
    ASSERT_EQ(report.GetLeftOut().size(), 1u);
    EXPECT_EQ(report.GetLeftOut().front(), elsewhere);
}

TEST_F(CornerTest, AReferenceWithFewerCornersSetsTheCornersOfEveryLap)
{
    // The reference takes T3 flat out: it has two corners, the other lap three.
    sCourse flat = ThreeCorners();
    for (std::size_t k = 6; k < 9; ++k)
        flat.speeds[k].speed = 45.0;
    const cLap* ref = Drive(flat, "flat");
    const cLap* other = Drive(ThreeCorners(), "other");
    cCornerReport report;
    report.Compute(*ref, {other});
    ASSERT_EQ(report.GetCornerCount(), 2u);
    EXPECT_EQ(report.GetLapDelta(1), (lapTimes[1] - lapTimes[0]) / 1000.0);
    // T3's lift falls in the finish segment.
    EXPECT_GT(report.GetFinish(1).m_Delta, 0.05);
}

// Laps the finder can make nothing of: the report is empty and says why.
TEST_F(CornerTest, BadInputGivesAnEmptyReportAndItsStatus)
{
    const cLap* good = Drive(ThreeCorners(), "good");

    cRafWriter allEqual = ThreeCorners().Drive();
    for (sRafSample& s : allEqual.samples)
        s.x = s.y = 0.0f;
    cRafWriter outOfRange = ThreeCorners().Drive();
    outOfRange.samples[1000].speed = std::numeric_limits<float>::infinity();
    cRafWriter huge = ThreeCorners().Drive();
    huge.samples[2000].speed = 1e30f;
    cRafWriter nanPedal = ThreeCorners().Drive();
    nanPedal.samples[10].brake = std::numeric_limits<float>::quiet_NaN();

    struct sCase
    {
        const char* name;
        cRafWriter lap;
        const char* status;
    };
    const sCase cases[] = {
        {"few", lapfixture::Straight(12),
         "No corners found: the reference lap has too few samples"},
        {"dragstrip", lapfixture::Paced({{200, 20}, {400, 10}, {1000, 40}}),
         "No corners found: the path of the reference lap does not bend"},
        {"allequal", allEqual, "No corners found: the path of the reference lap does not bend"},
        {"outofrange", outOfRange,
         "No corners found: the reference lap holds values out of any physical range"},
        {"nanpedal", nanPedal,
         "No corners found: the reference lap holds values out of any physical range"},
        {"flat", lapfixture::Circle(3000, 100.0f, true),
         "No corners found: the car slows in no bend of the reference lap"},
    };
    for (const sCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        const cLap* ref = Load(c.lap, c.name);
        cCornerReport report;
        report.Compute(*ref, {good});
        EXPECT_TRUE(report.IsEmpty());
        EXPECT_EQ(report.GetCornerCount(), 0u);
        EXPECT_EQ(report.GetStatus(), c.status);
        EXPECT_EQ(report.GetCoachLine(report.GetLapCount() - 1, false), c.status);
        EXPECT_EQ(CornerCsv(report, false), "corner,lap,start_m,apex_m,end_m,brake_m,entry_speed,"
                                            "min_speed,exit_speed,time_s,delta_s\n");
    }
    // A lap with values out of range beside a good reference is left out, not measured.
    const cLap* damaged = Load(huge, "huge");
    cCornerReport report;
    report.Compute(*good, {damaged});
    EXPECT_EQ(report.GetCornerCount(), 3u);
    EXPECT_EQ(report.GetLapCount(), 1u);
    EXPECT_EQ(report.GetLeftOut().size(), 1u);
    ExpectNoBadNumber(report.GetCoachLine(0, false));
}

// What the slow course loses against the reference from one distance to another, by the two
// courses' speeds.
double CourseLoss(double from, double to)
{
    const sCourse fast = ThreeCorners();
    const sCourse slower = CornerTest::SlowT2();
    double time = 0.0;
    for (double d = from; d < to; d += 0.01)
        time += 0.01 / slower.SpeedAt(d) - 0.01 / fast.SpeedAt(d);
    return time;
}

// The samples of a lap whose distance lies in one of the stretches [from, to).
cRafWriter Keep(const cRafWriter& lap, const std::vector<std::pair<double, double>>& stretches)
{
    cRafWriter kept = lap;
    kept.samples.clear();
    for (const sRafSample& s : lap.samples)
        for (const auto& stretch : stretches)
            if (s.distance >= stretch.first && s.distance < stretch.second)
                kept.samples.push_back(s);
    return kept;
}

// A lap that does not reach a corner, or has no samples over part of it, got times made up by
// extrapolation there: two samples over half a metre lost 48.6 s in T1. Where its samples do
// not cover a corner's segment it has no figure at all; where they do, its delta is what the
// courses give. The finish and the lap time need the whole lap: the line's time is the file's
// lap time, which a clock started late, or counted on over a hole, does not meet.
TEST_F(CornerTest, ALapHasNoFigureWhereItsSamplesDoNotCoverTheSegment)
{
    const cLap* ref = Drive(ThreeCorners(), "ref");
    const cRafWriter slow = SlowT2().Drive();
    const double end = slow.trackLength;
    struct sCase
    {
        const char* name;
        cRafWriter lap;
        bool covered[4]; // T1, T2, T3 and the finish
    };
    const sCase cases[] = {
        {"whole", slow, {true, true, true, true}},
        {"two samples over half a metre",
         Keep(slow, {{100.0, 100.9}}),
         {false, false, false, false}},
        {"to 800 m", Keep(slow, {{0.0, 800.0}}), {true, true, false, false}},
        {"from 500 m", Keep(slow, {{500.0, end}}), {false, false, true, false}},
        {"a hole from 400 m to 1000 m",
         Keep(slow, {{0.0, 400.0}, {1000.0, end}}),
         {true, false, false, false}},
    };
    for (const sCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        const cLap* lap = Load(c.lap, c.name);
        cCornerReport report;
        report.Compute(*ref, {lap});
        ASSERT_EQ(report.GetCornerCount(), 3u);
        ASSERT_EQ(report.GetLapCount(), 2u);
        double from = 0.0;
        for (std::size_t corner = 0; corner < 3; ++corner)
        {
            const cCornerReport::sCornerLap& cell = report.Get(corner, 1);
            EXPECT_EQ(cell.m_Start, report.GetCorners()[corner].m_Start);
            EXPECT_EQ(cell.m_End, report.GetCorners()[corner].m_End);
            EXPECT_EQ(report.HasTime(corner, 1), c.covered[corner]) << corner;
            if (c.covered[corner])
            {
                EXPECT_NEAR(cell.m_Delta, CourseLoss(from, cell.m_End), 0.012) << corner;
            }
            from = cell.m_End;
        }
        const bool whole = c.covered[3];
        EXPECT_EQ(report.HasLapTime(1), whole);
        if (whole)
        {
            EXPECT_NEAR(report.GetFinish(1).m_Delta, CourseLoss(from, end), 0.012);
            EXPECT_NEAR(report.GetLapDelta(1), (slow.splits[0] - lapTimes[0]) / 1000.0, 1e-9);
        }
        // The reference covers its lap.
        EXPECT_TRUE(report.HasLapTime(0));
        ExpectNoBadNumber(report.GetCoachLine(1, false));
    }
}

TEST_F(CornerTest, AnUncoveredCornerIsLeftOutOfTheCoachTheSpreadsAndTheCsv)
{
    const cLap* ref = Drive(ThreeCorners(), "ref");
    const cRafWriter slow = SlowT2().Drive();
    const cLap* whole = Load(slow, "whole");
    const cLap* toT2 = Load(Keep(slow, {{0.0, 800.0}}), "to T2");
    const cLap* two = Load(Keep(slow, {{100.0, 100.9}}), "two");
    cCornerReport report;
    report.Compute(*ref, {two, toT2, whole});
    ASSERT_EQ(report.GetLapCount(), 4u);
    ASSERT_EQ(report.GetCornerCount(), 3u);

    // T2 is where the slow course loses; the lap that stops after it names nothing beyond it.
    EXPECT_TRUE(report.GetCoachLine(2, false).StartsWith("T2 loses "))
        << report.GetCoachLine(2, false);
    EXPECT_EQ(report.GetCoachLine(2, false).Find("T3"), wxNOT_FOUND)
        << report.GetCoachLine(2, false);
    EXPECT_EQ(report.GetCoachLine(1, false), "This lap's samples cover none of the corners.");
    // The slowest is the only lap with a lap time besides the reference's.
    EXPECT_EQ(report.GetSlowestLap(), 3u);
    // Sorted by its loss, a lap's uncovered corners come last, in track order.
    EXPECT_EQ(report.CornersByLoss(2), (std::vector<std::size_t>{1, 0, 2}));
    EXPECT_EQ(report.CornersByLoss(1), (std::vector<std::size_t>{0, 1, 2}));

    // Four laps, of which three cover T1 and T2 and two T3: spreads for T2 over three laps (the
    // reference's 22 m/s at the apex, the others' 20), none for T3.
    double spread = 0.0;
    ASSERT_TRUE(report.GetMinSpeedSpread(1, spread));
    EXPECT_NEAR(spread, std::sqrt(8.0 / 9.0), 0.02);
    ASSERT_TRUE(report.GetBrakeSpread(1, spread));
    EXPECT_FALSE(report.GetMinSpeedSpread(2, spread));

    const wxString csv = CornerCsv(report, false);
    ExpectNoBadNumber(csv);
    int rows = 0;
    for (const wxString& line : wxSplit(csv.BeforeLast('\n'), '\n', '\0'))
    {
        const wxArrayString f = wxSplit(line, ',', '\0');
        ASSERT_EQ(f.size(), 11u) << line;
        if (f[1] != "two" && !(f[1] == "to T2" && (f[0] == "T3" || f[0] == "finish")))
            continue;
        ++rows;
        // The corner's own start and end; no figure of the lap.
        EXPECT_FALSE(f[2].empty()) << line;
        EXPECT_FALSE(f[4].empty()) << line;
        for (const int field : {3, 5, 6, 7, 8, 9, 10})
            EXPECT_EQ(f[field], "") << line;
    }
    EXPECT_EQ(rows, 4 + 2);
}

// A lap whose distances jumped by 5000 m half-way was the reference of corners 6661 m to 7860 m
// into a track of 2170 m.
TEST_F(CornerTest, ALapWithDistancesPastTheLineIsLeftOutAndNeverTheReference)
{
    const cLap* ref = Drive(ThreeCorners(), "ref");
    cRafWriter jump = SlowT2().Drive();
    for (std::size_t m = jump.samples.size() / 2; m < jump.samples.size(); ++m)
        jump.samples[m].distance += 5000.0f;
    const cLap* jumped = Load(jump, "jump");
    // A lap may end a little past the line, as laps of another version's length do.
    cRafWriter over = SlowT2().Drive();
    over.samples.back().distance = over.trackLength + 0.5f;
    const cLap* past = Load(over, "past");

    cCornerReport report;
    report.Compute(*ref, {jumped, past});
    EXPECT_EQ(report.GetLaps(), (std::vector<const cLap*>{ref, past}));
    EXPECT_EQ(report.GetLeftOut(), (std::vector<const cLap*>{jumped}));
    EXPECT_TRUE(report.HasLapTime(1));

    cCornerReport reversed;
    reversed.Compute(*jumped, {ref});
    EXPECT_TRUE(reversed.IsEmpty());
    EXPECT_EQ(reversed.GetStatus(),
              "No corners found: the reference lap holds values out of any physical range");
}

// A first speed below zero timed the lap from -100 s, and T1 lost 100 s.
TEST_F(CornerTest, ALapWhoseFirstTimeIsBeforeTheLineIsTimedFromTheLine)
{
    const cLap* ref = Drive(ThreeCorners(), "ref");
    cRafWriter w = SlowT2().Drive();
    w.samples[0].distance = 0.4f;
    w.samples[0].speed = -0.004f;
    const cLap* lap = Load(w, "backwards");
    cCornerReport report;
    report.Compute(*ref, {lap});
    ASSERT_EQ(report.GetLapCount(), 2u);
    ASSERT_EQ(report.GetCornerCount(), 3u);
    // Both clocks start at 0 on the same samples up to T2.
    EXPECT_NEAR(report.Get(0, 1).m_Delta, 0.0, 0.0005);
    EXPECT_NEAR(report.GetLapDelta(1), (w.splits[0] - lapTimes[0]) / 1000.0, 1e-9);
}

TEST_F(CornerTest, TheCsvHasARowPerCornerAndLapThenTheFinishes)
{
    const cLap* ref = Drive(ThreeCorners(), "ref");
    const cLap* slow = Drive(SlowT2(), "slow, \"late\"");
    cCornerReport report;
    report.Compute(*ref, {slow});
    const wxString csv = CornerCsv(report, true);
    wxArrayString lines = wxSplit(csv.BeforeLast('\n'), '\n', '\0');
    ASSERT_EQ(lines.size(), 1u + 3u * 2u + 2u);
    EXPECT_TRUE(lines[1].StartsWith("T1,ref,")) << lines[1];
    EXPECT_TRUE(lines[2].StartsWith("T1,\"slow, \"\"late\"\"\",")) << lines[2];
    EXPECT_TRUE(lines[7].StartsWith("finish,ref,")) << lines[7];
    // T1 of the reference: 18 m/s at the apex is 40.3 mph; braked at 230 m; no delta.
    const wxArrayString t1 = wxSplit(lines[1], ',', '\0');
    ASSERT_EQ(t1.size(), 11u);
    EXPECT_EQ(t1[7], "40.3");
    EXPECT_NEAR(wxAtof(t1[5]), 230.0, 0.45);
    EXPECT_EQ(t1[10], "0.000");
    // T3 has no brake: an empty field.
    EXPECT_EQ(wxSplit(lines[5], ',', '\0')[5], "");
    ExpectNoBadNumber(csv);
}
} // namespace
