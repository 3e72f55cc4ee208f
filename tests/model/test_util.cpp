/*
 * Checks the helpers for text, numbers, vectors, colours, files and assertions, mostly by running
 * tables of inputs against expected results. The file tests build their input with cByteSink in a
 * temporary folder, then read it through cFile or compare its states through cFileStamp. Colours,
 * object counts and the assertion sink are shared by the whole process, so those tests either
 * measure against a starting value or put back what they changed.
 */
#include "ctempdir.h"
#include "util/cassertreport.h"
#include "util/ccolourlist.h"
#include "util/cexception.h"
#include "util/cfile.h"
#include "util/cfilestamp.h"
#include "util/cobjchecker.h"
#include "util/cvector.h"
#include "util/global.h"

#include "cbytesink.h"

#include <gtest/gtest.h>
#include <wx/colour.h>

#include <climits>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <memory>
#include <vector>

// Minutes are the largest unit and run on past 59, so an hour is 60:00.000. INT_MAX is 2147483647
// ms: 35791 minutes take 2147460000 and leave 23647 ms, that is 23.647 s. A minus sign goes once,
// in front of the whole time.
TEST(FormatTime, FormatsMinutesSecondsAndMilliseconds)
{
    const struct
    {
        int ms;
        const char* text;
    } cases[] = {
        {61234, "1:01.234"},  {1234, "0:01.234"},   {3600000, "60:00.000"},
        {-1500, "-0:01.500"}, {0, "0:00.000"},      {INT_MAX, "35791:23.647"},
        // The most negative int has no positive counterpart in an int.
        {INT_MIN, "-35791:23.648"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatTime(c.ms), c.text) << c.ms;
}

// A separator ends a part rather than starting a new one. So "a;;b;" gives three parts, a lone ";"
// gives one empty part and an empty text gives none.
TEST(SplitString, KeepsInnerEmptyPartsButNoTrailingOne)
{
    const struct
    {
        const char* text;
        std::vector<wxString> parts;
    } cases[] = {
        {"a;;b;", {"a", "", "b"}},
        {"", {}},
        {";a", {"", "a"}},
        {"abc", {"abc"}},
        {";", {""}},
    };
    for (const auto& c : cases)
    {
        wxArrayString parts;
        SplitString(c.text, ';', parts);
        // The loop below indexes the expected parts by the size of the actual ones, so a
        // difference in size has to end the test here.
        ASSERT_EQ(parts.size(), c.parts.size()) << c.text;
        for (std::size_t i = 0; i < parts.size(); ++i)
            EXPECT_EQ(parts[i], c.parts[i]) << c.text;
    }
}

// SplitString requires an empty output array. The assertion is recognised by the text of its
// condition, so rewording that condition, or renaming the parameter in it, breaks this test.
TEST(SplitString, AssertsOnANonEmptyOutput)
{
    cAssertReport::cCapture capture;
    wxArrayString parts;
    parts.Add("x");
    SplitString("a;b", ';', parts);
    EXPECT_TRUE(capture.Fired("parts.IsEmpty()"));
}

// Reading is in base ten and stops at the first character that does not belong to the number:
// "0x10" stops at the x and gives 0, "1e30" stops at the e and gives 1. Text without a leading
// number gives 0, and a number too large for a long gives the nearest limit.
TEST(LeadingLong, ReadsTheLeadingNumberAsTheCLibraryDoesAndSaturates)
{
    const struct
    {
        const char* text;
        long value;
    } cases[] = {
        {"42", 42},
        {"  -7;", -7},
        {"12abc", 12},
        {"abc", 0},
        {"", 0},
        {"+3", 3},
        {"0x10", 0},
        {"1e30", 1},
        {"99999999999999999999", LONG_MAX},
        {"-99999999999999999999", LONG_MIN},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LeadingLong(c.text), c.value) << c.text;
}

// The text is split at each ";" and a part at its first "=" only, so "Lap=Name = x" keeps the
// second "=" in its value. A part without "=" gets an empty value, which keeps keys and values the
// same length and matched by index. Values keep their case.
TEST(ParseKeyValues, LowerCasesAndTrimsKeysAndTrimsValues)
{
    wxArrayString keys, values;
    ParseKeyValues(" Type = Y ;flag; Lap=Name = x ;", keys, values);
    ASSERT_EQ(keys.size(), 3u);
    ASSERT_EQ(values.size(), 3u);
    EXPECT_EQ(keys[0], "type");
    EXPECT_EQ(values[0], "Y");
    EXPECT_EQ(keys[1], "flag");
    EXPECT_EQ(values[1], "");
    EXPECT_EQ(keys[2], "lap");
    EXPECT_EQ(values[2], "Name = x");
}

// In "^^v" the first caret starts no known escape and stays, and the second one joins the v to
// give "|". An unknown pair such as "^x" and a caret at the end of the text are left as they are.
TEST(ConvertLFSText, ReplacesTheSimulatorsEscapesInOrder)
{
    const struct
    {
        const char* in;
        const char* out;
    } cases[] = {
        {"a^sb", "a/b"},
        {"^^v", "^|"},
        {"^v^a^c^d^s^q^t^l^r", "|*:\\/?\"<>"},
        {"^x^", "^x^"},
    };
    for (const auto& c : cases)
    {
        wxString text = c.in;
        ConvertLFSText(text);
        EXPECT_EQ(text, c.out) << c.in;
    }
}

// Only the characters listed in the second argument get a backslash. The backslash already in the
// name is not doubled, and it survives the way back because the e after it is not a listed
// character. Both calls need the same list.
TEST(EscapeChars, RoundTripsTheSeparatorsOfPresetNames)
{
    const wxString name = "a|b=c;d\\e";
    const wxString escaped = EscapeChars(name, "|=;");
    EXPECT_EQ(escaped, "a\\|b\\=c\\;d\\e");
    EXPECT_EQ(UnescapeChars(escaped, "|=;"), name);
}

// The digit is found whatever the size or sign of the number: -0.072 gives 7. Zero has no leading
// digit and gives 0.
TEST(RoundToLeadingDigit, DropsEveryDigitAfterTheFirst)
{
    EXPECT_FLOAT_EQ(RoundToLeadingDigit(347.0f), 300.0f);
    EXPECT_NEAR(RoundToLeadingDigit(0.072f), 0.07f, 1e-7);
    EXPECT_FLOAT_EQ(RoundToLeadingDigit(5.0f), 5.0f);
    EXPECT_EQ(LeadingDigit(347.0f), 3);
    EXPECT_EQ(LeadingDigit(-0.072f), 7);
    EXPECT_EQ(LeadingDigit(0.0f), 0);
}

TEST(Vector, NormalisesAndLeavesATinyVectorAlone)
{
    cVector v(3, 4, 0);
    v.Normalise();
    EXPECT_FLOAT_EQ(v.x, 0.6f);
    EXPECT_FLOAT_EQ(v.y, 0.8f);
    // A default vector has length zero, and dividing by that would fill it with NaN; Normalise has
    // to leave it at zero instead.
    cVector zero;
    zero.Normalise();
    EXPECT_EQ(zero.x, 0.0f);
    EXPECT_EQ(zero.y, 0.0f);
    EXPECT_EQ(zero.z, 0.0f);
    // x cross y gives +z, which fixes the right-handed order of the operands; swapping them would
    // give -1.
    const cVector c = cVector(1, 0, 0).Cross(cVector(0, 1, 0));
    EXPECT_FLOAT_EQ(c.z, 1.0f);
}

// The first three points lie on a circle of radius 10 about the origin. Points on one line have no
// such circle, and the function says so by returning false, so the centre is to be used only after
// a true result.
TEST(Vector, CircumcentreOfThreePointsOrNoneWhenCollinear)
{
    cVector centre;
    ASSERT_TRUE(Circumcentre({10, 0, 0}, {0, 10, 0}, {-10, 0, 0}, centre));
    EXPECT_NEAR(centre.x, 0.0f, 1e-4);
    EXPECT_NEAR(centre.y, 0.0f, 1e-4);
    EXPECT_FALSE(Circumcentre({0, 0, 0}, {0, 1, 0}, {0, 2, 0}, centre));
}

TEST(ObjChecker, IsValidOnlyWhileAliveAndCounts)
{
    // Other checkers may be alive in the process, so the counts are compared with the one found at
    // the start.
    const int before = cObjChecker::GetCount();
    auto checker = std::make_unique<cObjChecker>();
    EXPECT_TRUE(checker->IsValid());
    EXPECT_EQ(cObjChecker::GetCount(), before + 1);
    // A copy counts as an object of its own and stays valid after the original is gone.
    const cObjChecker copy(*checker);
    EXPECT_TRUE(copy.IsValid());
    EXPECT_EQ(cObjChecker::GetCount(), before + 2);
    checker.reset();
    EXPECT_EQ(cObjChecker::GetCount(), before + 1);
}

// This relies on no colour being in use when it starts, since it expects blue, the first of the
// palette, straight away. For the same reason it has to hand back all it took.
TEST(ColourList, HandsOutTheLeastUsedColourLowestFirst)
{
    const wxColour blue = cColourList::AllocColour();
    const wxColour red = cColourList::AllocColour();
    const wxColour green = cColourList::AllocColour();
    EXPECT_EQ(blue, wxColour(0, 0, 255));
    EXPECT_EQ(red, wxColour(255, 0, 0));
    EXPECT_NE(green, blue);
    cColourList::ReleaseColour(red);
    // Red is unused again, and so is the rest of the palette past green; among equals the lowest
    // place wins, so red comes before any fresh colour.
    EXPECT_EQ(cColourList::AllocColour(), red);

    // Past the palette the colours come round again.
    std::vector<wxColour> more;
    // Three colours are already out, so starting at 3 takes the remainder of the palette once. All
    // are then used equally, and the next request falls back to the lowest, blue, which is now
    // held twice.
    for (int i = 3; i < cColourList::kPaletteSize; ++i)
        more.push_back(cColourList::AllocColour());
    const wxColour again = cColourList::AllocColour();
    EXPECT_EQ(again, blue);
    for (const wxColour& c : more)
        cColourList::ReleaseColour(c);
    // Blue appears here twice, as itself and as again, because it was handed out twice; one
    // release would leave it in use.
    for (const wxColour& c : {blue, red, green, again})
        cColourList::ReleaseColour(c);
    cColourList::ReleaseColour(wxColour(1, 2, 3)); // not ours: ignored
    // Getting blue again shows that its count is back to zero and that the unknown colour upset
    // nothing.
    EXPECT_EQ(cColourList::AllocColour(), blue);
    cColourList::ReleaseColour(blue);
}

TEST(Exception, FormatsItsMessage)
{
    EXPECT_EQ(cException("plain").GetMessage(), "plain");
    EXPECT_EQ(cException("Unknown track (%s)", wxString("XXabc")).GetMessage(),
              "Unknown track (XXabc)");
    EXPECT_EQ(cException("count = %d", -3).GetMessage(), "count = -3");
}

// The file is 12 bytes long: two characters at 0, a 16-bit integer at 2, a 32-bit integer at 4 and
// a float at 8. The reads below follow that order without seeking.
TEST(File, ReadsLittleEndianAndReportsTheEndLikeAStream)
{
    cTempDir dir;
    cByteSink sink;
    sink.Text(0, "AB", 2);
    sink.Int16(2, -2);
    sink.Int32(4, 0x12345678);
    sink.Float(8, 1.5f);
    const wxString path = dir.File("f.bin");
    ASSERT_TRUE(cByteSink::WriteFile(path, sink.Bytes()));

    cFile f;
    EXPECT_FALSE(f.Open(dir.File("missing.bin")));
    ASSERT_TRUE(f.Open(path));
    EXPECT_EQ(f.GetLength(), 12);
    wxString s;
    f.ReadString(s, 2);
    EXPECT_EQ(s, "AB");
    std::int16_t w = 0;
    f.ReadWord(w);
    EXPECT_EQ(w, -2);
    std::int32_t i = 0;
    f.ReadInt(i);
    EXPECT_EQ(i, 0x12345678);
    float x = 0;
    f.ReadFloat(x);
    EXPECT_EQ(x, 1.5f);
    // All 12 bytes have been read, yet the end is not reported: as with a C stream, only an
    // attempt to read beyond it sets the indicator.
    EXPECT_FALSE(f.Eof());

    // A read past the end leaves the destination as it was and sets the end indicator ...
    std::int32_t untouched = 77;
    f.ReadInt(untouched);
    EXPECT_EQ(untouched, 77);
    EXPECT_TRUE(f.Eof());
    // ... which any seek clears; negative skips do nothing.
    f.Seek(4);
    EXPECT_FALSE(f.Eof());
    // Were the skip obeyed, the position would go back from 4 to 0 and the next read would not
    // return the integer stored at 4.
    f.Skip(-4);
    f.ReadInt(i);
    EXPECT_EQ(i, 0x12345678);

    // A string field ends at its first zero byte, or at the end of the field.
    f.Seek(0);
    // The third byte is the low byte of -2, which is 0xfffe in 16 bits and stored low byte first.
    // No zero lies in the field, so all three bytes become characters, 0xfe as the character of
    // that code.
    f.ReadString(s, 3);
    EXPECT_EQ(s, wxString("AB") + wxUniChar(0xfe));
    f.Seek(8);
    // 1.5f is 0x3fc00000, stored as 00 00 c0 3f, so the field begins with a zero byte and the
    // string is empty.
    f.ReadString(s, 4);
    EXPECT_EQ(s, "");
}

TEST(File, ViewsARecordOnlyWhenAllOfItLiesInTheFile)
{
    // Larger than the reader's buffer, so that views cross a refill; each byte holds its
    // position modulo 251.
    constexpr std::size_t kSize = 300000;
    std::vector<char> bytes(kSize);
    // A period of 251 does not divide any power of two, so data taken from the wrong place by a
    // whole block would show; a period of 256 would hide it.
    for (std::size_t i = 0; i < kSize; ++i)
        bytes[i] = static_cast<char>(i % 251);
    cTempDir dir;
    const wxString path = dir.File("big.bin");
    ASSERT_TRUE(cByteSink::WriteFile(path, bytes));
    cFile f;
    ASSERT_TRUE(f.Open(path));

    // position, length, whether the view lies inside the file
    const struct
    {
        std::int64_t pos;
        std::size_t n;
        // The limits are met to the byte: 192 bytes from kSize - 192 end exactly at the end of the
        // file, while from kSize - 191, or 299901 bytes from 100, the view would need one byte too
        // many.
        bool inside;
    } cases[] = {
        {0, 192, true},           {131000, 192, true},
        {kSize - 192, 192, true}, {kSize - 191, 192, false},
        {-1, 10, false},          {kSize, 1, false},
        {1000, 200000, true}, // larger than the buffer
        {100, 299901, false},
    };
    for (const auto& c : cases)
    {
        // One open file serves all cases, so a seek must also clear the end indicator left by a
        // refused view before it.
        f.Seek(c.pos);
        const char* view = f.ReadView(c.n);
        EXPECT_EQ(view != nullptr, c.inside) << c.pos << "+" << c.n;
        EXPECT_EQ(f.Eof(), !c.inside) << c.pos << "+" << c.n;
        if (!view)
            continue;
        // A view moves the position past its bytes, just as a read does.
        EXPECT_EQ(f.Tell(), c.pos + static_cast<std::int64_t>(c.n));
        for (const std::size_t k : {std::size_t{0}, c.n / 2, c.n - 1})
            EXPECT_EQ(view[k], static_cast<char>((c.pos + k) % 251)) << c.pos << "+" << k;
    }
    // Reads go on as before after a view.
    f.Seek(251 * 4 + 3);
    // The position is 251 * 4 + 3 = 1007, and 1007 modulo 251 is 3.
    char one = 0;
    f.ReadByte(one);
    EXPECT_EQ(one, 3);
}

// A link is judged by the file it leads to, so one to a regular file opens. A pipe, a folder and a
// device are refused, and after a refusal the length reads 0.
TEST(File, OpensOnlyRegularFilesAndNeverWaitsForAWriter)
{
    cTempDir dir;
    const wxString plain = dir.File("lap.raf");
    ASSERT_TRUE(cByteSink::WriteFile(plain, std::vector<char>(10, 'x')));
    const wxString fifo = dir.File("pipe.raf");
    ASSERT_EQ(::mkfifo(fifo.fn_str(), 0600), 0);
    const wxString link = dir.File("link.raf");
    ASSERT_EQ(::symlink(plain.fn_str(), link.fn_str()), 0);

    // A FIFO nobody writes to would block an ordinary open for ever.
    const struct
    {
        wxString path;
        bool opens;
    } cases[] = {
        {plain, true}, {link, true}, {fifo, false}, {dir.Path(), false}, {"/dev/zero", false},
    };
    for (const auto& c : cases)
    {
        cFile f;
        EXPECT_EQ(f.Open(c.path), c.opens) << c.path;
        EXPECT_EQ(f.IsOpened(), c.opens) << c.path;
        EXPECT_EQ(f.GetLength(), c.opens ? 10 : 0) << c.path;
    }
}

TEST(FileStamp, TellsEveryStateOfAFileFromTheNextAndAFileFromAnother)
{
    cTempDir dir;
    const wxString path = dir.File("lap.raf");
    ASSERT_TRUE(cByteSink::WriteFile(path, std::vector<char>(10, 'x')));
    // A modification time with nanoseconds, 1.5 s after 2023-11-14 22:13:20 UTC.
    const struct timespec times[2] = {{0, UTIME_OMIT}, {1700000001, 500000123}};
    // Setting the time by hand makes the expected values exact; UTIME_OMIT leaves the access time
    // alone.
    ASSERT_EQ(::utimensat(AT_FDCWD, path.fn_str(), times, 0), 0);
    const cFileStamp stamp = cFileStamp::Of(path);
    EXPECT_TRUE(stamp.Exists());
    EXPECT_TRUE(stamp.IsRegular());
    EXPECT_EQ(stamp.GetSize(), 10);
    EXPECT_EQ(stamp.GetModTimeNs(), 1700000001500000123LL);
    // Milliseconds are cut from the nanoseconds: the 123 ns past 1.5 s disappear.
    EXPECT_EQ(stamp.GetModTimeMs(), 1700000001500LL);
    EXPECT_EQ(cFileStamp::Of(path), stamp);

    // Touched a nanosecond later; grown by a byte at the same time; another file of the same
    // size and time renamed over it: each is another state.
    const struct timespec later[2] = {{0, UTIME_OMIT}, {1700000001, 500000124}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.fn_str(), later, 0), 0);
    EXPECT_NE(cFileStamp::Of(path), stamp);
    ASSERT_EQ(::utimensat(AT_FDCWD, path.fn_str(), times, 0), 0);
    // Setting the old time back makes the stamps equal again, so a stamp does not depend on the
    // inode's change time, which utimensat also moves.
    EXPECT_EQ(cFileStamp::Of(path), stamp);
    ASSERT_TRUE(cByteSink::WriteFile(path, std::vector<char>(11, 'x')));
    // The time is put back so that the size is the only difference left to tell the two states
    // apart.
    ASSERT_EQ(::utimensat(AT_FDCWD, path.fn_str(), times, 0), 0);
    EXPECT_NE(cFileStamp::Of(path), stamp);
    const wxString other = dir.File("other.raf");
    ASSERT_TRUE(cByteSink::WriteFile(other, std::vector<char>(10, 'x')));
    ASSERT_EQ(::utimensat(AT_FDCWD, other.fn_str(), times, 0), 0);
    // The file now under this name has the same size and time as the stamped one, so only the
    // identity of the file can make the stamps differ.
    ASSERT_EQ(std::rename(other.fn_str(), path.fn_str()), 0);
    const cFileStamp renamed = cFileStamp::Of(path);
    EXPECT_EQ(renamed.GetSize(), 10);
    EXPECT_EQ(renamed.GetModTimeNs(), stamp.GetModTimeNs());
    EXPECT_NE(renamed, stamp);

    // Looked at through a link; a pipe and a folder are no regular files; a name without a
    // file has the stamp of none, as every such name has.
    const wxString link = dir.File("link.raf");
    ASSERT_EQ(::symlink(path.fn_str(), link.fn_str()), 0);
    EXPECT_EQ(cFileStamp::Of(link), renamed);
    const wxString fifo = dir.File("pipe.raf");
    ASSERT_EQ(::mkfifo(fifo.fn_str(), 0600), 0);
    EXPECT_TRUE(cFileStamp::Of(fifo).Exists());
    EXPECT_FALSE(cFileStamp::Of(fifo).IsRegular());
    EXPECT_FALSE(cFileStamp::Of(dir.Path()).IsRegular());
    const cFileStamp missing = cFileStamp::Of(dir.File("missing.raf"));
    EXPECT_FALSE(missing.Exists());
    EXPECT_EQ(missing, cFileStamp());
    EXPECT_NE(missing, stamp);
}

