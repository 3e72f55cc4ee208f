#include "ctempdir.h"
#include "lapfixture.h"
#include "mathfixture.h"
#include "lapdata/ccarstate.h"
#include "lapdata/clap.h"
#include "math/cmathexpr.h"
#include "math/cmathlibrary.h"
#include "math/mathseries.h"
#include "math/muparserheader.h"
#include "util/cexception.h"
#include "util/cjobhold.h"
#include "util/cjobrunner.h"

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
    // The length of dist sets the number of samples, so thr and brk must be at least as long.
    // Pedals are given in percent and stored as fractions: 40 becomes 0.4 in the sample and reads
    // as 40 again through thr.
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
            // A different load per wheel, so that an expression reading the wrong wheel gives a
            // visibly wrong number.
            for (int wheel = 0; wheel < 4; ++wheel)
                s.wheels[wheel].load = 1000.0f * (wheel + 1);
            w.samples.push_back(s);
        }
        return w;
    }
    // Goes through a file named after the lap, so laps alive in the same test need different
    // names. The checks are EXPECT because ASSERT needs a function that returns void; after a
    // failure the lap is still returned and the test goes on with it.
    std::unique_ptr<cLap> Load(const cRafWriter& w, const wxString& name)
    {
        const wxString path = dir.File(name + ".raf");
        EXPECT_TRUE(w.Write(path));
        auto lap = std::make_unique<cLap>(name);
        lap->Load(path);
        EXPECT_TRUE(lap->IsLoaded()) << lap->GetLoadError();
        return lap;
    }
    // Runs before each test of the fixture, so a test gets freshly loaded laps.
    void SetUp() override
    {
        lap = Load(Writer({1, 2, 4, 7, 11}, {0, 10, 40, 50, 90}, {100, 50, 0, 0, 0}), "lap");
        reference = Load(Writer({0, 5, 10}, {0, 20, 100}, {0, 0, 0}), "reference");
    }
    // The expression's message, or empty when it compiles.
    static std::string Error(const std::string& expression, const cMathLibrary& library = {},
                             const std::string& self = "channel")
    {
        // Only cException counts as a refusal; another type of exception escapes and fails the
        // test. The name in self matters for cycles: the channel compiled here need not be in the
        // library, but a library channel that uses that name closes the loop.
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

    // Declared before the laps, so it is destroyed after them.
    cTempDir dir;
    std::unique_ptr<cLap> lap;
    std::unique_ptr<cLap> reference;
};

