#include "ctempdir.h"
#include "lapfixture.h"
#include "lapdata/ccarstate.h"
#include "model/ccsvexport.h"
#include "lapdata/clap.h"
#include "math/cmathlibrary.h"
#include "model/cmgr.h"
#include "analysis/cselectionstats.h"

#include <wx/ffile.h>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

namespace
{
// Laps of the manager with the user's math channels: each lap of Straight(n, speed) drives at a
// steady speed, so every channel of speed has one value a lap that the test knows.
struct MathLapsTest : testing::Test
{
    ~MathLapsTest() override
    {
        cMgr::DeleteMgr();
        cMathLibrary::SetActive(cMathLibrary());
    }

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

    static int Type(const char* name) { return cCarState::FindLogCode(name); }

    cMgr& mgr = *cMgr::GetMgr();
    cTempDir dir;
};
} // namespace

TEST_F(MathLapsTest, ChannelsAreNamedAfterTheBuiltInOnesAndFoundByName)
{
    mgr.SetMathLibrary(Library("double [km/h] = spd * 2\nhalf = spd / 2\n"));
    EXPECT_EQ(cCarState::GetLogCount(), LOGTYPE_MATH + 2);
    EXPECT_EQ(Type("double"), LOGTYPE_MATH);
    EXPECT_EQ(cCarState::FindLogName("half"), LOGTYPE_MATH + 1);
    EXPECT_EQ(cCarState::GetLogName(LOGTYPE_MATH + 1), "half");
    EXPECT_EQ(cCarState::GetLogCode(LOGTYPE_MATH), "double");
    EXPECT_TRUE(cCarState::IsMath(LOGTYPE_MATH + 1));
    EXPECT_FALSE(cCarState::IsMath(LOGTYPE_MATH + 2));
    EXPECT_FALSE(cCarState::IsPerWheel(LOGTYPE_MATH));
    // Expressions tell math channels apart by case, and so do the look-ups.
    EXPECT_EQ(Type("Double"), -1);

    // A stored setting: a built-in code or a math channel's name; a name no channel has now
    // falls back to Speed; anything else is no channel.
    const struct
    {
        const char* stored;
        int type;
    } cases[] = {{"thr", LOGTYPE_THROTTLE},
                 {"half", LOGTYPE_MATH + 1},
                 {"gone", LOGTYPE_SPEED},
                 {"3", -1},
                 {"", -1},
                 {"a b", -1}};
    for (const auto& c : cases)
        EXPECT_EQ(cCarState::FindStoredLog(c.stored), c.type) << c.stored;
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
