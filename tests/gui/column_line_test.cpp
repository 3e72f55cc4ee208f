// The smoothed line of the distance graph, pixel by pixel: what a line covers of each pixel
// column, worked out by hand, and how a pixel covered in part is mixed with what lies under it.

#include "graphs/ccolumnline.h"
#include "graphs/crasterimage.h"

#include <gtest/gtest.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

#include <cmath>
#include <string>
#include <vector>

namespace
{
const wxSize kSize(8, 8);

// The line in black over white, read back as the grey of every pixel (0 black, 255 white).
std::vector<int> Draw(const std::vector<wxPoint>& points)
{
    cRasterImage image;
    EXPECT_TRUE(image.Begin(kSize, *wxWHITE));
    image.SetColour(*wxBLACK);
    cColumnLine(image).Draw(points);
    wxBitmap bitmap(kSize);
    {
        wxMemoryDC dc(bitmap);
        image.End(dc);
    }
    const wxImage picture = bitmap.ConvertToImage();
    std::vector<int> grey;
    for (int y = 0; y < kSize.y; ++y)
        for (int x = 0; x < kSize.x; ++x)
        {
            EXPECT_EQ(picture.GetRed(x, y), picture.GetBlue(x, y));
            grey.push_back(picture.GetRed(x, y));
        }
    return grey;
}

struct sPixel
{
    int x, y;
    double cover; // of the pixel's area, 0 to 1
};

struct sCase
{
    const char* what;
    std::vector<wxPoint> points;
    // Every pixel the line covers; all others stay white.
    std::vector<sPixel> covered;
};
} // namespace

TEST(ColumnLine, EachColumnCoversTheLinesSpanThereWithItsEndsMixedByHowMuchTheyCover)
{
    // A pixel's centre is its whole coordinate, and it covers half a pixel either side; the line
    // covers half a pixel above and below its path through each column's width.
    const std::vector<sCase> cases = {
        {"a point", {{3, 4}}, {{3, 4, 1.0}}},
        {"a flat line", {{2, 5}, {5, 5}}, {{2, 5, 1}, {3, 5, 1}, {4, 5, 1}, {5, 5, 1}}},
        {"an upright line",
         {{4, 2}, {4, 6}, {4, 3}},
         {{4, 2, 1}, {4, 3, 1}, {4, 4, 1}, {4, 5, 1}, {4, 6, 1}}},
        // Column 0 holds the path from row 0 to 1, column 1 from 1 to 2.
        {"a steep step", {{0, 0}, {1, 2}}, {{0, 0, 1}, {0, 1, 1}, {1, 1, 1}, {1, 2, 1}}},
        // A quarter of a row a column: column 0 holds rows 0 to 0.125, so it covers row 0 and an
        // eighth of row 1; column 2 holds rows 0.375 to 0.625, five eighths of rows 0 and 1.
        {"a gentle slope",
         {{0, 0}, {4, 1}},
         {{0, 0, 1},
          {0, 1, 0.125},
          {1, 0, 0.875},
          {1, 1, 0.375},
          {2, 0, 0.625},
          {2, 1, 0.625},
          {3, 0, 0.375},
          {3, 1, 0.875},
          {4, 0, 0.125},
          {4, 1, 1}}},
        // Off the picture on the left and at the bottom: only what lies inside is drawn.
        {"a line from far outside", {{-1000000, 7}, {2, 7}}, {{0, 7, 1}, {1, 7, 1}, {2, 7, 1}}},
        {"a line below the picture", {{1, 12}, {5, 12}}, {}},
    };
    for (const sCase& c : cases)
    {
        const std::vector<int> grey = Draw(c.points);
        std::vector<double> expected(grey.size(), 0.0);
        for (const sPixel& p : c.covered)
            expected[static_cast<std::size_t>(p.y * kSize.x + p.x)] = p.cover;
        for (int y = 0; y < kSize.y; ++y)
            for (int x = 0; x < kSize.x; ++x)
            {
                const std::size_t i = static_cast<std::size_t>(y * kSize.x + x);
                // White mixed with black by the cover, to the nearest grey level.
                EXPECT_NEAR(grey[i], 255.0 * (1.0 - expected[i]), 1.0)
                    << c.what << ": pixel " << x << ", " << y;
            }
    }
}
