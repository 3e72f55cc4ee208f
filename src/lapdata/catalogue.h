#pragma once

#include <wx/string.h>

// The simulator's names and codes for its cars, tyres and track configurations.

constexpr int kCarCount = 19;
constexpr int kTyreCount = 8;
constexpr int kTrackCount = 30;

// Each entry is "long name:code".
extern const char* const g_CarTable[kCarCount];
extern const char* const g_TrackTable[kTrackCount];
extern const char* const g_TyreNames[kTyreCount];

// The car's code, or "???" when the name is not in the table (case ignored).
wxString FindCarCode(const wxString& name);

// The tyre's name, or "?" for a byte the table has no entry for.
wxString GetTyreName(int type);

// The track configuration's code ("BL1", "BL1R" for a reversed layout) from a lap file's track
// and configuration fields; on a match config becomes the configuration's full name (with
// " (reverse)"). Empty when nothing matches, config then unchanged.
wxString FindTrackCode(const wxString& track, wxString& config);
