/*
 * Shortens text by cutting out its middle, for one name or line by line.
 */
#include "elidedname.h"

#include <wx/arrstr.h>

namespace
{
const wxString kEllipsis = wxString::FromUTF8("\xe2\x80\xa6");
} // namespace

wxString ElidedName(const wxString& name, std::size_t maxChars)
{
    if (name.length() <= maxChars || maxChars <= kEllipsis.length())
        return name;
    const std::size_t kept = maxChars - kEllipsis.length();
    // A limit of 60 keeps 59 characters: the first 30 and the last 29.
    const std::size_t tail = kept / 2;
    return name.Left(kept - tail) + kEllipsis + name.Right(tail);
}

wxString ElidedLines(const wxString& message, std::size_t maxChars)
{
    // No escape character, so that backslashes in Windows paths survive.
    wxArrayString lines = wxSplit(message, '\n', '\0');
    for (wxString& line : lines)
        line = ElidedName(line, maxChars);
    return wxJoin(lines, '\n', '\0');
}
