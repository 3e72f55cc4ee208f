/*
 * Turns a computed corner report into cells of text and colour. Make fixes the columns first, then
 * finds the largest corner loss, and only then fills the rows, since the shaded cells need that
 * scale. Lap 0 of the report is the reference and shows times; the laps after it show differences
 * from it. The small helpers settle what a cell holds when a figure is missing or not finite.
 */
#include "ccornertable.h"

#include "analysis/ccornerreport.h"
#include "lapdata/clap.h"

#include <algorithm>
#include <cmath>

namespace
{
using sCell = cTextTable::sCell;
using sCornerLap = cCornerReport::sCornerLap;

// A figure, or nothing when it is no number: a damaged lap must not show "nan" or "inf".
wxString Fixed(const char* format, double value)
{
    return std::isfinite(value) ? wxString::Format(format, value) : wxString();
}

sCell TextCell(const wxString& text, bool right = true, bool bold = false)
{
    return sCell::Text(text, right, bold);
}

sCell NoTimeCell()
{
    return TextCell(cCornerTable::NoTime());
}

// A time of the reference, or the dash where it has none.
sCell TimeCell(bool has, double seconds, bool bold = false)
{
    return has ? TextCell(Fixed("%.3f", seconds), true, bold) : NoTimeCell();
}

// A lap's gain (green) or loss (red) against the reference, the stronger the larger.
sCell DeltaCell(double delta, double largest)
{
    sCell cell = TextCell(Fixed("%+.3f", delta));
    cell.m_Background = cTextTable::DeltaBackground(delta, largest);
    return cell;
}
} // namespace

wxString cCornerTable::NoTime()
{
    return wxString::FromUTF8("\xe2\x80\x94");
}

cTextTable cCornerTable::Make(const cCornerReport& report, const std::vector<std::size_t>& corners,
                              std::size_t sortLap, bool mph, const tLabel& label)
{
    // An empty report counts as no laps, so no lap of it is read below and the table ends as two
    // labels without rows.
    const std::size_t laps = report.IsEmpty() ? 0 : report.GetLapCount();
    // True only for a lap other than the reference: with three laps, 1 or 2 marks that lap's
    // column, while 0 marks Corner. kNoSortMark is the largest size_t, so it fails the second
    // test, and it leaves the mark empty.
    const bool byLoss = sortLap > 0 && sortLap < laps;
    const wxString mark = sortLap == kNoSortMark ? wxString() : wxString::FromUTF8(" \u25BC");
    const wxString unit = mph ? "mph" : "km/h";
    cTextTable table;
    wxArrayString& columns = table.m_Columns;
    columns.Add(byLoss ? wxString("Corner") : "Corner" + mark);
    columns.Add("Apex");
    for (std::size_t n = 0; n < laps; ++n)
    {
        const wxString name = label(report.GetLaps()[n]->GetName());
        if (n == 0)
            columns.Add(name + "\nreference (s)");
        else
            columns.Add(name + "\nloss (s)" + (byLoss && n == sortLap ? mark : wxString()));
    }
    const bool spreads = laps >= cCornerReport::kMinLapsForSpread;
    if (spreads)
    {
        columns.Add("Braking point\nspread (m)");
        columns.Add("Min speed\nspread (" + unit + ")");
    }
    if (laps == 0)
        return table;

    // The sign does not count: losses of 0.120 and -0.300 give a scale of 0.300. Deltas that are
    // not finite are left out, as an infinite one would become the scale for the others.
    double largest = 0.0;
    for (std::size_t c = 0; c < report.GetCornerCount(); ++c)
        for (std::size_t n = 1; n < laps; ++n)
            if (report.HasDelta(c, n) && std::isfinite(report.Get(c, n).m_Delta))
                largest = std::max(largest, std::fabs(report.Get(c, n).m_Delta));

    for (const std::size_t c : corners)
    {
        std::vector<sCell> row;
        const sTrackCorner& corner = report.GetCorners()[c];
        row.push_back(TextCell(corner.m_Name, false, true));
        row.push_back(TextCell(Fixed("%.0f m", corner.m_Apex)));
        const sCornerLap& ref = report.Get(c, 0);
        row.push_back(TimeCell(ref.m_HasTime, ref.m_Time));
        // A loss is a difference from the reference's time: none without both.
        for (std::size_t n = 1; n < laps; ++n)
            row.push_back(report.HasDelta(c, n) ? DeltaCell(report.Get(c, n).m_Delta, largest)
                                                : NoTimeCell());
        if (spreads)
        {
            double spread = 0.0;
            // The call fills spread before it is formatted. The variable serves the speed spread
            // next, so each value is read only after its own call has returned true.
            row.push_back(
                TextCell(report.GetBrakeSpread(c, spread) ? Fixed("%.1f", spread) : wxString()));
            row.push_back(TextCell(report.GetMinSpeedSpread(c, spread)
                                       ? Fixed("%.1f", cCornerReport::ToSpeedUnit(spread, mph))
                                       : wxString()));
        }
        table.m_Rows.push_back(std::move(row));
    }

    // Below the corners, the stretch from the last one to the line and the whole lap: the
    // corners' gains and losses and the finish's add up to the lap's.
    std::vector<sCell> finish = {TextCell("Finish", false, true),
                                 TextCell(Fixed("from %.0f m", report.GetFinish(0).m_Start))};
    std::vector<sCell> lap = {TextCell("Lap", false, true), TextCell(wxString())};
    const bool refTimed = report.HasLapTime(0);
    finish.push_back(TimeCell(refTimed, report.GetFinish(0).m_Time));
    lap.push_back(TimeCell(refTimed, report.GetLapTime(0), true));
    for (std::size_t n = 1; n < laps; ++n)
    {
        // Both rows get a dash, so that they keep one cell per lap column. The spread columns get
        // no cell in these two rows, which are then shorter than the labels.
        if (!report.HasLapDelta(n))
        {
            finish.push_back(NoTimeCell());
            lap.push_back(NoTimeCell());
            continue;
        }
        finish.push_back(DeltaCell(report.GetFinish(n).m_Delta, largest));
        // The whole lap's difference adds up many stretches, so it is not set against the largest
        // corner's; a scale of zero is passed instead.
        sCell total = DeltaCell(report.GetLapDelta(n), 0.0);
        total.m_Bold = true;
        lap.push_back(total);
    }
    table.m_Rows.push_back(std::move(finish));
    table.m_Rows.push_back(std::move(lap));
    return table;
}
