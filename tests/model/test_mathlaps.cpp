#include "analysis/fastestlap.h"
#include "ctempdir.h"
#include "lapfixture.h"
#include "lapdata/ccarstate.h"
#include "model/ccsvexport.h"
#include "lapdata/clap.h"
#include "math/cmathlibrary.h"
#include "model/cmgr.h"
#include "analysis/cselectionstats.h"
#include "util/cassertreport.h"

#include <wx/ffile.h>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace
{
// Laps of the manager with the user's math channels: each lap of Straight(n, speed) drives at a
// steady speed, so every channel of speed has one value a lap that the test knows.
struct MathLapsTest : testing::Test
{
    ~MathLapsTest() override { cMgr::DeleteMgr(); }

    cLap* Add(const std::string& name, float speed, int lapTime)
    {
        cRafWriter w = lapfixture::Straight(20, speed);
        w.player = name;
        w.splits[0] = lapTime;
        const wxString path = dir.File(name + ".raf");
        EXPECT_TRUE(w.Write(path));
        auto lap = std::make_unique<cLap>(name);
        lap->Load(path);
        EXPECT_TRUE(lap->IsLoaded()) << lap->GetLoadError();
        cLap* added = lap.get();
        mgr.AddLap(std::move(lap));
        return added;
    }

    static cMathLibrary Library(const std::string& text)
    {
        return cMathLibrary::FromText(wxString::FromUTF8(text.c_str()));
    }

    static int Type(const char* name) { return cMgr::GetMgr()->GetChannels().FindCode(name); }

    cMgr& mgr = *cMgr::GetMgr();
    cTempDir dir;
};
} // namespace

TEST_F(MathLapsTest, ChannelsAreNamedAfterTheBuiltInOnesAndFoundByName)
{
    mgr.SetMathLibrary(Library("double [km/h] = spd * 2\nhalf = spd / 2\n"));
    const cChannelTable& channels = mgr.GetChannels();
    EXPECT_EQ(channels.GetCount(), LOGTYPE_MATH + 2);
    EXPECT_EQ(Type("double"), LOGTYPE_MATH);
    EXPECT_EQ(channels.FindName("half"), LOGTYPE_MATH + 1);
    EXPECT_EQ(channels.GetName(LOGTYPE_MATH + 1), "half");
    EXPECT_EQ(channels.GetCode(LOGTYPE_MATH), "double");
    EXPECT_EQ(channels.GetUnit(LOGTYPE_MATH), "km/h");
    EXPECT_EQ(channels.GetUnit(LOGTYPE_MATH + 1), "");
    EXPECT_TRUE(channels.IsMath(LOGTYPE_MATH + 1));
    EXPECT_FALSE(channels.IsMath(LOGTYPE_MATH + 2));
    EXPECT_FALSE(channels.IsMath(LOGTYPE_CLUTCH));
    EXPECT_FALSE(cCarState::IsPerWheel(LOGTYPE_MATH));
    // The built-in channels are the table's as well, found in any case.
    EXPECT_EQ(channels.GetName(LOGTYPE_LATG), "Lateral G");
    EXPECT_EQ(channels.GetCode(LOGTYPE_VERTSPEED), "vws");
    EXPECT_EQ(channels.GetUnit(LOGTYPE_SUSPTRAVEL), "mm");
    EXPECT_EQ(channels.FindCode("SPD"), LOGTYPE_SPEED);
    EXPECT_EQ(channels.FindName("lateral g"), LOGTYPE_LATG);
    cAssertReport::cCapture capture;
    EXPECT_EQ(channels.GetName(LOGTYPE_MATH + 2), "");
    EXPECT_TRUE(capture.Fired("type < GetCount()"));
    // Math channels too are found in any case, as expressions find them.
    EXPECT_EQ(Type("Double"), LOGTYPE_MATH);
    EXPECT_EQ(channels.FindName("HALF"), LOGTYPE_MATH + 1);

    // A stored setting: a built-in code or a math channel's name; a name no channel has now
    // falls back to Speed; anything else is no channel.
    const struct
    {
        const char* stored;
        int type;
    } cases[] = {{"thr", LOGTYPE_THROTTLE},
                 {"half", LOGTYPE_MATH + 1},
                 {"Half", LOGTYPE_MATH + 1},
                 {"gone", LOGTYPE_SPEED},
                 {"3", -1},
                 {"", -1},
                 {"a b", -1}};
    for (const auto& c : cases)
        EXPECT_EQ(channels.FindStored(c.stored), c.type) << c.stored;
}

