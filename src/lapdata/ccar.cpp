#include "ccar.h"

#include <atomic>
#include <mutex>
#include <new>
#include <stdexcept>
#include <type_traits>
#include <vector>

#include <sys/mman.h>

namespace
{
// Every number a sample can hold, so that the table never moves: a lap's samples are read on
// other threads than the one that made its car. The table is mapped from the kernel as pages of
// zeros (a null pointer on this platform) and never written as a whole, so that the pages no car
// uses are never touched: a few cars cost a page, not the half megabyte of the table.
constexpr std::size_t kSlots = 65536;
using tSlot = std::atomic<const cCar*>;
static_assert(std::is_trivially_default_constructible_v<tSlot> && sizeof(tSlot) == sizeof(void*),
              "a slot must be a plain pointer that zeros make null");

tSlot* MapTable()
{
    void* table = mmap(nullptr, kSlots * sizeof(tSlot), PROT_READ | PROT_WRITE,
                       MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (table == MAP_FAILED)
        throw std::bad_alloc();
    return static_cast<tSlot*>(table);
}

class cSlots
{
public:
    std::uint16_t Take(const cCar* car)
    {
        const std::lock_guard<std::mutex> lock(m_Lock);
        std::size_t slot;
        if (!m_Free.empty())
        {
            slot = m_Free.back();
            m_Free.pop_back();
        }
        else if (m_Used < kSlots)
            slot = m_Used++;
        else
            throw std::length_error("too many cars at once");
        m_Cars[slot].store(car, std::memory_order_release);
        return static_cast<std::uint16_t>(slot);
    }

    void Give(std::uint16_t slot)
    {
        const std::lock_guard<std::mutex> lock(m_Lock);
        m_Cars[slot].store(nullptr, std::memory_order_release);
        m_Free.push_back(slot);
    }

    const cCar* Find(std::uint16_t slot) const
    {
        return m_Cars[slot].load(std::memory_order_acquire);
    }

private:
    std::mutex m_Lock;
    std::vector<std::uint16_t> m_Free;
    std::size_t m_Used = 0;
    // Never unmapped: the table lives as long as the process.
    tSlot* const m_Cars = MapTable();
};

// Never destroyed, since cars may outlive any other static object.
cSlots& Slots()
{
    static cSlots* const slots = new cSlots;
    return *slots;
}
} // namespace

cCar::sSlot::sSlot(const cCar* car) : m_Number(Slots().Take(car)) {}

cCar::sSlot::~sSlot()
{
    Slots().Give(m_Number);
}

const cCar* cCar::FromSlot(std::uint16_t slot)
{
    return Slots().Find(slot);
}
