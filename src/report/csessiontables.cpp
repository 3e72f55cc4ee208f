/*
 * Formats the results of a session analysis as tables and lines of text, and computes no analysis
 * of its own. Indices connect the parts: corners, groups and the summary name laps by their place
 * in GetLaps, and laps name their set-up by its place in GetGroups. The helpers at the top settle
 * how times, differences and missing values look. Flags such as m_HasSpread decide whether a
 * figure is shown or its cell stays blank.
 */
#include "csessiontables.h"

#include "draw/claptimeplot.h"
#include "lapdata/ccarstate.h"
#include "lapdata/clap.h"
#include "util/global.h"

#include <algorithm>
#include <cmath>

namespace
{
using sCell = cTextTable::sCell;
using sLap = cSessionAnalysis::sLap;

// In Laps the backgrounds go on in the order fastest, then picked, so a picked row hides the
// fastest lap's green.
const wxColour kFastestBackground(198, 239, 206);
const wxColour kIdealBackground(204, 224, 255);
const wxColour kNotCounted(150, 150, 150);
const wxColour kPickedBackground(255, 236, 160);

// A time in seconds as the tables give it, or nothing for one that is no number.
wxString Seconds(double seconds, const char* format = "%.3f")
{
    // The format has to take exactly one double, whatever number of decimals or unit it adds.
    return std::isfinite(seconds) ? wxString::Format(format, seconds) : wxString();
}

wxString LapTime(int ms)
{
    // Zero and negative both stand for a lap without a time.
    return ms > 0 ? FormatTime(ms) : wxString("no time");
}

wxString SecondsAsTime(double seconds)
{
    // Rounds to the nearest millisecond, so 92.3456 seconds become 92346 and not 92345, as a plain
    // cast would give. The value has to be finite, since it is converted to an integer here.
    return FormatTime(static_cast<int>(std::lround(seconds * 1000.0)));
}

sCell Text(const wxString& text, bool right = true, bool bold = false)
{
    return sCell::Text(text, right, bold);
}

// A gain (green) or loss (red), the stronger the larger.
sCell DeltaCell(double delta, double largest)
{
    sCell cell = Text(cSessionTables::Signed(delta, 3));
    cell.m_Background = cTextTable::DeltaBackground(delta, largest);
    return cell;
}

wxArrayString Labels(std::initializer_list<const char*> labels)
{
    wxArrayString out;
    for (const char* label : labels)
        out.push_back(wxString::FromUTF8(label));
    return out;
}
} // namespace

wxString cSessionTables::Signed(double value, int decimals)
{
    // An empty text instead of "nan" or "inf".
    if (!std::isfinite(value))
        return wxString();
    // The digits are made without a sign, so that the sign can be chosen after rounding. With
    // three decimals -0.0004 gives "0.000", which holds only zeros and gets no sign, while 0.25
    // with two gives "+0.25". A negative value gets a true minus sign, as wide as the plus,
    // instead of a hyphen.
    const wxString digits = wxString::Format("%.*f", decimals, std::fabs(value));
    const bool zero = digits.find_first_not_of("0.") == wxString::npos;
    if (zero)
        return digits;
    return (value < 0.0 ? wxString::FromUTF8("\xe2\x88\x92") : wxString("+")) + digits;
}

wxString cSessionTables::Summary(const cSessionAnalysis& a)
{
    // A status means there are no figures to sum up. It has to be returned before m_Fastest is
    // used as an index below.
    if (!a.GetStatus().empty())
        return a.GetStatus();
    const cSessionAnalysis::sSummary& s = a.GetSummary();
    const wxString dot = wxString::FromUTF8(" \xc2\xb7 ");
    const sLap& fastest = a.GetLaps()[static_cast<std::size_t>(s.m_Fastest)];
    wxString text = wxString::Format("Fastest: lap %d, %s, %s", fastest.m_Number,
                                     fastest.m_Lap->GetName(), LapTime(fastest.m_LapTime));
    text << dot << "Ideal: "
         << (s.m_HasIdeal ? SecondsAsTime(s.m_IdealTime) + " (" + Signed(s.m_IdealGap, 3) + " s)"
                          : wxString("none"));
    text << dot << wxString::Format("Best %zu: %s", s.m_BestMeanCount, SecondsAsTime(s.m_BestMean));
    // Spread and trend are left out altogether when the analysis has none, separator included, so
    // the line has no gaps.
    if (s.m_HasSpread)
        text << dot << "SD " << Seconds(s.m_Spread, "%.2f s");
    if (s.m_HasTrend)
        text << dot << "Trend " << Signed(s.m_Trend, 2) << " s/lap";
    text << dot << wxString::Format("%zu laps, %zu legal", s.m_LapCount, s.m_LegalCount);
    return text;
}

