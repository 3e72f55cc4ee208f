#include "cfile.h"

#include "regularfile.h"

#include <wx/log.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace
{
// Large enough that a whole lap is read in a few hundred system calls, small enough that the
// file dialog can read the headers of many files cheaply.
constexpr std::size_t kBufferSize = 128 * 1024;
} // namespace

cFile::cFile() : m_File(std::make_unique<wxFFile>()) {}

cFile::~cFile()
{
    Close();
}

bool cFile::Open(const wxString& path)
{
    Close();
    // Callers report a file they cannot open in their own words; the library's line would only
    // say it twice.
    const wxLogNull quiet;
    cFileStamp stamp;
    std::FILE* const file = OpenRegular(path, stamp);
    if (!file)
        return false;
    m_File->Attach(file, path);
    m_OpenedName = path;
    m_OpenedStamp = stamp;
    const wxFileOffset len = m_File->Length();
    m_Length = len > 0 ? len : 0;
    SetBufferSize(kBufferSize);
    m_BufferStart = 0;
    m_BufferLen = 0;
    m_Pos = 0;
    m_Eof = false;
    return true;
}

std::FILE* cFile::OpenRegular(const wxString& path, cFileStamp& stamp)
{
    sRegularFile file = OpenRegularFile(path);
    if (!file.m_Fd.IsOpen())
        return nullptr;
    stamp = cFileStamp::Of(file.m_Info);
    std::FILE* const stream = ::fdopen(file.m_Fd.Get(), "rb");
    if (stream)
        file.m_Fd.Release(); // the stream owns it now
    return stream;
}

void cFile::Close()
{
    if (m_File->IsOpened())
        m_File->Close();
    m_Buffer.reset();
    m_BufferSize = 0;
    m_BufferLen = 0;
    m_Length = 0;
    m_Pos = 0;
}

bool cFile::IsOpened() const
{
    return m_File->IsOpened();
}

bool cFile::Fill()
{
    if (!m_File->IsOpened() || m_Pos < 0 || m_Pos >= m_Length)
        return false;
    if (!m_File->Seek(m_Pos))
        return false;
    m_BufferStart = m_Pos;
    m_BufferLen = m_File->Read(m_Buffer.get(), m_BufferSize);
    return m_BufferLen > 0;
}

std::size_t cFile::ReadSlow(void* dest, std::size_t n)
{
    char* out = static_cast<char*>(dest);
    std::size_t done = 0;
    while (done < n)
    {
        const bool inBuffer = m_Pos >= m_BufferStart &&
                              m_Pos < m_BufferStart + static_cast<std::int64_t>(m_BufferLen);
        if (!inBuffer && !Fill())
        {
            m_Eof = true;
            break;
        }
        const std::size_t offset = static_cast<std::size_t>(m_Pos - m_BufferStart);
        const std::size_t chunk = std::min(n - done, m_BufferLen - offset);
        std::memcpy(out + done, m_Buffer.get() + offset, chunk);
        done += chunk;
        m_Pos += static_cast<std::int64_t>(chunk);
    }
    return done;
}

const char* cFile::ReadViewSlow(std::size_t n)
{
    // A record larger than the buffer (only a damaged header can lay one out) grows it.
    if (m_BufferSize < n)
        SetBufferSize(n);
    if (!Fill() || m_BufferLen < n)
    {
        m_Eof = true;
        return nullptr;
    }
    m_Pos += static_cast<std::int64_t>(n);
    return m_Buffer.get();
}

void cFile::SetBufferSize(std::size_t n)
{
    m_Buffer.reset(new char[n]);
    m_BufferSize = n;
    m_BufferLen = 0;
}

void cFile::ReadString(wxString& out, int n)
{
    if (n <= 0)
    {
        out.clear();
        return;
    }
    std::vector<char> buf(static_cast<std::size_t>(n) + 1, '\0');
    Read(buf.data(), static_cast<std::size_t>(n));
    // The field ends at its first zero byte; the texts are the simulator's 8-bit code page.
    out = wxString(buf.data(), wxConvISO8859_1);
}

void cFile::Skip(std::int64_t n)
{
    if (n > 0)
        m_Pos += n;
}
