#pragma once

#include "clap.h"

#include <functional>
#include <memory>
#include <vector>

// Laps, owned: removing an element deletes the lap.
class cLapArray
{
public:
    void Add(std::unique_ptr<cLap> lap);
    void RemoveAt(std::size_t index, std::size_t count = 1);
    void Clear() { m_Items.clear(); }
    // Stable order is not promised for equal keys.
    void Sort(const std::function<bool(const cLap&, const cLap&)>& less);

    std::size_t GetCount() const { return m_Items.size(); }
    std::size_t size() const { return m_Items.size(); }
    bool IsEmpty() const { return m_Items.empty(); }
    cLap* Item(std::size_t i) const { return m_Items[i].get(); }
    int Index(const cLap* lap) const;

private:
    std::vector<std::unique_ptr<cLap>> m_Items;
};
