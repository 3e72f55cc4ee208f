#include "ccarstatearray.h"

#include <algorithm>
#include <cstdlib>
#include <new>
#include <stdexcept>

#ifdef __linux__
#include <sys/mman.h>
#endif

cCarStateArray::~cCarStateArray()
{
    Clear();
}

void cCarStateArray::sFree::operator()(cCarState* block) const
{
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
        m_Blocks.emplace_back(NewBlock(samples));
        m_Capacity += samples;
    }
    cCarState* const state = new (m_Blocks.back().get() + m_Count % kBlock) cCarState(car);
    ++m_Count;
    return state;
}

void cCarStateArray::Clear()
{
    // The samples are exactly cCarState, so no virtual call is needed to end them.
    for (std::size_t i = 0; i < m_Count; ++i)
        Item(i)->cCarState::~cCarState();
    m_Blocks.clear();
    m_Count = 0;
    m_Capacity = 0;
    m_Reserved = 0;
}

cCarState* cCarStateArray::NewBlock(std::size_t samples)
{
    const std::size_t bytes = samples * sizeof(cCarState);
    // A full block is aligned to a huge page, so that the system can back it with one; a long
    // lap is tens of megabytes, and one fault per huge page costs far less than one per page.
    // The short last block of a lap takes what the heap gives.
    void* const raw =
        samples == kBlock ? std::aligned_alloc(kBlockBytes, kBlockBytes) : std::malloc(bytes);
    if (!raw)
        throw std::bad_alloc();
#ifdef MADV_HUGEPAGE
    if (samples == kBlock)
        madvise(raw, bytes, MADV_HUGEPAGE);
#endif
    return static_cast<cCarState*>(raw);
}
