#include "lapformats.h"

#include "lapdata/catalogue.h"
#include "analysis/ccornerreport.h"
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
        for (int wheel = WHEELTYPE_FL; wheel <= WHEELTYPE_RR; ++wheel)
            header += "," + code + "_" + Utf8(cCarState::GetWheelCode(wheel));
    }
    for (const sCsvColumn& column : extra)
        header += "," + Utf8(column.name);
    std::fprintf(out, "%s\n", header.c_str());

    std::string row;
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
    Line(out, "splits",
         Join(lap.GetSplitCount(), [&](int i) { return std::to_string(lap.GetSplitTime(i)); }));
    Line(out, "lap_time", std::to_string(lap.GetLapTime()));
    Line(out, "lap_time_text", Utf8(lap.GetLapTimeText()));
    Line(out, "samples", std::to_string(lap.GetBlockCount()));
    Line(out, "tyre_temp_avg", Join(4, [&](int w) { return Num(lap.GetAvgTyreTemp(w)); }));
    const float bounds[4] = {lap.GetMinX(), lap.GetMaxX(), lap.GetMinY(), lap.GetMaxY()};
    Line(out, "bounds", Join(4, [&](int i) { return Num(bounds[i]); }));
}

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
    const std::string utf8 = Utf8(text);
    if (utf8.find_first_of(",\"\r\n") == std::string::npos)
        return utf8;
    std::string quoted = "\"";
    for (char c : utf8)
        quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + "\"";
}

std::string Fixed(double value, int decimals)
{
    char buf[48];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, value);
    return buf;
}
} // namespace

void WriteCornerCsv(const cCornerReport& report, std::FILE* out, bool mph)
{
    std::fputs("corner,lap,start_m,apex_m,end_m,brake_m,entry_speed,min_speed,exit_speed,time_s,"
               "delta_s\n",
               out);
    if (report.IsEmpty())
        return;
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
        std::fprintf(out, "finish,%s,%s,,%s,,,,,%s,%s\n",
                     CsvField(report.GetLaps()[lap]->GetName()).c_str(),
                     Fixed(finish.m_Start, 1).c_str(), Fixed(finish.m_End, 1).c_str(), time.c_str(),
                     delta.c_str());
    }
}
