#pragma once

#include <wx/string.h>

#include <cstddef>

// A name as a message shows it: a name longer than maxChars characters keeps its start and its
// end, where names differ most (a date, a lap number, the extension), and loses its middle to an
// ellipsis. A dialog sized to its text stays on the screen for any name; the full name goes
// where it is kept, such as the Messages pane.
constexpr std::size_t kElidedNameChars = 60;
wxString ElidedName(const wxString& name, std::size_t maxChars = kElidedNameChars);

// A message for a box of its own with every line longer than maxChars elided in its middle: a
// line naming a long file keeps what failed at its start and why at its end. A name without
// spaces cannot wrap, and the box would take its whole width.
constexpr std::size_t kElidedLineChars = 100;
wxString ElidedLines(const wxString& message, std::size_t maxChars = kElidedLineChars);
