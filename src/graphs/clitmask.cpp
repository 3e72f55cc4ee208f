#include "clitmask.h"

#include "crasterline.h"

#include <cstring>

// End reads eight bytes as one word, the first byte the lowest.
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "bytes are packed as stored");

bool cLitMask::Begin(const wxSize& size)
{
    const bool drawing = size.x > 0 && size.y > 0;
    m_Size = drawing ? size : wxSize();
    m_Bytes.assign(static_cast<std::size_t>(m_Size.x) * m_Size.y, 0);
    m_Words.clear();
    return drawing;
}

void cLitMask::End()
{
    m_Words.assign((m_Bytes.size() + 63) / 64, 0);
    const std::size_t whole = m_Bytes.size() / 8 * 8;
    for (std::size_t i = 0; i < whole; i += 8)
    {
        // Eight bytes of 0 or 1, the first the lowest: the product gathers byte k's bit at
        // bit 56 + k, and no two of the partial products overlap there or carry into it.
        std::uint64_t eight = 0;
        std::memcpy(&eight, m_Bytes.data() + i, sizeof eight);
        const std::uint64_t bits = (eight * 0x0102040810204080ULL) >> 56;
        m_Words[i / 64] |= bits << (i % 64);
    }
    for (std::size_t i = whole; i < m_Bytes.size(); ++i)
        m_Words[i / 64] |= static_cast<std::uint64_t>(m_Bytes[i]) << (i % 64);
    // Only the packed bits are kept: twenty laps of bytes would hold eight times the memory.
    m_Bytes.clear();
    m_Bytes.shrink_to_fit();
}

void cLitMask::Plot(int x, int y)
{
    if (!m_Bytes.empty() && x >= 0 && y >= 0 && x < m_Size.x && y < m_Size.y)
        m_Bytes[static_cast<std::size_t>(y) * m_Size.x + x] = 1;
}

void cLitMask::Line(int x0, int y0, int x1, int y1)
{
    if (m_Bytes.empty())
        return;
    std::uint8_t* const bytes = m_Bytes.data();
    cRasterLine::Draw(x0, y0, x1, y1, 0, m_Size.x, m_Size.y,
                      [bytes](std::ptrdiff_t i) { bytes[i] = 1; });
}

void cLitMask::Polyline(const std::vector<wxPoint>& points)
{
    for (std::size_t i = 1; i < points.size(); ++i)
        Line(points[i - 1].x, points[i - 1].y, points[i].x, points[i].y);
}
