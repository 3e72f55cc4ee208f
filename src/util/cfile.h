#pragma once

#include <wx/ffile.h>
#include <wx/string.h>

#include <cstdint>
#include <memory>
#include <vector>

// Little-endian binary reader. Reads are served from a buffer so that the many small reads and
// seeks of a lap file stay cheap; the end-of-file indicator behaves like the stream's own: set by
// a read that went past the end, cleared by any seek.
class cFile
{
public:
    cFile();
    virtual ~cFile();

    cFile(const cFile&) = delete;
    cFile& operator=(const cFile&) = delete;

    bool Open(const wxString& path);
    void Close();
    bool IsOpened() const;
    bool Eof() const { return m_Eof; }

    // Size of the open file in bytes, 0 when none is open.
    std::int64_t GetLength() const { return m_Length; }
    std::int64_t Tell() const { return m_Pos; }

    void ReadString(wxString& out, int n);
    void ReadByte(char& out);
    void ReadByte(signed char& out);
    void ReadByte(unsigned char& out);
    void ReadWord(std::int16_t& out);
    void ReadInt(std::int32_t& out);
    void ReadFloat(float& out);

    void Skip(std::int64_t n);
    void Seek(std::int64_t pos);

    const wxString& GetOpenedName() const { return m_OpenedName; }

private:
    // Copies up to n bytes at the current position; returns how many were available.
    std::size_t Read(void* dest, std::size_t n);
    bool Fill();
    bool ReadU32(std::uint32_t& out);

    std::unique_ptr<wxFFile> m_File;
    wxString m_OpenedName;
    std::vector<char> m_Buffer;
    std::int64_t m_BufferStart = 0; // file offset of m_Buffer[0]
    std::size_t m_BufferLen = 0;    // valid bytes in m_Buffer
    std::int64_t m_Pos = 0;
    std::int64_t m_Length = 0;
    bool m_Eof = false;
};
