#pragma once

#include "util/cunixfd.h"

#include <wx/string.h>

// Who is the running instance: the process that holds an exclusive lock on a file in the private
// hand-over folder. Taking the lock is atomic, so of any number of simultaneous starts exactly
// one wins; the system lets go of it when that process ends, however it ends, so a lock is never
// stale. The file itself is never removed: removing a lock file lets two processes each lock a
// file of their own under the same name.
class cInstanceLock
{
public:
    enum eResult
    {
        LOCK_TAKEN, // this process is the instance from now on
        LOCK_BUSY,  // another live process is
        LOCK_FAILED // the file cannot be opened or locked at all (the reason is in error)
    };

    eResult TryTake(const wxString& path, wxString& error);
    bool IsTaken() const { return m_Fd.IsOpen(); }

private:
    cUnixFd m_Fd;
};
