#include "clitmask.h"

#include "crasterline.h"

#include <algorithm>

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
    for (std::size_t i = 0; i < m_Bytes.size(); i += 64)
    {
        const std::size_t count = std::min<std::size_t>(64, m_Bytes.size() - i);
        std::uint64_t word = 0;
        for (std::size_t b = 0; b < count; ++b)
            word |= static_cast<std::uint64_t>(m_Bytes[i + b] != 0) << b;
        m_Words[i / 64] = word;
    }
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
