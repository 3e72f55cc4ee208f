#include "ctempdir.h"
#include "lapfixture.h"
#include "lapdata/clap.h"
#include "lapdata/clapclock.h"
#include "util/cassertreport.h"

#include "cbytesink.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace
{
struct LapTest : testing::Test
{
    // Writes the lap and loads it.
    std::unique_ptr<cLap> Load(const cRafWriter& w, const wxString& name = "lap")
    {
        return LoadBytes(w.Build(), name);
    }
    std::unique_ptr<cLap> LoadBytes(const std::vector<char>& bytes, const wxString& name = "lap")
    {
        const wxString path = dir.File("raf/" + name + ".raf");
        EXPECT_TRUE(cByteSink::WriteFile(path, bytes));
        auto lap = std::make_unique<cLap>(name);
        lap->Load(path);
        return lap;
    }

    cTempDir dir;
};
} // namespace

TEST_F(LapTest, ReadsHeaderCarAndSamples)
{
    cRafWriter w = lapfixture::Straight(20);
    w.player = "Fast^sDriver";
    w.version = "0.6B";
    w.driverAids = 0x42;
    w.hlvc = 2;
    w.splitCount = 3;
    w.splits[0] = 20000;
    w.splits[1] = 40000;
    w.splits[2] = 61234;
    w.finalDrive = 4.5f;
    w.gearRatio[0] = 3.3f;
    w.wheelHeaders[3].tyreRadius = 0.33f;
    w.wheelHeaders[3].tyreType = 5;
    w.wheelHeaders[0].springStiffness = 80000.0f;
    w.samples[4].throttle = 0.75f;
    w.samples[4].gear = 4;
    w.samples[4].wheels[1].load = 3210.0f;
    w.samples[4].wheels[1].tyreTemp = 100; // one hot sample raises the front right's average
    w.samples[7].x = -12.5f;

    const auto lap = Load(w, "Fast lap");
    ASSERT_TRUE(lap->IsLoaded()) << lap->GetLoadError();
    EXPECT_TRUE(lap->IsVisible());
    EXPECT_EQ(lap->GetName(), "Fast lap");
    EXPECT_EQ(lap->GetPlayer(), "Fast/Driver");
    EXPECT_EQ(lap->GetVersion(), "0.6B");
    EXPECT_EQ(lap->GetTrackCode(), "BL1");
    EXPECT_EQ(lap->GetTrackName(), "Blackwood GP Track");
    EXPECT_FLOAT_EQ(lap->GetTrackLength(), 2000.0f);
    EXPECT_EQ(lap->GetDriverAids(), 0x42);
    EXPECT_EQ(lap->GetHlvcStatus(), 2);
    EXPECT_EQ(lap->GetSplitCount(), 3);
    EXPECT_EQ(lap->GetSplitTime(1), 40000);
    EXPECT_EQ(lap->GetLapTime(), 61234);
    EXPECT_EQ(lap->GetCar().m_Name, "XF GTI");
    EXPECT_FLOAT_EQ(lap->GetCar().m_FinalDrive, 4.5f);
    EXPECT_FLOAT_EQ(lap->GetCar().m_GearRatio[0], 3.3f);
    EXPECT_EQ(lap->GetCar().m_GearCount, 5);
    EXPECT_FLOAT_EQ(lap->GetCar().m_TyreRadius[3], 0.33f);
    EXPECT_EQ(lap->GetCar().m_TyreType[3], 5);
    EXPECT_FLOAT_EQ(lap->GetCar().m_SpringStiffness[0], 80000.0f);

    ASSERT_EQ(lap->GetStateCount(), 20u);
    const cCarState* s = lap->GetState(4);
    EXPECT_FLOAT_EQ(s->m_Throttle, 0.75f);
    EXPECT_EQ(s->GetValue(LOGTYPE_GEAR, 0), 3.0f);
    EXPECT_FLOAT_EQ(s->m_TyreLoad[1], 3210.0f);
    EXPECT_NEAR(lap->GetState(0)->m_TimeInLap, 1.0f / 20.0f, 1e-6);
    EXPECT_NEAR(s->m_TimeInLap, 0.05f + 0.04f, 1e-5);
    EXPECT_FLOAT_EQ(lap->GetMinX(), -12.5f);
    EXPECT_FLOAT_EQ(lap->GetMaxX(), 0.0f);
    EXPECT_NEAR(lap->GetMaxY(), lap->GetState(19)->GetY(), 1e-5);
    EXPECT_NEAR(lap->GetAvgTyreTemp(1), (19 * 80 + 100) / 20.0f, 1e-4);
    EXPECT_NEAR(lap->GetAvgTyreTemp(0), 80.0f, 1e-4);
}

