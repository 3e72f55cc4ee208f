/*
 * Lays out a lap recording as a binary image: a header, four wheel headers, then one block per
 * sample with its four wheel blocks. Build makes the image and Write sends it to disk. Block
 * positions follow from the size and offset fields of the object, which are also what the header
 * states, so changing those fields moves the data too.
 */
#include "crafwriter.h"

#include "cbytesink.h"

#include <cmath>

namespace
{
// Fixed point with 16 fractional bits: 1.5 becomes 98304. The magnitude must stay below 32768
// metres to fit the 32-bit result.
std::int32_t Fixed16(float metres)
{
    return static_cast<std::int32_t>(std::lround(static_cast<double>(metres) * 65536.0));
}

// Maps -1 to 1 onto -32767 to 32767, so it expects components of a unit vector; clearly larger
// ones would not fit.
std::int16_t Unit15(float component)
{
    return static_cast<std::int16_t>(std::lround(static_cast<double>(component) * 32767.0));
}

// Offsets count from the start of this wheel's header. Skipped bytes, such as 8 to 11, are left as
// they were.
void WriteWheelHeader(cByteSink& out, std::size_t at, const sRafWheelHeader& w)
{
    out.Float(at + 0, w.latPos);
    out.Float(at + 4, w.longPos);
    out.Float(at + 12, w.tyreRadius);
    out.Float(at + 20, w.suspRefLength);
    out.Int8(at + 29, w.tyreType);
    out.Float(at + 32, w.springStiffness);
    out.Float(at + 36, w.bumpDamping);
    out.Float(at + 40, w.reboundDamping);
    out.Float(at + 44, w.brakeStrength);
}

void WriteWheelBlock(cByteSink& out, std::size_t at, const sRafWheelSample& w)
{
    out.Float(at + 0, w.suspDeflection);
    out.Float(at + 4, w.wheelAngle);
    out.Float(at + 8, w.latForce);
    out.Float(at + 12, w.longForce);
    out.Float(at + 16, w.load);
    out.Float(at + 20, w.angularSpeed);
    out.Float(at + 24, w.camber);
    out.Int8(at + 28, w.tyreTemp);
}
} // namespace

cRafWriter::cRafWriter()
{
    // Front left, front right, rear left, rear right: the simulator's usual order.
    const float lat[4] = {-0.7f, 0.7f, -0.7f, 0.7f};
    const float lon[4] = {1.2f, 1.2f, -1.2f, -1.2f};
    for (int s = 0; s < 4; ++s)
    {
        wheelHeaders[s].latPos = lat[s];
        wheelHeaders[s].longPos = lon[s];
    }
}

std::vector<char> cRafWriter::Build() const
{
    cByteSink out(1024);
    out.Text(0, magic, 6);
    out.Int8(8, formatVersion);
    out.Int16(12, headerSize);
    out.Int16(14, blockSize);
    out.Int16(16, wheelBlockSize);
    out.Int16(18, wheelBlockOffset);
    // An explicitly set count takes precedence, so the header may state a number other than that
    // of the samples written.
    out.Int32(20, blockCountSet ? blockCount : static_cast<std::int32_t>(samples.size()));
    out.Text(24, trackCode, 4);
    out.Float(28, trackLength);
    out.Text(32, player, 32);
    out.Text(64, car, 32);
    out.Text(96, track, 32);
    out.Text(128, config, 16);
    out.Text(160, version, 8);
    out.UInt8(168, driverAids);
    out.UInt8(169, wheelCount);
    out.UInt8(170, hlvc);
    out.Int8(171, splitCount);
    for (int i = 0; i < 4; ++i)
        out.Int32(172 + 4 * i, splits[i]);
    out.Float(196, rearAntiRoll);
    out.Float(200, frontAntiRoll);
    out.Float(204, finalDrive);
    out.Int8(208, gearCount);
    for (int i = 0; i < 6; ++i)
        out.Float(212 + 4 * i, gearRatio[i]);
    // Four headers of 128 bytes from 512 on end at 1024, exactly the buffer's initial size.
    for (int s = 0; s < 4; ++s)
        WriteWheelHeader(out, 512 + 128 * s, wheelHeaders[s]);

    // Blocks go where the header's own sizes put them, so odd sizes make odd files; positions
    // before the start of the file are left out.
    for (std::size_t m = 0; m < samples.size(); ++m)
    {
        // Signed throughout: a negative size in the header must give a negative position.
        const long long base = static_cast<long long>(headerSize) +
                               static_cast<long long>(blockSize) * static_cast<long long>(m);
        if (base < 0)
            continue;
        const sRafSample& s = samples[m];
        const std::size_t at = static_cast<std::size_t>(base);
        // Extends the buffer to the block's end even if no field reaches that far. It comes before
        // the fields, so the zero cannot overwrite one of this sample's values.
        if (blockSize > 0)
            out.UInt8(at + static_cast<std::size_t>(blockSize) - 1, 0); // a block is always whole
        out.Float(at + 0, s.throttle);
        out.Float(at + 4, s.brake);
        out.Float(at + 8, s.steer);
        out.Float(at + 12, s.clutch);
        out.Int8(at + 20, s.gear);
        out.Float(at + 24, s.speed);
        out.Int32(at + 32, Fixed16(s.x));
        out.Int32(at + 36, Fixed16(s.y));
        out.Int32(at + 40, Fixed16(s.z));
        out.Float(at + 44, s.engineSpeed);
        out.Float(at + 48, s.distance);
        for (int k = 0; k < 3; ++k)
        {
            // The two vectors lie one after the other: right at 52, 54 and 56, fwd at 58, 60 and
            // 62.
            out.Int16(at + 52 + 2 * k, Unit15(s.right[k]));
            out.Int16(at + 58 + 2 * k, Unit15(s.fwd[k]));
        }
        for (int w = 0; w < 4; ++w)
        {
            const long long wheelAt =
                base + wheelBlockOffset + static_cast<long long>(wheelBlockSize) * w;
            // A negative offset can put a wheel before the file's start although its sample begins
            // inside; just that wheel is then skipped.
            if (wheelAt >= 0)
                WriteWheelBlock(out, static_cast<std::size_t>(wheelAt), s.wheels[w]);
        }
    }
    return out.Bytes();
}

bool cRafWriter::Write(const wxString& path) const
{
    return cByteSink::WriteFile(path, Build());
}

// Right is the heading turned a quarter clockwise: (1, 0) gives (0, -1). The heading should have
// unit length, as Build stores it through Unit15. Height and the third components keep their
// values.
void sRafSample::SetPose(double px, double py, double hx, double hy)
{
    x = static_cast<float>(px);
    y = static_cast<float>(py);
    fwd[0] = static_cast<float>(hx);
    fwd[1] = static_cast<float>(hy);
    right[0] = static_cast<float>(hy);
    right[1] = static_cast<float>(-hx);
}
