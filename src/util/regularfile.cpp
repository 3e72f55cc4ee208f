/*
 * Opens first and inspects afterwards: fstat looks at the descriptor already held, so the file
 * judged is the file handed out, even if the path is replaced meanwhile.
 */
#include "regularfile.h"

#include <cerrno>
#include <fcntl.h>

namespace
{
// Takes over fd and passes it on only in the last branch.
sRegularFile Check(cUnixFd fd)
{
    sRegularFile file;
    if (!fd.IsOpen())
        file.m_Error = errno;
    else if (::fstat(fd.Get(), &file.m_Info) != 0)
        file.m_Error = errno;
    else if (!S_ISREG(file.m_Info.st_mode))
        file.m_Error = sRegularFile::kNotRegular;
    else
        file.m_Fd = std::move(fd);
    return file;
}

// O_NOCTTY: a terminal opened by mistake must not become the program's controlling terminal.
constexpr int kFlags = O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
} // namespace

sRegularFile OpenRegularFile(const wxString& path)
{
    return Check(cUnixFd(::open(path.fn_str(), kFlags)));
}

sRegularFile OpenRegularFileAt(int dirFd, const char* name)
{
    return Check(cUnixFd(::openat(dirFd, name, kFlags)));
}
