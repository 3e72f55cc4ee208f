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

    static constexpr int kPaletteSize = 18;
    static const char* GetPaletteName(int index);
};
