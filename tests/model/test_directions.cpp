#include "ctempdir.h"
#include "lapfixture.h"
#include "lapdata/ccarstate.h"
#include "lapdata/clap.h"
#include "util/cassertreport.h"
#include "util/cvector.h"

#include "cbytesink.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace
{
constexpr double kPi = 3.14159265358979323846;
constexpr float kTiny = 2.0e-6f;
constexpr std::size_t kSpan = 5; // the loader derives a sample from the samples this far away

struct sTriplet
{
    std::int16_t v[3];
};

// The unit vector a sample gives for a triplet the file holds: each int16 times 1/32767 in
// double, rounded to float, then each divided in float by the length, the square root of the
// squares summed in double rounded to float. A vector shorter than 2e-6 stays as it is.
cVector ReferenceUnit(const sTriplet& t)
{
    float c[3];
    for (int k = 0; k < 3; ++k)
        c[k] = static_cast<float>(t.v[k] * (1.0 / 32767));
    const float length = static_cast<float>(std::sqrt(static_cast<double>(c[0]) * c[0] +
                                                      static_cast<double>(c[1]) * c[1] +
                                                      static_cast<double>(c[2]) * c[2]));
    if (length >= 2.0e-6f)
        for (float& x : c)
            x /= length;
    return cVector(c[0], c[1], c[2]);
}

struct sDerived
{
    float radius = 0.0f;
    float longAccel = 0.0f;
    float latAccel = 0.0f;
    float slipAngle = 0.0f;
};

// The values a sample derives from its neighbours and its own unit directions, step by step as
// the loader has always computed them.
sDerived ReferenceDerived(const cCarState& prev, const cCarState& s, const cCarState& next,
                          const cVector& right, const cVector& fwd)
{
    sDerived out;
    const double dt = static_cast<double>(next.m_TimeInLap) - prev.m_TimeInLap;
    if (!(dt > 2.0e-6))
        return out;
    cVector d = next.m_Position - prev.m_Position;
    d.Normalise();
    const float at = static_cast<float>((static_cast<double>(next.m_Speed) - prev.m_Speed) / dt);
    cVector n;
    float ac = 0.0f;
    cVector centre;
    if (Circumcentre(prev.m_Position, s.m_Position, next.m_Position, centre))
    {
        n = centre - s.m_Position;
        out.radius = n.Length();
        n.Normalise(out.radius);
        if (out.radius > kTiny)
            ac = static_cast<float>(static_cast<double>(s.m_Speed) * s.m_Speed / out.radius);
    }
    const float nRight = n.Dot(right);
    out.longAccel = static_cast<float>(static_cast<double>(d.Dot(fwd)) * at +
                                       static_cast<double>(n.Dot(fwd)) * ac);
    out.latAccel = static_cast<float>(static_cast<double>(d.Dot(right)) * at +
                                      static_cast<double>(nRight) * ac);
    if (nRight < 0)
        out.radius = -out.radius;
    const bool moved = std::fabs(d.x) > kTiny || std::fabs(d.y) > kTiny;
    const bool headed = std::fabs(fwd.x) > kTiny || std::fabs(fwd.y) > kTiny;
    if (moved && headed)
    {
        const double cross = static_cast<double>(fwd.x) * d.y - static_cast<double>(fwd.y) * d.x;
        const double dot = static_cast<double>(fwd.x) * d.x + static_cast<double>(fwd.y) * d.y;
        const double a = std::atan2(cross, dot);
        out.slipAngle = static_cast<float>(a <= -kPi ? a + 2.0 * kPi : a);
    }
    return out;
}

bool SameBits(float a, float b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

bool SameBits(const cVector& a, const cVector& b)
{
    return SameBits(a.x, b.x) && SameBits(a.y, b.y) && SameBits(a.z, b.z);
}

// The triplet that makes the writer store t.
void Store(const sTriplet& t, float out[3])
{
    for (int k = 0; k < 3; ++k)
        out[k] = static_cast<float>(t.v[k] / 32767.0);
}

sTriplet Quantised(double x, double y, double z)
{
    return {{static_cast<std::int16_t>(std::lround(x * 32767)),
             static_cast<std::int16_t>(std::lround(y * 32767)),
             static_cast<std::int16_t>(std::lround(z * 32767))}};
}
} // namespace

// Every value a sample shows follows from the unit vectors of the file's triplets as they were
// always computed, whatever the triplets: unit, too long or too short, at the int16 limits, off
// the track plane, or zero (a file that gave no direction).
TEST(SampleDirections, EveryValueFollowsTheFilesTripletsBitForBit)
{
    constexpr std::size_t kCount = 400;
    cRafWriter w = lapfixture::Varied(kCount);
    const sTriplet kFixed[] = {
        {{0, 0, 0}},
        {{1, 0, 0}},
        {{0, -1, 0}},
        {{1, 1, 1}},
        {{32767, 32767, 32767}},
        {{-32768, -32768, -32768}},
        {{-32768, 32767, 0}},
        {{3, -4, 0}},
        {{12345, -23456, 321}},
        {{0, 0, 32767}},
        {{-7, 0, 0}},
        {{2, 0, 0}},
    };
    std::vector<sTriplet> right(kCount), fwd(kCount);
    for (std::size_t m = 0; m < kCount; ++m)
    {
        // The heading and its right turned off the direction of travel by a varying slip, and
        // scaled to lengths from 0.35 to 1.7 (the file's components reach 1 at most).
        const double heading =
            std::atan2(w.samples[m].fwd[1], w.samples[m].fwd[0]) + 0.3 * std::sin(0.05 * m);
        const double scale = 0.35 + 0.65 * (1.0 + std::sin(0.021 * m));
        const double hx = std::cos(heading), hy = std::sin(heading);
        const double pitch = 0.05 * std::cos(0.07 * m);
        const double limit = std::max({std::fabs(hx), std::fabs(hy)}) * scale;
        const double s = limit > 1.0 ? scale / limit : scale;
        fwd[m] = Quantised(hx * s, hy * s, pitch * s);
        right[m] = Quantised(hy * s, -hx * s, 0.0);
        // A fixed triplet every few samples, in either vector, and both vectors zero at once.
        const std::size_t n = std::size(kFixed);
        if (m % 7 == 3)
            fwd[m] = kFixed[(m / 7) % n];
        if (m % 11 == 5)
            right[m] = kFixed[(m / 11) % n];
        if (m == 200 || m == 201)
            fwd[m] = right[m] = sTriplet{{0, 0, 0}};
        Store(right[m], w.samples[m].right);
        Store(fwd[m], w.samples[m].fwd);
    }

    cTempDir dir;
    const wxString path = dir.File("raf/lap.raf");
    ASSERT_TRUE(cByteSink::WriteFile(path, w.Build()));
    cAssertReport::cCapture capture; // the zero triplets fail the unit-length check
    cLap lap("lap");
    lap.Load(path);
    ASSERT_TRUE(lap.IsLoaded()) << lap.GetLoadError();
    ASSERT_EQ(lap.GetStateCount(), static_cast<std::size_t>(kCount));

    for (std::size_t i = 0; i < kCount; ++i)
    {
        SCOPED_TRACE(testing::Message() << "sample " << i);
        const cCarState& loaded = *lap.GetState(i);
        const cVector unitRight = ReferenceUnit(right[i]);
        const cVector unitFwd = ReferenceUnit(fwd[i]);
        EXPECT_TRUE(SameBits(loaded.m_Right.Unit(), unitRight));
        EXPECT_TRUE(SameBits(loaded.m_Fwd.Unit(), unitFwd));

        // The first and last samples have no neighbours on one side and keep zeros.
        sDerived expected;
        if (i > 0 && i + 1 < kCount)
            expected = ReferenceDerived(*lap.GetState(i >= kSpan ? i - kSpan : 0), loaded,
                                        *lap.GetState(std::min(i + kSpan, kCount - 1)), unitRight,
                                        unitFwd);
        EXPECT_TRUE(SameBits(loaded.m_Radius, expected.radius));
        EXPECT_TRUE(SameBits(loaded.m_LongAccel, expected.longAccel));
        EXPECT_TRUE(SameBits(loaded.m_LatAccel, expected.latAccel));
        EXPECT_TRUE(SameBits(loaded.m_SlipAngle, expected.slipAngle));

        // Every channel at every wheel and combination, against the sample given those values.
        cCarState reference = loaded;
        reference.m_Radius = expected.radius;
        reference.m_LongAccel = expected.longAccel;
        reference.m_LatAccel = expected.latAccel;
        reference.m_SlipAngle = expected.slipAngle;
        for (int type = LOGTYPE_FIRST; type < LOGTYPE_LAST; ++type)
            for (int wheel = 0; wheel < WHEELTYPE_LAST; ++wheel)
                EXPECT_TRUE(SameBits(loaded.GetValue(type, wheel, false),
                                     reference.GetValue(type, wheel, false)))
                    << cCarState::GetLogCode(type) << " at wheel " << wheel;
    }
    // The samples whose file gave no direction failed the unit-length check, once for the lap.
    std::vector<wxString> reports;
    for (const auto& f : capture.Failures())
        if (f.cond == "inconsistent == 0")
            reports.push_back(f.msg);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(reports[0].Find("forward vector not of unit length, right vector not of unit length"),
              wxNOT_FOUND)
        << reports[0];
}
