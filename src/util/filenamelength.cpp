#include "filenamelength.h"

namespace
{
// Every byte of a UTF-8 character after its first has the top bits 1 and 0.
bool IsContinuation(char byte)
{
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}
} // namespace

std::size_t Utf8Length(const wxString& text)
{
    return text.utf8_str().length();
}

std::size_t Utf8CutLength(const std::string& utf8, std::size_t maxBytes)
{
    if (utf8.size() <= maxBytes)
        return utf8.size();
    std::size_t length = maxBytes;
    // Back to the first byte of the character the limit falls in; it goes too.
    while (length > 0 && IsContinuation(utf8[length]))
        --length;
    return length;
}

wxString CutToUtf8Length(const wxString& text, std::size_t maxBytes)
{
    const wxScopedCharBuffer buffer = text.utf8_str();
    const std::string utf8(buffer.data(), buffer.length());
    return wxString::FromUTF8(utf8.data(), Utf8CutLength(utf8, maxBytes));
}
