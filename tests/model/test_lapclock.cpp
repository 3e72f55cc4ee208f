// The one clock of a lap: the first sample at its distance over its speed, every later one 10 ms
// a sample after it, read alike by every reader of a time in lap.

#include "lapfixture.h"
#include "loadedlaps.h"
#include "textfiles.h"
#include "analysis/csectortimes.h"
#include "analysis/cselectionstats.h"
#include "lapdata/ccarstate.h"
#include "lapdata/clap.h"
#include "lapdata/lapranges.h"
#include "math/cmathexpr.h"

#include <gtest/gtest.h>
#include <wx/tokenzr.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <memory>

namespace
{
// The largest difference between the lap's kept times and the clock worked out by hand.
double LargestDrift(const cLap& lap, double firstTime)
{
    double largest = 0.0;
    for (std::size_t m = 0; m < lap.GetStateCount(); ++m)
        largest =
            std::max(largest, std::fabs(lap.GetState(m)->m_TimeInLap - (firstTime + 0.01 * m)));
    return largest;
}

// The value of a column, by its header, in the first and only data line of a CSV text.
wxString CsvValue(const wxString& header, const wxString& line, const wxString& column)
{
    const wxArrayString names = wxStringTokenize(header, ",", wxTOKEN_RET_EMPTY_ALL);
    const wxArrayString values = wxStringTokenize(line, ",", wxTOKEN_RET_EMPTY_ALL);
    const int at = names.Index(column);
    return at >= 0 && static_cast<std::size_t>(at) < values.size() ? values[at] : wxString();
}
} // namespace

// A float summed 10 ms at a time drifted by 1.45 s over the longest lap a file can hold; counted
// from the index the clock stays to the millisecond.
TEST(LapClock, TheLongestLapAFileHoldsKeepsItsTimeToTheMillisecondForEveryReader)
{
    // 1 m past the line at 20 m/s: the first sample at 0.05 s, the last 179999 samples later.
    constexpr int kSamples = 180000;
    cRafWriter w = lapfixture::Straight(kSamples);
    w.trackLength = 40000.0f;
    w.splits[0] = 2000000;
    cLoadedLaps laps;
    const cLap* lap = laps.Load(w, "long");
    ASSERT_EQ(lap->GetStateCount(), static_cast<std::size_t>(kSamples));
    const std::size_t last = kSamples - 1;
    const double lastTime = 0.05 + 1799.99;

    EXPECT_NEAR(lap->GetState(0)->m_TimeInLap, 0.05, 1e-6);
    EXPECT_NEAR(lap->GetState(last)->m_TimeInLap, lastTime, 1e-3);
    EXPECT_LT(LargestDrift(*lap, 0.05), 1e-3);

    // The time channel, and the math channels' t, are those times, sample for sample.
    const float kept = lap->GetState(last)->m_TimeInLap;
    EXPECT_EQ(lap->GetSampleValue(last, LOGTYPE_TIME, 0), kept);
    const std::vector<float> t = cMathExpr("t").Evaluate(*lap);
    ASSERT_EQ(t.size(), static_cast<std::size_t>(kSamples));
    EXPECT_EQ(t[last], kept);
    EXPECT_EQ(t[90000], lap->GetState(90000)->m_TimeInLap);

    // The export tool's tim column of the last sample: the header, the number of lines and the
    // last line are kept of its output.
    const wxString csv = laps.Dir().Path() + "/long.csv";
    const wxString command =
        wxString::Format("\"%s\" \"%s\" | awk 'NR == 1 { print } END { print NR; print }' > \"%s\"",
                         TSC_EXPORT_TOOL, lap->GetFileName(), csv);
    ASSERT_EQ(std::system(command.utf8_str()), 0) << command;
    const wxArrayString lines = wxStringTokenize(ReadAll(csv), "\n");
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1], wxString::Format("%d", kSamples + 1));
    double tim = 0.0;
    ASSERT_TRUE(CsvValue(lines[0], lines[2], "tim").ToCDouble(&tim)) << lines[2];
    EXPECT_NEAR(tim, lastTime, 1e-3);
    EXPECT_EQ(static_cast<float>(tim), kept);

    // At a distance between samples, over a stretch and in the mini-sectors: the last 100 m
    // (from 35900.8 m to the last sample at 36000.8 m) take 5 s, and end on that clock too.
    const float end = lap->GetState(last)->m_Distance;
    EXPECT_NEAR(lap->TimeAt(end), lastTime, 1e-3);
    EXPECT_NEAR(lap->TimeAt(end - 0.1f), lastTime - 0.005, 1e-3);
    EXPECT_NEAR(cSelectionStats(*lap, LOGTYPE_SPEED, 0, end - 100.0f, end).GetTime(), 5.0, 1e-3);
    cSectorTimes times;
    times.Compute({lap}, end, 10);
    // Each tenth of 36000.8 m less the first metre, driven at 20 m/s, and the first from the line.
    EXPECT_NEAR(times.GetLaps()[0].m_MiniSectors[9], 3600.08 / 20.0, 1e-3);
    EXPECT_NEAR(times.GetLaps()[0].m_MiniSectors[0], 3600.08 / 20.0, 1e-3);
}

