#include "cminmaxarray.h"

#include <algorithm>
#include <limits>

void cMinMaxArray::MakeBlocks()
{
    // A level is worth its memory only while a run can hold two of its blocks and more.
    std::size_t levels = 0;
    for (std::size_t n = m_Values.size(); n > 2 * kFan; n = (n + kFan - 1) / kFan)
        ++levels;
    m_Levels.resize(levels);
    for (std::size_t level = 0; level < levels; ++level)
    {
        if (level == 0)
            Blocks(m_Values, m_Levels[0]);
        else
            Blocks(m_Levels[level - 1], m_Levels[level]);
    }
}

template <class tItem>
void cMinMaxArray::Blocks(const std::vector<tItem>& items, std::vector<sExtent>& blocks)
{
    blocks.resize((items.size() + kFan - 1) / kFan);
    for (std::size_t b = 0; b < blocks.size(); ++b)
    {
        float low = std::numeric_limits<float>::infinity();
        float high = -low;
        Scan(items, b * kFan, std::min(items.size(), (b + 1) * kFan), low, high);
        blocks[b] = sExtent{low, high};
    }
}

void cMinMaxArray::Find(std::size_t first, std::size_t last, float& lowest, float& highest) const
{
    // Kept apart from the caller's variables, which the compiler would otherwise write back for
    // every value in case they were among the values.
    float low = std::numeric_limits<float>::infinity();
    float high = -low;
    last = std::min(last, m_Values.size());
    if (first < last && (last - first <= 2 * kFan || m_Levels.empty()))
        Scan(m_Values, first, last, low, high);
    else if (first < last)
    {
        // The values before the first whole block and after the last, then the same a level up
        // over the blocks between, until a level's run is short enough to read whole. A block of
        // a level lies within a run of that level whenever its index does.
        std::size_t a = (first + kFan - 1) / kFan;
        std::size_t b = last / kFan;
        Scan(m_Values, first, a * kFan, low, high);
        Scan(m_Values, b * kFan, last, low, high);
        std::size_t level = 0;
        while (b - a > 2 * kFan && level + 1 < m_Levels.size())
        {
            const std::size_t upA = (a + kFan - 1) / kFan;
            const std::size_t upB = b / kFan;
            Scan(m_Levels[level], a, upA * kFan, low, high);
            Scan(m_Levels[level], upB * kFan, b, low, high);
            a = upA;
            b = upB;
            ++level;
        }
        Scan(m_Levels[level], a, b, low, high);
    }
    lowest = low;
    highest = high;
}

std::size_t cMinMaxArray::GetBytes() const
{
    std::size_t bytes = m_Values.capacity() * sizeof(float);
    for (const auto& level : m_Levels)
        bytes += level.capacity() * sizeof(sExtent);
    return bytes;
}
