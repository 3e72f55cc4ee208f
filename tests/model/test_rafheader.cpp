// The lap browser's header reader: the row it makes from a file's first bytes.

#include "cbytesink.h"
#include "ctempdir.h"
#include "lapdata/clap.h"
#include "lapdata/crafheader.h"
#include "lapfixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace
{
// The bytes of a short lap, cut to size when asked, in a heap block of exactly that size so that
// the address sanitizer sees any read past the end.
struct sParsed
{
    bool ok = false;
    cRafHeader header;
};

sParsed Parse(const std::vector<char>& bytes, std::size_t size)
{
    std::unique_ptr<char[]> exact(new char[size > 0 ? size : 1]);
    std::copy(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(size), exact.get());
    sParsed parsed;
    parsed.ok = parsed.header.Parse(exact.get(), size);
    return parsed;
}

sParsed Parse(const cRafWriter& w)
{
    const std::vector<char> bytes = w.Build();
    return Parse(bytes, bytes.size());
}

cRafWriter Lap(const std::function<void(cRafWriter&)>& edit = [](cRafWriter&) {})
{
    cRafWriter w = lapfixture::Straight(3);
    edit(w);
    return w;
}
} // namespace

TEST(RafHeaderTest, ReadsTheColumnsOfARow)
{
    const sParsed p = Parse(Lap(
        [](cRafWriter& w)
        {
            w.player = "Ana ^vRTM^s";
            w.car = "formula xr";
            w.track = "Blackwood";
            w.config = "Rally_rev";
            w.splits[0] = 98765;
        }));
    ASSERT_TRUE(p.ok);
    EXPECT_EQ(p.header.m_Player, "Ana |RTM/");
    EXPECT_EQ(p.header.m_Car, "FOX");
    EXPECT_EQ(p.header.m_Track, "BL2R");
    EXPECT_EQ(p.header.m_Config, "Rallycross (reverse)");
    EXPECT_TRUE(p.header.m_HasLapTime);
    EXPECT_EQ(p.header.m_LapTime, 98765);
    EXPECT_TRUE(p.header.m_Loadable);
}

TEST(RafHeaderTest, UnknownCarReadsAsQuestionMarks)
{
    const sParsed p = Parse(Lap([](cRafWriter& w) { w.car = "Hovercraft"; }));
    ASSERT_TRUE(p.ok);
    EXPECT_EQ(p.header.m_Car, "???");
    EXPECT_TRUE(p.header.m_Loadable); // the reader does not check the car
}

