// The steering gauge's range: the largest input of a lap, and that input rounded up to a round
// step.

#include "ctempdir.h"
#include "crafwriter.h"
#include "analysis/csteerrange.h"
#include "lapdata/clap.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

// The step is half the power of ten at or below the input: 218 lies above 100, so it goes up in
// steps of 50 to 250, and 7.3 in steps of 0.5 to 7.5. An exact multiple such as 20 or 450 stays
// put. The result is held between 1 and 1000, so 0.3, zero, negatives and NaN give 1, while a
// million and infinity give 1000.
TEST(SteerRange, RoundsUpToAMultipleOfHalfThePowerOfTen)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct
    {
        float largest;
        float range;
    } cases[] = {
        {19.0f, 20.0f},  {20.0f, 20.0f},    {20.5f, 25.0f},   {218.0f, 250.0f}, {7.3f, 7.5f},
        {9.9f, 10.0f},   {10.1f, 15.0f},    {99.0f, 100.0f},  {101.0f, 150.0f}, {450.0f, 450.0f},
        {1.2f, 1.5f},    {0.3f, 1.0f},      {0.0f, 1.0f},     {-5.0f, 1.0f},    {nan, 1.0f},
        {999.0f, 1000.0f}, {1.0e6f, 1000.0f}, {std::numeric_limits<float>::infinity(), 1000.0f},
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(cSteerRange::RoundUp(c.largest), c.range) << c.largest;
}

TEST(SteerRange, TheLargestInputEitherWayLeavesOutWhatNoCarDoes)
{
    cTempDir dir;
    // The file is named by the number of samples, so the laps of 4 and 5 samples below go to
    // separate files.
    const auto lap = [&dir](std::initializer_list<float> degrees)
    {
        cRafWriter w;
        float d = 0.0f;
        for (const float deg : degrees)
        {
            sRafSample s;
            s.distance = d;
            s.speed = 30.0f;
            s.y = d;
            // The file holds radians.
            s.steer = static_cast<float>(deg * M_PI / 180.0);
            w.samples.push_back(s);
            d += 1.0f;
        }
        w.trackLength = d + 1.0f;
        const wxString path = dir.File(wxString::Format("lap%zu.raf", degrees.size()));
        EXPECT_TRUE(w.Write(path));
        auto loaded = std::make_unique<cLap>("lap");
        loaded->Load(path);
        EXPECT_TRUE(loaded->IsLoaded()) << loaded->GetLoadError();
        return loaded;
    };
    // The sign is dropped: -19 beats 12 and comes back as 19. The tolerance takes up the rounding
    // between degrees and float radians.
    EXPECT_NEAR(cSteerRange::Largest(*lap({0.0f, 12.0f, -19.0f, 5.0f})), 19.0f, 1e-3f);
    // A sample of 1e38 radians is no steering; the rest of the lap is.
    EXPECT_NEAR(cSteerRange::Largest(*lap({3.0f, 1e38f, -2.0f, 1.0f, 0.5f})), 3.0f, 1e-3f);
}