TEST_F(LapTest, StoresWheelValuesUnderTheWheelTheirPositionNames)
{
    // The file lists the wheels rear right, front left, rear left, front right.
    cRafWriter w = lapfixture::Straight(12);
    const int order[4] = {WHEELTYPE_RR, WHEELTYPE_FL, WHEELTYPE_RL, WHEELTYPE_FR};
    for (int s = 0; s < 4; ++s)
    {
        const int wheel = order[s];
        w.wheelHeaders[s].latPos = (wheel % 2) ? 0.7f : -0.7f;
        w.wheelHeaders[s].longPos = wheel < 2 ? 1.2f : -1.2f;
        w.wheelHeaders[s].suspRefLength = 0.1f * (wheel + 1);
        for (auto& sample : w.samples)
            sample.wheels[s].load = 1000.0f * (wheel + 1);
    }
    const auto lap = Load(w);
    ASSERT_TRUE(lap->IsLoaded()) << lap->GetLoadError();
    for (int wheel = 0; wheel < 4; ++wheel)
    {
        EXPECT_FLOAT_EQ(lap->GetCar().m_SuspRefLength[wheel], 0.1f * (wheel + 1)) << wheel;
        EXPECT_FLOAT_EQ(lap->GetState(3)->GetValue(LOGTYPE_TYRELOAD, wheel), 1000.0f * (wheel + 1));
    }
}

TEST_F(LapTest, RefusesDamagedAndForeignFilesWithTheirMessages)
{
    using Edit = std::function<void(cRafWriter&)>;
    const struct
    {
        const char* what;
        Edit edit;
        const char* message;
    } cases[] = {
        {"magic", [](cRafWriter& w) { w.magic = "LFSRAX"; }, "Not a RAF file"},
        {"version", [](cRafWriter& w) { w.formatVersion = -3; }, "Unknown RAF format version (-3)"},
        {"no blocks", [](cRafWriter& w) { w.SetBlockCount(0); },
         "File format error (block count = 0)"},
        {"too many blocks", [](cRafWriter& w) { w.SetBlockCount(180001); },
         "File format error (block count = 180001)"},
        {"unknown track",
         [](cRafWriter& w)
         {
             w.track = "Zandvoort";
             w.config = "GP";
         },
         "Unknown track (ZandvoortGP)"},
        {"no length", [](cRafWriter& w) { w.trackLength = 0.0f; },
         "Can't handle files for track BL1"},
        {"three wheels", [](cRafWriter& w) { w.wheelCount = 3; },
         "Can only handle cars with 4 wheels"},
        {"split count 0", [](cRafWriter& w) { w.splitCount = 0; },
         "File format error (split count = 0)"},
        {"split count 5", [](cRafWriter& w) { w.splitCount = 5; },
         "File format error (split count = 5)"},
        {"split count -1", [](cRafWriter& w) { w.splitCount = -1; },
         "File format error (split count = -1)"},
        {"more blocks than written", [](cRafWriter& w) { w.SetBlockCount(11); },
         "Unexpected end-of-file"},
        {"descending", [](cRafWriter& w) { w.samples.back().distance = 0.5f; },
         "File format error (descending distance-in-lap)"},
        {"two samples at one distance",
         [](cRafWriter& w)
         {
             w.samples.resize(2);
             w.samples[1].distance = w.samples[0].distance;
         },
         "File format error (descending distance-in-lap)"},
        {"one sample", [](cRafWriter& w) { w.samples.resize(1); },
         "File format error (one sample only)"},
    };
    for (const auto& c : cases)
    {
        cRafWriter w = lapfixture::Straight(10);
        c.edit(w);
        const auto lap = Load(w);
        EXPECT_FALSE(lap->IsLoaded()) << c.what;
        EXPECT_FALSE(lap->IsVisible()) << c.what;
        EXPECT_FALSE(lap->IsOpened()) << c.what;
        EXPECT_EQ(lap->GetLoadError(), c.message) << c.what;
    }

    cLap missing("missing");
    missing.Load(dir.File("nothing-here.raf"));
    EXPECT_EQ(missing.GetLoadError(), "Could not open file");
}

