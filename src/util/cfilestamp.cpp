/*
 * Turns what stat(2) reports into a comparable value: the path overload looks the file up and
 * hands the result to the other, and the comparisons use the stored numbers alone.
 */
#include "cfilestamp.h"

#include <sys/stat.h>

namespace
{
constexpr long long kNsPerSecond = 1000000000LL;
constexpr long long kNsPerMs = 1000000LL;
} // namespace

cFileStamp cFileStamp::Of(const wxString& path)
{
    struct stat st;
    if (::stat(path.fn_str(), &st) != 0)
        return cFileStamp();
    return Of(st);
}

cFileStamp cFileStamp::Of(const struct stat& info)
{
    cFileStamp stamp;
    stamp.m_Exists = true;
    stamp.m_Regular = S_ISREG(info.st_mode);
    stamp.m_Size = static_cast<long long>(info.st_size);
    stamp.m_ModTime =
        static_cast<long long>(info.st_mtim.tv_sec) * kNsPerSecond + info.st_mtim.tv_nsec;
    stamp.m_Device = static_cast<long long>(info.st_dev);
    stamp.m_Inode = static_cast<long long>(info.st_ino);
    return stamp;
}

long long cFileStamp::GetModTimeMs() const
{
    // Rounded down, also before the epoch.
    const long long ms = m_ModTime / kNsPerMs;
    // Division truncates toward zero: -1 ns gives 0 with remainder -1, hence -1 ms, while -1000000
    // ns leaves no remainder and stays -1.
    return m_ModTime % kNsPerMs < 0 ? ms - 1 : ms;
}

bool cFileStamp::IsSameFile(const cFileStamp& other) const
{
    // Without the m_Exists checks two stamps of no file would match, both having device and inode
    // 0.
    return m_Exists && other.m_Exists && m_Device == other.m_Device && m_Inode == other.m_Inode;
}

bool cFileStamp::operator==(const cFileStamp& other) const
{
    return m_Exists == other.m_Exists && m_Size == other.m_Size && m_ModTime == other.m_ModTime &&
           m_Device == other.m_Device && m_Inode == other.m_Inode;
}
