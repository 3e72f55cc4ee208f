// A picture drawn in bands, as the XY plot draws on two threads, is the picture drawn whole.

#include "graph_fixture.h"

#include "graphs/crasterimage.h"

#include <vector>

using namespace graphtest;

namespace
{
// Lines, dots, rows and columns in several colours, many of them reaching far outside.
void DrawScene(cRasterImage& image, const wxSize& size)
{
    // The seed is fixed and local, so each call draws exactly the same scene. The comparison of
    // whole and banded pictures rests on this.
    unsigned noise = 2024u;
    const auto next = [&noise](int range)
    {
        noise = noise * 1103515245u + 12345u;
        // The low bits of such a generator repeat quickly, so they are dropped. Unsigned
        // arithmetic keeps the result from 0 to range - 1.
        return static_cast<int>((noise >> 8) % static_cast<unsigned>(range));
    };
    const std::vector<wxColour> colours = {*wxRED, *wxBLUE, wxColour(0, 128, 0)};
    for (int n = 0; n < 400; ++n)
    {
        image.SetColour(colours[n % colours.size()]);
        // Every fourth shape may lie up to 1000 pixels outside: for a width of 97, x then runs
        // from -1000 to 1096.
        const int spread = n % 4 == 0 ? 1000 : 0;
        const auto x = [&] { return next(size.x + 2 * spread) - spread; };
        const auto y = [&] { return next(size.y + 2 * spread) - spread; };
        switch (n % 10)
        {
        case 0:
            image.Plot(x(), y());
            break;
        case 1:
            image.Row(y());
            break;
        case 2:
            image.Column(x());
            break;
        default:
        {
            const int x0 = x();
            const int y0 = y();
            image.Line(x0, y0, x(), n % 3 == 0 ? y0 : y());
        }
        }
    }
    // The ends are 4,000,000,000 apart, more than an int holds. Within a picture 61 rows high the
    // line stays near row 30, right beside one of the splits tested.
    image.Line(-2000000000, 5, 2000000000, size.y - 5);
}

wxImage Handed(cRasterImage& image, const wxSize& size)
{
    wxBitmap bitmap(size);
    {
        // The inner block ends the DC, which releases the bitmap before it is converted.
        wxMemoryDC dc(bitmap);
        image.End(dc);
    }
    return bitmap.ConvertToImage();
}
} // namespace

TEST(RasterBands, APictureDrawnInTwoBandsIsThePictureDrawnWhole)
{
    const wxSize size(97, 61);
    cRasterImage whole;
    ASSERT_TRUE(whole.Begin(size, *wxWHITE));
    {
        cRasterImage all(whole, 0, size.y);
        DrawScene(all, size);
    }
    const wxImage expected = Handed(whole, size);
    // 0 and 61 leave one band without rows, and 1 and 60 leave one with a single row.
    for (const int split : {0, 1, 30, 60, 61})
    {
        cRasterImage banded;
        ASSERT_TRUE(banded.Begin(size, *wxWHITE));
        cRasterImage above(banded, 0, split);
        cRasterImage below(banded, split, size.y);
        // The lower band is drawn first, since the order must not matter when the bands share no
        // row.
        DrawScene(below, size);
        DrawScene(above, size);
        EXPECT_TRUE(SamePixels(Handed(banded, size), expected)) << "split at row " << split;
    }
    // A band draws nothing outside its rows.
    cRasterImage empty;
    ASSERT_TRUE(empty.Begin(size, *wxWHITE));
    {
        // The end row is not part of the band: it covers rows 20 to 39.
        cRasterImage band(empty, 20, 40);
        DrawScene(band, size);
    }
    const wxImage banded = Handed(empty, size);
    // No colour of the scene is white, so a pixel outside the band that is not pure white was
    // drawn there.
    int outside = 0;
    for (int y = 0; y < size.y; ++y)
        for (int x = 0; x < size.x; ++x)
            if ((y < 20 || y >= 40) &&
                banded.GetRed(x, y) + banded.GetGreen(x, y) + banded.GetBlue(x, y) != 3 * 255)
                ++outside;
    EXPECT_EQ(outside, 0);
}
