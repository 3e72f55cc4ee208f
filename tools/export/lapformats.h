#pragma once

#include <cstdio>

class cLap;
class cTrackPath;

// The text forms trackscope-export writes. Numbers are printed with %.9g, enough digits to give
// back every float exactly.

// Header line, then one line per sample: index, distance, x, y, z and every channel in channel
// order in display units, per-wheel channels as four columns (fl, fr, rl, rr).
void WriteLapCsv(const cLap& lap, std::FILE* out);

// "key: value" lines: who, what, where, the times and a summary of the samples; a lap loaded
// for its summary only will do.
void WriteLapInfo(const cLap& lap, std::FILE* out);

// The node count, the finish-line node and each node's two edge points.
void WriteTrackPath(const cTrackPath& path, std::FILE* out);
