#include "ccarstatearray.h"

#include <cstdlib>
#include <new>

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
}

cCarState* cCarStateArray::Append(const cCar* car)
{
    const std::size_t slot = m_Count % kBlock;
    if (slot == 0)
        m_Blocks.emplace_back(NewBlock());
    cCarState* const state = new (m_Blocks.back().get() + slot) cCarState(car);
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
}

cCarState* cCarStateArray::NewBlock()
{
    void* const raw = std::aligned_alloc(kBlockBytes, kBlockBytes);
    if (!raw)
        throw std::bad_alloc();
#ifdef MADV_HUGEPAGE
    // A long lap is tens of megabytes: one fault per huge page costs far less than one per page.
    madvise(raw, kBlockBytes, MADV_HUGEPAGE);
#endif
    return static_cast<cCarState*>(raw);
}
