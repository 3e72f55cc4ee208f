// Writes the seed corpus of the fuzz targets with the project's own file writers: a few valid
// files and one file per way the readers refuse a file, so that the fuzzer starts from every
// branch of the readers rather than having to discover the formats. Usage: tsc_fuzz_seeds DIR
// (DIR/raf, DIR/trackpath, DIR/strings, DIR/rafheader, DIR/views and DIR/mathexpr are written).

#include "cbytesink.h"
#include "crafwriter.h"
#include "ctrackpathwriter.h"
#include "lapfixture.h"

#include <wx/filename.h>
#include <wx/init.h>

#include <cstdint>
#include <cstdio>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace
{
// Few samples keep every seed small; the derived values still need more than two.
constexpr int kSamples = 6;

// One corpus file: its name inside the target's folder and its complete content. The name is not
// owned, so it has to outlive the seed; the seeds below pass string literals, which do.
struct sSeed
{
    const char* name;
    std::vector<char> bytes;
};

// Builds a fresh straight lap, lets edit change the writer, lays out the bytes and then cuts them
// to cutTo. The edit comes before Build, so it changes what is written, while the cut comes after,
// so the header still describes the uncut lap. A cutTo of 0 means no cut.
std::vector<char> Lap(const std::function<void(cRafWriter&)>& edit, std::size_t cutTo = 0)
{
    cRafWriter w = lapfixture::Straight(kSamples);
    edit(w);
    std::vector<char> bytes = w.Build();
    // The size test matters because resize would otherwise lengthen a short file with zero bytes
    // instead of leaving it alone.
    if (cutTo > 0 && cutTo < bytes.size())
        bytes.resize(cutTo);
    return bytes;
}

// A header field set after the blocks were laid out, so that the blocks stay where a normal file
// has them while the header claims another layout.
std::vector<char> WithInt16(std::vector<char> bytes, std::size_t at, std::int16_t v)
{
    // Low byte first. For example, -192 is 0xff40 and is stored as 0x40, 0xff; 32000 is 0x7d00 and
    // is stored as 0x00, 0x7d. Both at and at + 1 must lie inside the bytes, since neither is
    // checked.
    bytes[at] = static_cast<char>(v & 0xff);
    bytes[at + 1] = static_cast<char>((v >> 8) & 0xff);
    return bytes;
}

std::vector<sSeed> LapSeeds()
{
    const auto keep = [](cRafWriter&) {};
    // The truncated seeds near the file's end are cut relative to this size, so they follow the
    // layout if kSamples changes.
    const std::size_t whole = lapfixture::Straight(kSamples).Build().size();
    cRafWriter left = lapfixture::Circle(12, 40.0f, true);
    left.track = "So circuit"; // only the first two letters name the track
    left.config = "Town_REV";
    left.player = "^vFast^s^^d";
    left.splitCount = 3;
    // Most entries spoil one property of an otherwise normal lap, so the reader is not stopped
    // earlier by some other fault. The block counts try different limits: 180001 is one past the
    // 180000 samples the format allows, whereas 1000 is within that limit but far above the six
    // samples present.
    return {
        {"straight.raf", Lap(keep)},
        {"circle-left-reversed.raf", left.Build()},
        {"no-track-code.raf", Lap([](cRafWriter& w) { w.trackCode.clear(); })},
        {"other-track-code.raf", Lap([](cRafWriter& w) { w.trackCode = "AS7"; })},
        {"stopped.raf", Lap(
                            [](cRafWriter& w)
                            {
                                // Only the speeds become zero; positions and distances still
                                // advance, so the lap has length but no motion to derive time
                                // from.
                                for (auto& s : w.samples)
                                    s.speed = 0.0f;
                            })},
        {"bad-magic.raf", Lap([](cRafWriter& w) { w.magic = "LFSPTH"; })},
        {"version-3.raf", Lap([](cRafWriter& w) { w.formatVersion = 3; })},
        {"blocks-0.raf", Lap([](cRafWriter& w) { w.SetBlockCount(0); })},
        {"blocks-180001.raf", Lap([](cRafWriter& w) { w.SetBlockCount(180001); })},
        {"blocks-more-than-file.raf", Lap([](cRafWriter& w) { w.SetBlockCount(1000); })},
        {"unknown-track.raf", Lap([](cRafWriter& w) { w.track = "Nowhere"; })},
        {"zero-length.raf", Lap([](cRafWriter& w) { w.trackLength = 0.0f; })},
        {"three-wheels.raf", Lap([](cRafWriter& w) { w.wheelCount = 3; })},
        {"splits-0.raf", Lap([](cRafWriter& w) { w.splitCount = 0; })},
        {"splits-5.raf", Lap([](cRafWriter& w) { w.splitCount = 5; })},
        {"truncated-block.raf", Lap(keep, whole - 100)},
        {"truncated-last-field.raf", Lap(keep, whole - 160)},
        {"truncated-header.raf", Lap(keep, 100)},
        {"descending.raf", Lap(
                               [](cRafWriter& w)
                               {
                                   // Mirroring the distances reverses their order: samples at 0
                                   // and 10 would become 100 and 90.
                                   for (auto& s : w.samples)
                                       s.distance = 100.0f - s.distance;
                               })},
        {"one-sample.raf", Lap([](cRafWriter& w) { w.samples.resize(1); })},
        {"same-wheel-twice.raf", Lap([](cRafWriter& w) { w.wheelHeaders[1].latPos = -0.7f; })},
        {"header-size-0.raf", WithInt16(Lap(keep), 12, 0)},
        {"header-size-negative.raf", WithInt16(Lap(keep), 12, -192)},
        {"header-size-past-end.raf", WithInt16(Lap(keep), 12, 32000)},
        {"block-size-0.raf", Lap([](cRafWriter& w) { w.blockSize = 0; })},
        {"block-size-100.raf", Lap([](cRafWriter& w) { w.blockSize = 100; })},
        {"wheel-block-size-0.raf", Lap([](cRafWriter& w) { w.wheelBlockSize = 0; })},
        {"wheel-offset-200.raf", Lap([](cRafWriter& w) { w.wheelBlockOffset = 200; })},
    };
}

// Laps the reader accepts although their values are out of any physical range, for the views.
std::vector<sSeed> ViewSeeds()
{
    const float inf = std::numeric_limits<float>::infinity();
    // Makes an edit for Lap that changes sample m alone. The inner lambda copies m and edit
    // because it is called after this one has returned. The index is not checked, so m must lie
    // between 0 and kSamples - 1.
    const auto sample = [](int m, const std::function<void(sRafSample&)>& edit)
    { return [m, edit](cRafWriter& w) { edit(w.samples[static_cast<std::size_t>(m)]); }; };
    // The infinite distance goes into the last sample, index 5, so that the first distance still
    // lies below the last; elsewhere it would break the ascending order. The 3e38 values are
    // finite but close to a float's maximum of about 3.4e38, so merely doubling one overflows.
    return {
        {"straight.raf", Lap([](cRafWriter&) {})},
        {"circle.raf", lapfixture::Circle(12, 40.0f, true).Build()},
        {"speed-inf.raf", Lap(sample(3, [inf](sRafSample& s) { s.speed = inf; }))},
        {"speed-3e38.raf", Lap(sample(3, [](sRafSample& s) { s.speed = -3e38f; }))},
        {"steer-nan.raf", Lap(sample(2, [](sRafSample& s) { s.steer = std::nanf(""); }))},
        {"load-1e38.raf", Lap(sample(4, [](sRafSample& s) { s.wheels[1].load = 1e38f; }))},
        {"distance-inf.raf", Lap(sample(kSamples - 1, [inf](sRafSample& s) { s.distance = inf; }))},
        {"track-inf.raf", Lap([inf](cRafWriter& w) { w.trackLength = inf; })},
        {"track-3e38.raf", Lap([](cRafWriter& w) { w.trackLength = 3e38f; })},
        {"track-0.001.raf", Lap([](cRafWriter& w) { w.trackLength = 0.001f; })},
        {"standing.raf", Lap(
                             [](cRafWriter& w)
                             {
                                 // All samples share one point while their distances still grow,
                                 // so the step between neighbouring positions is zero and gives no
                                 // direction.
                                 for (auto& s : w.samples)
                                     s.x = s.y = s.z = 5.0f;
                             })},
        {"creeping.raf", Lap(
                             [](cRafWriter& w)
                             {
                                 // Floats just above 1 are about 1.19e-7 apart, so these steps are
                                 // rounded to whole multiples of that: 0, 1, 2, 3, 3 and 4.
                                 // Samples 3 and 4 therefore share a distance, yet the first still
                                 // lies below the last.
                                 for (std::size_t m = 0; m < w.samples.size(); ++m)
                                     w.samples[m].distance = 1.0f + 1e-7f * m;
                             })},
    };
}

// The lap browser reads only the header's first fields: every split count, and files cut inside
// each field it reads.
std::vector<sSeed> HeaderSeeds()
{
    const auto keep = [](cRafWriter&) {};
    // With a split count of 4, the header target looks for the lap time at 168 + 4 * 4, bytes 184
    // to 187. A file cut to 187 bytes thus lacks just the last byte of it.
    const auto fourSplits = [](cRafWriter& w) { w.splitCount = 4; };
    return {
        {"straight.raf", Lap(keep, 256)},
        {"cut-in-version.raf", Lap(keep, 9)},
        {"cut-in-player.raf", Lap(keep, 40)},
        {"cut-in-track.raf", Lap(keep, 100)},
        {"cut-in-split-3.raf", Lap(fourSplits, 186)},
        {"cut-in-split-4.raf", Lap(fourSplits, 187)},
        {"splits-3.raf", Lap([](cRafWriter& w) { w.splitCount = 3; }, 256)},
        {"splits-0.raf", Lap([](cRafWriter& w) { w.splitCount = 0; }, 256)},
        {"splits-5.raf", Lap([](cRafWriter& w) { w.splitCount = 5; }, 256)},
        {"splits-negative.raf", Lap([](cRafWriter& w) { w.splitCount = -1; }, 256)},
        {"zero-length.raf", Lap([](cRafWriter& w) { w.trackLength = 0.0f; }, 256)},
        {"unknown-car-and-track.raf", Lap(
                                          [](cRafWriter& w)
                                          {
                                              w.car = "Hovercraft";
                                              w.track = "Nowhere";
                                          },
                                          256)},
        {"reversed-escaped.raf", Lap(
                                     [](cRafWriter& w)
                                     {
                                         w.config = "GP_REV";
                                         w.player = "^vFast^s";
                                     },
                                     256)},
        {"version-3.raf", Lap([](cRafWriter& w) { w.formatVersion = 3; }, 256)},
    };
}

// The counterpart of Lap for track paths: four nodes 10 apart along x, from 100 to 130, each with
// a unit direction pointing the same way. The edit runs after these defaults are set, so it can
// override any of them.
std::vector<char> Path(const std::function<void(cTrackPathWriter&)>& edit, std::size_t cutTo = 0)
{
    cTrackPathWriter w;
    for (int i = 0; i < 4; ++i)
    {
        sPathNode n;
        n.x = 100.0f + 10.0f * i;
        n.y = -20.0f;
        n.dirX = 1.0f;
        n.dirY = 0.0f;
        w.nodes.push_back(n);
    }
    // A valid index here is 0 to 3, which makes the 4 used by one of the seeds the first one past
    // the end.
    w.finishIndex = 1;
    edit(w);
    std::vector<char> bytes = w.Build();
    if (cutTo > 0 && cutTo < bytes.size())
        bytes.resize(cutTo);
    return bytes;
}

std::vector<sSeed> PathSeeds()
{
    const auto keep = [](cTrackPathWriter&) {};
    // The cuts count 16 bytes of header and 40 per node. 16 + 40 * 2 + 20 ends halfway through the
    // third node, and 16 + 40 * 4 - 1 is one byte short of the full four.
    return {
        {"valid.pth", Path(keep)},
        {"bad-magic.pth", Path([](cTrackPathWriter& w) { w.magic = "LFSRAF"; })},
        {"byte6.pth", Path([](cTrackPathWriter& w) { w.byte6 = 1; })},
        {"no-nodes.pth", Path([](cTrackPathWriter& w) { w.SetNodeCount(0); })},
        {"negative-count.pth", Path([](cTrackPathWriter& w) { w.SetNodeCount(-3); })},
        {"huge-count.pth", Path([](cTrackPathWriter& w) { w.SetNodeCount(0x7fffffff); })},
        {"cut-short.pth", Path(keep, 16 + 40 * 2 + 20)},
        {"cut-before-last-field.pth", Path(keep, 16 + 40 * 4 - 1)},
        {"finish-past-end.pth", Path([](cTrackPathWriter& w) { w.finishIndex = 4; })},
        {"finish-negative.pth", Path([](cTrackPathWriter& w) { w.finishIndex = -1; })},
    };
}

// Layout: separator byte, count of characters to escape, those characters, the text.
std::vector<char> Strings(char sep, const std::string& escaped, const std::string& text)
{
    std::string bytes(1, sep);
    // The strings target takes this byte modulo 8, so a set of more than 7 characters would be
    // read back with another length and its remainder taken as text.
    bytes += static_cast<char>(escaped.size());
    bytes += escaped + text;
    return {bytes.begin(), bytes.end()};
}

std::vector<sSeed> StringSeeds()
{
    // The text "a;;b;" has an empty part in the middle and a trailing separator: the target
    // expects its parts to join back to "a;;b". Where the text or the set holds a backslash, the
    // target still runs the escaping but does not demand the original text back.
    return {
        {"keyvalues.txt", Strings(';', "|=;", " Type = Speed;WHEEL=fl; ;novalue;a=b=c")},
        {"split.txt", Strings(';', "", "a;;b;")},
        {"leading-separator.txt", Strings('|', "|", "|graph=1|graph=2")},
        {"lfs-text.txt", Strings(';', "", "^^vplayer^s^d^q^t^l^r^a^c^x^")},
        {"preset-name.txt", Strings('=', "|=;", "Mine|wet;x=1")},
        {"backslashes.txt", Strings(';', "\\;", "a\\;b\\\\;c")},
    };
}

// Layout: a math channel's expression, a zero byte, a lap file.
std::vector<sSeed> MathSeeds()
{
    const std::vector<char> lap = lapfixture::Straight(kSamples).Build();
    const auto seed = [&](const char* name, const std::string& expression)
    {
        std::vector<char> bytes(expression.begin(), expression.end());
        // The target splits its input at the first zero byte, so the expression must not contain
        // one. Without this byte there would be no lap and the target would stop after compiling.
        bytes.push_back('\0');
        bytes.insert(bytes.end(), lap.begin(), lap.end());
        return sSeed{name, bytes};
    };
    // In the library text b and m refer to each other, which forms a loop. In the last seed 10^400
    // is beyond a double's range and sqrt(-1) has no real value; the target accepts infinities and
    // NaN as long as there is one value per sample.
    return {
        seed("arithmetic.txt", "(spd / 3.6) ^ 2 * 0.5 + rpm / (thr + 1) - sqrt(brk) * t"),
        seed("compare.txt", "thr > 5 && brk > 5 ? 1 : (slr_fl < -0.1 || dist >= 100)"),
        seed("neighbours.txt", "ddt(spd) + ddist(rpm) + smooth(str, 50) - ref(spd)"),
        seed("nested.txt", "smooth(ddt(smooth(spd, 10)), 20) - ref(ddist(tld_fl))"),
        seed("library.txt", "a [%] = thr * 2\nb = a + m\nm = b"),
        seed("bad.txt", "spd + spdd * (1,2) = \"x\""),
        seed("huge.txt", "10^400 / 0 - sqrt(-1) + exp(1000)"),
    };
}

// Writes the seeds into dir and stops at the first failure, leaving the files already written in
// place.
bool WriteAll(const wxString& dir, const std::vector<sSeed>& seeds)
{
    // The full flag creates missing parent folders and also accepts a folder that already exists,
    // so the program can be run again on the same DIR.
    if (!wxFileName::Mkdir(dir, 0755, wxPATH_MKDIR_FULL))
        return false;
    for (const sSeed& seed : seeds)
        if (!cByteSink::WriteFile(dir + "/" + seed.name, seed.bytes))
            return false;
    return true;
}
} // namespace

// Returns 0 when all folders were written, 1 when a write failed and 2 when the argument count is
// wrong.
int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: tsc_fuzz_seeds DIR\n");
        return 2;
    }
    // Keeps the wxWidgets library initialised until main returns, so it has to be declared before
    // the file work below.
    wxInitializer init;
    const wxString dir = argv[1];
    // The chain stops at the first folder that fails, so later folders are then not written.
    if (!WriteAll(dir + "/raf", LapSeeds()) || !WriteAll(dir + "/trackpath", PathSeeds()) ||
        !WriteAll(dir + "/strings", StringSeeds()) ||
        !WriteAll(dir + "/rafheader", HeaderSeeds()) || !WriteAll(dir + "/views", ViewSeeds()) ||
        !WriteAll(dir + "/mathexpr", MathSeeds()))
    {
        std::fprintf(stderr, "tsc_fuzz_seeds: cannot write under %s\n", argv[1]);
        return 1;
    }
    return 0;
}
