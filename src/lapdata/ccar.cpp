#include "ccar.h"

#include <array>
#include <atomic>
#include <mutex>
#include <stdexcept>
#include <vector>

namespace
{
// Every number a sample can hold, so that the table never moves: a lap's samples are read on
// other threads than the one that made its car. The table's pages that no car uses are never
// touched.
constexpr std::size_t kSlots = 65536;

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
    std::array<std::atomic<const cCar*>, kSlots> m_Cars{};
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
