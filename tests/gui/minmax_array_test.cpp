// The extremes of any run of a cMinMaxArray, read from its blocks, against a plain reading of
// every value of the run: runs inside one block, across block ends at every level, at the ends of
// an array whose last blocks are partial, over values that are no number and infinities.

#include "graphs/cminmaxarray.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace
{
constexpr float kInf = std::numeric_limits<float>::infinity();

// The lowest and highest of values[first, last), leaving out what is no number.
void PlainExtremes(const std::vector<float>& values, std::size_t first, std::size_t last,
                   float& low, float& high)
{
    low = kInf;
    high = -kInf;
    for (std::size_t i = first; i < last; ++i)
    {
        if (std::isnan(values[i]))
            continue;
        low = std::min(low, values[i]);
        high = std::max(high, values[i]);
    }
}

// Values of a slow swing with single spikes up and down, stretches of NaN longer than a block of
// 16 and of 256, and infinities of both signs.
std::vector<float> Hostile(std::size_t count)
{
    std::vector<float> values(count);
    for (std::size_t i = 0; i < count; ++i)
    {
        float v = static_cast<float>(50.0 + 40.0 * std::sin(static_cast<double>(i) * 0.001));
        if (i % 1013 == 17)
            v += 500.0f;
        if (i % 1499 == 700)
            v -= 500.0f;
        if (i % 4999 == 3)
            v = kInf;
        if (i % 7001 == 5)
            v = -kInf;
        if (i % 3001 < 3 || (i >= 8192 && i < 8192 + 300) || (i >= 20000 && i < 20000 + 40))
            v = std::nanf("");
        values[i] = v;
    }
    return values;
}

// A run's extremes as the array gives them, and as reading every value gives them.
::testing::AssertionResult SameExtremes(const cMinMaxArray& array, const std::vector<float>& values,
                                        std::size_t first, std::size_t last)
{
    float low = 0.0f;
    float high = 0.0f;
    array.Find(first, last, low, high);
    float plainLow = 0.0f;
    float plainHigh = 0.0f;
    PlainExtremes(values, first, last, plainLow, plainHigh);
    if (low == plainLow && high == plainHigh)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "run " << first << " to " << last << ": " << low << " … " << high << " for "
           << plainLow << " … " << plainHigh;
}
} // namespace

TEST(MinMaxArray, EveryRunOfASmallArrayGivesTheExtremesOfItsValues)
{
    // Every run of arrays one block of blocks long, give or take, so that every combination of
    // partial blocks at both ends and the partial last block is met; in the longest, which has a
    // third level, runs whose ends step by 37 values, a step that meets every place in a block.
    // One array read again for each, longer and shorter than before: nothing of an earlier
    // reading may stay in its blocks.
    cMinMaxArray array;
    for (const std::size_t count : {600u, 33u, 257u, 0u, 256u, 1u, 16u, 255u, 5000u, 300u})
    {
        const std::vector<float> values = Hostile(count);
        array.Read(values.size(), [&values](std::size_t i) { return values[i]; });
        ASSERT_EQ(array.size(), count);
        const std::size_t step = count > 600 ? 37 : 1;
        for (std::size_t first = 0; first <= count; first += step)
            for (std::size_t last = first; last <= count; last += step)
                ASSERT_TRUE(SameExtremes(array, values, first, last)) << count << " values";
        ASSERT_TRUE(SameExtremes(array, values, 0, count)) << count << " values";
    }
}

TEST(MinMaxArray, RunsOfALongArrayGiveTheExtremesOfTheirValues)
{
    // 180001 values: four levels of blocks, the last block of each partial.
    const std::vector<float> values = Hostile(180001);
    cMinMaxArray array;
    array.Read(values.size(), [&values](std::size_t i) { return values[i]; });
    // Runs between points at and around the block ends of every level, and the array's ends.
    std::vector<std::size_t> ends = {0, values.size() - 1, values.size()};
    for (const std::size_t block : {16u, 256u, 4096u, 65536u})
        for (const std::size_t at : {block, 2 * block, 3 * block, values.size() / block * block})
            for (const std::size_t end : {at - 1, at, at + 1})
                if (end <= values.size())
                    ends.push_back(end);
    for (const std::size_t a : ends)
    {
        for (const std::size_t b : ends)
        {
            if (a <= b)
            {
                ASSERT_TRUE(SameExtremes(array, values, a, b));
            }
        }
    }
    std::uint32_t seed = 12345;
    const auto next = [&seed](std::size_t below)
    {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<std::size_t>(seed >> 8) % below;
    };
    for (int n = 0; n < 3000; ++n)
    {
        const std::size_t first = next(values.size() + 1);
        const std::size_t length = next(std::size_t(1) << (1 + next(18)));
        ASSERT_TRUE(SameExtremes(array, values, first, std::min(values.size(), first + length)));
    }
    // Past the end the run stops at the end.
    ASSERT_TRUE(SameExtremes(array, values, 170000, values.size()));
    float low = 0.0f;
    float high = 0.0f;
    array.Find(170000, values.size() + 50, low, high);
    float plainLow = 0.0f;
    float plainHigh = 0.0f;
    PlainExtremes(values, 170000, values.size(), plainLow, plainHigh);
    EXPECT_TRUE(low == plainLow && high == plainHigh);
}

TEST(MinMaxArray, ARunOfNothingButNaNHasNoExtremes)
{
    cMinMaxArray array;
    array.Read(5000, [](std::size_t) { return std::nanf(""); });
    for (const auto& [first, last] :
         {std::pair<std::size_t, std::size_t>{0, 5000}, {3, 7}, {17, 4001}})
    {
        float low = 0.0f;
        float high = 0.0f;
        array.Find(first, last, low, high);
        EXPECT_TRUE(low == kInf && high == -kInf) << first << " to " << last;
    }
}

TEST(MinMaxArray, TheBlocksCostAboutAnEighthOfTheValues)
{
    cMinMaxArray array;
    array.Read(180000, [](std::size_t) { return 1.0f; });
    const double values = 180000.0 * sizeof(float);
    EXPECT_LE(static_cast<double>(array.GetBytes()), values * 1.14);
    // Reading the values again, as a change of channel does, takes no more.
    const std::size_t bytes = array.GetBytes();
    array.Read(180000, [](std::size_t i) { return static_cast<float>(i); });
    EXPECT_EQ(array.GetBytes(), bytes);
}
