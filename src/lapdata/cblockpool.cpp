#include "cblockpool.h"

#include <cstdint>
#include <cstdlib>
#include <new>

#ifdef __unix__
#include <sys/mman.h>
#endif

namespace
{
#ifdef __unix__
// A block is mapped on its own rather than taken from the heap: freed, it goes back to the system
// at once. Taken from the heap, a lap's blocks left holes that the heap kept, and the pages of a
// hole that had been asked for as huge pages stayed resident however little of them was in use.
void* MapBlock(std::size_t bytes)
{
    // Twice the size, to cut out a range aligned to the size, then give back the ends.
    void* const mapped =
        mmap(nullptr, 2 * bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED)
        throw std::bad_alloc();
    char* const start = static_cast<char*>(mapped);
    const std::uintptr_t address = reinterpret_cast<std::uintptr_t>(start);
    char* const block = start + ((bytes - address % bytes) % bytes);
    if (block != start)
        munmap(start, static_cast<std::size_t>(block - start));
    munmap(block + bytes, static_cast<std::size_t>(start + 2 * bytes - (block + bytes)));
    // Small pages, and every page of the block at once, which the loader is about to fill:
    // one call rather than a fault for each page (a kernel without the call faults them in one
    // by one). Huge pages, asked for, cost one fault each rather than 512, but on a virtual
    // machine a huge page the host has never backed arrived at a sixth of the small pages'
    // rate: twenty long laps took 2.0 s from the first start to the screen instead of 0.7 s.
#ifdef MADV_POPULATE_WRITE
    madvise(block, bytes, MADV_POPULATE_WRITE);
#endif
    return block;
}

void UnmapBlock(void* block, std::size_t bytes)
{
    munmap(block, bytes);
}
#else
void* MapBlock(std::size_t bytes)
{
    void* const block = std::aligned_alloc(bytes, bytes);
    if (!block)
        throw std::bad_alloc();
    return block;
}

void UnmapBlock(void* block, std::size_t)
{
    std::free(block);
}
#endif
} // namespace

cBlockPool::cBlockPool(std::size_t blockBytes, std::size_t limit)
    : m_BlockBytes(blockBytes), m_Limit(limit)
{
    m_Kept.reserve(limit);
}

cBlockPool::~cBlockPool()
{
    for (void* block : m_Kept)
        UnmapBlock(block, m_BlockBytes);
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
    return MapBlock(m_BlockBytes);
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
    UnmapBlock(block, m_BlockBytes);
}

std::size_t cBlockPool::GetKept() const
{
    const std::lock_guard<std::mutex> lock(m_Lock);
    return m_Kept.size();
}
