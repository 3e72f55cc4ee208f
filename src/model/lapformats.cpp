/*
 * Writes laps, track paths, corner reports and session analyses as text to an open FILE, mostly as
 * CSV under a header line. The writers share small helpers: Num for floats that must read back
 * exactly, Fixed for rounded figures, CsvField for free text, and Join and Line for the
 * separators. A figure that does not exist becomes an empty field, or nan in the extra columns of
 * a lap, so the columns stay in line and a gap is not taken for 0. The FILE is left open for the
 * caller.
 */
#include "lapformats.h"

#include "lapdata/catalogue.h"
#include "analysis/ccornerreport.h"
#include "analysis/csessionanalysis.h"
#include "lapdata/ccarstate.h"
#include "lapdata/clap.h"
#include "lapdata/ctrackpath.h"
#include "util/global.h"

#include <algorithm>
#include <string>

namespace
{
// The shortest text that reads back as the same float.
std::string Num(float value)
{
    // Nine significant digits are enough to bring back any finite float: 0.5f is written as 0.5
    // and 0.1f as 0.100000001. The longest such text, with sign and exponent, fits the buffer
    // easily.
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(value));
    return buf;
}

std::string Utf8(const wxString& text)
{
    return std::string(text.utf8_str());
}

// Comma-separated, as the CSV and the list-valued info lines want them.
template <typename F> std::string Join(int count, F valueAt)
{
    // The comma goes before each value but the first, so a count of 3 gives a,b,c and a count of 0
    // an empty string.
    std::string out;
    for (int i = 0; i < count; ++i)
    {
        if (i > 0)
            out += ',';
        out += valueAt(i);
    }
    return out;
}

void Line(std::FILE* out, const char* key, const std::string& value)
{
    std::fprintf(out, "%s: %s\n", key, value.c_str());
}
} // namespace

void WriteLapCsv(const cLap& lap, std::FILE* out)
{
    WriteLapCsv(lap, out, 0, lap.GetStateCount());
}

void WriteLapCsv(const cLap& lap, std::FILE* out, std::size_t first, std::size_t end)
{
    WriteLapCsv(lap, out, first, end, {});
}

// Writes the samples from first up to, but not including, end. The header and the rows walk the
// log types, wheels and extra columns in the same order, and a change to one walk must be made in
// the other or the names no longer stand over their values.
void WriteLapCsv(const cLap& lap, std::FILE* out, std::size_t first, std::size_t end,
                 const std::vector<sCsvColumn>& extra)
{
    std::string header = "sample,distance,x,y,z";
    for (int type = LOGTYPE_FIRST; type < LOGTYPE_LAST; ++type)
    {
        const std::string code = Utf8(cCarState::GetLogCode(type));
        if (!cCarState::IsPerWheel(type))
        {
            header += "," + code;
            continue;
        }
        // A per-wheel type takes four columns, named by the type's code, an underscore and the
        // wheel's code. The rows count wheels from 0 to 3, so the wheel types here must run in
        // that same order.
        for (int wheel = WHEELTYPE_FL; wheel <= WHEELTYPE_RR; ++wheel)
            header += "," + code + "_" + Utf8(cCarState::GetWheelCode(wheel));
    }
    for (const sCsvColumn& column : extra)
        header += "," + Utf8(column.name);
    std::fprintf(out, "%s\n", header.c_str());

    std::string row;
    // A larger end is cut to the samples there are. If first is not below it, the header is
    // written alone.
    end = std::min(end, lap.GetStateCount());
    for (std::size_t i = first; i < end; ++i)
    {
        const cCarState& s = *lap.GetState(i);
        row = std::to_string(i) + "," + Num(s.m_Distance) + "," + Num(s.m_Position.x) + "," +
              Num(s.m_Position.y) + "," + Num(s.m_Position.z);
        for (int type = LOGTYPE_FIRST; type < LOGTYPE_LAST; ++type)
        {
            const int wheels = cCarState::IsPerWheel(type) ? 4 : 1;
            for (int wheel = 0; wheel < wheels; ++wheel)
                row += "," + Num(s.GetValue(type, wheel));
        }
        // The extra values are indexed by the sample's place in the lap, not by the row written:
        // with first at 100, the first row reads values[100]. A column that is too short gives nan
        // for the rest.
        for (const sCsvColumn& column : extra)
            row += "," + (i < column.values.size() ? Num(column.values[i]) : std::string("nan"));
        row += '\n';
        std::fputs(row.c_str(), out);
    }
}