TEST_F(MathLapsTest, EveryLapHoldsItsValuesAndRefReadsTheFastestLap)
{
    mgr.SetMathLibrary(Library("double = spd * 2\nbehind = ref(spd) - spd\n"));
    cLap* slow = Add("slow", 10.0f, 70000);
    const float kmh = 3.6f;
    EXPECT_NEAR(slow->GetSampleValue(3, Type("double"), WHEELTYPE_FL), 72.0f, 1e-3f);
    EXPECT_NEAR(slow->GetValueAt(2.0f, Type("double"), WHEELTYPE_FL), 72.0f, 1e-3f);
    // The only lap is its own reference.
    EXPECT_NEAR(slow->GetSampleValue(3, Type("behind"), WHEELTYPE_FL), 0.0f, 1e-3f);

    // A faster lap becomes everyone's reference, and the slow lap's values are computed again.
    const unsigned before = slow->GetMathStamp();
    cLap* fast = Add("fast", 20.0f, 60000);
    EXPECT_EQ(mgr.GetMathReference(), fast);
    EXPECT_NE(slow->GetMathStamp(), before);
    EXPECT_NEAR(slow->GetSampleValue(3, Type("behind"), WHEELTYPE_FL), 10.0f * kmh, 1e-3f);
    EXPECT_NEAR(fast->GetSampleValue(3, Type("behind"), WHEELTYPE_FL), 0.0f, 1e-3f);

    // A slower lap than the reference changes nothing for the others.
    const unsigned kept = slow->GetMathStamp();
    cLap* slowest = Add("slowest", 5.0f, 80000);
    EXPECT_EQ(slow->GetMathStamp(), kept);
    EXPECT_NEAR(slowest->GetSampleValue(0, Type("behind"), WHEELTYPE_FL), 15.0f * kmh, 1e-3f);

    // The reference closed: the fastest of the others takes its place.
    mgr.RemoveLap(fast);
    EXPECT_EQ(mgr.GetMathReference(), slow);
    EXPECT_NEAR(slowest->GetSampleValue(0, Type("behind"), WHEELTYPE_FL), 5.0f * kmh, 1e-3f);
}

// The fastest lap, as ref() reads it and everything else that compares against "the fastest"
// finds it: timed laps only, the first loaded of equal times.
TEST_F(MathLapsTest, OnlyTimedLapsAreTheFastestAndTheFirstLoadedOfEqualTimes)
{
    const struct
    {
        const char* what;
        std::vector<std::pair<std::string, int>> loaded; // name and lap time (ms), in load order
        const char* fastest;
    } cases[] = {
        {"empty", {}, "none"},
        {"one timed lap", {{"only", 61000}}, "only"},
        {"the shortest time", {{"a", 62000}, {"b", 60500}, {"c", 61000}}, "b"},
        {"untimed laps below every timed one",
         {{"zero", 0}, {"slow", 64000}, {"negative", -1}, {"fast", 63000}},
         "fast"},
        {"all untimed", {{"zero", 0}, {"negative", -5000}}, "none"},
        {"a millisecond is a lap time", {{"zero", 0}, {"quick", 1}}, "quick"},
        // Name order would give "a": it sorts first in the manager.
        {"a tie goes to the lap loaded first", {{"c", 70000}, {"b", 60000}, {"a", 60000}}, "b"},
        {"a tie of the first and the last", {{"z", 60000}, {"m", 65000}, {"a", 60000}}, "z"},
    };
    const auto nameOf = [](const cLap* lap)
    { return lap != nullptr ? std::string(lap->GetName().utf8_str()) : std::string("none"); };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        mgr.Clear();
        for (const auto& [name, lapTime] : c.loaded)
            Add(name, 10.0f, lapTime);
        EXPECT_EQ(nameOf(FindFastestLap(mgr.GetLapsInLoadOrder())), c.fastest);
        EXPECT_EQ(nameOf(mgr.GetMathReference()), c.fastest);
    }
}

