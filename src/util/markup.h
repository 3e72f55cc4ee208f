#pragma once

#include <wx/string.h>

#include <string>

// Text as HTML or XML content or a quoted attribute value, in UTF-8: the five characters that
// mean markup are written as references, and the characters no XML document may hold (the
// control characters but tab and line breaks, lone surrogates, U+FFFE and U+FFFF) as U+FFFD, so
// that a hostile lap name shows as text and never breaks the page it is in.
std::string MarkupEscaped(const wxString& text);
