// The lap browser's header reader on hostile bytes: the row it makes from a file's beginning.
// Besides the sanitizers' findings, a row must keep to what the bytes allow: no lap time unless
// the split count names one of the four splits and the file holds it, never loadable when the
// file is shorter than the fields read.

#include "lapdata/crafheader.h"
#include "util/global.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const char* bytes = reinterpret_cast<const char*>(data);
    cRafHeader header;
    const bool isRaf = size >= 9 && std::memcmp(bytes, "LFSRAF", 6) == 0 && bytes[8] == 2;
    if (header.Parse(bytes, size) != isRaf)
        std::abort();
    if (!isRaf)
        return 0;
    if (header.m_HasLapTime)
    {
        const int splits = static_cast<signed char>(bytes[171]);
        if (splits < 1 || splits > 4 || size < 172 + 4 * static_cast<std::size_t>(splits))
            std::abort();
        std::int32_t stored;
        std::memcpy(&stored, bytes + 168 + 4 * splits, sizeof stored);
        if (stored != header.m_LapTime)
            std::abort();
        (void)FormatTime(header.m_LapTime);
    }
    if (header.m_Loadable && (size < cRafHeader::kReadSize || !header.m_HasLapTime))
        std::abort();
    if (header.m_Car.empty())
        std::abort(); // an unknown car reads "???", never nothing
    return 0;
}
