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

cCarState* cCarStateArray::Append(const cCar* car)
{
    const std::size_t slot = m_Count % kBlock;
    if (slot == 0)
    {
        void* raw = std::aligned_alloc(kBlockBytes, kBlockBytes);
        if (!raw)
            throw std::bad_alloc();
#ifdef MADV_HUGEPAGE
        // Touching 40 MB page by page costs more than reading the file; ask for huge pages.
        madvise(raw, kBlockBytes, MADV_HUGEPAGE);
#endif
        m_Blocks.emplace_back(static_cast<cCarState*>(raw));
    }
    cCarState* const state = new (m_Blocks.back().get() + slot) cCarState(car);
    ++m_Count;
    return state;
}

void cCarStateArray::Clear()
{
    for (std::size_t i = 0; i < m_Count; ++i)
        Item(i)->~cCarState();
    m_Blocks.clear();
    m_Count = 0;
}
