#pragma once

#include "analysis/csessionanalysis.h"
#include "ctexttable.h"

#include <cstddef>
#include <vector>

// The session's figures as the user reads them: the Session pane's summary, tables and the
// coach's and the set-up comparison's texts, the same in the pane and in the printed report. A
// lap's "Shown" mark is the pane's alone; speeds are in the program's speed unit now.
class cSessionTables
{
public:
    // No lap picked in the lap table.
    static constexpr std::size_t kNoPick = static_cast<std::size_t>(-1);

    // "Fastest: lap 5, berg_lap5, 1:41.362 · Ideal: …", or why there are no figures.
    static wxString Summary(const cSessionAnalysis& analysis);
    // One row per lap in the order given (indices into the analysis' laps), then the ideal
    // lap's; the fastest bold on green, the picked lap on yellow, a lap that does not count
    // greyed. With shownColumn, a column after the number marks the laps shown; with
    // idealIsReference the ideal lap's row is marked as the legend marks the reference.
    static cTextTable Laps(const cSessionAnalysis& analysis, const std::vector<std::size_t>& order,
                           std::size_t picked, bool shownColumn, bool idealIsReference = false);
    // The laps in the order driven.
    static std::vector<std::size_t> DrivenOrder(const cSessionAnalysis& analysis);
    // The consistency corner by corner, and the coach's lines under it, one a line.
    static cTextTable Corners(const cSessionAnalysis& analysis);
    static wxString Coach(const cSessionAnalysis& analysis);
    static cTextTable Groups(const cSessionAnalysis& analysis);
    // "From A to B:" and a line per field changed; and where their fastest laps differ.
    static wxString Changes(const cSessionAnalysis& analysis,
                            const cSessionAnalysis::sComparison& comparison);
    static cTextTable Segments(const cSessionAnalysis& analysis,
                               const cSessionAnalysis::sComparison& comparison);
    // The ideal lap's segments and owners and its total with the gap to the fastest; one row
    // saying why when there is none.
    static cTextTable Ideal(const cSessionAnalysis& analysis);

    // A difference with its sign, a true minus for a negative one; "0.00" never reads "-0.00".
    static wxString Signed(double value, int decimals);
};