// A file cut inside the header's fields reads those it holds, a text as far as the bytes go, and
// is refused by the first check they fail; past the split times it runs out in the set-up or the
// wheel headers. A cut file is damaged, not a programming error: no assertion fires.
TEST_F(LapTest, FileCutShortInsideTheHeaderIsRefusedByTheFirstFieldMissing)
{
    const std::vector<char> whole = lapfixture::Straight(3).Build();
    const struct
    {
        std::size_t from, to; // sizes from, up to but not including to
        const char* message;
    } ranges[] = {
        {0, 6, "Not a RAF file"},
        {6, 9, "Unknown RAF format version (0)"},
        {9, 24, "File format error (block count = 0)"},
        {24, 97, "Unknown track ()"},
        // One letter of "Blackwood" names no track; two name its first configuration.
        {97, 98, "Unknown track (B)"},
        {98, 170, "Can only handle cars with 4 wheels"},
        {170, 172, "File format error (split count = 0)"},
        {172, 1024, "Unexpected end-of-file"},
    };
    for (const auto& r : ranges)
        for (std::size_t size = r.from; size < r.to; ++size)
        {
            const std::vector<char> cut(whole.begin(), whole.begin() + static_cast<long>(size));
            cAssertReport::cCapture capture;
            const auto lap = LoadBytes(cut, wxString::Format("head%zu", size));
            EXPECT_EQ(lap->GetLoadError(), r.message) << "cut at " << size;
            EXPECT_EQ(capture.Count(), 0u) << "cut at " << size;
        }
}

TEST_F(LapTest, FileCutShortInsideTheDataBlocksFailsAtAnyByte)
{
    const std::vector<char> whole = lapfixture::Straight(3).Build();
    ASSERT_EQ(whole.size(), 1024u + 3 * 192);
    // Cut inside the first block, inside the last block's wheels, and before the last
    // temperature byte (the last field of the file).
    for (const std::size_t size :
         {1100ul, 1024ul + 2 * 192 + 100, 1024ul + 2 * 192 + 64 + 3 * 32 + 28})
    {
        std::vector<char> cut(whole.begin(), whole.begin() + static_cast<long>(size));
        const auto lap = LoadBytes(cut);
        EXPECT_EQ(lap->GetLoadError(), "Unexpected end-of-file") << size;
    }
    // The last byte a wheel block is read from is the temperature at offset 28: a file that
    // ends right after it is complete.
    std::vector<char> exact(whole.begin(), whole.begin() + 1024 + 2 * 192 + 64 + 3 * 32 + 29);
    EXPECT_TRUE(LoadBytes(exact)->IsLoaded());
}

TEST_F(LapTest, OddBlockSizesAssertButNeverReadOutsideTheFile)
{
    const struct
    {
        std::size_t offset;
        std::int16_t value;
        const char* assertion;
    } cases[] = {
        {12, 0, "headerSize == 1024"},          {12, 32000, "headerSize == 1024"},
        {12, -30000, "headerSize == 1024"},     {14, 0, "blockSize == 192"},
        {14, -192, "blockSize == 192"},         {14, 1, "blockSize == 192"},
        {16, 32767, "wheelBlockSize == 32"},    {16, -32768, "wheelBlockSize == 32"},
        {18, -32000, "wheelBlockOffset == 64"}, {18, 32000, "wheelBlockOffset == 64"},
    };
    const std::vector<char> good = lapfixture::Straight(10).Build();
    for (const auto& c : cases)
    {
        std::vector<char> bytes = good;
        bytes[c.offset] = static_cast<char>(c.value & 0xff);
        bytes[c.offset + 1] = static_cast<char>((c.value >> 8) & 0xff);
        cAssertReport::cCapture capture;
        const auto lap = LoadBytes(bytes);
        EXPECT_TRUE(capture.Fired(c.assertion)) << c.offset << "=" << c.value;
        // Whatever the sizes, the load ends cleanly: loaded, or refused with a message.
        EXPECT_TRUE(lap->IsLoaded() || !lap->GetLoadError().empty()) << c.offset << "=" << c.value;
        EXPECT_FALSE(lap->IsOpened());
    }
}

