#pragma once

#include <wx/string.h>

#include <cstddef>
#include <cstdio>
#include <vector>

class cCornerReport;
class cSessionAnalysis;
class cLap;
class cTrackPath;

// The text forms trackscope-export writes, and the program too when it exports laps. Numbers are
// printed with %.9g, enough digits to give back every float exactly.

// Header line, then one line per sample: index, distance, x, y, z and every channel in channel
// order in display units, per-wheel channels as four columns (fl, fr, rl, rr).
void WriteLapCsv(const cLap& lap, std::FILE* out);
// The same for the samples first to end - 1 only; each keeps its index in the lap.
void WriteLapCsv(const cLap& lap, std::FILE* out, std::size_t first, std::size_t end);

// A column after the channels: the math channels' values, one per sample of the lap.
struct sCsvColumn
{
    wxString name;
    std::vector<float> values;
};
// The same with the given columns after the channels' (a sample with no value gets "nan").
void WriteLapCsv(const cLap& lap, std::FILE* out, std::size_t first, std::size_t end,
                 const std::vector<sCsvColumn>& extra);

// "key: value" lines: who, what, where, the times and a summary of the samples; a lap loaded
// for its summary only will do.
void WriteLapInfo(const cLap& lap, std::FILE* out);

// The node count, the finish-line node and each node's two edge points.
void WriteTrackPath(const cTrackPath& path, std::FILE* out);

// The corner report: a header line, then one line per corner and lap in that order (the
// reference first), then a "finish" line per lap for the stretch from the last corner to the
// line (its start_m and end_m, time_s and delta_s only). Distances in metres and speeds (km/h, or
// mph) to a tenth, times to the millisecond, as the report cut them; a lap that did not brake has
// an empty brake_m. An empty report writes the header only.
void WriteCornerCsv(const cCornerReport& report, std::FILE* out, bool mph);

// The session's laps in the order given: a header line, then one line per lap with its name,
// player, lap time and gap to the fastest lap (s, to the millisecond; empty where the lap has no
// time or does not count), validity, set-up group and its four sector times (empty where it has
// none).
void WriteSessionCsv(const cSessionAnalysis& session, std::FILE* out);
// The consistency corner by corner over the laps that count: best segment time and the lap that
// drove it, mean, spread, mean loss against the best, the spread of the braking point (m) and of
// the minimum speed (km/h, or mph); a spread too few laps give is empty. Header only without
// corners.
void WriteSessionCornersCsv(const cSessionAnalysis& session, std::FILE* out, bool mph);
// The set-up groups (laps, fastest lap and time, mean of the best three, spread), then, after a
// blank line, the fields that differ between from and to (header field,FROM,TO, values as the
// properties pane writes them), then, after a blank line, their fastest laps' segment times and
// the difference (to less from). Only the groups when from or to is no group.
void WriteSetupsCsv(const cSessionAnalysis& session, std::size_t from, std::size_t to,
                    std::FILE* out);
// The ideal lap: one line per segment with its ends, time and the lap that drove it, then a line
// "ideal" with the whole lap and its time. Header only when there is none.
void WriteIdealCsv(const cSessionAnalysis& session, std::FILE* out);
