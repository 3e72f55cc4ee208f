#pragma once

#include <wx/string.h>

struct stat;

// What tells one state of a file from another, as stat(2) gives it through any link: which file
// it is (device and inode, so that another file renamed over it counts as a change), its size and
// its modification time to the nanosecond. A file that cannot be looked at has the stamp of none.
class cFileStamp
{
public:
    // No file.
    cFileStamp() = default;
    static cFileStamp Of(const wxString& path);
    // The stamp of what fstat(2) or stat(2) said of a file: of a file open, exactly the file read.
    static cFileStamp Of(const struct stat& info);

    bool Exists() const { return m_Exists; }
    // Only a regular file can be a lap: a pipe or a device of the name is none.
    bool IsRegular() const { return m_Regular; }
    long long GetSize() const { return m_Size; }
    // Since the epoch.
    long long GetModTimeNs() const { return m_ModTime; }
    long long GetModTimeMs() const;

    // Whether both are the same file, in whatever state: a folder renamed away and another made
    // under its name is another file.
    bool IsSameFile(const cFileStamp& other) const;
    bool operator==(const cFileStamp& other) const;
    bool operator!=(const cFileStamp& other) const { return !(*this == other); }

private:
    bool m_Exists = false;
    bool m_Regular = false;
    long long m_Size = -1;
    long long m_ModTime = 0;
    long long m_Device = 0;
    long long m_Inode = 0;
};
