#pragma once

#include "lapdata/craffields.h"

#include <wx/string.h>

#include <cstddef>
#include <cstdint>

// What the lap browser shows of one lap file, taken from the first bytes of its header alone so
// that a folder of thousands of laps lists quickly. Window-free, so the fuzzer reads it too.
class cRafHeader
{
public:
    // Every field the browser shows ends before this offset.
    static constexpr std::size_t kReadSize = cRafFields::kSize;

    // Reads the fields from the first size bytes of a file (size may be less than kReadSize; a
    // field cut off by the end is left empty and nothing past the end is read). False when the
    // bytes do not begin a lap file of format 2; the header is then left as it was.
    bool Parse(const char* data, std::size_t size);

    // The car's short name, "???" when the table does not know it.
    wxString m_Car;
    // The track configuration's code (BL1, BL1R), empty when the table does not know it.
    wxString m_Track;
    // The configuration's name from the table (with " (reverse)"), else as the file has it.
    wxString m_Config;
    // The player's name with the simulator's escapes converted.
    wxString m_Player;
    // The last split time; only when the split count is one the format allows and the file is
    // long enough to hold it.
    bool m_HasLapTime = false;
    int m_LapTime = 0;
    // False when the header alone shows that the lap reader would refuse the file.
    bool m_Loadable = false;
    // The size of the file with every data block the header counts; 0 when the bytes did not
    // reach the sizes and the count.
    std::int64_t m_CompleteSize = 0;
};