TEST_F(LapTest, TrackCodeComesFromTheTableAndReversedLayoutsGetAnR)
{
    cRafWriter w = lapfixture::Straight(10);
    w.track = "Blackwood";
    w.config = "GP_REV";
    const auto lap = Load(w);
    ASSERT_TRUE(lap->IsLoaded()) << lap->GetLoadError();
    EXPECT_EQ(lap->GetTrackCode(), "BL1R");
    EXPECT_EQ(lap->GetTrackName(), "Blackwood GP Track (reverse)");

    // A code in the file that differs from the table's is kept, and reported.
    cRafWriter odd = lapfixture::Straight(10);
    odd.trackCode = "XX9";
    cAssertReport::cCapture capture;
    const auto kept = Load(odd, "odd");
    EXPECT_TRUE(kept->IsLoaded());
    EXPECT_EQ(kept->GetTrackCode(), "XX9");
    EXPECT_TRUE(capture.Fired("code == m_TrackCode"));
}

TEST_F(LapTest, FirstSampleStandingStillStartsAtTimeZero)
{
    cRafWriter w = lapfixture::Straight(10);
    w.samples[0].speed = 0.0f;
    const auto lap = Load(w);
    ASSERT_TRUE(lap->IsLoaded());
    EXPECT_EQ(lap->GetState(0)->m_TimeInLap, 0.0f);
    EXPECT_NEAR(lap->GetState(9)->m_TimeInLap, 0.09f, 1e-5);
}

// A lap of one or two samples has no neighbours to derive from, but it is a lap: it loads, and
// every look-up by distance gives its samples' values.
// A lap takes at least as long as the samples recorded on it: a lap time that they outlast by
// more than a second is no lap time, for either kind of load and for everything that reads the
// lap time (a watched lap whose header gave 1 ms became the best lap by 99 s). A longer one may
// be the rest of the lap after the last sample, and stays.
TEST_F(LapTest, ALapTimeTheSamplesOutlastIsNoLapTime)
{
    // 9801 samples at 20 m/s from 1 m: the first at 0.05 s, the last 98 s later, at 98.05 s.
    const struct
    {
        int fileTime;
        int lapTime;
        const char* text;
    } cases[] = {
        {1, 0, "no lap time (the file gives 0:00.001, the samples take 1:38.050)"},
        {97049, 0, "no lap time (the file gives 1:37.049, the samples take 1:38.050)"},
        {97050, 97050, "1:37.050"},
        {98050, 98050, "1:38.050"},
        {400000, 400000, "6:40.000"},
        // No lap time in the file: nothing to tell.
        {0, 0, "0:00.000"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.fileTime);
        cRafWriter w = lapfixture::Straight(9801);
        w.splitCount = 3;
        w.splits[0] = 30000;
        w.splits[1] = 65000;
        w.splits[2] = c.fileTime;
        const wxString path = dir.File("raf/timed.raf");
        ASSERT_TRUE(cByteSink::WriteFile(path, w.Build()));
        cLap full("timed"), summary("timed");
        full.Load(path);
        summary.Load(path, cLap::eDetail::SUMMARY);
        for (const cLap* lap : {&full, &summary})
        {
            ASSERT_TRUE(lap->IsLoaded()) << lap->GetLoadError();
            EXPECT_EQ(lap->GetLapTime(), c.lapTime);
            EXPECT_EQ(lap->GetFileLapTime(), c.fileTime);
            EXPECT_EQ(lap->GetLapTimeText(), c.text);
            EXPECT_EQ(lap->GetLapTimeNote().empty(), c.lapTime == c.fileTime);
            // The last split is the lap time; the ones before it are the file's.
            EXPECT_EQ(lap->GetSplitTime(0), 30000);
            EXPECT_EQ(lap->GetSplitTime(1), 65000);
            EXPECT_EQ(lap->GetSplitTime(2), c.lapTime);
            EXPECT_EQ(lap->GetClockLapTime(), c.lapTime > 0 ? c.lapTime : cLapClock::kNoTime);
        }
    }
}