// A lap without a lap time counted as faster than every timed lap: ref() read it.
TEST_F(MathLapsTest, RefReadsNoLapWithoutALapTime)
{
    mgr.SetMathLibrary(Library("behind = ref(spd) - spd\n"));
    const float kmh = 3.6f;
    cLap* untimed = Add("untimed", 20.0f, 0);
    // No timed lap, no reference: not even the lap itself.
    EXPECT_EQ(mgr.GetMathReference(), nullptr);
    EXPECT_TRUE(std::isnan(untimed->GetSampleValue(3, Type("behind"), WHEELTYPE_FL)));

    cLap* slow = Add("slow", 10.0f, 70000);
    EXPECT_EQ(mgr.GetMathReference(), slow);
    EXPECT_NEAR(slow->GetSampleValue(3, Type("behind"), WHEELTYPE_FL), 0.0f, 1e-3f);
    EXPECT_NEAR(untimed->GetSampleValue(3, Type("behind"), WHEELTYPE_FL), -10.0f * kmh, 1e-3f);

    // The only timed lap closed: none again.
    mgr.RemoveLap(slow);
    EXPECT_EQ(mgr.GetMathReference(), nullptr);
    EXPECT_TRUE(std::isnan(untimed->GetSampleValue(3, Type("behind"), WHEELTYPE_FL)));
}

TEST_F(MathLapsTest, ANewLibraryIsComputedForTheLapsLoaded)
{
    cLap* lap = Add("lap", 10.0f, 60000);
    EXPECT_TRUE(std::isnan(lap->GetSampleValue(0, LOGTYPE_MATH, WHEELTYPE_FL)));
    mgr.SetMathLibrary(Library("triple = spd * 3\n"));
    EXPECT_NEAR(lap->GetSampleValue(0, Type("triple"), WHEELTYPE_FL), 108.0f, 1e-3f);
    // Replaced by another channel in the same place: the new values, not the old.
    mgr.SetMathLibrary(Library("brakes = brk\n"));
    EXPECT_NEAR(lap->GetSampleValue(0, Type("brakes"), WHEELTYPE_FL), 0.0f, 1e-6f);
    EXPECT_EQ(Type("triple"), -1);
    // Bad arithmetic gives bad values, which the views leave out; nothing throws.
    mgr.SetMathLibrary(Library("bad = sqrt(-spd)\n"));
    EXPECT_TRUE(std::isnan(lap->GetSampleValue(0, Type("bad"), WHEELTYPE_FL)));
    EXPECT_TRUE(std::isnan(lap->GetValueAt(1.5f, Type("bad"), WHEELTYPE_FL)));
    // A library without channels takes the lap's values away, which its views must hear of; a
    // second one changes nothing they would read again.
    const unsigned withValues = lap->GetMathStamp();
    mgr.SetMathLibrary(Library(""));
    const unsigned emptied = lap->GetMathStamp();
    EXPECT_NE(emptied, withValues);
    mgr.SetMathLibrary(Library("# none\n"));
    EXPECT_EQ(lap->GetMathStamp(), emptied);
}

TEST_F(MathLapsTest, SelectionStatisticsAndCsvExportTakeMathChannels)
{
    mgr.SetMathLibrary(Library("double = spd * 2\n"));
    const cLap* lap = Add("lap", 10.0f, 60000);
    const cSelectionStats stats(*lap, Type("double"), WHEELTYPE_FL, 1.0f, 3.0f);
    EXPECT_NEAR(stats.GetMean(), 72.0, 1e-3);

    const cCsvExport csv({lap}, dir.File(""));
    const wxArrayString failures = csv.Write(0.0f, 1e6f);
    ASSERT_TRUE(failures.IsEmpty()) << failures[0];
    wxString text;
    ASSERT_TRUE(wxFFile(csv.GetFiles()[0]).ReadAll(&text));
    const wxString header = text.BeforeFirst('\n');
    EXPECT_TRUE(header.EndsWith(",double")) << header;
    const wxString first = text.AfterFirst('\n').BeforeFirst('\n');
    double value = 0.0;
    ASSERT_TRUE(first.AfterLast(',').ToCDouble(&value)) << first;
    EXPECT_NEAR(value, 72.0, 1e-3) << first;
}
