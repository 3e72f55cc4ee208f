#pragma once

#include <unistd.h>

#include <cerrno>
#include <utility>

// A file descriptor with one owner, closed when the owner goes.
class cUnixFd
{
public:
    cUnixFd() = default;
    explicit cUnixFd(int fd) : m_Fd(fd) {}
    ~cUnixFd() { Reset(); }
    cUnixFd(cUnixFd&& other) noexcept : m_Fd(other.Release()) {}
    cUnixFd& operator=(cUnixFd&& other) noexcept
    {
        if (this != &other)
            Reset(other.Release());
        return *this;
    }
    cUnixFd(const cUnixFd&) = delete;
    cUnixFd& operator=(const cUnixFd&) = delete;

    int Get() const { return m_Fd; }
    bool IsOpen() const { return m_Fd >= 0; }
    // Hands the descriptor to a new owner (a stream, say); this one holds none afterwards.
    int Release() { return std::exchange(m_Fd, -1); }
    void Reset(int fd = -1)
    {
        if (m_Fd >= 0)
            ::close(m_Fd);
        m_Fd = fd;
    }
    // Closes the descriptor now: 0, or the error number of the close. A file that was written
    // can report a failed write only here (on a network file system, for one), so a writer
    // checks it; the descriptor is gone either way, as close(2) leaves it.
    int Close()
    {
        if (m_Fd < 0)
            return 0;
        const int result = ::close(Release());
        return result == 0 ? 0 : errno;
    }

private:
    int m_Fd = -1;
};