// The split count says which of the four split times is the lap time; a count outside 1 … 4
// would point at other fields or past the header, so such a file shows no time and is greyed.
TEST(RafHeaderTest, LapTimeIsTheSplitTheCountNames)
{
    const std::int32_t splits[4] = {11111, 22222, 83456, 44444};
    const struct
    {
        signed char count;
        bool hasTime;
        std::int32_t time;
    } cases[] = {
        {1, true, 11111}, {2, true, 22222}, {3, true, 83456}, {4, true, 44444},
        {0, false, 0},    {5, false, 0},    {-1, false, 0},   {127, false, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(static_cast<int>(c.count));
        cRafWriter w = Lap();
        std::copy(splits, splits + 4, w.splits);
        w.splitCount = c.count;
        const sParsed p = Parse(w);
        ASSERT_TRUE(p.ok);
        EXPECT_EQ(p.header.m_HasLapTime, c.hasTime);
        if (c.hasTime)
        {
            EXPECT_EQ(p.header.m_LapTime, c.time);
        }
        EXPECT_EQ(p.header.m_Loadable, c.hasTime);
    }
}

TEST(RafHeaderTest, SplitCountThreeReadsTheIntAtOffset180)
{
    cRafWriter w = Lap();
    w.splitCount = 3;
    w.splits[2] = 83456;
    std::vector<char> bytes = w.Build();
    // Whatever the writer's split array, the time is the four bytes at 180.
    const std::int32_t at180 = 61000;
    std::memcpy(bytes.data() + 180, &at180, 4);
    const sParsed p = Parse(bytes, bytes.size());
    ASSERT_TRUE(p.ok);
    EXPECT_EQ(p.header.m_LapTime, 61000);
}

TEST(RafHeaderTest, FilesOfAnotherFormatGiveNoRow)
{
    const std::function<void(cRafWriter&)> edits[] = {
        [](cRafWriter& w) { w.magic = "LFSPTH"; },
        [](cRafWriter& w) { w.magic = "lfsraf"; },
        [](cRafWriter& w) { w.formatVersion = 1; },
        [](cRafWriter& w) { w.formatVersion = 3; },
    };
    for (const auto& edit : edits)
        EXPECT_FALSE(Parse(Lap(edit)).ok);
}

// Rows the lap reader would refuse are greyed; the header alone settles these.
TEST(RafHeaderTest, HeadersTheReaderRefusesAreNotLoadable)
{
    const std::function<void(cRafWriter&)> edits[] = {
        [](cRafWriter& w) { w.trackLength = 0.0f; },
        [](cRafWriter& w) { w.trackLength = -100.0f; },
        [](cRafWriter& w) { w.trackLength = std::nanf(""); },
        [](cRafWriter& w) { w.track = "Nowhere"; },
        [](cRafWriter& w) { w.wheelCount = 3; },
        [](cRafWriter& w) { w.SetBlockCount(0); },
        [](cRafWriter& w) { w.SetBlockCount(180001); },
    };
    for (std::size_t i = 0; i < std::size(edits); ++i)
    {
        SCOPED_TRACE(i);
        const sParsed p = Parse(Lap(edits[i]));
        ASSERT_TRUE(p.ok);
        EXPECT_FALSE(p.header.m_Loadable);
    }
    const sParsed most = Parse(Lap([](cRafWriter& w) { w.SetBlockCount(180000); }));
    EXPECT_TRUE(most.header.m_Loadable);
}

// A file cut anywhere in the fields the browser reads: no row without the magic and version,
// otherwise a greyed row with exactly the fields that are wholly there.
TEST(RafHeaderTest, ShortFilesReadOnlyTheFieldsTheyHold)
{
    cRafWriter w = Lap();
    w.player = "Driver";
    w.splits[0] = 12345;
    const std::vector<char> bytes = w.Build();
    for (std::size_t size = 0; size <= cRafHeader::kReadSize; ++size)
    {
        SCOPED_TRACE(size);
        const sParsed p = Parse(bytes, size);
        ASSERT_EQ(p.ok, size >= 9);
        if (!p.ok)
            continue;
        EXPECT_EQ(p.header.m_Loadable, size == cRafHeader::kReadSize);
        EXPECT_EQ(p.header.m_Player, size >= 64 ? "Driver" : "");
        EXPECT_EQ(p.header.m_Car, size >= 96 ? "XFG" : "???");
        // An absent configuration field picks the track's first configuration.
        EXPECT_EQ(p.header.m_Track, size >= 128 ? "BL1" : "");
        EXPECT_EQ(p.header.m_HasLapTime, size >= 176); // split 0 ends at 176
        if (p.header.m_HasLapTime)
        {
            EXPECT_EQ(p.header.m_LapTime, 12345);
        }
    }
}

// The browser greys exactly the rows whose files the lap reader refuses for their header, and a
// file the reader loads is never greyed: both judge by the same fields and checks.
TEST(RafHeaderTest, GreyedRowsAreTheFilesTheReaderRefusesForTheirHeader)
{
    const struct
    {
        const char* what;
        std::function<void(cRafWriter&)> edit;
        const char* refusal; // empty: the reader loads the file
        bool greyed;
    } cases[] = {
        {"sound", [](cRafWriter&) {}, "", false},
        {"unknown car", [](cRafWriter& w) { w.car = "Hovercraft"; }, "", false},
        // More blocks than written: the one refusal the header cannot tell.
        {"most blocks", [](cRafWriter& w) { w.SetBlockCount(180000); }, "Unexpected end-of-file",
         false},
        {"no blocks", [](cRafWriter& w) { w.SetBlockCount(0); },
         "File format error (block count = 0)", true},
        {"too many blocks", [](cRafWriter& w) { w.SetBlockCount(180001); },
         "File format error (block count = 180001)", true},
        {"negative blocks", [](cRafWriter& w) { w.SetBlockCount(-1); },
         "File format error (block count = -1)", true},
        {"unknown track", [](cRafWriter& w) { w.track = "Nowhere"; },
         "Unknown track (NowhereGP Track)", true},
        {"NaN length", [](cRafWriter& w) { w.trackLength = std::nanf(""); },
         "Can't handle files for track BL1", true},
        {"negative length, code in the file",
         [](cRafWriter& w)
         {
             w.trackLength = -1.0f;
             w.trackCode = "BL1";
         },
         "Can't handle files for track BL1", true},
        {"three wheels", [](cRafWriter& w) { w.wheelCount = 3; },
         "Can only handle cars with 4 wheels", true},
        {"split count 0", [](cRafWriter& w) { w.splitCount = 0; },
         "File format error (split count = 0)", true},
        {"split count 5", [](cRafWriter& w) { w.splitCount = 5; },
         "File format error (split count = 5)", true},
    };
    const cTempDir dir;
    for (std::size_t i = 0; i < std::size(cases); ++i)
    {
        const auto& c = cases[i];
        SCOPED_TRACE(c.what);
        const std::vector<char> bytes = Lap(c.edit).Build();
        const wxString path = dir.File(wxString::Format("lap%zu.raf", i));
        ASSERT_TRUE(cByteSink::WriteFile(path, bytes));
        cLap lap("lap");
        lap.Load(path);
        EXPECT_EQ(lap.GetLoadError(), c.refusal);
        const sParsed p = Parse(bytes, bytes.size());
        ASSERT_TRUE(p.ok);
        EXPECT_EQ(p.header.m_Loadable, !c.greyed);
    }
}
