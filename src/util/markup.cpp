/*
 * Works on whole code points, not UTF-8 bytes: each character is kept or replaced in a wxString
 * copy, and that copy is encoded once at the end.
 */
#include "markup.h"

namespace
{
bool AllowedInXml(wxUint32 c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c < 0xD800) ||
           (c > 0xDFFF && c < 0xFFFE) || (c > 0xFFFF && c <= 0x10FFFF);
}
} // namespace

std::string MarkupEscaped(const wxString& text)
{
    wxString out;
    out.reserve(text.length());
    for (const wxUniChar c : text)
        switch (c.GetValue())
        {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        // The numeric form, since older HTML defines no named reference for the apostrophe.
        case '\'':
            out += "&#39;";
            break;
        default:
            out += AllowedInXml(c.GetValue()) ? c : wxUniChar(0xFFFD);
        }
    const wxScopedCharBuffer utf8 = out.utf8_str();
    return std::string(utf8.data(), utf8.length());
}
