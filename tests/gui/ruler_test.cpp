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

TEST(RulerLabels, LabelsArePushedInsideOrSkipped)
{
    struct
    {
        int pos, length, tick, limit, last;
        int placed;
    } const cases[] = {
        {10, 30, 25, 400, 0, 10},    // fits
        {-12, 30, 3, 400, 0, 0},     // sticks out on the left: pushed in
        {-20, 30, -5, 400, 0, -1},   // its tick is left of the ruler: skipped
        {385, 30, 399, 400, 0, 370}, // sticks out on the right: pushed in
        {395, 30, 410, 400, 0, -1},  // its tick is right of the ruler: skipped
        {50, 30, 65, 400, 60, -1},   // would overlap the previous label
        {60, 30, 75, 400, 60, 60},   // just touches it
    };
    for (const auto& c : cases)
        EXPECT_EQ(cRuler::PlaceLabel(c.pos, c.length, c.tick, c.limit, c.last), c.placed)
            << c.pos << " " << c.tick;
}
