/*
 * Builds a file's content in memory from values placed at explicit byte offsets. Wider numbers
 * pass through Le, which fixes their byte order, and everything ends in Raw, which grows the
 * buffer on demand. Fields can therefore be written in any order, and bytes never written stay
 * zero.
 */
#pragma once

#include <wx/string.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

// A growable little-endian byte buffer with random-access writes; both file writers use it.
class cByteSink
{
public:
    explicit cByteSink(std::size_t size = 0) : m_Bytes(size, 0) {}

    void Int8(std::size_t at, std::int8_t v) { Raw(at, &v, 1); }
    void UInt8(std::size_t at, std::uint8_t v) { Raw(at, &v, 1); }
    void Int16(std::size_t at, std::int16_t v) { Le(at, static_cast<std::uint16_t>(v), 2); }
    void Int32(std::size_t at, std::int32_t v) { Le(at, static_cast<std::uint32_t>(v), 4); }
    void Float(std::size_t at, float v)
    {
        // Copies the bit pattern instead of converting the value: 1.0f becomes 0x3F800000.
        std::uint32_t bits;
        std::memcpy(&bits, &v, 4);
        Le(at, bits, 4);
    }
    // A fixed-width text field: cut to the width, zero-padded.
    void Text(std::size_t at, const std::string& s, std::size_t width)
    {
        std::string field = s.substr(0, width);
        field.resize(width, '\0');
        Raw(at, field.data(), width);
    }

    const std::vector<char>& Bytes() const { return m_Bytes; }

    static bool WriteFile(const wxString& path, const std::vector<char>& bytes);

private:
    void Le(std::size_t at, std::uint32_t v, std::size_t n)
    {
        // Room for four bytes, so n must not exceed 4. Shifting makes the result independent of
        // the host's byte order: 0x1234 with n = 2 gives 34 12.
        unsigned char b[4];
        for (std::size_t i = 0; i < n; ++i)
            b[i] = static_cast<unsigned char>(v >> (8 * i));
        Raw(at, b, n);
    }
    void Raw(std::size_t at, const void* p, std::size_t n)
    {
        if (m_Bytes.size() < at + n)
            m_Bytes.resize(at + n, 0);
        std::memcpy(m_Bytes.data() + at, p, n);
    }

    std::vector<char> m_Bytes;
};
