#pragma once

#include <wx/string.h>

// A docking layout (the docking manager's perspective string) as it comes from the
// configuration file or a preset, with everything left out or held to a range that the docking
// manager would otherwise turn into a hang, a crash or a failed assertion: its layout loops run
// to the largest layer and row named, it reads dock sizes it could not parse from uninitialised
// memory, asserts on keys it does not know, and destroys a pane flagged so when it is closed.
// The centre pane "graphs" stays where the program put it. Empty when the text is no
// perspective at all.
wxString SafePerspective(const wxString& perspective);
