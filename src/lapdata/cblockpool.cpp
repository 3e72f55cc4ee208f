#include "cblockpool.h"

#include <cstdlib>
#include <new>

#ifdef __linux__
#include <sys/mman.h>
#endif

cBlockPool::cBlockPool(std::size_t blockBytes, std::size_t limit)
    : m_BlockBytes(blockBytes), m_Limit(limit)
{
    m_Kept.reserve(limit);
}

cBlockPool::~cBlockPool()
{
    for (void* block : m_Kept)
        std::free(block);
}

void* cBlockPool::Take()
{
    {
        const std::lock_guard<std::mutex> lock(m_Lock);
        if (!m_Kept.empty())
        {
            void* const block = m_Kept.back();
            m_Kept.pop_back();
            return block;
        }
    }
    void* const block = std::aligned_alloc(m_BlockBytes, m_BlockBytes);
    if (!block)
        throw std::bad_alloc();
#ifdef MADV_HUGEPAGE
    // One fault per huge page costs far less than one per page.
    madvise(block, m_BlockBytes, MADV_HUGEPAGE);
#endif
    return block;
}

void cBlockPool::Give(void* block)
{
    {
        const std::lock_guard<std::mutex> lock(m_Lock);
        if (m_Kept.size() < m_Limit)
        {
            m_Kept.push_back(block);
            return;
        }
    }
    std::free(block);
}

std::size_t cBlockPool::GetKept() const
{
    const std::lock_guard<std::mutex> lock(m_Lock);
    return m_Kept.size();
}
