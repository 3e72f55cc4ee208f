#pragma once

#include "ccurve.h"

#include <cstddef>
#include <memory>
#include <vector>

// The curves of one graph, in the order their laps were added. The array owns them: removing a
// curve destroys it.
class cCurveArray
{
public:
    std::size_t GetCount() const { return m_Curves.size(); }
    bool IsEmpty() const { return m_Curves.empty(); }
    // Null for an index past the end, which is reported.
    cCurve* Item(std::size_t index) const;
    cCurve* operator[](std::size_t index) const { return Item(index); }

    void Add(std::unique_ptr<cCurve> curve) { m_Curves.push_back(std::move(curve)); }
    // An index beyond the end is a programming error: it is reported and nothing is removed.
    void RemoveAt(std::size_t uiIndex, std::size_t count = 1);
    void Clear() { m_Curves.clear(); }

private:
    std::size_t size() const { return m_Curves.size(); }

    std::vector<std::unique_ptr<cCurve>> m_Curves;
};
