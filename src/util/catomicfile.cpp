#include "catomicfile.h"

#include "cexception.h"

#include <wx/filename.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
mode_t FinalMode(const wxString& path)
{
    struct stat old;
    if (stat(path.fn_str(), &old) == 0)
        return old.st_mode & 07777;
    // The mask can only be read by setting it; it is set straight back.
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}
} // namespace

cAtomicFile::cAtomicFile(const wxString& path) : m_Path(path)
{
    const wxFileName name(path);
    std::string temp(
        wxFileName(name.GetPath(), "." + name.GetFullName() + ".XXXXXX").GetFullPath().fn_str());
    const int fd = mkstemp(temp.data());
    if (fd < 0)
        Fail(errno);
    m_TempPath = wxString(temp.c_str(), *wxConvFileName);
    // The temporary file is the owner's alone; the file it becomes is readable as any other new
    // file is, or keeps the permissions of the file it replaces.
    if (fchmod(fd, FinalMode(path)) != 0)
    {
        const int error = errno;
        close(fd);
        Fail(error);
    }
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
