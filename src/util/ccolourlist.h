#pragma once

#include <wx/colour.h>

// Hands out lap colours from a fixed palette, least used first, so that laps loaded together
// differ for as long as the palette lasts. Laps are built on the loader thread and destroyed on
// the main thread, so both operations lock.
class cColourList
{
public:
    cColourList() = delete;

    static wxColour AllocColour();
    static void ReleaseColour(const wxColour& colour);
    // Counts a colour of the palette as used, for a lap that gets back the colour it had; false,
    // counting nothing, for any other colour.
    static bool TakeColour(const wxColour& colour);

    static constexpr int kPaletteSize = 18;
    static const char* GetPaletteName(int index);
};
