// A lap's mask draws a line a run of pixels at a time (a short line inside the picture as a
// pattern worked out once, any other run by run, a steep one into a mask on its side): it must
// light exactly the pixels the picture's own rule lights pixel by pixel, whatever the line's
// direction, length and place.

#include "graphs/clitmask.h"
#include "graphs/crasterline.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace
{
struct sLine
{
    int x0;
    int y0;
    int x1;
    int y1;
};

std::string Describe(const wxSize& size, const sLine& l)
{
    return std::to_string(size.x) + "x" + std::to_string(size.y) + ": (" + std::to_string(l.x0) +
           "," + std::to_string(l.y0) + ")-(" + std::to_string(l.x1) + "," + std::to_string(l.y1) +
           ")";
}

// The plain rule, a pixel at a time.
std::set<std::size_t> RuleLights(const wxSize& size, const std::vector<sLine>& lines)
{
    std::set<std::size_t> lit;
    for (const sLine& l : lines)
        cRasterLine::Draw(l.x0, l.y0, l.x1, l.y1, 0, size.x, size.y,
                          [&lit](std::ptrdiff_t i) { lit.insert(static_cast<std::size_t>(i)); });
    return lit;
}

std::set<std::size_t> MaskLights(const wxSize& size, const std::vector<sLine>& lines, bool polyline)
{
    cLitMask mask;
    EXPECT_TRUE(mask.Begin(size));
    if (polyline)
    {
        std::vector<wxPoint> points;
        for (const sLine& l : lines)
            points.insert(points.end(), {wxPoint(l.x0, l.y0), wxPoint(l.x1, l.y1)});
        mask.Polyline(points);
    }
    else
        for (const sLine& l : lines)
            mask.Line(l.x0, l.y0, l.x1, l.y1);
    mask.End();
    std::set<std::size_t> lit;
    mask.ForEachLit([&lit](std::size_t i) { lit.insert(i); });
    return lit;
}

// Lines of the length in sixteen directions, every octant and the axes and diagonals between
// them, each from the start and toward it.
std::vector<sLine> Fan(int x, int y, int length)
{
    std::vector<sLine> lines;
    const int third = length / 3;
    const int steps[][2] = {{length, 0},  {length, third},   {length, length},   {third, length},
                            {0, length},  {-third, length},  {-length, length},  {-length, third},
                            {-length, 0}, {-length, -third}, {-length, -length}, {-third, -length},
                            {0, -length}, {third, -length},  {length, -length},  {length, -third}};
    for (const auto& s : steps)
    {
        lines.push_back({x, y, x + s[0], y + s[1]});
        lines.push_back({x + s[0], y + s[1], x, y});
    }
    return lines;
}
} // namespace

TEST(LitMaskLines, EachLineLightsThePixelsOfThePlainRule)
{
    // Sizes that fill no whole word nor whole eight pixels, and one of whole words.
    const wxSize sizes[] = {wxSize(150, 131), wxSize(67, 61), wxSize(128, 64)};
    // Short lines (drawn from patterns up to 63 pixels), the first lengths beyond, long ones.
    const int lengths[] = {0, 1, 2, 62, 63, 64, 65, 129, 1000};
    for (const wxSize& size : sizes)
    {
        // Starts inside, on word boundaries and beside them, on every edge and outside each.
        const wxPoint starts[] = {
            {size.x / 2, size.y / 2}, {63, 5},           {64, size.y - 1}, {0, 0},
            {size.x - 1, size.y - 1}, {size.x - 1, 0},   {0, size.y - 1},  {-3, size.y / 3},
            {size.x + 4, 7},          {size.x / 3, -40}, {9, size.y + 70}, {-2000, -1500}};
        for (const int length : lengths)
            for (const wxPoint& start : starts)
                for (const sLine& line : Fan(start.x, start.y, length))
                {
                    const std::vector<sLine> one = {line};
                    ASSERT_EQ(MaskLights(size, one, false), RuleLights(size, one))
                        << Describe(size, line);
                }
    }
}

TEST(LitMaskLines, ManyLinesAndPolylinesLightThePixelsOfThePlainRule)
{
    // A cloud of lines of every length, most inside, some reaching far outside, drawn one by one
    // and as one polyline: runs that overlap and touch, steep and flat lines crossing.
    for (const wxSize& size : {wxSize(200, 170), wxSize(333, 97)})
    {
        unsigned noise = 77u;
        const auto next = [&noise](int range)
        {
            noise = noise * 1103515245u + 12345u;
            return static_cast<int>((noise >> 8) % static_cast<unsigned>(range));
        };
        std::vector<sLine> lines;
        for (int n = 0; n < 3000; ++n)
        {
            const int spread = n % 7 == 0 ? 300 : 0;
            const int x = next(size.x + 2 * spread) - spread;
            const int y = next(size.y + 2 * spread) - spread;
            const int reach = n % 5 == 0 ? 200 : 70;
            lines.push_back(
                {x, y, x + next(2 * reach + 1) - reach, y + next(2 * reach + 1) - reach});
        }
        const std::set<std::size_t> expected = RuleLights(size, lines);
        EXPECT_EQ(MaskLights(size, lines, false), expected) << size.x << "x" << size.y;
        // As a polyline: each line's end joined to the next line's start as well.
        std::vector<sLine> joined;
        for (std::size_t i = 0; i < lines.size(); ++i)
        {
            joined.push_back(lines[i]);
            if (i + 1 < lines.size())
                joined.push_back({lines[i].x1, lines[i].y1, lines[i + 1].x0, lines[i + 1].y0});
        }
        EXPECT_EQ(MaskLights(size, lines, true), RuleLights(size, joined))
            << size.x << "x" << size.y;
    }
}

TEST(LitMaskLines, PositionsFarOutsideAreHeldAsThePlainRuleHoldsThem)
{
    // Damaged values put points a billion pixels away; both drawings hold them alike.
    const wxSize size(90, 70);
    const std::vector<sLine> lines = {{-1000000000, 35, 1000000000, 36},
                                      {45, -1000000000, 44, 1000000000},
                                      {-1000000000, -1000000000, 1000000000, 1000000000},
                                      {10, 10, 2000000000, 11}};
    for (const sLine& line : lines)
    {
        const std::vector<sLine> one = {line};
        EXPECT_EQ(MaskLights(size, one, false), RuleLights(size, one)) << Describe(size, line);
    }
}
