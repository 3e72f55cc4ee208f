#pragma once

class cMainFrame;

// The main window for the benchmarks that time it whole.
namespace benchframe
{
// Starts the program's window in the view every start but the very first begins with (the preset
// "Default": one speed graph), whatever the benchmark's home holds: the very first start opens
// with the racer's workspace of six graphs, and a benchmark that counts its graphs would count
// those too.
cMainFrame* StartDefault();
} // namespace benchframe
