/*
 * Reads a binary node file into four parallel arrays of edge coordinates and finds the box around
 * them. Loading checks the header, then the node count against the file's length, and only then
 * sizes the arrays and turns each node's centre, direction and two offsets into a left and a right
 * point. The bounds come from those arrays alone, so before a load there are none to give.
 */
#include "ctrackpath.h"

#include "physicalrange.h"

#include <wx/debug.h>

#include <algorithm>
#include <cstdint>

namespace
{
constexpr std::int64_t kNodeStart = 16;
// The reads and skips of one node add up to this; a file of 96 bytes has room for (96 - 16) / 40 =
// 2 nodes.
constexpr std::int64_t kNodeSize = 40;
} // namespace

bool cTrackPath::Load(const wxString& path)
{
    wxASSERT(!IsOpened());
    if (!Open(path))
        return false;

    wxString magic;
    ReadString(magic, 6);
    if (magic != "LFSPTH")
        return false;
    // Starting at 1 means a byte that a read leaves unset is refused, not taken for the 0
    // required.
    unsigned char b6 = 1, b7 = 1;
    ReadByte(b6);
    ReadByte(b7);
    if (b6 != 0 || b7 != 0)
        return false;
    std::int32_t count = 0, finish = 0;
    ReadInt(count);
    if (Eof() || count <= 0)
        return false;
    ReadInt(finish);
    // A count the file cannot hold is refused before anything is allocated for it.
    if (count > (GetLength() - kNodeStart) / kNodeSize)
        return false;

    m_FinishIndex = finish;
    const auto n = static_cast<std::size_t>(count);
    m_LeftX.assign(n, 0.0f);
    m_LeftY.assign(n, 0.0f);
    m_RightX.assign(n, 0.0f);
    m_RightY.assign(n, 0.0f);
    m_NodeCount = count;

    for (std::size_t i = 0; i < n; ++i)
    {
        if (Eof())
            return false;
        Seek(kNodeStart + kNodeSize * static_cast<std::int64_t>(i));
        std::int32_t cx = 0, cy = 0;
        float dx = 0.0f, dy = 0.0f, a = 0.0f, b = 0.0f;
        ReadInt(cx);
        ReadInt(cy);
        Skip(4);
        ReadFloat(dx);
        ReadFloat(dy);
        Skip(12);
        ReadFloat(a);
        ReadFloat(b);
        if (Eof())
            return false;
        // The centre is fixed point with 16 fraction bits: 98304 gives 1.5.
        const double x = cx / 65536.0;
        const double y = cy / 65536.0;
        // Each edge lies on the perpendicular through the centre, a quarter turn clockwise from
        // the direction, at its offset.
        m_LeftX[i] = static_cast<float>(x + dy * a);
        m_LeftY[i] = static_cast<float>(y - dx * a);
        m_RightX[i] = static_cast<float>(x + dy * b);
        m_RightY[i] = static_cast<float>(y - dx * b);
    }
    Close();
    return true;
}

bool cTrackPath::GetBounds(float& minX, float& maxX, float& minY, float& maxY) const
{
    bool any = false;
    const auto add = [&](float x, float y)
    {
        if (!IsPhysical(x) || !IsPhysical(y))
            return;
        // The first point kept replaces whatever the caller passed in; with no such point the four
        // arguments stay untouched.
        minX = any ? std::min(minX, x) : x;
        maxX = any ? std::max(maxX, x) : x;
        minY = any ? std::min(minY, y) : y;
        maxY = any ? std::max(maxY, y) : y;
        any = true;
    };
    for (std::size_t i = 0; i < m_LeftX.size(); ++i)
    {
        add(m_LeftX[i], m_LeftY[i]);
        add(m_RightX[i], m_RightY[i]);
    }
    return any;
}
