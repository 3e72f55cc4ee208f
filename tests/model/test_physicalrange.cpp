// Laps the reader accepts although they hold values out of any physical range: how many such
// values a lap holds, the length the views lay it out on, and the look-ups that refuse an index
// they assert on.

#include "cbytesink.h"
#include "ctempdir.h"
#include "lapdata/ccarstate.h"
#include "lapdata/clap.h"
#include "model/cmgr.h"
#include "lapdata/lapranges.h"
#include "lapfixture.h"
#include "util/cassertreport.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>

namespace
{
constexpr float kInf = std::numeric_limits<float>::infinity();
// Sample indexes run from 0 to 19, so kSamples itself is the first index past the end, which the
// look-up test relies on.
constexpr int kSamples = 20;

std::unique_ptr<cLap> LoadLap(const cTempDir& dir, const cRafWriter& w)
{
    // Each call writes to the same path, so a second lap in the same folder replaces the file of
    // the one before. The tests load one lap at a time and never go back to an earlier file.
    const wxString path = dir.File("raf/lap.raf");
    EXPECT_TRUE(cByteSink::WriteFile(path, w.Build()));
    auto lap = std::make_unique<cLap>("lap");
    lap->Load(path);
    EXPECT_TRUE(lap->IsLoaded()) << lap->GetLoadError();
    return lap;
}
} // namespace

TEST(PhysicalRange, CountsEveryStoredValueOutOfRangeAndKeepsItAsTheFileHasIt)
{
    // Straight(20): distances 1 + 0.2 m per sample, so the furthest is 4.8 m.
    struct
    {
        const char* what;
        // Applied to a fresh Straight lap before it is written, so no case sees the damage done by
        // another.
        std::function<void(cRafWriter&)> edit;
        int count;
        // The track length of the header where that is physical, otherwise the furthest physical
        // distance among the samples.
        float viewLength;
    } const cases[] = {
        {"clean", [](cRafWriter&) {}, 0, 2000.0f},
        {"a million is still physical", [](cRafWriter& w) { w.samples[5].speed = 1e6f; }, 0,
         2000.0f},
        {"speed inf", [](cRafWriter& w) { w.samples[5].speed = kInf; }, 1, 2000.0f},
        {"speed -3e38", [](cRafWriter& w) { w.samples[5].speed = -3e38f; }, 1, 2000.0f},
        {"steer NaN", [](cRafWriter& w) { w.samples[5].steer = std::nanf(""); }, 1, 2000.0f},
        {"rpm and throttle",
         [](cRafWriter& w)
         {
             // 3e38 still fits in a float, whose largest value is about 3.4e38: a finite value is
             // counted for its size alone, just as an infinite one is.
             w.samples[2].engineSpeed = 3e38f;
             w.samples[3].throttle = -kInf;
         },
         2, 2000.0f},
        {"every wheel field of one wheel",
         [](cRafWriter& w)
         {
             // Seven fields of a single wheel in a single sample give a count of 7: the count goes
             // by value, not by sample or wheel.
             sRafWheelSample& wheel = w.samples[7].wheels[2];
             wheel.suspDeflection = wheel.wheelAngle = wheel.latForce = wheel.longForce =
                 wheel.load = wheel.angularSpeed = wheel.camber = 1e38f;
         },
         7, 2000.0f},
        {"track length inf", [](cRafWriter& w) { w.trackLength = kInf; }, 1, 4.8f},
        {"track length 3e38", [](cRafWriter& w) { w.trackLength = 3e38f; }, 1, 4.8f},
        {"track length and last distance",
         [](cRafWriter& w)
         {
             // With the header's length unusable, the view length falls back on the distances, and
             // the last of those is out of range too. Sample 18 is then the furthest that counts:
             // 1 + 18 * 0.2 = 4.6 m, where sample 19 would have given 4.8 m.
             w.trackLength = kInf;
             w.samples.back().distance = 1e30f;
         },
         2, 4.6f},
        {"tiny track length", [](cRafWriter& w) { w.trackLength = 0.001f; }, 0, 0.001f},
    };
    cTempDir dir;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        cRafWriter w = lapfixture::Straight(kSamples);
        c.edit(w);
        const auto lap = LoadLap(dir, w);
        EXPECT_EQ(CountUnphysicalValues(*lap), c.count);
        // The load counts them as it reads, for the warning the window gives.
        EXPECT_EQ(lap->GetUnphysicalCount(), c.count);
        // A small but physical track length is kept even when the samples run past it: 0.001 m
        // stays 0.001 m although the last sample lies at 4.8 m.
        EXPECT_FLOAT_EQ(GetViewLength(*lap), c.viewLength);
    }
    // The lap keeps what the file says: the export and the legend show it as it is.
    cRafWriter w = lapfixture::Straight(kSamples);
    w.samples[5].speed = kInf;
    w.trackLength = 3e38f;
    const auto lap = LoadLap(dir, w);
    // Exact comparison works here because infinity equals itself; a NaN would fail it even if kept
    // unchanged.
    EXPECT_EQ(lap->GetState(5)->m_Speed, kInf);
    EXPECT_EQ(lap->GetTrackLength(), 3e38f);
}

