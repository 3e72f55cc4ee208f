#pragma once

#include "ccarstate.h"

#include <memory>
#include <vector>

// The samples of a lap, owned: clearing or destroying the array deletes them.
class cCarStateArray
{
public:
    void Add(std::unique_ptr<cCarState> state) { m_Items.push_back(std::move(state)); }
    void Reserve(std::size_t n) { m_Items.reserve(n); }
    void Clear() { m_Items.clear(); }

    std::size_t GetCount() const { return m_Items.size(); }
    bool IsEmpty() const { return m_Items.empty(); }
    const cCarState* Item(std::size_t i) const { return m_Items[i].get(); }
    cCarState* Item(std::size_t i) { return m_Items[i].get(); }

private:
    std::vector<std::unique_ptr<cCarState>> m_Items;
};
