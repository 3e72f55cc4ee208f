#pragma once

#include "cunixfd.h"

#include <wx/string.h>

#include <sys/stat.h>

// A file opened for reading only if it is a regular file. Without O_NONBLOCK, opening a FIFO
// waits for a writer that may never come; a device, a socket or a folder is no file to read
// either. Every one of them is opened without blocking, looked at and refused.
struct sRegularFile
{
    // m_Error for anything that opened but is not a regular file.
    static constexpr int kNotRegular = -1;

    // Open when, and only when, the file is a regular file.
    cUnixFd m_Fd;
    // What fstat(2) says of the open file.
    struct stat m_Info
    {
    };
    // 0 when open; otherwise the system's error number of the open or the fstat, or kNotRegular.
    int m_Error = 0;
};

sRegularFile OpenRegularFile(const wxString& path);
// The same for a name in the folder open as dirFd, as openat(2) takes it.
sRegularFile OpenRegularFileAt(int dirFd, const char* name);
