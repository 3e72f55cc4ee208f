#include "ctempdir.h"
#include "lapfixture.h"
#include "lapdata/ccarstate.h"
#include "lapdata/clap.h"
#include "math/cmathexpr.h"
#include "math/cmathlibrary.h"
#include "math/mathseries.h"
#include "math/muparserheader.h"
#include "util/cexception.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace
{
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Two small laps whose every value is known by hand. Speed 10 m/s throughout, so that the first
// sample's time is its distance / 10 and each next one 10 ms later.
//   lap:       dist 1, 2, 4, 7, 11    thr % 0, 10, 40, 50, 90    brk % 100, 50, 0, 0, 0
//              t 0.10, 0.11, 0.12, 0.13, 0.14; tld_fl 1000, tld_fr 2000, tld_rl 3000, tld_rr 4000
//   reference: dist 0, 5, 10          thr % 0, 20, 100
struct MathTest : testing::Test
{
    cRafWriter Writer(const std::vector<float>& dist, const std::vector<float>& thr,
                      const std::vector<float>& brk)
    {
        cRafWriter w;
        for (std::size_t i = 0; i < dist.size(); ++i)
        {
            sRafSample s;
            s.speed = 10.0f;
            s.distance = dist[i];
            s.y = dist[i];
            s.throttle = thr[i] / 100.0f;
            s.brake = brk[i] / 100.0f;
            for (int wheel = 0; wheel < 4; ++wheel)
                s.wheels[wheel].load = 1000.0f * (wheel + 1);
            w.samples.push_back(s);
        }
        return w;
    }
    std::unique_ptr<cLap> Load(const cRafWriter& w, const wxString& name)
    {
        const wxString path = dir.File(name + ".raf");
        EXPECT_TRUE(w.Write(path));
        auto lap = std::make_unique<cLap>(name);
        lap->Load(path);
        EXPECT_TRUE(lap->IsLoaded()) << lap->GetLoadError();
        return lap;
    }
    void SetUp() override
    {
        lap = Load(Writer({1, 2, 4, 7, 11}, {0, 10, 40, 50, 90}, {100, 50, 0, 0, 0}), "lap");
        reference = Load(Writer({0, 5, 10}, {0, 20, 100}, {0, 0, 0}), "reference");
    }
    // The expression's message, or empty when it compiles.
    static std::string Error(const std::string& expression, const cMathLibrary& library = {},
                             const std::string& self = "channel")
    {
        try
        {
            library.Compile(cMathChannel(self, "", wxString::FromUTF8(expression.c_str())));
        }
        catch (const cException& e)
        {
            return std::string(e.GetMessage().utf8_str());
        }
        return std::string();
    }

    cTempDir dir;
    std::unique_ptr<cLap> lap;
    std::unique_ptr<cLap> reference;
};

void ExpectValues(const std::vector<float>& got, const std::vector<double>& expected,
                  const std::string& what)
{
    ASSERT_EQ(got.size(), expected.size()) << what;
    for (std::size_t i = 0; i < got.size(); ++i)
    {
        if (std::isnan(expected[i]))
            EXPECT_TRUE(std::isnan(got[i])) << what << " sample " << i << ": " << got[i];
        else if (std::isinf(expected[i]))
            EXPECT_EQ(got[i], expected[i]) << what << " sample " << i;
        else
            EXPECT_NEAR(got[i], expected[i], 1e-3 * std::max(1.0, std::fabs(expected[i])))
                << what << " sample " << i;
    }
}

TEST_F(MathTest, ExpressionsGiveTheValuesComputedByHand)
{
    const struct
    {
        const char* expression;
        std::vector<double> expected;
    } cases[] = {
        {"thr + brk", {100, 60, 40, 50, 90}},
        {"spd / 3.6", {10, 10, 10, 10, 10}},
        {"dist", {1, 2, 4, 7, 11}},
        {"t * 100", {10, 11, 12, 13, 14}},
        {"tld_rr - tld_fl + tld_fr / tld_rl",
         {3000 + 2.0 / 3, 3000 + 2.0 / 3, 3000 + 2.0 / 3, 3000 + 2.0 / 3, 3000 + 2.0 / 3}},
        {"thr > 0 && brk > 0", {0, 1, 0, 0, 0}},
        {"brk > 0 ? thr : -1", {0, 10, -1, -1, -1}},
        {"min(thr, brk) + max(thr, 45) + abs(-1)", {46, 56, 46, 51, 91}},
        // Central differences inside, one-sided at the ends.
        {"ddt(thr)", {1000, 2000, 2000, 2500, 4000}},
        {"ddist(thr)", {10, 40.0 / 3, 8, 50.0 / 7, 10}},
        {"ddist(ddist(dist))", {0, 0, 0, 0, 0}},
        // Mean over the samples within 2 m either side.
        {"smooth(thr, 4)", {5, 50.0 / 3, 25, 50, 90}},
        {"smooth(thr, 2 * 0)", {0, 10, 40, 50, 90}},
        {"smooth(ddt(thr), 4) / 100", {15, 50.0 / 3, 20, 25, 40}},
        // The reference's values at this lap's distances, held beyond its end.
        {"ref(thr)", {4, 8, 16, 52, 100}},
        {"thr - ref(thr)", {-4, 2, 24, -2, -10}},
        {"ref(ddist(thr))", {5.2, 6.4, 8.8, 12.4, 16}},
        // Bad arithmetic: values the views leave out, no exception.
        {"1 / (thr - 10)", {-0.1, kInf, 1.0 / 30, 0.025, 0.0125}},
        {"sqrt(thr - 20)", {kNaN, kNaN, std::sqrt(20.0), std::sqrt(30.0), std::sqrt(70.0)}},
        {"exp(1000) + thr", {kInf, kInf, kInf, kInf, kInf}},
        {"-(10^400) - thr", {-kInf, -kInf, -kInf, -kInf, -kInf}},
        {"1e30 * 1e30", {kInf, kInf, kInf, kInf, kInf}},
    };
    for (const auto& c : cases)
    {
        const cMathExpr expr(c.expression);
        ExpectValues(expr.Evaluate(*lap, reference.get()), c.expected, c.expression);
    }
}

// A lap's series of a variable, read one sample at a time: "dist", "t" or a channel's code, with
// its wheel's after a '_' ("slr_fl").
std::vector<double> OneByOne(const cLap& lap, const std::string& name)
{
    std::vector<double> series;
    const std::size_t wheelAt = name.find('_');
    const int type = name == "t" ? LOGTYPE_TIME : cCarState::FindLogCode(name.substr(0, wheelAt));
    const int wheel =
        wheelAt == std::string::npos ? 0 : cCarState::FindWheelCode(name.substr(wheelAt + 1));
    for (std::size_t i = 0; i < lap.GetStateCount(); ++i)
        series.push_back(name == "dist" ? lap.GetState(i)->GetDistance()
                                        : lap.GetState(i)->GetValue(type, wheel));
    return series;
}

// muParser's value of the expression at each sample on its own, the variables given as series.
std::vector<double> OneByOne(const std::string& expression,
                             const std::vector<std::pair<std::string, std::vector<double>>>& series)
{
    std::vector<double> slots(series.size());
    mu::Parser parser;
    for (std::size_t k = 0; k < series.size(); ++k)
        parser.DefineVar(series[k].first, &slots[k]);
    parser.SetExpr(expression);
    std::vector<double> values(series.front().second.size());
    for (std::size_t i = 0; i < values.size(); ++i)
    {
        for (std::size_t k = 0; k < series.size(); ++k)
            slots[k] = series[k].second[i];
        values[i] = parser.Eval();
    }
    return values;
}

// A long lap is computed in parts, its halves on two threads: every value is the one muParser
// gives for its sample alone, at the borders of the parts and halves too, and the lap functions
// see their arguments' whole series.
TEST_F(MathTest, LongLapsGiveTheValuesOfOneSampleAtATime)
{
    // Odd, and long enough to be split.
    const auto longLap = Load(lapfixture::Varied(20011), "long");
    const auto longReference = Load(lapfixture::Varied(9000, 25.0f), "long reference");
    ASSERT_EQ(longLap->GetStateCount(), 20011u);
    const auto variables = [&longLap](std::vector<std::string> names)
    {
        std::vector<std::pair<std::string, std::vector<double>>> series;
        for (const std::string& name : names)
            series.emplace_back(name, OneByOne(*longLap, name));
        return series;
    };
    const std::vector<double> dist = OneByOne(*longLap, "dist");
    const std::vector<double> lapFunctions =
        OneByOne("a + b * c - d",
                 {{"a", mathseries::Derivative(OneByOne(*longLap, "spd"), OneByOne(*longLap, "t"))},
                  {"b", mathseries::Smooth(OneByOne(*longLap, "thr"), dist, 20.0)},
                  {"c", mathseries::AtDistances(OneByOne(*longReference, "dist"),
                                                OneByOne(*longReference, "brk"), dist)},
                  {"d", mathseries::Derivative(OneByOne(*longLap, "t"), dist)}});
    const struct
    {
        const char* expression;
        std::vector<double> expected;
    } cases[] = {
        {"spd / 3.6 * thr / 100 - brk * 0.5 + rpm / 1000 * str - t + 1",
         OneByOne("spd / 3.6 * thr / 100 - brk * 0.5 + rpm / 1000 * str - t + 1",
                  variables({"spd", "thr", "brk", "rpm", "str", "t"}))},
        {"slr_fl * tld_rr - cmb_fr + (ger > 3 ? vws_rl : san) + dist",
         OneByOne("slr_fl * tld_rr - cmb_fr + (ger > 3 ? vws_rl : san) + dist",
                  variables({"slr_fl", "tld_rr", "cmb_fr", "ger", "vws_rl", "san", "dist"}))},
        {"ddt(spd) + smooth(thr, 20) * ref(brk) - ddist(t)", lapFunctions},
    };
    for (const auto& c : cases)
    {
        const std::vector<float> got =
            cMathExpr(c.expression).Evaluate(*longLap, longReference.get());
        ASSERT_EQ(got.size(), c.expected.size());
        for (std::size_t i = 0; i < got.size(); ++i)
        {
            const float expected = static_cast<float>(c.expected[i]);
            ASSERT_TRUE(std::memcmp(&got[i], &expected, sizeof expected) == 0)
                << c.expression << " sample " << i << ": " << got[i] << ", one by one " << expected;
        }
    }
}

TEST_F(MathTest, RefWithoutAReferenceLapIsNaN)
{
    ExpectValues(cMathExpr("ref(thr) + 1").Evaluate(*lap), {kNaN, kNaN, kNaN, kNaN, kNaN},
                 "no reference");
    // The reference against itself is its own values.
    ExpectValues(cMathExpr("ref(thr)").Evaluate(*reference, reference.get()), {0, 20, 100},
                 "itself");
}

TEST_F(MathTest, MathChannelsUseOtherMathChannels)
{
    cMathLibrary library;
    library.Set(cMathChannel("pedals", "%", "thr + brk"));
    library.Set(cMathChannel("twice", "%", "pedals * 2"));
    library.Set(cMathChannel("rate", "%/s", "ddt(twice) / 1000"));
    ExpectValues(library.Compile(*library.Find("twice"))->Evaluate(*lap), {200, 120, 80, 100, 180},
                 "twice");
    // pedals 100, 60, 40, 50, 90 over t 0.10 ... 0.14
    ExpectValues(library.Compile(*library.Find("rate"))->Evaluate(*lap), {-8, -6, -1, 5, 8},
                 "rate");
}

TEST_F(MathTest, ErrorsSayWhatAndWhere)
{
    const std::string tooLong(2001, '1');
    const std::string huge = "spd" + std::string(100000, '+');
    const std::string nested = std::string(33, '(') + "spd" + std::string(33, ')');
    const std::string deepButAllowed = std::string(32, '(') + "spd" + std::string(32, ')');
    std::string manyRefs = "ddt(spd)";
    for (int i = 0; i < 16; ++i)
        manyRefs += "+ddt(spd)";
    const struct
    {
        std::string expression;
        std::string message;
    } cases[] = {
        {"spd+spdd", "Unknown variable 'spdd' at position 5"},
        {"ddt(spdd)", "Unknown variable 'spdd' at position 5"},
        {"smooth(ddt(thr), 5) + spdd", "Unknown variable 'spdd' at position 23"},
        {"spd + foo(2)", "Unknown function 'foo' at position 7"},
        {"ddt(spd", "Missing ')' for ddt at position 1"},
        {"spd * smooth(spd)", "smooth takes two arguments at position 7"},
        {"ddt(spd, 2)", "ddt takes one argument at position 1"},
        {"smooth(spd, dist)", "The window of smooth must be a number of metres, not 'dist' at "
                              "position 13"},
        {"smooth(spd, -5)", "The window of smooth must be 0 metres or more at position 13"},
        {"ref(ref(spd))",
         "ref inside ref at position 5: the reference lap has no reference of its own"},
        {"spd = 3", "Assignment '=' is not allowed at position 5 (compare with '==')"},
        {"spd, rpm", "One value expected, not a list separated by ',' at position 1"},
        {"\"spd\"", "Text in quotes is not allowed at position 1"},
        {tooLong, "Expression too long (2001 characters, at most 2000)"},
        {huge, "Expression too long (100003 characters, at most 2000)"},
        {nested, "Too deeply nested at position 33 (at most 32 levels)"},
        {deepButAllowed, ""},
        {manyRefs, "Too many uses of ddt, ddist, smooth and ref (at most 16) at position 145"},
        {"spd == 3 && rpm >= 2 && rpm <= 9 && gear != 1", "Unknown variable 'gear' at position 37"},
        {"", "Expression is empty"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Error(c.expression), c.message) << c.expression.substr(0, 60);
}

TEST_F(MathTest, CyclesAreRefusedAndRefThroughAChannelToo)
{
    cMathLibrary library;
    library.Set(cMathChannel("a", "", "b + 1"));
    library.Set(cMathChannel("b", "", "a * 2"));
    library.Set(cMathChannel("delta", "", "thr - ref(thr)"));
    EXPECT_EQ(Error("b + 1", library, "a"),
              "In math channel 'b': Math channels use each other in a cycle: a -> b -> a");
    EXPECT_EQ(library.Check(cMathChannel("self", "", "self + 1")),
              "Math channels use each other in a cycle: self -> self");
    EXPECT_EQ(Error("ref(delta)", library), "ref inside ref, through math channel 'delta'");
    EXPECT_EQ(Error("ref(thr) + delta", library), "");
}

TEST(MathLibrary, NamesClashWithNothing)
{
    cMathLibrary library;
    library.Set(cMathChannel("slip", "%", "slr_fl * 100"));
    const struct
    {
        const char* name;
        const char* message;
    } cases[] = {
        {"spd", "The name 'spd' is taken by a built-in channel or function"},
        {"slr_fl", "The name 'slr_fl' is taken by a built-in channel or function"},
        {"dist", "The name 'dist' is taken by a built-in channel or function"},
        {"sin", "The name 'sin' is taken by a built-in channel or function"},
        {"smooth", "The name 'smooth' is taken by a built-in channel or function"},
        // The channel lists find built-in channels by display name or code, in any case, before
        // math channels: a math channel of such a name could never be chosen.
        {"Speed", "The name 'Speed' is taken by the built-in channel Speed (spd)"},
        {"SPD", "The name 'SPD' is taken by the built-in channel Speed (spd)"},
        {"gear", "The name 'gear' is taken by the built-in channel Gear (ger)"},
        {"Clutch", "The name 'Clutch' is taken by the built-in channel Clutch (clu)"},
        {"slr", "The name 'slr' is taken by the built-in channel Slip ratio (slr)"},
        {"Speed2", ""},
        {"slip", "There is a math channel 'slip' already"},
        {"2fast", "The name '2fast' must begin with a letter"},
        {"_x", "The name '_x' must begin with a letter"},
        {"a-b", "The name 'a-b' may hold only letters, digits and '_'"},
        {"", "A name is needed"},
        {"overlap", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(library.Check(cMathChannel(c.name, "", "thr")), c.message) << c.name;
    // Editing a channel keeps its own name.
    EXPECT_EQ(library.Check(cMathChannel("slip", "%", "slr_fr * 100"), "slip"), "");
    // A channel that another uses cannot turn that into a cycle.
    library.Set(cMathChannel("slip2", "%", "slip * 2"));
    EXPECT_EQ(library.Check(cMathChannel("slip", "%", "slip2 / 2"), "slip"),
              "In math channel 'slip2': Math channels use each other in a cycle: slip -> slip2 "
              "-> slip");
}

// A library stored before built-in names were refused loads without the channel that would be
// shadowed; the channels that do not use it stay.
TEST(MathLibrary, StoredChannelNamedLikeBuiltInIsSkipped)
{
    cMathLibrary library;
    const wxArrayString skipped =
        library.Import("Speed [m/s] = spd / 3.6\nrpmk = rpm / 1000\nuses = Speed * 2\n");
    ASSERT_EQ(skipped.size(), 2u);
    EXPECT_EQ(skipped[0], "line 1: The name 'Speed' is taken by the built-in channel Speed (spd)");
    EXPECT_EQ(skipped[1], "line 3: Unknown variable 'Speed' at position 1");
    ASSERT_EQ(library.GetChannels().size(), 1u);
    EXPECT_EQ(library.GetChannels()[0], cMathChannel("rpmk", "", "rpm / 1000"));
}

TEST(MathLibrary, TextRoundTripsAndImportSkipsBadLines)
{
    cMathLibrary library;
    library.Set(cMathChannel("slip", "%", "100 * (slr_fl + slr_fr) / 2"));
    library.Set(cMathChannel("overlap", "", "thr > 5 && brk > 5"));
    library.Set(cMathChannel("accel", "g", "ddt(spd / 3.6) / 9.81"));
    EXPECT_EQ(cMathLibrary::FromText(library.ToText()), library);

    const wxString text = "# shared by a friend\n"
                          "\n"
                          "late = twice + 1\n" // uses a channel further down
                          "twice [%] = thr * 2\n"
                          "no equals sign\n"
                          "spd = 1\n"
                          "bad [x] = spdd + 1\n"
                          "unit [open = 1\n"
                          "  lean [deg]   =   str * 0.5  \n";
    cMathLibrary imported;
    imported.Set(cMathChannel("late", "", "0")); // replaced by the file's
    const wxArrayString skipped = imported.Import(text);
    ASSERT_EQ(skipped.size(), 4u);
    EXPECT_EQ(skipped[0], "line 5: no '=' between the name and the expression");
    EXPECT_EQ(skipped[1], "line 6: The name 'spd' is taken by a built-in channel or function");
    EXPECT_EQ(skipped[2], "line 8: the unit's ']' is missing");
    EXPECT_EQ(skipped[3], "line 7: Unknown variable 'spdd' at position 1");
    ASSERT_EQ(imported.GetChannels().size(), 3u);
    EXPECT_EQ(imported.GetChannels()[0], cMathChannel("late", "", "twice + 1"));
    EXPECT_EQ(imported.GetChannels()[1], cMathChannel("twice", "%", "thr * 2"));
    EXPECT_EQ(imported.GetChannels()[2], cMathChannel("lean", "deg", "str * 0.5"));
}
} // namespace
