#pragma once

#include "cfilestamp.h"

#include <wx/ffile.h>
#include <wx/string.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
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

    // Opens a regular file for reading; anything else (a FIFO, a device, a folder) is refused
    // without blocking.
    bool Open(const wxString& path);
    void Close();
    bool IsOpened() const;
    bool Eof() const { return m_Eof; }

    // Size of the open file in bytes, 0 when none is open.
    std::int64_t GetLength() const { return m_Length; }
    std::int64_t Tell() const { return m_Pos; }

    void ReadString(wxString& out, int n);
    // Fields are little-endian, as is every machine the program is built for; a field cut off
    // by the end of the file leaves the destination as it was.
    void ReadByte(char& out) { ReadField(out); }
    void ReadByte(signed char& out) { ReadField(out); }
    void ReadByte(unsigned char& out) { ReadField(out); }
    void ReadWord(std::int16_t& out) { ReadField(out); }
    void ReadInt(std::int32_t& out) { ReadField(out); }
    void ReadFloat(float& out) { ReadField(out); }

    // The next n bytes in place, for a record read as a whole: a pointer into the buffer, valid
    // until the next read, seek or view, and the position moves past them. Null, with the
    // end-of-file indicator set, unless all n bytes lie inside the file: one check for a record
    // instead of one for each of its fields.
    const char* ReadView(std::size_t n)
    {
        const std::int64_t offset = m_Pos - m_BufferStart;
        if (offset >= 0 && static_cast<std::uint64_t>(offset) + n <= m_BufferLen)
        {
            m_Pos += static_cast<std::int64_t>(n);
            return m_Buffer.get() + offset;
        }
        return ReadViewSlow(n);
    }

    void Skip(std::int64_t n);
    void Seek(std::int64_t pos)
    {
        m_Pos = pos;
        m_Eof = false;
    }

    const wxString& GetOpenedName() const { return m_OpenedName; }
    // The state of the file last opened, as it was when it was opened (it is kept after Close):
    // what was read is that state or a later one. The stamp of none before any open succeeded.
    const cFileStamp& GetOpenedStamp() const { return m_OpenedStamp; }

private:
    // Copies up to n bytes at the current position; returns how many were available. A lap is
    // millions of small fields, so a field that lies wholly in the buffer takes the short way.
    std::size_t Read(void* dest, std::size_t n)
    {
        const std::int64_t offset = m_Pos - m_BufferStart;
        if (offset >= 0 && static_cast<std::uint64_t>(offset) + n <= m_BufferLen)
        {
            std::memcpy(dest, m_Buffer.get() + offset, n);
            m_Pos += static_cast<std::int64_t>(n);
            return n;
        }
        return ReadSlow(dest, n);
    }
    std::size_t ReadSlow(void* dest, std::size_t n);
    const char* ReadViewSlow(std::size_t n);
    bool Fill();
    static std::FILE* OpenRegular(const wxString& path, cFileStamp& stamp);
    // A new, empty buffer of n bytes.
    void SetBufferSize(std::size_t n);
    template <typename T> void ReadField(T& out)
    {
        static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "fields are read as stored");
        T value;
        if (Read(&value, sizeof value) == sizeof value)
            out = value;
    }

    std::unique_ptr<wxFFile> m_File;
    wxString m_OpenedName;
    cFileStamp m_OpenedStamp;
    // Left uninitialised: only the bytes a read brought in are ever looked at.
    std::unique_ptr<char[]> m_Buffer;
    std::size_t m_BufferSize = 0;
    std::int64_t m_BufferStart = 0; // file offset of m_Buffer[0]
    std::size_t m_BufferLen = 0;    // valid bytes in m_Buffer
    std::int64_t m_Pos = 0;
    std::int64_t m_Length = 0;
    bool m_Eof = false;
};
