#pragma once

#include <wx/gdicmn.h>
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
// A window's size kept as prefix + kSuffixSizeX and kSuffixSizeY, def for a value missing. A
// damaged store must not make the window vanish or outgrow the screen: the size is at least
// smallest and at most the area, unless the area is smaller than smallest.
wxSize ReadConfigWindowSize(const wxConfigBase* config, const wxString& prefix, const wxSize& def,
                            const wxSize& smallest, const wxSize& area);