// Compares with a tolerance of 0.001, scaled up by the expected value once that exceeds 1: an
// expected 100 allows 0.1. NaN and infinity need branches of their own, since NaN equals nothing,
// not even itself, and the difference of two infinities is NaN.
void ExpectValues(const std::vector<float>& got, const std::vector<double>& expected,
                  const std::string& what)
{
    // Keeps the loop from indexing past the end of expected. A failure leaves this helper, not the
    // test that called it.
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
    // Worked through for thr: ddt at the second sample is (40 - 0) / 0.02 s = 2000, at the first
    // (10 - 0) / 0.01 s = 1000. smooth with a window of 4 takes in samples exactly 2 m away, so at
    // 2 m it averages 0, 10 and 40. ref at 7 m lies two fifths of the way from 20 to 100, which is
    // 52. 1e30 * 1e30 still fits a double and becomes infinite in the float result.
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
    // "tld_rr" splits into the code "tld" and the wheel "rr". Without a '_' the position is npos,
    // so substr takes the whole name and the wheel is 0.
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
    // Sized once and not resized afterwards: the parser keeps the address of each slot, and a
    // reallocation would leave it pointing at freed memory.
    std::vector<double> slots(series.size());
    mu::Parser parser;
    for (std::size_t k = 0; k < series.size(); ++k)
        parser.DefineVar(series[k].first, &slots[k]);
    parser.SetExpr(expression);
    // The first series sets the number of samples, so there must be at least one and the others
    // must not be shorter.
    std::vector<double> values(series.front().second.size());
    for (std::size_t i = 0; i < values.size(); ++i)
    {
        // Writing the slots is enough to move to the next sample, because Eval reads the variables
        // through the addresses given above.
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
    // Has fewer samples than the lap, 9000 against 20011, so its values have to be matched by
    // distance and not by index.
    const auto longReference = Load(lapfixture::Varied(9000, 25.0f), "long reference");
    // Makes sure the loader kept the whole lap; a shorter one might not be split, and the test
    // would then prove less than it claims.
    ASSERT_EQ(longLap->GetStateCount(), 20011u);
    // The names must cover the variables of the expression they are used with, or muParser throws
    // on the missing one. Their order does not matter.
    const auto variables = [&longLap](std::vector<std::string> names)
    {
        std::vector<std::pair<std::string, std::vector<double>>> series;
        for (const std::string& name : names)
            series.emplace_back(name, OneByOne(*longLap, name));
        return series;
    };
    const std::vector<double> dist = OneByOne(*longLap, "dist");
    // muParser alone knows no ddt, smooth, ref or ddist, so these series are computed over the
    // whole lap first and then joined as plain variables. The formula keeps the operators in the
    // order of the expression it stands for, since another order could round differently and the
    // comparison below is exact.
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
            // The expected values are doubles and the results floats, so they are narrowed before
            // their bytes are compared.
            const float expected = static_cast<float>(c.expected[i]);
            // Compares bits, not values: the last digit must agree, 0 and -0 differ, and a NaN
            // matches a NaN of the same bits. ASSERT stops at the first difference instead of
            // reporting thousands of samples.
            ASSERT_TRUE(std::memcmp(&got[i], &expected, sizeof expected) == 0)
                << c.expression << " sample " << i << ": " << got[i] << ", one by one " << expected;
        }
    }
}

TEST_F(MathTest, RefWithoutAReferenceLapIsNaN)
{
    // Leaving out the reference is no error: ref gives NaN for each sample, and adding 1 keeps it
    // NaN.
    ExpectValues(cMathExpr("ref(thr) + 1").Evaluate(*lap), {kNaN, kNaN, kNaN, kNaN, kNaN},
                 "no reference");
    // The reference against itself is its own values.
    ExpectValues(cMathExpr("ref(thr)").Evaluate(*reference, reference.get()), {0, 20, 100},
                 "itself");
}

// The channels form a chain, rate using twice and twice using pedals. The lap function in rate
// therefore has to see the whole series of twice, not one sample's value.
TEST_F(MathTest, MathChannelsUseOtherMathChannels)
{
    cMathLibrary library;
    library.Set(cMathChannel("pedals", "%", "thr + brk"));
    library.Set(cMathChannel("twice", "%", "pedals * 2"));
    // At the first sample (120 - 200) / 0.01 s / 1000 = -8, at the second (80 - 200) / 0.02 s /
    // 1000 = -6.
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
        // One position, the true one: muParser's own "(position: 9)" went with ours after it,
        // and the end of the text was counted one past its last character.
        {"(spd, rpm)", "Function arguments used without a function at position 10"},
        {"spd ? (1,2) : 3", "Function arguments used without a function at position 11"},
        {"sin(spd, 2, 3)", "Too many parameters for function \"sin\" at position 14"},
        {"spd +", "Unexpected end of expression at position 5"},
        {"1 + (", "Unexpected end of expression at position 5"},
        {"spd?rpm:", "Unexpected end of expression at position 8"},
        {"ddt(spd +)", "Unexpected end of expression at position 9"},
        {"spd rpm", "Unexpected variable \"rpm\" found at position 5"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Error(c.expression), c.message) << c.expression.substr(0, 60);
}

