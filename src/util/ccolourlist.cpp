#include "ccolourlist.h"

#include <wx/debug.h>
#include <wx/gdicmn.h>

#include <array>
#include <mutex>

namespace
{
const std::array<const char*, cColourList::kPaletteSize> kPalette = {
    "BLUE",         "RED",          "FOREST GREEN",      "CORAL",
    "BROWN",        "DARK ORCHID",  "MAGENTA",           "SPRING GREEN",
    "MEDIUM TURQUOISE", "MEDIUM VIOLET RED", "SLATE BLUE", "ORANGE RED",
    "ORCHID",       "TAN",          "PURPLE",            "GREEN",
    "VIOLET RED",   "YELLOW",
};

std::mutex s_Lock;
std::array<int, cColourList::kPaletteSize> s_Usage{};

// A database of our own: the global one only exists while a GUI application runs, and laps are
// also loaded by the command-line tools.
wxColour LookUp(const char* name)
{
    static wxColourDatabase db;
    return db.Find(name);
}
} // namespace

const char* cColourList::GetPaletteName(int index)
{
    return (index >= 0 && index < kPaletteSize) ? kPalette[index] : "";
}

wxColour cColourList::AllocColour()
{
    std::lock_guard<std::mutex> lock(s_Lock);
    int best = 0;
    for (int i = 1; i < kPaletteSize; ++i)
        if (s_Usage[i] < s_Usage[best])
            best = i;
    ++s_Usage[best];
    return LookUp(kPalette[best]);
}

void cColourList::ReleaseColour(const wxColour& colour)
{
    std::lock_guard<std::mutex> lock(s_Lock);
    for (int id = 0; id < kPaletteSize; ++id)
    {
        if (LookUp(kPalette[id]) == colour)
        {
            --s_Usage[id];
            wxASSERT(s_Usage[id] >= 0);
            return;
        }
    }
}
