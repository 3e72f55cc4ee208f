/*
 * Looks up and erases curves with each index checked against the array's size.
 */
#include "ccurvearray.h"

#include <wx/debug.h>

#include <algorithm>

cCurve* cCurveArray::Item(std::size_t index) const
{
    wxASSERT(index < size());
    return index < size() ? m_Curves[index].get() : nullptr;
}

void cCurveArray::RemoveAt(std::size_t uiIndex, std::size_t count)
{
    wxASSERT_MSG(uiIndex < size(), "bad index in cCurveArray::RemoveAt()");
    if (uiIndex >= size())
        return;
    // A count past the end is cut short: of 5 curves, RemoveAt(3, 10) removes the last two.
    const std::size_t last = std::min(size(), uiIndex + count);
    m_Curves.erase(m_Curves.begin() + static_cast<std::ptrdiff_t>(uiIndex),
                   m_Curves.begin() + static_cast<std::ptrdiff_t>(last));
}
