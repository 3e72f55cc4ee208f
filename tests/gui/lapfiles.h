#pragma once

#include <wx/string.h>

// Lap files for the GUI tests, written with the project's own writer into the test's home.
namespace lapfiles
{
// A valid lap of the given track configuration ("BL1" Blackwood GP Track by default), driven by
// a player of its own: laps of two names are never the same lap.
wxString Good(const wxString& name, int samples = 200);
wxString OtherTrack(const wxString& name);
// A lap of Good's track code whose header gives a track 60 m long where Good's is 41 m.
wxString OtherLayout(const wxString& name);
// Cut short: the header promises more samples than the file holds.
wxString Damaged(const wxString& name);
// Text, not a lap file.
wxString NotRaf(const wxString& name);
// A name in the test folder that no file has.
wxString Missing(const wxString& name);
// What the reader says about the file, as the user will read it.
wxString LoadError(const wxString& path);
} // namespace lapfiles
