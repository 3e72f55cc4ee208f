// A lap's mask on the XY plot holds exactly the pixels drawn into it, whatever the picture's size:
// what it packs at its end of drawing is what it lays onto the picture.

#include "graphs/clitmask.h"
#include "graphs/crasterimage.h"

#include <gtest/gtest.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

#include <set>
#include <vector>

namespace
{
std::set<std::size_t> Lit(const cLitMask& mask)
{
    std::set<std::size_t> lit;
    mask.ForEachLit([&lit](std::size_t i) { lit.insert(i); });
    return lit;
}
} // namespace

TEST(LitMask, HoldsEveryPixelDrawnAndNoOtherAtSizesThatAreNoMultipleOfAWord)
{
    // Sizes whose pixels fill no whole word, nor whole eights; the last pixel of each included.
    for (const wxSize& size : {wxSize(13, 7), wxSize(1, 1), wxSize(65, 3), wxSize(64, 2)})
    {
        cLitMask mask;
        ASSERT_TRUE(mask.Begin(size));
        std::set<std::size_t> expected;
        const std::size_t pixels = static_cast<std::size_t>(size.x) * size.y;
        for (std::size_t i = 0; i < pixels; ++i)
            if (i % 3 == 0 || i % 7 == 5 || i + 1 == pixels)
            {
                mask.Plot(static_cast<int>(i % size.x), static_cast<int>(i / size.x));
                expected.insert(i);
            }
        // Outside the picture: nothing.
        mask.Plot(-1, 0);
        mask.Plot(size.x, 0);
        mask.Plot(0, size.y);
        mask.End();
        EXPECT_EQ(Lit(mask), expected) << size.x << "x" << size.y;
    }
}

TEST(LitMask, LinesLightWhatThePicturesLinesLightAndANewDrawingForgetsTheOld)
{
    const wxSize size(37, 23);
    const int lines[][4] = {
        {-5, 3, 40, 19}, {2, 30, 20, -8}, {0, 0, 36, 22}, {10, 10, 10, 10}, {36, 0, 0, 22}};
    cRasterImage image;
    ASSERT_TRUE(image.Begin(size, *wxWHITE));
    image.SetColour(*wxBLACK);
    cLitMask mask;
    ASSERT_TRUE(mask.Begin(size));
    mask.Plot(5, 5);
    mask.End();
    ASSERT_TRUE(mask.Begin(size));
    for (const auto& l : lines)
    {
        image.Line(l[0], l[1], l[2], l[3]);
        mask.Line(l[0], l[1], l[2], l[3]);
    }
    mask.End();
    // The mask laid onto a picture of its own must light the first picture's pixels.
    cRasterImage fromMask;
    ASSERT_TRUE(fromMask.Begin(size, *wxWHITE));
    fromMask.SetColour(*wxBLACK);
    fromMask.PlotLit(mask);
    wxBitmap a(size);
    wxBitmap b(size);
    {
        wxMemoryDC dc(a);
        image.End(dc);
    }
    {
        wxMemoryDC dc(b);
        fromMask.End(dc);
    }
    const wxImage expected = a.ConvertToImage();
    const wxImage drawn = b.ConvertToImage();
    int black = 0;
    for (int y = 0; y < size.y; ++y)
        for (int x = 0; x < size.x; ++x)
        {
            black += expected.GetRed(x, y) == 0 ? 1 : 0;
            EXPECT_EQ(drawn.GetRed(x, y), expected.GetRed(x, y)) << x << "," << y;
        }
    EXPECT_GT(black, 60);
}
