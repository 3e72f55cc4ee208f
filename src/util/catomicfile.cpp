#include "catomicfile.h"

#include "cexception.h"

#include <wx/filename.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <cstring>
#include <unistd.h>

cAtomicFile::cAtomicFile(const wxString& path) : m_Path(path)
{
    const wxFileName name(path);
    std::string temp(
        wxFileName(name.GetPath(), "." + name.GetFullName() + ".XXXXXX").GetFullPath().fn_str());
    const int fd = mkstemp(temp.data());
    if (fd < 0)
        Fail(errno);
    m_TempPath = wxString(temp.c_str(), *wxConvFileName);
    m_Stream = fdopen(fd, "wb");
    if (m_Stream == nullptr)
    {
        const int error = errno;
        close(fd);
        Fail(error);
    }
}

cAtomicFile::~cAtomicFile()
{
    Discard();
}

void cAtomicFile::Commit()
{
    if (m_Stream == nullptr)
        Fail(EBADF);
    // Every byte has to be on the disk before the name moves: a rename that outlives a crash
    // must not point at a file whose contents did not.
    if (std::fflush(m_Stream) != 0 || std::ferror(m_Stream))
        Fail(errno != 0 ? errno : EIO);
    if (fsync(fileno(m_Stream)) != 0)
        Fail(errno);
    std::FILE* stream = m_Stream;
    m_Stream = nullptr;
    if (std::fclose(stream) != 0)
        Fail(errno);
    if (std::rename(m_TempPath.fn_str(), m_Path.fn_str()) != 0)
        Fail(errno);
    m_TempPath.clear();
}

void cAtomicFile::Fail(int error)
{
    Discard();
    throw cException(wxString::Format("Could not write \"%s\": %s", m_Path,
                                      wxString(std::strerror(error), wxConvLibc)));
}

void cAtomicFile::Discard()
{
    if (m_Stream != nullptr)
        std::fclose(m_Stream);
    m_Stream = nullptr;
    if (!m_TempPath.empty())
        unlink(m_TempPath.fn_str());
    m_TempPath.clear();
}
