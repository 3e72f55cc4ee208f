/*
 * Reads settings that may be missing or damaged, giving the caller's default instead of a bad
 * value. Flags and integers share ReadLong, and window sizes build on ReadConfigInt before being
 * clamped.
 */
#include "configvalues.h"

#include "settingskeys.h"

#include <wx/config.h>

#include <algorithm>
#include <climits>
#include <cmath>

namespace
{
bool ReadLong(const wxConfigBase* config, const wxString& key, long& value)
{
    wxString text;
    // Blanks at either end are dropped, but the rest must be a whole number: " 12 " reads as 12,
    // "12px" fails.
    return config->Read(key, &text) && text.Trim(true).Trim(false).ToLong(&value);
}
} // namespace

bool ReadConfigFlag(const wxConfigBase* config, const wxString& key, bool def)
{
    long value = 0;
    if (!ReadLong(config, key, value) || (value != 0 && value != 1))
        return def;
    return value == 1;
}

int ReadConfigInt(const wxConfigBase* config, const wxString& key, int def)
{
    long value = 0;
    // Where long is wider than int, a large number would otherwise change in the cast below.
    if (!ReadLong(config, key, value) || value < INT_MIN || value > INT_MAX)
        return def;
    return static_cast<int>(value);
}

double ReadConfigDouble(const wxConfigBase* config, const wxString& key, double def)
{
    wxString text;
    double value = 0.0;
    // The library writes doubles in the C locale, whatever the user's.
    if (!config->Read(key, &text) || !text.Trim(true).Trim(false).ToCDouble(&value) ||
        !std::isfinite(value))
        return def;
    return value;
}

wxSize ReadConfigWindowSize(const wxConfigBase* config, const wxString& prefix, const wxSize& def,
                            const wxSize& smallest, const wxSize& area)
{
    // The minimum wins over a smaller area: with least 320 and most 300, every value becomes 320.
    // The default is clamped too.
    const auto fit = [](int value, int least, int most)
    { return std::max(least, std::min(value, std::max(most, least))); };
    return wxSize(fit(ReadConfigInt(config, prefix + kSuffixSizeX, def.x), smallest.x, area.x),
                  fit(ReadConfigInt(config, prefix + kSuffixSizeY, def.y), smallest.y, area.y));
}
