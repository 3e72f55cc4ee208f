// muParser's compiled program run a block at a time gives what muParser's own evaluation gives,
// sample for sample, bad values included, over series longer than one block.

#include "math/cmathprogram.h"

#include "math/muparserheader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace
{
// Three series with zeros, negatives, NaN and infinities among ordinary values, a little longer
// than two blocks so that the last block is a short one.
struct sSeries
{
    // The odd values overwrite ordinary ones every 97 samples in a and every 89 in b. The steps
    // share no factor, so the two seldom fall on the same sample.
    sSeries()
    {
        const double odd[] = {0.0,
                              -0.0,
                              -3.5,
                              std::numeric_limits<double>::quiet_NaN(),
                              std::numeric_limits<double>::infinity(),
                              -1e300,
                              1e-300};
        for (std::size_t i = 0; i < kCount; ++i)
        {
            a[i] = std::sin(0.01 * i) * 100.0;
            b[i] = static_cast<double>(i % 7) - 3.0;
            // Runs from 0.5 to 10.5 and gets no odd values, so ln(c) and sqrt(c) stay finite and
            // sqrt(-c) is NaN throughout.
            c[i] = 0.5 + (i % 11);
            if (i % 97 == 5)
                a[i] = odd[(i / 97) % 7];
            // Starts three places into the list to keep b out of step with a: i = 3 gives NaN and
            // i = 92 infinity, while a begins with the two zeros.
            if (i % 89 == 3)
                b[i] = odd[(i / 89 + 3) % 7];
        }
    }
    static constexpr std::size_t kCount = 2 * cMathProgram::kBlock + 37;
    // Sized before the constructor's body indexes them. The parser keeps their addresses, so they
    // must not be resized while it is in use.
    std::vector<double> a = std::vector<double>(kCount);
    std::vector<double> b = std::vector<double>(kCount);
    std::vector<double> c = std::vector<double>(kCount);
};

// There is no tolerance, so a difference in the last bit fails. NaN matches NaN whatever its bits,
// and 0.0 matches -0.0 through x == y.
bool Same(double x, double y)
{
    return (std::isnan(x) && std::isnan(y)) || std::memcmp(&x, &y, sizeof x) == 0 || x == y;
}
} // namespace

TEST(MathProgram, GivesMuParsersValuesForEveryKindOfStep)
{
    const char* const expressions[] = {
        "a / 3.6 * b / 100 - c * 0.5 + a / 1000 * b - c + 1", // the benchmark's kind
        "a",
        "7",
        "-a",
        "a^2 + b^3 - c^4",
        "a^b",
        "2 * a + 1",
        "a * 2 - 1",
        "a <= b",
        "a >= b",
        "a != b",
        "a == b",
        "a < b",
        "a > b",
        "a && b",
        "a || b",
        "a > 0 ? b : c",
        "a > 0 ? (b > 0 ? 1 : 2) : (c > 5 ? a : -a)",
        "(a > b ? a : b) * 2 + c",
        "sin(a) + cos(b) * tan(c) - sqrt(c) + abs(b) + exp(b) + ln(c) + log10(c) + sign(a)",
        "min(a, b, c) + max(a, 3) - sum(a, b, c, 1) + avg(a, b)",
        "rint(a) + rint(b)",
        "sqrt(-c) + b / 0 + ln(b)",
        "1e308 * a * 10",
        "a > 0 ? sum(a, b) : min(c, 2, b)",
        "_pi * a + _e",
    };
    sSeries s;
    for (const char* expression : expressions)
    {
        mu::Parser parser;
        parser.DefineVar("a", s.a.data());
        parser.DefineVar("b", s.b.data());
        parser.DefineVar("c", s.c.data());
        try
        {
            parser.SetExpr(expression);
            // muParser compiles on the first evaluation, so syntax errors surface here, inside the
            // try, and the bytecode is ready for Load.
            parser.Eval();
        }
        catch (const mu::ParserError& e)
        {
            ADD_FAILURE() << expression << ": " << e.GetMsg();
            continue;
        }
        std::vector<double> expected(sSeries::kCount);
        parser.Eval(expected.data(), static_cast<int>(expected.size()));

        cMathProgram program;
        // The variables' addresses come with the bytecode, which is why Run is given only the
        // output and its length.
        ASSERT_TRUE(program.Load(parser.GetByteCode())) << expression;
        // The filler makes a sample that Run leaves unwritten show up as a mismatch.
        std::vector<double> got(sSeries::kCount, 12345.0);
        program.Run(got.data(), got.size());
        // Stops after three mismatches, so one broken step does not report every sample.
        int wrong = 0;
        for (std::size_t i = 0; i < got.size() && wrong < 3; ++i)
            if (!Same(got[i], expected[i]))
            {
                ++wrong;
                ADD_FAILURE() << expression << " at " << i << ": " << got[i] << " instead of "
                              << expected[i] << " (a=" << s.a[i] << " b=" << s.b[i]
                              << " c=" << s.c[i] << ")";
            }
    }
}

// The byte code's layout is muParser's own: a program is run only for the versions it was read
// for, which the version text names before its first space.
TEST(MathProgram, RunsOnlyTheByteCodeOfTheVersionsItWasReadFor)
{
    const struct
    {
        const char* version;
        bool known;
    } cases[] = {
        {"2.3.3 (Release)", true}, {"2.3.3", true},  {"2.3.5 (Release)", false},
        {"2.3.30", false},         {"2.3", false},   {"", false},
        {" 2.3.3", false},         {"3.0.0", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(cMathProgram::IsKnownVersion(c.version), c.known) << c.version;
    // The header this was built with and the library it runs with: this build's tests are the
    // ones that compare the program with muParser, so both must be a version read for.
    EXPECT_TRUE(cMathProgram::IsKnownParser())
        << mu::ParserVersion << " / " << mu::Parser().GetVersion(mu::pviBRIEF);
}

// A step the program does not list is never run: a new operator of muParser's among the binary
// ones would otherwise give values of another.
TEST(MathProgram, RefusesAProgramWithAStepItDoesNotList)
{
    double a = 2.0;
    double b = 3.0;
    const mu::ECmdCode steps[] = {mu::cmASSIGN,  mu::cmBO,
                                  mu::cmARG_SEP, mu::cmOPRT_BIN,
                                  mu::cmSTRING,  static_cast<mu::ECmdCode>(mu::cmUNKNOWN + 1)};
    for (const mu::ECmdCode step : steps)
    {
        mu::ParserByteCode code;
        code.EnableOptimizer(false);
        code.AddVar(&a);
        code.AddVar(&b);
        code.AddOp(step);
        code.Finalize();
        cMathProgram program;
        EXPECT_FALSE(program.Load(code)) << step;
    }
    // The same program with an operator it lists runs.
    mu::ParserByteCode code;
    code.EnableOptimizer(false);
    code.AddVar(&a);
    code.AddVar(&b);
    code.AddOp(mu::cmSUB);
    code.Finalize();
    cMathProgram program;
    ASSERT_TRUE(program.Load(code));
    double result = 0.0;
    program.Run(&result, 1);
    EXPECT_EQ(result, -1.0);
    EXPECT_TRUE(program.Agrees(&result, 1));
    const double other = -1.5;
    EXPECT_FALSE(program.Agrees(&other, 1));
}