void WriteLapInfo(const cLap& lap, std::FILE* out)
{
    const cCar& car = lap.GetCar();
    Line(out, "name", Utf8(lap.GetName()));
    Line(out, "player", Utf8(lap.GetPlayer()));
    Line(out, "car", Utf8(car.m_Name));
    Line(out, "car_code", Utf8(FindCarCode(car.m_Name)));
    Line(out, "track", Utf8(lap.GetTrackName()));
    Line(out, "track_code", Utf8(lap.GetTrackCode()));
    Line(out, "track_length", Num(lap.GetTrackLength()));
    Line(out, "version", Utf8(lap.GetVersion()));
    Line(out, "driver_aids", std::to_string(lap.GetDriverAids()));
    Line(out, "hlvc", std::to_string(lap.GetHlvcStatus()));
    Line(out, "split_count", std::to_string(lap.GetSplitCount()));
    // The list has as many entries as split_count says; with no splits the key is written with an
    // empty value.
    Line(out, "splits",
         Join(lap.GetSplitCount(), [&](int i) { return std::to_string(lap.GetSplitTime(i)); }));
    Line(out, "lap_time", std::to_string(lap.GetLapTime()));
    Line(out, "lap_time_text", Utf8(lap.GetLapTimeText()));
    Line(out, "samples", std::to_string(lap.GetBlockCount()));
    Line(out, "tyre_temp_avg", Join(4, [&](int w) { return Num(lap.GetAvgTyreTemp(w)); }));
    // The order in the file is smallest x, largest x, smallest y, largest y; a reader has nothing
    // but the position to tell them apart.
    const float bounds[4] = {lap.GetMinX(), lap.GetMaxX(), lap.GetMinY(), lap.GetMaxY()};
    Line(out, "bounds", Join(4, [&](int i) { return Num(bounds[i]); }));
}

// After the two counts comes one line per node: its index, then x and y of the left edge and x and
// y of the right edge. The index lets the finish value be matched to its node.
void WriteTrackPath(const cTrackPath& path, std::FILE* out)
{
    std::fprintf(out, "nodes: %d\nfinish: %d\n", path.GetNodeCount(), path.GetFinishIndex());
    for (int i = 0; i < path.GetNodeCount(); ++i)
        std::fprintf(out, "%d,%s,%s,%s,%s\n", i, Num(path.GetLeftX()[i]).c_str(),
                     Num(path.GetLeftY()[i]).c_str(), Num(path.GetRightX()[i]).c_str(),
                     Num(path.GetRightY()[i]).c_str());
}

namespace
{
// A field as CSV reads it back: quoted, with its quotes doubled, when it holds a comma, a quote
// or a line break (a lap named after its file may hold any of them).
std::string CsvField(const wxString& text)
{
    // The text is searched and copied byte by byte, which is sound for UTF-8: the bytes of a
    // multi-byte character are all above the ASCII range, so none can look like a comma or a
    // quote.
    const std::string utf8 = Utf8(text);
    if (utf8.find_first_of(",\"\r\n") == std::string::npos)
        return utf8;
    std::string quoted = "\"";
    // The name a,"b" has its inner quotes doubled and comes out as "a,""b""" with the outer pair
    // around it.
    for (char c : utf8)
        quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + "\"";
}

std::string Fixed(double value, int decimals)
{
    char buf[48];
    // Rounds to the decimals given: 1.23456 with 3 gives 1.235. A text longer than the buffer
    // would be cut, not written past its end.
    std::snprintf(buf, sizeof buf, "%.*f", decimals, value);
    return buf;
}
} // namespace

