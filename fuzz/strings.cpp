// The text helpers that read what users and files hand the program: settings and layout strings
// (SplitString, ParseKeyValues), player names (ConvertLFSText) and preset names
// (EscapeChars/UnescapeChars). Input: a separator byte, a count byte, that many characters to
// escape (at most 7), then the text; bytes are read as the simulator's 8-bit code page, so every
// byte is a character.

#include "util/global.h"

#include <wx/arrstr.h>
#include <wx/string.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace
{
constexpr std::size_t kMaxEscaped = 7;

wxString Text(const std::uint8_t* data, std::size_t size)
{
    return wxString(reinterpret_cast<const char*>(data), wxConvISO8859_1, size);
}

void Require(bool ok)
{
    if (!ok)
        std::abort();
}

// Joining the parts with the separator gives the text back, less one trailing separator.
void CheckSplit(const wxString& text, wxChar sep)
{
    wxArrayString parts;
    SplitString(text, sep, parts);
    wxString joined;
    for (std::size_t i = 0; i < parts.size(); ++i)
        joined << (i ? wxString(sep) : wxString()) << parts[i];
    const bool trailing = !text.empty() && text.Last() == sep;
    Require(joined == (trailing ? text.Left(text.length() - 1) : text));
    Require(text.empty() ? parts.empty() : !parts.empty());
}

// Keys and values pair up index for index, one pair per item, and neither carries a separator.
void CheckKeyValues(const wxString& text)
{
    wxArrayString keys, values, items;
    ParseKeyValues(text, keys, values);
    SplitString(text, ';', items);
    Require(keys.size() == values.size());
    Require(keys.size() == items.size());
    for (std::size_t i = 0; i < keys.size(); ++i)
    {
        Require(keys[i].Find(';') == wxNOT_FOUND && keys[i].Find('=') == wxNOT_FOUND);
        Require(values[i].Find(';') == wxNOT_FOUND);
        Require(keys[i] == keys[i].Lower());
    }
}

// After the conversion no escape is left, and it never makes a text longer.
void CheckLFSText(const wxString& text)
{
    wxString converted = text;
    ConvertLFSText(converted);
    Require(converted.length() <= text.length());
    for (const char* escape : {"^v", "^a", "^c", "^d", "^s", "^q", "^t", "^l", "^r"})
        Require(converted.Find(escape) == wxNOT_FOUND);
}

// Unescaping undoes escaping for any text and character set free of backslashes, which the
// presets rely on to get their names back.
void CheckEscapes(const wxString& text, const wxString& chars)
{
    const wxString escaped = EscapeChars(text, chars);
    const wxString back = UnescapeChars(escaped, chars);
    (void)UnescapeChars(text, chars);
    if (text.Find('\\') == wxNOT_FOUND && chars.Find('\\') == wxNOT_FOUND)
        Require(back == text);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2)
        return 0;
    const wxChar sep = Text(data, 1)[0];
    const std::size_t escapedCount = std::min<std::size_t>(data[1] % (kMaxEscaped + 1), size - 2);
    const wxString chars = Text(data + 2, escapedCount);
    const wxString text = Text(data + 2 + escapedCount, size - 2 - escapedCount);

    CheckSplit(text, sep);
    CheckKeyValues(text);
    CheckLFSText(text);
    CheckEscapes(text, chars);
    CheckEscapes(text, "|=;");
    return 0;
}
