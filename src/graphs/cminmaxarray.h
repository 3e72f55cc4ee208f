#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

// An array of values that also answers the lowest and the highest of any run of them, in time
// bound by a small constant and the logarithm of the run's length rather than by the run: a
// pyramid of extremes over blocks of 16 values, of 16 such blocks, and so on, made once when the
// values are given. A run then reads its few values before the first whole block and after the
// last, and whole blocks of the largest size that fits between. The blocks cost about an eighth
// of the values' own memory.
class cMinMaxArray
{
public:
    // Takes count values, valueOf(i) for each index i, and makes the blocks over them. The memory
    // of the values before is used again, so that reading a series again takes no more.
    template <class tValueOf> void Read(std::size_t count, tValueOf valueOf)
    {
        m_Values.resize(count);
        for (std::size_t i = 0; i < count; ++i)
            m_Values[i] = valueOf(i);
        MakeBlocks();
    }

    // The same for values written all at once: fill(values) writes the count of them.
    template <class tFill> void ReadAll(std::size_t count, tFill fill)
    {
        m_Values.resize(count);
        fill(m_Values.data());
        MakeBlocks();
    }

    std::size_t size() const { return m_Values.size(); }
    bool empty() const { return m_Values.empty(); }
    float operator[](std::size_t i) const { return m_Values[i]; }

    // The lowest and highest of the values from first up to last (not included), a value that is
    // no number left out as a plain comparison leaves it out; infinities count. With no value
    // left, low is +infinity and high −infinity, so low > high.
    void Find(std::size_t first, std::size_t last, float& low, float& high) const;

    // Asks the processor to fetch the value at i, which must lie in the array, for a caller that
    // will come there soon: the runs of a pass along the array lie far apart in memory and each
    // reads little, so that waiting for memory would cost more than reading it.
    void Prefetch(std::size_t i) const { __builtin_prefetch(m_Values.data() + i); }

    // The memory the values and the blocks take.
    std::size_t GetBytes() const;

private:
    struct sExtent
    {
        float low;
        float high;
    };
    static constexpr std::size_t kFan = 16;

    static void Take(float v, float& low, float& high)
    {
        low = v < low ? v : low;
        high = v > high ? v : high;
    }
    static void Take(const sExtent& e, float& low, float& high)
    {
        low = e.low < low ? e.low : low;
        high = e.high > high ? e.high : high;
    }
    template <class tItem>
    static void Scan(const std::vector<tItem>& items, std::size_t first, std::size_t last,
                     float& low, float& high)
    {
        for (std::size_t i = first; i < last; ++i)
            Take(items[i], low, high);
    }
    void MakeBlocks();
    // The extremes of every kFan neighbouring items into blocks, the last block holding what is
    // left.
    template <class tItem>
    static void Blocks(const std::vector<tItem>& items, std::vector<sExtent>& blocks);

    std::vector<float> m_Values;
    // m_Levels[0] holds the extremes of blocks of kFan values, m_Levels[n] those of kFan blocks
    // of m_Levels[n - 1].
    std::vector<std::vector<sExtent>> m_Levels;
};
