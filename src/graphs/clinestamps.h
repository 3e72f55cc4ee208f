#pragma once

#include <cstdint>
#include <vector>

// The pixels every short line lights, row by row as bits, worked out once by cRasterLine's own
// runs. A line lights the same pattern wherever it starts, mirrored as it points, so a short
// line inside a picture is drawn by laying its pattern down a word a row, with nothing to work
// out for it. The patterns are of lines from (0, 0) to (run, rise), 0 <= rise <= run <=
// kMaxRun: row w's bit t is the pixel (t, w).
class cLineStamps
{
public:
    // The longest run a pattern has: its rows are one word wide.
    static constexpr int kMaxRun = 63;

    // The patterns, worked out on first use; any thread may read them.
    static const cLineStamps& Get();

    // The rows 0 to rise of the line from (0, 0) to (run, rise).
    const std::uint64_t* Rows(int run, int rise) const
    {
        return m_Rows.data() + m_First[static_cast<std::size_t>(run) * (kMaxRun + 1) + rise];
    }

private:
    cLineStamps();

    std::vector<std::uint64_t> m_Rows;
    // Where each pattern's rows start in m_Rows, by run and rise.
    std::vector<std::uint32_t> m_First;
};