TEST_F(LapTest, TwoSampleLapsLoadWithoutDerivedValues)
{
    for (const std::size_t count : {2u})
    {
        SCOPED_TRACE(count);
        const auto lap = Load(lapfixture::Circle(static_cast<int>(count), 30.0f, true));
        ASSERT_TRUE(lap->IsLoaded()) << lap->GetLoadError();
        ASSERT_EQ(lap->GetStateCount(), count);
        for (std::size_t i = 0; i < count; ++i)
        {
            EXPECT_EQ(lap->GetState(i)->m_Radius, 0.0f);
            EXPECT_EQ(lap->GetState(i)->m_LatAccel, 0.0f);
        }
        const cCarState* first = lap->GetState(0);
        EXPECT_EQ(lap->FindStateIndex(first->GetDistance() - 5.0f), 0u);
        EXPECT_EQ(lap->FindStateIndex(1e6f), count - 1);
        float x = 0.0f, y = 0.0f;
        lap->GetPositionAt(first->GetDistance(), x, y);
        EXPECT_EQ(x, first->GetX());
        EXPECT_EQ(y, first->GetY());
        EXPECT_EQ(lap->GetValueAt(first->GetDistance(), LOGTYPE_SPEED, 0),
                  first->GetValue(LOGTYPE_SPEED, 0));
    }
}

TEST_F(LapTest, DerivesBendsFromNeighboursFiveSamplesAway)
{
    for (const bool left : {true, false})
    {
        const auto lap = Load(lapfixture::Circle(60, 40.0f, left));
        ASSERT_TRUE(lap->IsLoaded()) << lap->GetLoadError();
        const cCarState* mid = lap->GetState(30);
        EXPECT_NEAR(mid->m_Radius, left ? -40.0f : 40.0f, 0.5f);
        EXPECT_NEAR(mid->GetValue(LOGTYPE_LATG, 0), (left ? -10.0f : 10.0f) / 9.80665f, 0.05f);
        EXPECT_NEAR(mid->GetValue(LOGTYPE_SLIPANGLE, 0), 0.0f, 0.5f);
        EXPECT_EQ(lap->GetState(0)->m_Radius, 0.0f);
        EXPECT_EQ(lap->GetState(59)->m_Radius, 0.0f);
        EXPECT_NE(lap->GetState(1)->m_Radius, 0.0f);
    }
}

TEST_F(LapTest, MiddleDistancesOutOfOrderStillLoad)
{
    cRafWriter w = lapfixture::Straight(10);
    w.samples[5].distance = 0.0f;
    EXPECT_TRUE(Load(w)->IsLoaded());
}

TEST_F(LapTest, LargestBlockCountLoads)
{
    cRafWriter w = lapfixture::Straight(180000, 50.0f);
    const auto lap = Load(w);
    ASSERT_TRUE(lap->IsLoaded()) << lap->GetLoadError();
    EXPECT_EQ(lap->GetStateCount(), 180000u);
}

TEST_F(LapTest, LooksUpByDistance)
{
    // Samples every 0.25 m from 1 m on; x grows 1 m per sample, gear steps up every 3 samples.
    cRafWriter w = lapfixture::Straight(10);
    for (int m = 0; m < 10; ++m)
    {
        w.samples[m].distance = 1.0f + 0.25f * m;
        w.samples[m].x = static_cast<float>(m);
        w.samples[m].gear = static_cast<signed char>(2 + m / 3);
    }
    const auto lap = Load(w);
    ASSERT_TRUE(lap->IsLoaded());

    const struct
    {
        float distance;
        std::size_t index;
    } indices[] = {{-5.0f, 0}, {1.0f, 0},  {1.1f, 0}, {1.25f, 0},
                   {1.26f, 1}, {3.25f, 9}, {99.0f, 9}};
    for (const auto& c : indices)
        EXPECT_EQ(lap->FindStateIndex(c.distance), c.index) << c.distance;

    float x = 0, y = 0;
    lap->GetPositionAt(1.375f, x, y);
    EXPECT_FLOAT_EQ(x, 1.5f);
    lap->GetPositionAt(0.75f, x, y); // before the first sample: extrapolated
    EXPECT_FLOAT_EQ(x, -1.0f);
    lap->GetPositionAt(50.0f, x, y);
    EXPECT_FLOAT_EQ(x, 9.0f);

    // Gear never shows a value between two gears: it switches halfway, to the later one.
    EXPECT_EQ(lap->GetValueAt(1.6f, LOGTYPE_GEAR, 0), 1.0f);
    EXPECT_EQ(lap->GetValueAt(1.625f, LOGTYPE_GEAR, 0), 2.0f);
    EXPECT_EQ(lap->GetValueAt(1.7f, LOGTYPE_GEAR, 0), 2.0f);
    EXPECT_NEAR(lap->GetValueAt(1.375f, LOGTYPE_SPEED, 0), 72.0f, 1e-3);
    EXPECT_NEAR(lap->GetValueAt(1.375f, LOGTYPE_TIME, 0), 0.065f, 1e-5);
    EXPECT_NEAR(lap->GetValueAt(99.0f, LOGTYPE_TIME, 0), 0.14f, 1e-5);
}

