#include "global.h"

#include <wx/debug.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>

wxString FormatTime(int ms)
{
    // Widen before negating: the most negative int has no positive counterpart.
    const long long value = ms;
    const long long mag = std::llabs(value);
    const wxString text = wxString::Format("%lld:%02lld.%03lld", mag / 60000, (mag / 1000) % 60,
                                           mag % 1000);
    return value < 0 ? "-" + text : text;
}

float RoundToLeadingDigit(float val)
{
    wxASSERT(val > 0);
    const float p = static_cast<float>(std::pow(10.0, std::floor(std::log10(val))));
    return static_cast<float>(val - std::fmod(val, p));
}

int LeadingDigit(float val)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%e", std::fabs(val));
    return (buf[0] >= '0' && buf[0] <= '9') ? buf[0] - '0' : 0;
}

void SplitString(const wxString& text, wxChar sep, wxArrayString& parts)
{
    wxASSERT(parts.IsEmpty());
    // One pass over the text: strings read from a settings file can be long, and cutting the
    // rest off after every part would cost the square of their length.
    size_t start = 0;
    while (start < text.length())
    {
        size_t end = text.find(sep, start);
        if (end == wxString::npos)
            end = text.length();
        parts.Add(text.substr(start, end - start));
        start = end + 1;
    }
}

long LeadingLong(const wxString& text)
{
    // strtol rather than atol: out of range it gives the nearest long instead of undefined
    // behaviour.
    return std::strtol(text.utf8_str(), nullptr, 10);
}

void ParseKeyValues(const wxString& text, wxArrayString& keys, wxArrayString& values)
{
    wxArrayString parts;
    SplitString(text, ';', parts);
    for (const wxString& part : parts)
    {
        const int eq = part.Find('=');
        wxString key = eq == wxNOT_FOUND ? part : part.Left(eq);
        wxString value = eq == wxNOT_FOUND ? wxString() : part.Mid(eq + 1);
        keys.Add(key.Lower().Trim(true).Trim(false));
        values.Add(value.Trim(true).Trim(false));
    }
}

void ConvertLFSText(wxString& text)
{
    static const char* const kEscapes[][2] = {
        {"^v", "|"}, {"^a", "*"}, {"^c", ":"}, {"^d", "\\"}, {"^s", "/"},
        {"^q", "?"}, {"^t", "\""}, {"^l", "<"}, {"^r", ">"},
    };
    for (const auto& e : kEscapes)
        text.Replace(e[0], e[1]);
}

wxString EscapeChars(const wxString& text, const wxString& chars)
{
    wxString out = text;
    for (const wxUniChar c : chars)
        out.Replace(wxString(c), wxString('\\') + c);
    return out;
}

wxString UnescapeChars(const wxString& text, const wxString& chars)
{
    wxString out = text;
    for (const wxUniChar c : chars)
        out.Replace(wxString('\\') + c, wxString(c));
    return out;
}
