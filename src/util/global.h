#pragma once

#include <wx/arrstr.h>
#include <wx/string.h>

// Small helpers shared by the whole program.

// Milliseconds as m:ss.mmm; negative times get a leading "-".
wxString FormatTime(int ms);

// The value with every digit after the leading one dropped: 347 gives 300, 0.072 gives 0.07.
float RoundToLeadingDigit(float val);
// The first significant digit of |val| (0 for 0).
int LeadingDigit(float val);

// Splits at every separator; a trailing separator adds no empty part.
void SplitString(const wxString& text, wxChar sep, wxArrayString& parts);
// The text's leading whole number as the C library reads one: blanks before it skipped, 0 when
// there are no digits, the nearest long when it is out of range.
long LeadingLong(const wxString& text);
// "key=value;key=value" → lower-cased trimmed keys and trimmed values, index for index.
void ParseKeyValues(const wxString& text, wxArrayString& keys, wxArrayString& values);

// Turns the simulator's ^-escapes into the characters they stand for.
void ConvertLFSText(wxString& text);

wxString EscapeChars(const wxString& text, const wxString& chars);
wxString UnescapeChars(const wxString& text, const wxString& chars);