// Writes one row for each corner and lap, with the laps of a corner next to each other, and then a
// finish row for each lap. An empty report still gives the header, so a reader finds the columns.
void WriteCornerCsv(const cCornerReport& report, std::FILE* out, bool mph)
{
    std::fputs("corner,lap,start_m,apex_m,end_m,brake_m,entry_speed,min_speed,exit_speed,time_s,"
               "delta_s\n",
               out);
    if (report.IsEmpty())
        return;
    // The report holds speeds in metres per second; mph picks the unit they are written in, and
    // the header does not name it.
    const auto speed = [mph](float metresPerSecond)
    { return Fixed(cCarState::ToSpeedUnit(metresPerSecond, mph), 1); };
    for (std::size_t c = 0; c < report.GetCornerCount(); ++c)
        for (std::size_t lap = 0; lap < report.GetLapCount(); ++lap)
        {
            const cCornerReport::sCornerLap& cell = report.Get(c, lap);
            // A corner the lap's samples do not cover has its start and end, and no figure.
            const bool timed = report.HasTime(c, lap);
            const auto figure = [timed](const std::string& text)
            { return timed ? text : std::string(); };
            // The fields must keep the order of the header above. The brake point needs both a
            // timed corner and a braking found in it, while the delta has a condition of its own.
            const std::string fields[] = {
                Utf8(report.GetCorners()[c].m_Name),
                CsvField(report.GetLaps()[lap]->GetName()),
                Fixed(cell.m_Start, 1),
                figure(Fixed(cell.m_Apex, 1)),
                Fixed(cell.m_End, 1),
                figure(cell.m_HasBrake ? Fixed(cell.m_Brake, 1) : std::string()),
                figure(speed(cell.m_EntrySpeed)),
                figure(speed(cell.m_MinSpeed)),
                figure(speed(cell.m_ExitSpeed)),
                figure(Fixed(cell.m_Time, 3)),
                report.HasDelta(c, lap) ? Fixed(cell.m_Delta, 3) : std::string()};
            std::string line;
            // The comma is left out while the line is still empty, so the first field, the
            // corner's name, must have text; an empty one would lose its comma and shift the row
            // to the left.
            for (const std::string& field : fields)
                line += (line.empty() ? "" : ",") + field;
            std::fprintf(out, "%s\n", line.c_str());
        }
    for (std::size_t lap = 0; lap < report.GetLapCount(); ++lap)
    {
        const cCornerReport::sFinish& finish = report.GetFinish(lap);
        const std::string time = report.HasLapTime(lap) ? Fixed(finish.m_Time, 3) : std::string();
        const std::string delta =
            report.HasLapDelta(lap) ? Fixed(finish.m_Delta, 3) : std::string();
        // Eleven fields, as in the corner rows: the empty ones stand for the apex, the brake point
        // and the three speeds, which the finish does not have.
        std::fprintf(out, "finish,%s,%s,,%s,,,,,%s,%s\n",
                     CsvField(report.GetLaps()[lap]->GetName()).c_str(),
                     Fixed(finish.m_Start, 1).c_str(), Fixed(finish.m_End, 1).c_str(), time.c_str(),
                     delta.c_str());
    }
}

namespace
{
// Decides on the comma by the index, not by the text so far, so an empty first field keeps its
// place: an empty field and then a give ,a and a line break. The fields must already be quoted
// where they need it.
std::string Line(const std::vector<std::string>& fields)
{
    std::string line;
    for (std::size_t i = 0; i < fields.size(); ++i)
        line += (i > 0 ? "," : "") + fields[i];
    return line + "\n";
}

std::string Millis(int ms)
{
    // 83456 gives 83.456. Zero and negative times count as no time and give an empty field.
    return ms > 0 ? Fixed(ms / 1000.0, 3) : std::string();
}

// lap is an index into the session's laps; a negative one means no lap and gives an empty field.
// The name comes back quoted where needed, so it must not go through CsvField again.
std::string LapName(const cSessionAnalysis& session, int lap)
{
    return lap >= 0 ? CsvField(session.GetLaps()[static_cast<std::size_t>(lap)].m_Lap->GetName())
                    : std::string();
}
} // namespace

void WriteSessionCsv(const cSessionAnalysis& session, std::FILE* out)
{
    std::fputs("lap,player,lap_time_s,gap_s,validity,setup,s1_s,s2_s,s3_s,s4_s\n", out);
    for (const cSessionAnalysis::sLap& lap : session.GetLaps())
    {
        std::vector<std::string> fields = {
            CsvField(lap.m_Lap->GetName()), CsvField(lap.m_Lap->GetPlayer()),
            Millis(lap.m_LapTime),          lap.m_HasGap ? Fixed(lap.m_Gap, 3) : std::string(),
            ValidityName(lap.m_Validity),   Utf8(session.GetGroups()[lap.m_Group].m_Name)};
        // The header has four sector columns, so a lap with three sectors gets an empty fourth,
        // and sectors past the fourth are not written.
        for (std::size_t s = 0; s < 4; ++s)
            fields.push_back(s < lap.m_Sectors.size() ? Millis(lap.m_Sectors[s]) : std::string());
        std::fputs(Line(fields).c_str(), out);
    }
}

