#pragma once

#include <cstddef>
#include <mutex>
#include <vector>

// Large blocks of one size, kept for reuse once given back. The samples of a lap live in such
// blocks: the pages of a block that was in use are already the process's, while a fresh block
// pays a page fault on the first touch of each page, which costs more than reading the file.
// Laps are built on the loader thread and destroyed on the main thread, hence the lock.
class cBlockPool
{
public:
    // Blocks of blockBytes, aligned to blockBytes (a power of two), their pages in memory from
    // the start; at most limit blocks are kept.
    cBlockPool(std::size_t blockBytes, std::size_t limit);
    // Frees the blocks it keeps.
    ~cBlockPool();
    cBlockPool(const cBlockPool&) = delete;
    cBlockPool& operator=(const cBlockPool&) = delete;

    // A kept block, or a new one; throws std::bad_alloc.
    void* Take();
    // Keeps the block for the next Take, or returns it to the system when limit blocks are kept
    // already.
    void Give(void* block);
    std::size_t GetKept() const;

private:
    const std::size_t m_BlockBytes;
    const std::size_t m_Limit;
    mutable std::mutex m_Lock;
    std::vector<void*> m_Kept;
};
