#pragma once

#include <wx/string.h>

class wxConfigBase;

// Values read from the configuration file, which a user may have edited by hand or a crash may
// have left half written. A value that is missing or is not what its key holds gives the
// default, without a word: the library's own readers warn, assert or wrap round instead.

// 0 or 1, as the library writes a flag.
bool ReadConfigFlag(const wxConfigBase* config, const wxString& key, bool def);
// A whole number that fits an int.
int ReadConfigInt(const wxConfigBase* config, const wxString& key, int def);
// A finite number.
double ReadConfigDouble(const wxConfigBase* config, const wxString& key, double def);