// The analysis keeps its laps in the order driven, so this is simply 0, 1, 2 and so on. A caller
// that sorts passes Laps another arrangement of the same indices.
std::vector<std::size_t> cSessionTables::DrivenOrder(const cSessionAnalysis& analysis)
{
    std::vector<std::size_t> order(analysis.GetLaps().size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    return order;
}

cTextTable cSessionTables::Laps(const cSessionAnalysis& a, const std::vector<std::size_t>& order,
                                std::size_t picked, bool shownColumn, bool idealIsReference)
{
    // The lap with the most sectors sets the number of columns, and there is at least one. Laps
    // with fewer get blank cells, so every lap's row is as long as the labels.
    std::size_t sectors = 1;
    for (const sLap& lap : a.GetLaps())
        sectors = std::max(sectors, lap.m_Sectors.size());
    cTextTable table;
    table.m_Columns = shownColumn ? Labels({"#", "Shown", "Lap", "Player", "Time", "Gap"})
                                  : Labels({"#", "Lap", "Player", "Time", "Gap"});
    for (std::size_t s = 0; s < sectors; ++s)
        table.m_Columns.push_back(wxString::Format("S%zu", s + 1));
    table.m_Columns.push_back("Validity");
    table.m_Columns.push_back("Set-up");
    for (const std::size_t index : order)
    {
        const sLap& lap = a.GetLaps()[index];
        // The index is cast to int because m_Fastest is signed; a negative one then matches no
        // row.
        const bool fastest = static_cast<int>(index) == a.GetSummary().m_Fastest;
        std::vector<sCell> cells = {Text(wxString::Format("%d", lap.m_Number))};
        if (shownColumn)
            cells.push_back(
                Text(wxString::FromUTF8(lap.m_Lap->IsVisible() ? "\xe2\x97\x8f" : "\xe2\x97\x8b"),
                     false));
        cells.push_back(Text(lap.m_Lap->GetName(), false));
        cells.push_back(Text(lap.m_Lap->GetPlayer(), false));
        cells.push_back(Text(LapTime(lap.m_LapTime)));
        cells.push_back(Text(lap.m_HasGap ? Signed(lap.m_Gap, 3) : wxString()));
        // The bound is tested before the sector is read, as this lap may have fewer than the
        // table. A sector time of zero is left blank.
        for (std::size_t s = 0; s < sectors; ++s)
            cells.push_back(Text(s < lap.m_Sectors.size() && lap.m_Sectors[s] > 0
                                     ? FormatTime(lap.m_Sectors[s])
                                     : wxString()));
        cells.push_back(Text(ValidityName(lap.m_Validity), false));
        sCell group = Text(a.GetGroups()[lap.m_Group].m_Name, false, true);
        // The chart's own colour for the group, so that a set-up can be matched between table and
        // chart.
        group.m_Colour = cLapTimePlot::GroupColour(lap.m_Group);
        cells.push_back(group);
        for (std::size_t c = 0; c < cells.size(); ++c)
        {
            sCell& cell = cells[c];
            if (fastest)
            {
                cell.m_Bold = true;
                cell.m_Background = kFastestBackground;
            }
            // Comes after the fastest lap's colour and replaces it; a row that is both stays bold.
            if (index == picked)
                cell.m_Background = kPickedBackground;
            // A lap that does not count stays, greyed.
            if (!lap.m_Counted && c + 1 != cells.size())
                cell.m_Colour = kNotCounted;
        }
        table.m_Rows.push_back(std::move(cells));
    }
    if (a.GetSummary().m_HasIdeal)
    {
        // The place of the Lap column; Time and Gap lie two and three further on. With the Shown
        // column that makes 2, 4 and 5, without it 1, 3 and 4. A change to the labels above has to
        // be followed here.
        const std::size_t lapCol = shownColumn ? 2 : 1;
        std::vector<sCell> row(table.m_Columns.size(), Text(wxString(), true, true));
        for (sCell& cell : row)
            cell.m_Background = kIdealBackground;
        row[lapCol].m_Text = idealIsReference ? "Ideal lap (reference)" : "Ideal lap";
        row[lapCol].m_Right = false;
        row[lapCol + 2].m_Text = SecondsAsTime(a.GetSummary().m_IdealTime);
        row[lapCol + 3].m_Text = Signed(a.GetSummary().m_IdealGap, 3);
        // Added after the laps whatever their order, so the table can have one row more than order
        // has entries.
        table.m_Rows.push_back(std::move(row));
    }
    return table;
}

cTextTable cSessionTables::Corners(const cSessionAnalysis& a)
{
    const wxString unit = cCarState::s_SpeedInMph ? "mph" : "km/h";
    cTextTable table;
    table.m_Columns = Labels({"Corner", "Best", "Lap", "Mean", "SD", "Mean loss", "Brake SD (m)"});
    table.m_Columns.push_back("Apex SD (" + unit + ")");
    // Starts at zero, so the scale never goes negative, even if no corner has a mean loss above
    // zero.
    double largest = 0.0;
    for (const cSessionAnalysis::sCorner& c : a.GetCorners())
        largest = std::max(largest, c.m_MeanLoss);
    for (const cSessionAnalysis::sCorner& c : a.GetCorners())
    {
        const sLap& best = a.GetLaps()[c.m_BestLap];
        table.m_Rows.push_back(
            {Text(c.m_Name, false, true), Text(Seconds(c.m_Best)),
             Text(wxString::Format("%d %s", best.m_Number, best.m_Lap->GetName()), false),
             Text(Seconds(c.m_Mean)), Text(c.m_HasSpread ? Seconds(c.m_Spread) : wxString()),
             DeltaCell(c.m_MeanLoss, largest),
             Text(c.m_HasBrakeSpread ? Seconds(c.m_BrakeSpread, "%.1f") : wxString()),
             Text(c.m_HasMinSpeedSpread
                      ? Seconds(cCarState::ToSpeedUnit(c.m_MinSpeedSpread, cCarState::s_SpeedInMph),
                                "%.1f")
                      : wxString())});
    }
    return table;
}

wxString cSessionTables::Coach(const cSessionAnalysis& a)
{
    wxString text;
    // The break goes before each line but the first, so the text does not end in an empty line.
    for (const wxString& line : a.GetCoach())
        text << (text.empty() ? "" : "\n") << line;
    return text;
}

cTextTable cSessionTables::Groups(const cSessionAnalysis& a)
{
    cTextTable table;
    table.m_Columns = Labels({"Set-up", "Laps", "Fastest", "Best 3", "SD"});
    const auto& groups = a.GetGroups();
    for (std::size_t g = 0; g < groups.size(); ++g)
    {
        const cSessionAnalysis::sGroup& group = groups[g];
        // The driving numbers of the group's laps, such as "1, 2, 5", which are those of the first
        // column in Laps.
        wxString numbers;
        for (std::size_t lap : group.m_Laps)
            numbers << (numbers.empty() ? "" : ", ") << a.GetLaps()[lap].m_Number;
        sCell name = Text(group.m_Name, false, true);
        name.m_Colour = cLapTimePlot::GroupColour(g);
        // Negative when none of the group's laps counts. The pointer is then null, and the row
        // says so instead of giving a time.
        const sLap* fastest = group.m_Fastest >= 0
                                  ? &a.GetLaps()[static_cast<std::size_t>(group.m_Fastest)]
                                  : nullptr;
        table.m_Rows.push_back(
            {name, Text(numbers, false),
             Text(fastest != nullptr
                      ? wxString::Format("%s (lap %d)", FormatTime(fastest->m_LapTime),
                                         fastest->m_Number)
                      : wxString("no lap counts")),
             Text(group.m_HasBestMean ? SecondsAsTime(group.m_BestMean) : wxString()),
             Text(group.m_HasSpread ? Seconds(group.m_Spread) : wxString())});
    }
    return table;
}

wxString cSessionTables::Changes(const cSessionAnalysis& a, const cSessionAnalysis::sComparison& c)
{
    const auto& groups = a.GetGroups();
    wxString changes = "From " + groups[c.m_From].m_Name + " to " + groups[c.m_To].m_Name + ":";
    for (const cSetupGroups::sChange& change : c.m_Changes)
        changes << "\n" << change.GetText();
    // Follows the colon on the same line, whereas each change starts a line of its own.
    if (c.m_Changes.empty())
        changes << " no field differs.";
    if (c.m_Segments.empty())
        changes << "\n(their fastest laps could not be compared segment by segment)";
    return changes;
}

cTextTable cSessionTables::Segments(const cSessionAnalysis& a,
                                    const cSessionAnalysis::sComparison& c)
{
    cTextTable table;
    table.m_Columns = Labels({"Segment"});
    table.m_Columns.push_back(a.GetGroups()[c.m_From].m_Name);
    table.m_Columns.push_back(a.GetGroups()[c.m_To].m_Name);
    table.m_Columns.push_back(wxString::FromUTF8("\xce\x94"));
    // Gains count as much as losses: with deltas of -0.200 and 0.150 the scale is 0.200.
    double largest = 0.0;
    for (const cSessionAnalysis::sSegmentDelta& s : c.m_Segments)
        largest = std::max(largest, std::fabs(s.m_Delta));
    for (const cSessionAnalysis::sSegmentDelta& s : c.m_Segments)
        table.m_Rows.push_back({Text(s.m_Name, false, true), Text(Seconds(s.m_From)),
                                Text(Seconds(s.m_To)), DeltaCell(s.m_Delta, largest)});
    return table;
}

cTextTable cSessionTables::Ideal(const cSessionAnalysis& a)
{
    const cIdealLap& ideal = a.GetIdeal();
    cTextTable table;
    table.m_Columns = Labels({"Segment", "From (m)", "To (m)", "Time", "Lap"});
    if (ideal.IsEmpty())
    {
        // One cell that gives the reason, in a row shorter than the labels; whoever shows the
        // table must go by the row's own length.
        table.m_Rows.push_back({Text(a.GetCornerStatus(), false)});
        return table;
    }
    // Finds the lap's driving number by its pointer. A lap that is not among the analysed ones is
    // given by name alone.
    const auto owner = [&a](const cLap* lap)
    {
        for (const sLap& row : a.GetLaps())
            if (row.m_Lap == lap)
                return wxString::Format("%d %s", row.m_Number, lap->GetName());
        return lap->GetName();
    };
    for (const cIdealLap::sSegment& s : ideal.GetSegments())
        table.m_Rows.push_back({Text(s.m_Name, false, true), Text(Seconds(s.m_Start, "%.0f")),
                                Text(Seconds(s.m_End, "%.0f")), Text(Seconds(s.m_Time)),
                                Text(owner(s.m_Owner), false)});
    // A bold cell on the ideal lap's background, copied into columns 0, 3 and 4. The two distance
    // columns between keep the plain empty cell, as a whole lap has no stretch to give.
    sCell total = Text(wxString(), false, true);
    total.m_Background = kIdealBackground;
    std::vector<sCell> row(table.m_Columns.size(), Text(wxString()));
    row[0] = total;
    row[0].m_Text = "Ideal lap";
    row[3] = total;
    row[3].m_Right = true;
    row[3].m_Text = SecondsAsTime(ideal.GetTime());
    row[4] = total;
    row[4].m_Text = Signed(a.GetSummary().m_IdealGap, 3) + " s to the fastest";
    table.m_Rows.push_back(std::move(row));
    return table;
}