// The spreads are written just where the analysis has them, each with a flag of its own. mph
// affects the last column alone.
void WriteSessionCornersCsv(const cSessionAnalysis& session, std::FILE* out, bool mph)
{
    std::fputs("corner,best_s,best_lap,mean_s,sd_s,mean_loss_s,brake_sd_m,min_speed_sd\n", out);
    for (const cSessionAnalysis::sCorner& c : session.GetCorners())
        std::fputs(
            Line({Utf8(c.m_Name), Fixed(c.m_Best, 3),
                  LapName(session, static_cast<int>(c.m_BestLap)), Fixed(c.m_Mean, 3),
                  c.m_HasSpread ? Fixed(c.m_Spread, 3) : std::string(), Fixed(c.m_MeanLoss, 3),
                  c.m_HasBrakeSpread ? Fixed(c.m_BrakeSpread, 1) : std::string(),
                  c.m_HasMinSpeedSpread ? Fixed(cCarState::ToSpeedUnit(c.m_MinSpeedSpread, mph), 1)
                                        : std::string()})
                .c_str(),
            out);
}

// Writes up to three tables into one file, with an empty line between them: all setup groups, then
// the setup fields that changed between the groups from and to, then the time per segment for the
// two.
void WriteSetupsCsv(const cSessionAnalysis& session, std::size_t from, std::size_t to,
                    std::FILE* out)
{
    const auto& groups = session.GetGroups();
    std::fputs("group,laps,fastest_lap,fastest_s,best3_mean_s,sd_s\n", out);
    for (const cSessionAnalysis::sGroup& g : groups)
        std::fputs(
            Line({Utf8(g.m_Name), std::to_string(g.m_Laps.size()), LapName(session, g.m_Fastest),
                  g.m_Fastest >= 0
                      ? Millis(session.GetLaps()[static_cast<std::size_t>(g.m_Fastest)].m_LapTime)
                      : std::string(),
                  g.m_HasBestMean ? Fixed(g.m_BestMean, 3) : std::string(),
                  g.m_HasSpread ? Fixed(g.m_Spread, 3) : std::string()})
                .c_str(),
            out);
    // An index past the last group ends the file after the first table. With two groups, 0 and 1
    // are compared, while a 2 in either place leaves the comparison out.
    if (from >= groups.size() || to >= groups.size())
        return;
    // The values of from stand in the first of the two group columns and those of to in the
    // second, so swapping the arguments swaps the columns.
    const cSessionAnalysis::sComparison comparison = session.Compare(from, to);
    const std::string a = Utf8(groups[from].m_Name), b = Utf8(groups[to].m_Name);
    std::fputs(("\nfield," + a + "," + b + "\n").c_str(), out);
    for (const cSetupGroups::sChange& change : comparison.m_Changes)
        std::fputs(
            Line({CsvField(change.m_Name), CsvField(change.m_Old), CsvField(change.m_New)}).c_str(),
            out);
    std::fputs(("\nsegment,start_m,end_m," + a + "_s," + b + "_s,delta_s\n").c_str(), out);
    for (const cSessionAnalysis::sSegmentDelta& s : comparison.m_Segments)
        std::fputs(Line({Utf8(s.m_Name), Fixed(s.m_Start, 1), Fixed(s.m_End, 1), Fixed(s.m_From, 3),
                         Fixed(s.m_To, 3), Fixed(s.m_Delta, 3)})
                       .c_str(),
                   out);
}

void WriteIdealCsv(const cSessionAnalysis& session, std::FILE* out)
{
    std::fputs("segment,start_m,end_m,time_s,lap\n", out);
    const cIdealLap& ideal = session.GetIdeal();
    if (ideal.IsEmpty())
        return;
    // The last column names the lap each segment was taken from. It is read through the lap
    // itself, so the laps analysed must still be loaded.
    for (const cIdealLap::sSegment& s : ideal.GetSegments())
        std::fputs(Line({Utf8(s.m_Name), Fixed(s.m_Start, 1), Fixed(s.m_End, 1), Fixed(s.m_Time, 3),
                         CsvField(s.m_Owner->GetName())})
                       .c_str(),
                   out);
    // The closing row sums up the whole ideal lap, from 0 to the end of the last segment, with no
    // owner. back() needs a segment, and an empty ideal lap has already returned above.
    std::fputs(Line({"ideal", Fixed(0.0, 1), Fixed(ideal.GetSegments().back().m_End, 1),
                     Fixed(ideal.GetTime(), 3), std::string()})
                   .c_str(),
               out);
}