TEST_F(LapTest, ReadingEverySampleAtOnceGivesWhatReadingOneAtATimeGives)
{
    // More samples than the bulk read takes in one run, the last run cut short; every channel
    // at every wheel and combination, in either speed unit, and math channels: one a sample, one
    // shorter than the lap, and one the lap holds no values for.
    const auto lap = Load(lapfixture::Varied(700));
    ASSERT_TRUE(lap->IsLoaded()) << lap->GetLoadError();
    const std::size_t count = lap->GetStateCount();
    ASSERT_EQ(lap->GetDistances().size(), count);
    for (std::size_t i = 0; i < count; ++i)
        ASSERT_EQ(lap->GetDistances()[i], lap->GetState(i)->GetDistance()) << i;
    std::vector<std::vector<float>> math = {std::vector<float>(count),
                                            std::vector<float>(count / 2)};
    for (std::size_t i = 0; i < count; ++i)
        math[0][i] = 0.5f * static_cast<float>(i);
    for (std::size_t i = 0; i < count / 2; ++i)
        math[1][i] = -static_cast<float>(i);
    lap->SetMathValues(std::move(math));
    std::vector<float> values(count);
    for (const bool mph : {false, true})
    {
        cCarState::s_SpeedInMph = mph;
        for (int type = LOGTYPE_FIRST; type < LOGTYPE_MATH + 3; ++type)
            for (int wheel = 0; wheel < WHEELTYPE_LAST; ++wheel)
            {
                // The whole lap, and a part beginning and ending inside runs.
                for (const std::size_t first : {std::size_t{0}, std::size_t{37}})
                {
                    const std::size_t n = first == 0 ? count : count - 2 * first;
                    std::fill(values.begin(), values.end(), 12345.0f);
                    lap->GetSampleValues(first, n, type, wheel, values.data());
                    for (std::size_t i = 0; i < n; ++i)
                    {
                        const float one = lap->GetSampleValue(first + i, type, wheel);
                        ASSERT_EQ(std::memcmp(&one, &values[i], sizeof one), 0)
                            << "channel " << type << " wheel " << wheel << (mph ? " mph" : " km/h")
                            << " sample " << first + i << ": " << one << " one at a time, "
                            << values[i] << " at once";
                    }
                    // Nothing is written past the part.
                    if (n < count)
                    {
                        EXPECT_EQ(values[n], 12345.0f);
                    }
                }
            }
    }
    cCarState::s_SpeedInMph = false;

    // Only a full load that succeeds has them.
    cRafWriter cut = lapfixture::Straight(50);
    cut.SetBlockCount(51);
    EXPECT_TRUE(Load(cut)->GetDistances().empty());
    const wxString path = dir.File("raf/summary.raf");
    ASSERT_TRUE(lapfixture::Straight(50).Write(path));
    cLap summary("summary");
    summary.Load(path, cLap::eDetail::SUMMARY);
    ASSERT_TRUE(summary.IsLoaded());
    EXPECT_TRUE(summary.GetDistances().empty());
}

