#pragma once

#include "cfuzzscratch.h"
#include "lapdata/clap.h"

#include <cstdint>
#include <cstdlib>

// Loads the input as a lap file, as the loader thread would. False when the reader refused it,
// which it must always say why; a lap it accepted has at least two samples, since its first
// distance lies below its last.
inline bool LoadFuzzLap(cLap& lap, const std::uint8_t* data, std::size_t size)
{
    lap.Load(cFuzzScratch::Get().Write(data, size));
    if (!lap.IsLoaded())
    {
        if (lap.GetLoadError().empty())
            std::abort();
        return false;
    }
    if (lap.GetStateCount() < 2)
        std::abort();
    return true;
}