TEST(PhysicalRange, LapLookUpsRefuseTheIndexesTheyAssertOn)
{
    cTempDir dir;
    const auto lap = LoadLap(dir, lapfixture::Straight(kSamples));
    // Refers to a sample owned by the lap, so the lap has to outlive the cases that use it.
    const cCarState& state = *lap->GetState(0);
    cAssertReport::cCapture capture;
    struct
    {
        const char* what;
        // True when the look-up gives its fallback: a null pointer, zero or an empty string,
        // depending on what it returns.
        std::function<bool()> refused;
        // Cases that leave this out expect an assertion report. The two code look-ups set it to
        // false: an unknown code gives an empty string without a report.
        bool reported = true;
    } const cases[] = {
        {"sample past the end", [&] { return lap->GetState(kSamples) == nullptr; }},
        {"sample far past the end", [&] { return lap->GetState(~std::size_t(0)) == nullptr; }},
        {"split -1", [&] { return lap->GetSplitTime(-1) == 0; }},
        {"split 4", [&] { return lap->GetSplitTime(4) == 0; }},
        {"tyre temperature of wheel 4", [&] { return lap->GetAvgTyreTemp(4) == 0.0f; }},
        {"channel past the last", [&] { return state.GetValue(LOGTYPE_LAST, 0) == 0.0f; }},
        {"channel -1", [&] { return state.GetValue(-1, 0) == 0.0f; }},
        {"wheel past the last", [&] { return state.GetValue(LOGTYPE_TYRELOAD, 99) == 0.0f; }},
        {"wheel -1", [&] { return state.GetValue(LOGTYPE_TYRELOAD, -1) == 0.0f; }},
        {"channel name", [&] { return cCarState::GetLogName(LOGTYPE_LAST).empty(); }},
        {"channel code", [&] { return cCarState::GetLogCode(-1).empty(); }, false},
        {"wheel name", [&] { return cCarState::GetWheelName(WHEELTYPE_LAST).empty(); }},
        {"wheel code", [&] { return cCarState::GetWheelCode(-1).empty(); }, false},
        {"lap past the manager's", [&] { return cMgr::GetMgr()->GetLap(3) == nullptr; }},
    };
    for (const auto& c : cases)
    {
        // Reports add up in the capture, so without this a case would pass on the report of an
        // earlier one.
        capture.Clear();
        EXPECT_TRUE(c.refused()) << c.what;
        // Checked both ways: a missing report fails the cases that expect one, and an unexpected
        // report fails the two quiet ones.
        EXPECT_EQ(capture.Count() > 0, c.reported) << c.what;
    }
}
