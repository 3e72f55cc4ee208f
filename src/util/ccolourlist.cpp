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
// also loaded by the command-line tools. Called under the lock. The colour handed out is built
// from its red, green and blue values, so that it shares no reference-counted data with the
// database: laps are made on the loader thread and their colours copied on the main thread, and
// those counts are not atomic.
wxColour LookUp(const char* name)
{
    static wxColourDatabase db;
    const wxColour found = db.Find(name);
    return wxColour(found.Red(), found.Green(), found.Blue());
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

bool cColourList::TakeColour(const wxColour& colour)
{
    std::lock_guard<std::mutex> lock(s_Lock);
    for (int id = 0; id < kPaletteSize; ++id)
    {
        if (LookUp(kPalette[id]) == colour)
        {
            ++s_Usage[id];
            return true;
        }
    }
    return false;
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
