#include "ccarstatearray.h"

#include "cblockpool.h"

#include <algorithm>
#include <cstdlib>
#include <new>
#include <stdexcept>
#include <type_traits>

namespace
{
// The full blocks of closed laps, for the next lap: a long lap fills about twenty, so this keeps
// what reopening a long lap or two needs without holding on to more. Never destroyed, since laps
// may outlive any other static object.
cBlockPool& Pool()
{
    static cBlockPool* const pool = new cBlockPool(cCarStateArray::kBlockBytes, 32);
    return *pool;
}
} // namespace

cCarStateArray::~cCarStateArray()
{
    Clear();
}

void cCarStateArray::sFree::operator()(cCarState* block) const
{
    if (pooled)
        Pool().Give(block);
    else
        std::free(block);
}

void cCarStateArray::Reserve(std::size_t count)
{
    m_Blocks.reserve((count + kBlock - 1) / kBlock);
    m_Reserved = count;
}

cCarState* cCarStateArray::Append(const cCar* car)
{
    // Samples are found by index / kBlock: only the last block may be short, and it cannot grow.
    if (m_Reserved != 0 && m_Count >= m_Reserved)
        throw std::length_error("more samples than reserved");
    if (m_Count == m_Capacity)
    {
        const std::size_t samples =
            m_Reserved != 0 ? std::min(kBlock, m_Reserved - m_Count) : kBlock;
        m_Blocks.push_back(NewBlock(samples));
        m_Capacity += samples;
    }
    cCarState* const state = new (m_Blocks.back().get() + m_Count % kBlock) cCarState(car);
    ++m_Count;
    return state;
}

std::size_t cCarStateArray::GetBytes() const
{
    // Every block but a short last one is full.
    const std::size_t shortSamples = m_Capacity % kBlock;
    return (m_Capacity / kBlock) * kBlockBytes + shortSamples * sizeof(cCarState);
}

void cCarStateArray::Clear()
{
    // A sample has no table of virtual functions and owns nothing: its block goes as it is.
    static_assert(std::is_trivially_destructible<cCarState>::value,
                  "samples are released with their blocks, without a destructor call each");
    m_Blocks.clear();
    m_Count = 0;
    m_Capacity = 0;
    m_Reserved = 0;
}

cCarStateArray::tBlock cCarStateArray::NewBlock(std::size_t samples)
{
    // The short last block of a lap takes what the heap gives.
    if (samples < kBlock)
    {
        void* const raw = std::malloc(samples * sizeof(cCarState));
        if (!raw)
            throw std::bad_alloc();
        return tBlock(static_cast<cCarState*>(raw), sFree{false});
    }
    return tBlock(static_cast<cCarState*>(Pool().Take()), sFree{true});
}