namespace
{
// How a load ended: the message, or "loaded" with what the summary shows.
std::string Outcome(const cLap& lap)
{
    if (!lap.IsLoaded())
        return std::string(lap.GetLoadError().utf8_str());
    return wxString::Format("loaded %zu blocks, x %g to %g, y %g to %g, tyres %g %g %g %g",
                            lap.GetBlockCount(), lap.GetMinX(), lap.GetMaxX(), lap.GetMinY(),
                            lap.GetMaxY(), lap.GetAvgTyreTemp(0), lap.GetAvgTyreTemp(1),
                            lap.GetAvgTyreTemp(2), lap.GetAvgTyreTemp(3))
        .ToStdString();
}
} // namespace

TEST_F(LapTest, ReadsABlockOnlyWhenEveryFieldItNeedsLiesInTheFile)
{
    // Header sizes that put the wheel blocks where the standard layout does not: before the main
    // fields, in falling order, far away, and blocks that overlap.
    const struct
    {
        std::int16_t blockSize, wheelBlockSize, wheelBlockOffset;
    } layouts[] = {{192, 32, 64}, {192, 32, -128}, {192, -32, 160}, {192, 0, 3000}, {100, 32, 64}};
    for (std::size_t k = 0; k < std::size(layouts); ++k)
    {
        const auto& l = layouts[k];
        cRafWriter w = lapfixture::Straight(3);
        w.blockSize = l.blockSize;
        w.wheelBlockSize = l.wheelBlockSize;
        w.wheelBlockOffset = l.wheelBlockOffset;
        const std::vector<char> whole = w.Build();
        // The last byte the reader needs: the end of the wheel headers, of each block's main
        // fields (64 bytes) and of each wheel block's fields (29 bytes).
        std::size_t needed = 512 + 3 * 128 + 48;
        for (int m = 0; m < 3; ++m)
        {
            const int block = 1024 + l.blockSize * m;
            needed = std::max<std::size_t>(needed, block + 64);
            for (int s = 0; s < 4; ++s)
                needed = std::max<std::size_t>(needed, block + l.wheelBlockOffset +
                                                           l.wheelBlockSize * s + 29);
        }
        ASSERT_LE(needed, whole.size());
        cAssertReport::cCapture quiet; // odd sizes assert; that is tested elsewhere
        const std::string complete = Outcome(*LoadBytes(whole));
        for (std::size_t size = needed - 200; size <= whole.size(); ++size)
        {
            const std::vector<char> cut(whole.begin(), whole.begin() + static_cast<long>(size));
            // A fresh file for each cut: rewriting one file makes the file system flush it.
            const wxString path = dir.File(wxString::Format("raf/cut%zu-%zu.raf", k, size));
            ASSERT_TRUE(cByteSink::WriteFile(path, cut));
            cLap full("cut"), summary("cut");
            full.Load(path);
            summary.Load(path, cLap::eDetail::SUMMARY);
            // A file that holds every needed byte reads as the whole file does.
            const std::string expected = size >= needed ? complete : "Unexpected end-of-file";
            EXPECT_EQ(Outcome(full), expected)
                << "block size " << l.blockSize << ", cut at " << size;
            EXPECT_EQ(Outcome(summary), expected) << "summary, cut at " << size;
        }
    }
}

TEST_F(LapTest, SummaryLoadRefusesWhatAFullLoadRefusesAndKeepsNoSamples)
{
    cRafWriter hot = lapfixture::Straight(50);
    for (auto& s : hot.samples)
        s.wheels[2].tyreTemp = 120;
    cRafWriter descending = lapfixture::Straight(50);
    descending.samples.back().distance = 0.0f;
    cRafWriter oneShort = lapfixture::Straight(50);
    oneShort.SetBlockCount(51);
    for (const cRafWriter* w : {&hot, &descending, &oneShort})
    {
        const std::vector<char> bytes = w->Build();
        const wxString path = dir.File("raf/lap.raf");
        ASSERT_TRUE(cByteSink::WriteFile(path, bytes));
        cLap full("lap"), summary("lap");
        full.Load(path);
        summary.Load(path, cLap::eDetail::SUMMARY);
        EXPECT_EQ(Outcome(summary), Outcome(full));
        EXPECT_EQ(summary.GetStateCount(), 0u);
    }
    const auto lap = Load(hot);
    EXPECT_EQ(lap->GetBlockCount(), 50u);
    EXPECT_EQ(lap->GetAvgTyreTemp(2), 120.0f);
}

