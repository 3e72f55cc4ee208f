// Rulers: tick lengths, label decimals, and labels drawn under the graph's grid lines.

#include "graph_fixture.h"

#include "graphs/cruler.h"

using namespace graphtest;

TEST(RulerTicks, TickLengthsOfEachSubdivision)
{
    struct
    {
        int count;
        std::vector<int> lengths;
    } const cases[] = {
        {1, {6}},
        {2, {6, 2}},
        {3, {6, 2, 2}},
        {4, {6, 2, 4, 2}},
        {5, {6, 2, 2, 2, 2}},
        {6, {6, 2, 2, 4, 2, 2}},
        {8, {6, 2, 2, 2, 4, 2, 2, 2}},
        {9, {6, 2, 2, 4, 2, 2, 4, 2, 2}},
        {10, {6, 2, 2, 2, 2, 4, 2, 2, 2, 2}},
    };
    for (const auto& c : cases)
        for (int i = 0; i < c.count; ++i)
            EXPECT_EQ(cRuler::TickLength(i, c.count), c.lengths[i]) << i << " of " << c.count;
}

TEST(RulerLabels, DecimalsFollowTheStep)
{
    struct
    {
        float step;
        const char* format;
    } const cases[] = {{0.05f, "%.2f"}, {0.5f, "%.1f"}, {1.0f, "%.0f"}, {20.0f, "%.0f"},
                       {0.002f, "%.3f"}, {1000.0f, "%.0f"}};
    for (const auto& c : cases)
        EXPECT_EQ(cRuler::LabelFormat(c.step), c.format) << c.step;
}
