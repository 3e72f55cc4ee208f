#include "cinstancelock.h"

#include <fcntl.h>
#include <sys/file.h>

#include <cerrno>
#include <cstring>

cInstanceLock::eResult cInstanceLock::TryTake(const wxString& path, wxString& error)
{
    if (IsTaken())
        return LOCK_TAKEN;
    // Close-on-exec: a browser started from the Help menu must not keep the lock after we end.
    cUnixFd fd(open(path.fn_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600));
    if (!fd.IsOpen())
    {
        error = wxString::Format("cannot open \"%s\": %s", path, std::strerror(errno));
        return LOCK_FAILED;
    }
    if (flock(fd.Get(), LOCK_EX | LOCK_NB) != 0)
    {
        if (errno == EWOULDBLOCK)
            return LOCK_BUSY;
        error = wxString::Format("cannot lock \"%s\": %s", path, std::strerror(errno));
        return LOCK_FAILED;
    }
    m_Fd = std::move(fd);
    return LOCK_TAKEN;
}
