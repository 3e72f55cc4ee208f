/*
 * Serialises a path as a 16-byte header followed by one 40-byte record per node, with Write
 * passing Build's bytes on to a file.
 */
#include "ctrackpathwriter.h"

#include "cbytesink.h"

#include <cmath>

std::vector<char> cTrackPathWriter::Build() const
{
    cByteSink out(16);
    out.Text(0, magic, 6);
    out.UInt8(6, byte6);
    out.UInt8(7, byte7);
    // An override changes only this field: with 5 set and two nodes, two records still follow.
    out.Int32(8, nodeCountSet ? nodeCount : static_cast<std::int32_t>(nodes.size()));
    out.Int32(12, finishIndex);
    for (std::size_t i = 0; i < nodes.size(); ++i)
    {
        const sPathNode& n = nodes[i];
        const std::size_t at = 16 + 40 * i;
        // 1.5 m becomes 98304; coordinates must stay within about ±32768 m to fit 32 bits.
        out.Int32(at + 0, static_cast<std::int32_t>(std::lround(n.x * 65536.0)));
        out.Int32(at + 4, static_cast<std::int32_t>(std::lround(n.y * 65536.0)));
        out.Int32(at + 8, static_cast<std::int32_t>(std::lround(n.z * 65536.0)));
        out.Float(at + 12, n.dirX);
        out.Float(at + 16, n.dirY);
        out.Float(at + 20, n.dirZ);
        out.Float(at + 24, n.limitLeft);
        out.Float(at + 28, n.limitRight);
        out.Float(at + 32, n.edgeA);
        out.Float(at + 36, n.edgeB);
    }
    return out.Bytes();
}

bool cTrackPathWriter::Write(const wxString& path) const
{
    return cByteSink::WriteFile(path, Build());
}
