#pragma once

#include <benchmark/benchmark.h>
#include <wx/gdicmn.h>

#include <string>

class wxTopLevelWindow;
class wxWindow;

// Every drawing benchmark measures a window of a size it names. A window manager may give a
// frame another size than the one asked for, or give it later: a figure for that size would be
// reported under the name of this one, so the benchmark fails instead.
namespace benchsize
{
// Sizes the frame so that the window's client area is size, waiting a little for a window
// manager to apply it; true when it did.
bool FitClient(wxTopLevelWindow* frame, wxWindow* window, const wxSize& size);
// Sizes the frame itself to size, waiting likewise; true when it has that size.
bool FitFrame(wxTopLevelWindow* frame, const wxSize& size);
// True when got is wanted; otherwise the benchmark ends with an error that names both, and the
// program's exit status says so.
bool Expect(benchmark::State& state, const std::string& what, const wxSize& got,
            const wxSize& wanted);
bool Expect(benchmark::State& state, const std::string& what, long got, long wanted);
// Whether any benchmark of this run failed its size.
bool AnyFailed();
} // namespace benchsize
