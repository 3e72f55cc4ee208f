/*
 * Keeps laps through owning pointers, so that sorting moves only the pointers and every lap stays
 * at its address.
 */
#include "claparray.h"

#include <wx/debug.h>

#include <algorithm>

void cLapArray::Add(std::unique_ptr<cLap> lap)
{
    m_Items.push_back(std::move(lap));
}

void cLapArray::RemoveAt(std::size_t uiIndex, std::size_t count)
{
    wxCHECK_RET(uiIndex < size(), "bad index in cLapArray::RemoveAt()");
    // A count past the end is cut short: with 5 laps, index 3 and count 10 remove laps 3 and 4.
    const std::size_t end = std::min(uiIndex + count, size());
    m_Items.erase(m_Items.begin() + static_cast<std::ptrdiff_t>(uiIndex),
                  m_Items.begin() + static_cast<std::ptrdiff_t>(end));
}

void cLapArray::Sort(const std::function<bool(const cLap&, const cLap&)>& less)
{
    std::sort(m_Items.begin(), m_Items.end(),
              [&less](const std::unique_ptr<cLap>& a, const std::unique_ptr<cLap>& b)
              { return less(*a, *b); });
}

int cLapArray::Index(const cLap* lap) const
{
    // Compares addresses, so a second lap read from the same file does not match.
    for (std::size_t i = 0; i < m_Items.size(); ++i)
        if (m_Items[i].get() == lap)
            return static_cast<int>(i);
    return -1;
}