// A first time no lap can begin with (before the line, after the lap's own end, or of years)
// starts the clock at 0, and the loader's warning counts it among the values out of range.
TEST(LapClock, TheFirstSampleIsTimedByItsDistanceOverItsSpeedOrElseFromZero)
{
    const float kInf = std::numeric_limits<float>::infinity();
    // Straight(50): 50 samples, a lap time of 0.5 s.
    constexpr std::int32_t kLapTime = 500;
    const struct
    {
        const char* what;
        float distance;
        float speed;
        double firstTime;
        int unphysical; // values out of range, the first time's among them
        std::int32_t lapTime = kLapTime;
    } cases[] = {
        {"moving", 3.0f, 20.0f, 0.15, 0},
        {"standing at the line", 0.0f, 0.0f, 0.0, 0},
        {"standing past the line", 3.0f, 0.0f, 0.0, 0},
        // The speed, and the time it gives.
        {"speed NaN", 3.0f, std::nanf(""), 0.0, 2},
        // 3 m over an infinite speed is 0 s: only the speed is out of range.
        {"speed infinite", 3.0f, kInf, 0.0, 1},
        // 3e6 s: out of any physical range, like a time of years.
        {"speed 1e-6", 3.0f, 1e-6f, 0.0, 1},
        {"distance -inf", -kInf, 20.0f, 0.0, 2},
        // 1.6e29 s.
        {"speed 1e-30", 0.16f, 1e-30f, 0.0, 1},
        // -100 s: before the line.
        {"backwards", 1.0f, -0.01f, 0.0, 1},
        // 3 s into a lap of 0.5 s, which its 50 samples (0.49 s) bear out.
        {"after the lap's end", 3.0f, 1.0f, 0.0, 1},
        {"at the lap's end", 5.0f, 10.0f, 0.5, 0},
        // Without a lap time a lap may take a day: 30000 s is believed, 100000 s is not.
        {"no lap time, hours", 3.0f, 1e-4f, 30000.0, 0, 0},
        {"no lap time, more than a day", 3.0f, 3e-5f, 0.0, 1, 0},
    };
    cLoadedLaps laps;
    for (const auto& c : cases)
    {
        cRafWriter w = lapfixture::Straight(50);
        w.samples[0].distance = c.distance;
        w.samples[0].speed = c.speed;
        w.splits[0] = c.lapTime;
        const cLap* lap = laps.Load(w, "first");
        EXPECT_NEAR(lap->GetState(0)->m_TimeInLap, c.firstTime, 1e-6 + c.firstTime * 1e-6)
            << c.what;
        EXPECT_LT(LargestDrift(*lap, c.firstTime), 1e-6 + c.firstTime * 1e-6) << c.what;
        EXPECT_EQ(CountUnphysicalValues(*lap), c.unphysical) << c.what;
    }
}
