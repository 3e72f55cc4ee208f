#include "clitmask.h"

#include "clinestamps.h"
#include "crasterline.h"

#include <algorithm>
#include <cstdlib>

// Rows are read and written a byte at a time when the mask on its side is laid into them: byte
// k of a word holds its bits 8k to 8k + 7.
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "bytes are the words' bits in order");

namespace
{
std::size_t WordsFor(int bits)
{
    return (static_cast<std::size_t>(bits) + 63) / 64;
}

// An 8 × 8 block of bits, byte i being row i and bit j of it column j, turned so that byte j
// holds column j: each step swaps the two off-diagonal quarters of blocks twice its size.
std::uint64_t Transpose8(std::uint64_t x)
{
    std::uint64_t t = (x ^ (x >> 7)) & 0x00AA00AA00AA00AAULL;
    x ^= t ^ (t << 7);
    t = (x ^ (x >> 14)) & 0x0000CCCC0000CCCCULL;
    x ^= t ^ (t << 14);
    t = (x ^ (x >> 28)) & 0x00000000F0F0F0F0ULL;
    x ^= t ^ (t << 28);
    return x;
}
} // namespace

bool cLitMask::Begin(const wxSize& size)
{
    m_Drawing = size.x > 0 && size.y > 0;
    m_Size = m_Drawing ? size : wxSize();
    m_Stride = WordsFor(m_Size.x);
    m_Words.assign(m_Stride * m_Size.y + 1, 0);
    m_ColumnStride = WordsFor(m_Size.y);
    m_Columns.assign(m_ColumnStride * m_Size.x + 1, 0);
    return m_Drawing;
}

void cLitMask::End()
{
    if (m_Drawing)
        FoldColumns();
    m_Drawing = false;
    // Only the rows are kept: twenty laps would hold both twice.
    m_Columns.clear();
    m_Columns.shrink_to_fit();
}

void cLitMask::FoldColumns()
{
    const auto* const columns = reinterpret_cast<const std::uint8_t*>(m_Columns.data());
    auto* const rows = reinterpret_cast<std::uint8_t*>(m_Words.data());
    const std::size_t columnBytes = m_ColumnStride * 8;
    const std::size_t rowBytes = m_Stride * 8;
    // Block by block of 8 columns and 8 rows: byte yb of the columns x to x + 7 becomes byte xb
    // of the rows 8 yb to 8 yb + 7. Most blocks of a plot hold nothing.
    for (int x = 0; x < m_Size.x; x += 8)
    {
        const int columnsHere = std::min(8, m_Size.x - x);
        const std::size_t xb = static_cast<std::size_t>(x) / 8;
        for (std::size_t yb = 0; yb * 8 < static_cast<std::size_t>(m_Size.y); ++yb)
        {
            std::uint64_t block = 0;
            for (int i = 0; i < columnsHere; ++i)
                block |= static_cast<std::uint64_t>(columns[(x + i) * columnBytes + yb]) << (8 * i);
            if (block == 0)
                continue;
            block = Transpose8(block);
            const std::size_t rowsHere = std::min<std::size_t>(8, m_Size.y - yb * 8);
            for (std::size_t j = 0; j < rowsHere; ++j)
                rows[(yb * 8 + j) * rowBytes + xb] |= static_cast<std::uint8_t>(block >> (8 * j));
        }
    }
}

inline void cLitMask::SetRun(std::uint64_t* row, long long first, long long last)
{
    // Never negative.
    const auto from = static_cast<std::uint64_t>(first);
    std::uint64_t* word = row + from / 64;
    const auto shift = static_cast<unsigned>(from % 64);
    long long count = last - first + 1;
    if (count > 64)
        word = SetWholeWords(word, shift, count);
    // A run of a word or less, nearly every one, touches two words without a branch.
    const std::uint64_t bits = ~0ULL >> (64 - count);
    word[0] |= bits << shift;
    word[1] |= (bits >> 1) >> (63 - shift);
}

std::uint64_t* cLitMask::SetWholeWords(std::uint64_t* word, unsigned shift, long long& count)
{
    for (; count > 64; count -= 64, ++word)
    {
        word[0] |= ~0ULL << shift;
        word[1] |= (~0ULL >> 1) >> (63 - shift);
    }
    return word;
}

void cLitMask::Plot(int x, int y)
{
    if (m_Drawing && x >= 0 && y >= 0 && x < m_Size.x && y < m_Size.y)
        SetRun(m_Words.data() + y * m_Stride, x, x);
}

void cLitMask::DrawLine(const cLineStamps& stamps, int x0, int y0, int x1, int y1)
{
    const long long dx = static_cast<long long>(x1) - x0;
    const long long dy = static_cast<long long>(y1) - y0;
    const bool inside = x0 >= 0 && x1 >= 0 && y0 >= 0 && y1 >= 0 && x0 < m_Size.x &&
                        x1 < m_Size.x && y0 < m_Size.y && y1 < m_Size.y;
    if (inside && std::max(std::llabs(dx), std::llabs(dy)) <= cLineStamps::kMaxRun)
    {
        // Along the longer side u from the end with the lower u, v across it: a line higher
        // than wide goes into the columns.
        const bool steep = std::llabs(dy) > std::llabs(dx);
        const long long du = steep ? dy : dx;
        const long long dv = steep ? dx : dy;
        const long long u = (steep ? y0 : x0) + (du < 0 ? du : 0);
        const long long v = (steep ? x0 : y0) + (du < 0 ? dv : 0);
        const bool down = (du < 0) != (dv < 0);
        const auto stride = static_cast<std::ptrdiff_t>(steep ? m_ColumnStride : m_Stride);
        std::uint64_t* word = (steep ? m_Columns.data() : m_Words.data()) + v * stride + u / 64;
        const int rise = static_cast<int>(std::llabs(dv));
        const std::uint64_t* const rows = stamps.Rows(static_cast<int>(std::llabs(du)), rise);
        const auto shift = static_cast<unsigned>(u % 64);
        const std::ptrdiff_t step = (down && dv != 0) ? -stride : stride;
        for (int w = 0; w <= rise; ++w, word += step)
        {
            word[0] |= rows[w] << shift;
            word[1] |= (rows[w] >> 1) >> (63 - shift);
        }
        return;
    }
    std::uint64_t* const rows = m_Words.data();
    std::uint64_t* const columns = m_Columns.data();
    const auto stride = static_cast<std::ptrdiff_t>(m_Stride);
    const auto columnStride = static_cast<std::ptrdiff_t>(m_ColumnStride);
    cRasterLine::Runs(
        x0, y0, x1, y1, m_Size.x, m_Size.y,
        [rows, stride](long long y, long long first, long long last)
        { SetRun(rows + y * stride, first, last); },
        [columns, columnStride](long long x, long long first, long long last)
        { SetRun(columns + x * columnStride, first, last); });
}

void cLitMask::Line(int x0, int y0, int x1, int y1)
{
    if (m_Drawing)
        DrawLine(cLineStamps::Get(), x0, y0, x1, y1);
}

void cLitMask::Polyline(const std::vector<wxPoint>& points)
{
    if (!m_Drawing)
        return;
    const cLineStamps& stamps = cLineStamps::Get();
    for (std::size_t i = 1; i < points.size(); ++i)
        DrawLine(stamps, points[i - 1].x, points[i - 1].y, points[i].x, points[i].y);
}