TEST_F(LapTest, SamplesThatFailTheirChecksAreReportedOnceForTheLap)
{
    // Three samples inside the lap whose file gives no forward vector.
    cRafWriter w = lapfixture::Straight(20);
    for (const int m : {5, 6, 7})
        for (float& k : w.samples[m].fwd)
            k = 0.0f;
    cAssertReport::cCapture capture;
    const auto lap = Load(w);
    ASSERT_TRUE(lap->IsLoaded()) << lap->GetLoadError();
    std::vector<wxString> summaries;
    for (const auto& f : capture.Failures())
        if (f.cond == "inconsistent == 0")
            summaries.push_back(f.msg);
    ASSERT_EQ(summaries.size(), 1u);
    EXPECT_EQ(summaries[0], "3 of 20 samples fail a consistency check (forward vector not of unit "
                            "length)");
    // A sound lap reports nothing.
    capture.Clear();
    EXPECT_TRUE(Load(lapfixture::Circle(200, 40.0f, true))->IsLoaded());
    EXPECT_EQ(capture.Count(), 0u);
}

TEST_F(LapTest, DerivedValuesAreThoseOfOneSequentialPass)
{
    // Long enough for both threads to take part, cut short of a whole number of pieces.
    const cRafWriter w = lapfixture::Circle(9003, 60.0f, false);
    const auto lap = Load(w);
    ASSERT_TRUE(lap->IsLoaded()) << lap->GetLoadError();
    const std::size_t count = lap->GetStateCount();
    // Each sample derived again, in order, from copies of its neighbours five samples away.
    for (std::size_t i = 0; i < count; ++i)
    {
        const cCarState& loaded = *lap->GetState(i);
        cCarState again = loaded;
        again.m_Radius = again.m_LongAccel = again.m_LatAccel = again.m_SlipAngle = 0.0f;
        std::fill(std::begin(again.m_VertSpeed), std::end(again.m_VertSpeed), 0.0f);
        if (i > 0 && i + 1 < count)
            again.Derive(*lap->GetState(i >= 5 ? i - 5 : 0),
                         *lap->GetState(std::min(i + 5, count - 1)));
        const float a[] = {loaded.m_Radius,    loaded.m_LongAccel,    loaded.m_LatAccel,
                           loaded.m_SlipAngle, loaded.m_VertSpeed[0], loaded.m_VertSpeed[3]};
        const float b[] = {again.m_Radius,    again.m_LongAccel,    again.m_LatAccel,
                           again.m_SlipAngle, again.m_VertSpeed[0], again.m_VertSpeed[3]};
        ASSERT_EQ(std::memcmp(a, b, sizeof a), 0) << "sample " << i;
    }
    EXPECT_NEAR(lap->GetState(count / 2)->m_Radius, 60.0f, 0.5f);
}

TEST_F(LapTest, LongLapCutShortStopsBothThreads)
{
    // Long enough for both threads, cut inside the wheels of block 10000: both threads give up
    // and nothing waits forever.
    const std::vector<char> whole = lapfixture::Straight(12000).Build();
    const std::vector<char> cut(whole.begin(), whole.begin() + 1024 + 10000 * 192 + 100);
    const auto lap = LoadBytes(cut);
    EXPECT_EQ(lap->GetLoadError(), "Unexpected end-of-file");
    EXPECT_EQ(lap->GetStateCount(), 10000u); // the blocks read in full are kept
}

// A read asked to stop (the program closing while a long lap loads) ends early, also while the
// spare thread derives its samples, and fails like any read that did not finish.
TEST_F(LapTest, AReadAskedToStopEndsEarlyAndFails)
{
    const wxString path = dir.File("long.raf");
    ASSERT_TRUE(lapfixture::Straight(20000).Write(path));
    const std::atomic<bool> stop{true};
    cLap lap("long");
    lap.Load(path, cLap::eDetail::SAMPLES, &stop);
    EXPECT_FALSE(lap.IsLoaded());
    EXPECT_EQ(lap.GetLoadError(), "Loading stopped");
    EXPECT_EQ(lap.GetStateCount(), 0u);

    const std::atomic<bool> go{false};
    cLap whole("long");
    whole.Load(path, cLap::eDetail::SAMPLES, &go);
    EXPECT_TRUE(whole.IsLoaded()) << whole.GetLoadError();
    EXPECT_EQ(whole.GetStateCount(), 20000u);
}
