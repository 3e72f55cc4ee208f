#include "ccarstatearray.h"

#include <cstdlib>
#include <mutex>
#include <new>
#include <vector>

#ifdef __linux__
#include <sys/mman.h>
#endif

namespace
{
// Blocks of closed laps are kept for the next lap rather than handed back to the system: opening
// a lap again then costs no fresh pages. Laps are built on the loader thread and destroyed on the
// main thread, hence the lock.
constexpr std::size_t kPoolLimit = 32;
std::mutex s_PoolLock;
std::vector<void*> s_Pool;

void* TakeBlock(std::size_t bytes)
{
    {
        const std::lock_guard<std::mutex> lock(s_PoolLock);
        if (!s_Pool.empty())
        {
            void* block = s_Pool.back();
            s_Pool.pop_back();
            return block;
        }
    }
    void* raw = std::aligned_alloc(bytes, bytes);
    if (!raw)
        throw std::bad_alloc();
#ifdef MADV_HUGEPAGE
    // Touching 40 MB page by page costs more than reading the file; ask for huge pages.
    madvise(raw, bytes, MADV_HUGEPAGE);
#endif
    return raw;
}

void GiveBlock(void* block)
{
    {
        const std::lock_guard<std::mutex> lock(s_PoolLock);
        if (s_Pool.size() < kPoolLimit)
        {
            s_Pool.push_back(block);
            return;
        }
    }
    GiveBlock(block);
}
} // namespace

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
        m_Blocks.emplace_back(static_cast<cCarState*>(TakeBlock(kBlockBytes)));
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
