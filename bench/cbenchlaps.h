#pragma once

#include "lapdata/clap.h"

#include <memory>
#include <vector>

// Laps for the benchmarks that draw: written once per size into the benchmark's own folder with
// the project's writer, and loaded as many times as a benchmark asks.
namespace benchlaps
{
constexpr int kLaps = 20;
constexpr float kTrackLength = 3000.0f;

// The folder the files go to; set by the benchmarks' main before any benchmark runs.
void SetFolder(const wxString& folder);
// That folder; the other benchmarks' files go there too.
const wxString& GetFolder();
// A file of a lap of the given number of samples, driven along a gentle curve.
wxString LapFile(int samples);
// kLaps laps read from that file, all shown.
std::vector<std::unique_ptr<cLap>> LoadLaps(int samples);
} // namespace benchlaps