// Names are the same in any case: a channel's code and a math channel's name alike.
TEST_F(MathTest, VariablesAndChannelsAreFoundInAnyCase)
{
    cMathLibrary library;
    library.Set(cMathChannel("pedals", "%", "thr + brk"));
    ExpectValues(library.Compile(cMathChannel("mixed", "", "PEDALS + Thr - BRK"))->Evaluate(*lap),
                 {0, 20, 80, 100, 180}, "mixed");
    ExpectValues(cMathExpr("Dist * 2 + T").Evaluate(*lap), {2.1, 4.11, 8.12, 14.13, 22.14},
                 "dist and t");
    EXPECT_EQ(library.Check(cMathChannel("Pedals", "", "1")),
              "There is a math channel 'pedals' already");
    EXPECT_EQ(library.FindIndex("PEDALS"), 0);
    // The other spelling of the channel being edited is the channel itself.
    EXPECT_EQ(library.Check(cMathChannel("Pedals", "", "thr"), "pedals"), "");
    EXPECT_EQ(library.Check(cMathChannel("again", "", "Again + 1")),
              "Math channels use each other in a cycle: again -> Again");
}

TEST_F(MathTest, CyclesAreRefusedAndRefThroughAChannelToo)
{
    cMathLibrary library;
    library.Set(cMathChannel("a", "", "b + 1"));
    library.Set(cMathChannel("b", "", "a * 2"));
    library.Set(cMathChannel("delta", "", "thr - ref(thr)"));
    // Compiling a leads to b and back to a. The message names b, the channel in which the loop
    // closes, and then lists the whole path.
    EXPECT_EQ(Error("b + 1", library, "a"),
              "In math channel 'b': Math channels use each other in a cycle: a -> b -> a");
    EXPECT_EQ(library.Check(cMathChannel("self", "", "self + 1")),
              "Math channels use each other in a cycle: self -> self");
    // The expression holds a single ref; the second one is inside delta. Using delta beside a ref,
    // as in the next check, is allowed because neither then encloses the other.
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
        {"SLIP", "There is a math channel 'slip' already"},
        // Expressions find these in any case, so a name in another case would be shadowed.
        {"Dist", "The name 'Dist' is taken by a built-in channel or function"},
        {"T", "The name 'T' is taken by a built-in channel or function"},
        {"Smooth", "The name 'Smooth' is taken by a built-in channel or function"},
        {"SIN", "The name 'SIN' is taken by a built-in channel or function"},
        {"Slr_FL", "The name 'Slr_FL' is taken by a built-in channel or function"},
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
    // Covers a channel without a unit as well as channels with one.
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
    // Must hold before the entries are indexed.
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

namespace
{
std::vector<cMathChannel> Channels(const wxString& text)
{
    std::vector<cMathChannel> channels;
    for (const wxString& line : wxSplit(text, '\n', '\0'))
    {
        cMathChannel channel;
        wxString error;
        if (cMathChannel::FromLine(line, channel, error))
            channels.push_back(channel);
    }
    return channels;
}
} // namespace

// Eight levels of five, the most the language allows: 40 channels compiled once each, however
// many paths lead through them (78125 from each top channel), and computed once each a lap. The
// library's cost followed the paths: a minute to compile on a lap of two samples.
TEST_F(MathTest, ChannelsUsingChannelsCostWhatTheChannelsDoNotThePathsThroughThem)
{
    const wxString text = mathfixture::LayeredLibrary(8, "thr");
    std::size_t before = cMathExpr::GetCompileCount();
    wxArrayString notes;
    const cMathLibrary library = cMathLibrary::FromSettings(text, notes);
    EXPECT_TRUE(notes.empty()) << notes[0];
    EXPECT_EQ(cMathExpr::GetCompileCount() - before, 40u);

    // As trackscope-export takes them, one --channel after the other: each checked and then
    // kept, two compiles a channel.
    before = cMathExpr::GetCompileCount();
    cMathLibrary added;
    for (const cMathChannel& channel : Channels(text))
    {
        ASSERT_EQ(added.Check(channel), "") << channel.ToLine();
        added.Set(channel);
    }
    EXPECT_EQ(cMathExpr::GetCompileCount() - before, 80u);
    EXPECT_EQ(added, library);

    // An edit of a channel of the first level is checked by compiling it and the 35 channels
    // above it, which all use it.
    before = cMathExpr::GetCompileCount();
    EXPECT_EQ(library.Check(cMathChannel("l0c2", "", "brk"), "l0c2"), "");
    EXPECT_EQ(cMathExpr::GetCompileCount() - before, 36u);
    // One of the top level touches nothing else.
    before = cMathExpr::GetCompileCount();
    EXPECT_EQ(library.Check(cMathChannel("l7c2", "", "brk"), "l7c2"), "");
    EXPECT_EQ(cMathExpr::GetCompileCount() - before, 1u);

    // Computed once each: one block of samples a channel.
    cJobHold blocks(cMathExpr::kBlockPoint, cJobHold::HOLD_UNTILCANCELLED, 0);
    cJobRunner runner;
    std::vector<std::vector<float>> values;
    runner.Wait(runner.Queue([&](cJob& job)
                             { values = library.Evaluate(*lap, nullptr, false, &job); },
                             cJobRunner::JOBKIND_BOUNDED));
    EXPECT_EQ(blocks.GetArrivals(), 40u);
    ASSERT_EQ(values.size(), 40u);
    // thr 0, 10, 40, 50, 90
    ExpectValues(values[5 + 3], {10, 60, 210, 260, 460}, "level 1");
    ExpectValues(values[35 + 4], {156250, 937500, 3281250, 4062500, 7187500}, "level 7");

    // A ninth level is one too deep.
    EXPECT_EQ(library.Check(cMathChannel("top", "", "l7c0 * 2")),
              "Math channels use each other more than 8 deep: top -> l7c0 -> l6c0 -> l5c0 -> "
              "l4c0 -> l3c0 -> l2c0 -> l1c0 -> l0c0");
}

// Whatever the order the compiles meet them in, the channels of a chain too long fail, and those
// short enough compile.
TEST(MathLibrary, AChainTooLongFailsFromTheTopDownWhateverItsOrder)
{
    for (const bool topFirst : {false, true})
    {
        wxString text;
        for (int n = 0; n < 12; ++n)
        {
            const int link = topFirst ? 11 - n : n;
            text += link == 0 ? wxString("c0 = spd\n")
                              : wxString::Format("c%d = c%d + 1\n", link, link - 1);
        }
        wxArrayString notes;
        const cMathLibrary library = cMathLibrary::FromSettings(text, notes);
        ASSERT_EQ(library.GetChannels().size(), 12u);
        for (std::size_t i = 0; i < 12; ++i)
        {
            const int link = topFirst ? 11 - static_cast<int>(i) : static_cast<int>(i);
            // c7 reaches 8 channels deep: itself and c6 ... c0.
            EXPECT_EQ(library.GetCompiled(i) != nullptr, link <= 7)
                << "c" << link << " " << topFirst;
        }
        EXPECT_EQ(library.GetProblem(topFirst ? 3 : 8),
                  "Math channels use each other more than 8 deep: c8 -> c7 -> c6 -> c5 -> c4 -> "
                  "c3 -> c2 -> c1 -> c0");
    }
}

// A channel deleted while others use it: they are named, and they stay with their definitions,
// saying why they give nothing, until a channel of that name is back.
TEST_F(MathTest, AChannelOthersUseIsNamedAndTheyKeepTheirDefinitionsWithoutIt)
{
    cMathLibrary library = cMathLibrary::FromText("base = thr\n"
                                                  "twice = base * 2\n"
                                                  "other = brk\n"
                                                  "more = twice + other\n");
    EXPECT_EQ(library.GetUsers("base"), wxSplit("twice,more", ','));
    EXPECT_EQ(library.GetUsers("BASE"), wxSplit("twice,more", ','));
    EXPECT_TRUE(library.GetUsers("more").empty());
    EXPECT_EQ(library.GetUsers("other"), wxSplit("more", ','));

    library.Remove("base");
    ASSERT_EQ(library.GetChannels().size(), 3u);
    EXPECT_EQ(library.GetProblem(0), "Unknown variable 'base' at position 1");
    EXPECT_EQ(library.GetProblem(2), "In math channel 'twice': Unknown variable 'base' at "
                                     "position 1");
    EXPECT_TRUE(library.GetProblem(1).empty());
    const std::vector<std::vector<float>> values = library.Evaluate(*lap, nullptr, false);
    EXPECT_TRUE(values[0].empty());
    ExpectValues(values[1], {100, 50, 0, 0, 0}, "other");
    EXPECT_TRUE(library.ToText().Contains("twice = base * 2\n"));
    EXPECT_TRUE(library.ToText().Contains("more = twice + other\n"));

    library.Set(cMathChannel("Base", "", "thr + 1"));
    EXPECT_TRUE(library.GetProblem(0).empty());
    ExpectValues(library.Evaluate(*lap, nullptr, false)[2], {102, 72, 82, 102, 182}, "more");
}

// The settings keep every definition: a channel that does not compile stays, and says so once;
// only lines that are no channel, or a second channel of a name, are left out.
TEST(MathLibrary, TheSettingsLoseNoDefinitionAndSayWhatGivesNoValues)
{
    wxArrayString notes;
    const cMathLibrary library = cMathLibrary::FromSettings("uses = base * 2\n"
                                                            "fine [km/h] = spd\n"
                                                            "no equals sign\n"
                                                            "gain = 1\n"
                                                            "Gain = 2\n"
                                                            "circle = round + 1\n"
                                                            "round = circle * 2\n",
                                                            notes);
    ASSERT_EQ(library.GetChannels().size(), 5u);
    EXPECT_EQ(library.GetChannels()[0], cMathChannel("uses", "", "base * 2"));
    EXPECT_EQ(library.GetChannels()[2], cMathChannel("gain", "", "1"));
    EXPECT_EQ(notes,
              wxSplit("Math channels in the settings, line 3: no '=' between the name and the "
                      "expression: the line is left out\n"
                      "Math channels in the settings, line 5: There is a math channel 'gain' "
                      "already: the line is left out\n"
                      "Math channel 'uses' shows no values: Unknown variable 'base' at position 1\n"
                      "Math channel 'circle' shows no values: In math channel 'round': Math "
                      "channels use each other in a cycle: circle -> round -> circle\n"
                      "Math channel 'round' shows no values: Math channels use each other in a "
                      "cycle: circle -> round -> circle",
                      '\n'));
    // Written back as it was read, but for what was left out.
    wxArrayString again;
    EXPECT_EQ(cMathLibrary::FromSettings(library.ToText(), again), library);
    EXPECT_TRUE(library.ToText().Contains("uses = base * 2\n"));
}

// A second channel of a name in another case was taken too: the graphs found one and their
// choices showed the other.
TEST(MathLibrary, TheSameNameInAnotherCaseIsTheSameChannel)
{
    wxArrayString notes;
    const cMathLibrary library = cMathLibrary::FromSettings("gain = 1\nGain = 2\n", notes);
    ASSERT_EQ(library.GetChannels().size(), 1u);
    EXPECT_EQ(notes, wxSplit("Math channels in the settings, line 2: There is a math channel "
                             "'gain' already: the line is left out",
                             '\n'));
}

// A library holds 256 channels, each of which costs every lap 4 bytes a sample; a file of 10000
// took minutes to import and gigabytes to hold. Only what fits is compiled.
TEST(MathLibrary, ALibraryHoldsAtMost256ChannelsAndSaysWhatWasLeftOut)
{
    wxString text;
    for (int n = 0; n < 10000; ++n)
        text += wxString::Format("c%d = spd + %d\n", n, n);
    const std::size_t before = cMathExpr::GetCompileCount();
    cMathLibrary library;
    library.Set(cMathChannel("mine", "", "thr"));
    const wxArrayString skipped = library.Import(text);
    EXPECT_EQ(cMathExpr::GetCompileCount() - before, 1u + 255u);
    ASSERT_EQ(library.GetChannels().size(), 256u);
    EXPECT_EQ(library.GetChannels().back(), cMathChannel("c254", "", "spd + 254"));
    EXPECT_EQ(skipped, wxSplit("line 256: 9745 channel(s) from this line on were left out: a "
                               "library holds at most 256",
                               '\n'));
    EXPECT_EQ(library.Check(cMathChannel("one", "", "1")),
              "A library holds at most 256 math channels");
    // A channel of the library may still change, and one may go for another.
    EXPECT_EQ(library.Check(cMathChannel("c3", "", "1"), "c3"), "");
    library.Remove("c3");
    EXPECT_EQ(library.Check(cMathChannel("one", "", "1")), "");
    // A file that only replaces channels needs no room.
    EXPECT_TRUE(library.Import("c0 = 0\nmine = 1\n").empty());
}

TEST(MathLibrary, AFileIsReadAsUtf8LineByLineSkippingLinesThatAreNot)
{
    const std::string bytes = "slip [%] = slr_fl * 100\n"
                              "bad\xff\xfe = 1\n"
                              "lean [\xc2\xb0] = str\r\n" // a degree sign, and a line end of two
                              "\x80\x81\x82\x83\n"
                              "overlap = thr > 5 && brk > 5";
    cMathLibrary library;
    EXPECT_EQ(library.ImportUtf8(bytes),
              wxSplit("line 2: not UTF-8 text\nline 4: not UTF-8 text", '\n'));
    ASSERT_EQ(library.GetChannels().size(), 3u);
    EXPECT_EQ(library.GetChannels()[1],
              cMathChannel("lean", wxString::FromUTF8("\xc2\xb0"), "str"));
    EXPECT_EQ(library.GetChannels()[2].GetName(), "overlap");
}

// A file's channel that would make one of the library fail is left out, and the library's own
// stays; the others of the file are taken.
TEST(MathLibrary, ImportLeavesOutAChannelThatWouldBreakOneOfTheLibrary)
{
    cMathLibrary library = cMathLibrary::FromText("twice = spd * 2\nbehind = ref(twice)\n");
    const wxArrayString skipped = library.Import("twice = ref(spd)\nextra = thr\n");
    EXPECT_EQ(skipped, wxSplit("line 1: Math channel 'behind' would fail: ref inside ref, "
                               "through math channel 'twice'",
                               '\n'));
    ASSERT_EQ(library.GetChannels().size(), 3u);
    EXPECT_EQ(library.GetChannels()[0], cMathChannel("twice", "", "spd * 2"));
    EXPECT_TRUE(library.GetProblem(1).empty());
    EXPECT_EQ(library.GetChannels()[2], cMathChannel("extra", "", "thr"));
}

// Which values a lap may keep while a new library computes: those of a channel whose definition,
// and that of every channel it uses, is the same.
TEST(MathLibrary, AChannelIsUnchangedOnlyWithEverythingItUses)
{
    const cMathLibrary before = cMathLibrary::FromText("p = thr\nq = p * 2\nr = spd\ns = q + r\n");
    const cMathLibrary after = cMathLibrary::FromText("r = spd\nq = p * 2\np = brk\ns = q + r\n");
    EXPECT_EQ(after.FindUnchanged(before), (std::vector<int>{2, -1, -1, -1}));
    EXPECT_EQ(cMathLibrary::FromText(before.ToText()).FindUnchanged(before),
              (std::vector<int>{0, 1, 2, 3}));
    cMathLibrary edited = before;
    edited.Set(cMathChannel("r", "", "spd + 1"), "r");
    EXPECT_EQ(edited.FindUnchanged(before), (std::vector<int>{0, 1, -1, -1}));
}
