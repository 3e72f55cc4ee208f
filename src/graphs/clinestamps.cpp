/*
 * Builds the table behind Rows once, tracing each run and rise with cRasterLine on a 64 by 64
 * grid.
 */
#include "clinestamps.h"

#include "crasterline.h"

const cLineStamps& cLineStamps::Get()
{
    static const cLineStamps stamps;
    return stamps;
}

// Entries with rise above run stay 0, the start of pattern (0, 0), so run must be the longer side.
cLineStamps::cLineStamps() : m_First(static_cast<std::size_t>(kMaxRun + 1) * (kMaxRun + 1), 0)
{
    for (int run = 0; run <= kMaxRun; ++run)
        for (int rise = 0; rise <= run; ++rise)
        {
            const std::size_t first = m_Rows.size();
            // An index stays valid when m_Rows grows and moves; run 2, rise 0 gets 1 + 3 = 4.
            m_First[static_cast<std::size_t>(run) * (kMaxRun + 1) + rise] =
                static_cast<std::uint32_t>(first);
            m_Rows.resize(first + static_cast<std::size_t>(rise) + 1, 0);
            // Run is the longer side: every run of pixels lies along a row.
            const auto row = [this, first](long long w, long long from, long long to)
            {
                for (long long t = from; t <= to; ++t)
                    m_Rows[first + static_cast<std::size_t>(w)] |= 1ULL << t;
            };
            const auto column = [](long long, long long, long long) {};
            cRasterLine::Runs(0, 0, run, rise, kMaxRun + 1, kMaxRun + 1, row, column);
        }
}
