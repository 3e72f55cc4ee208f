#pragma once

#include <wx/string.h>

#include <cstddef>
#include <string>

// The longest name a file may have on the file systems the program writes to, counted in bytes
// of its UTF-8 form, the folder not included. A longer name fails only when the file is
// created, so the names the program makes up are kept within it beforehand.
constexpr std::size_t kMaxFileNameBytes = 255;

// How many bytes the text takes in UTF-8.
std::size_t Utf8Length(const wxString& text);
// The length of the longest start of the UTF-8 bytes that holds at most maxBytes and ends on a
// character boundary: a character is never split, so the cut name stays valid UTF-8.
std::size_t Utf8CutLength(const std::string& utf8, std::size_t maxBytes);
// The longest start of the text whose UTF-8 form holds at most maxBytes.
wxString CutToUtf8Length(const wxString& text, std::size_t maxBytes);