// Which file a name leads to, whatever state it is in: a watched folder renamed away and another
// made under its name is another folder (taken for the old one, the watch went on watching the
// folder renamed away).
TEST(FileStamp, TellsWhetherANameStillLeadsToTheSameFile)
{
    cTempDir dir;
    const wxString folder = dir.File("laps");
    ASSERT_EQ(::mkdir(folder.fn_str(), 0700), 0);
    const cFileStamp before = cFileStamp::Of(folder);
    // A new entry changes the folder's modification time, but the folder remains the same file.
    ASSERT_TRUE(cByteSink::WriteFile(folder + "/lap.raf", std::vector<char>(10, 'x')));
    const cFileStamp grown = cFileStamp::Of(folder);
    EXPECT_TRUE(grown.IsSameFile(before));

    ASSERT_EQ(std::rename(folder.fn_str(), dir.File("laps.old").fn_str()), 0);
    EXPECT_TRUE(cFileStamp::Of(dir.File("laps.old")).IsSameFile(before));
    EXPECT_FALSE(cFileStamp::Of(folder).IsSameFile(before));
    // The old folder still exists as laps.old, so the file system cannot give its inode number to
    // the new one; had it been deleted, the number might be used again.
    ASSERT_EQ(::mkdir(folder.fn_str(), 0700), 0);
    EXPECT_FALSE(cFileStamp::Of(folder).IsSameFile(before));
    EXPECT_TRUE(cFileStamp::Of(folder).IsSameFile(cFileStamp::Of(folder)));
    // No file is the same file as anything, itself included.
    EXPECT_FALSE(cFileStamp().IsSameFile(cFileStamp()));
}

// A file read is known by its state when it was opened, through the open file itself: a change
// after the open is a later state, and the stamp stays once the file is closed.
TEST(FileStamp, AFileOpenedKeepsTheStampOfWhatItOpened)
{
    cTempDir dir;
    const wxString path = dir.File("lap.raf");
    ASSERT_TRUE(cByteSink::WriteFile(path, std::vector<char>(10, 'x')));
    const cFileStamp written = cFileStamp::Of(path);
    cFile f;
    EXPECT_FALSE(f.GetOpenedStamp().Exists());
    ASSERT_TRUE(f.Open(path));
    EXPECT_EQ(f.GetOpenedStamp(), written);
    ASSERT_TRUE(cByteSink::WriteFile(dir.File("other.raf"), std::vector<char>(12, 'y')));
    // The rename puts another file under the name while f still holds the first one open. A stamp
    // looked up by name at closing would therefore describe the wrong file.
    ASSERT_EQ(std::rename(dir.File("other.raf").fn_str(), path.fn_str()), 0);
    f.Close();
    EXPECT_EQ(f.GetOpenedStamp(), written);
    EXPECT_NE(cFileStamp::Of(path), written);
}

TEST(AssertReport, ReportsFileLineAndConditionAndQuietensRepeats)
{
    std::vector<cAssertReport::sFailure> seen;
    // The sink holds a reference to seen, so it must be taken out again before seen goes out of
    // scope.
    cAssertReport::SetSink([&seen](const cAssertReport::sFailure& f) { seen.push_back(f); });
    cAssertReport::cCapture capture;
    for (int i = 0; i < 10; ++i)
        wxASSERT(i < 0);
    cAssertReport::SetSink(nullptr);

    EXPECT_EQ(capture.Count(), 10u);
    // The capture counts all ten failures, but the sink gets only four calls, the last of which
    // carries the notice that the place falls silent. The size must match before seen[3] is read.
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0].cond, "i < 0");
    EXPECT_TRUE(seen[0].file.EndsWith("test_util.cpp"));
    EXPECT_GT(seen[0].line, 0);
    EXPECT_TRUE(cAssertReport::Format(seen[0]).Contains("assertion \"i < 0\" failed"));
    EXPECT_EQ(seen[3].msg, "further failures here are not reported");
}
