#pragma once

#include <unistd.h>

#include <utility>

// A file descriptor with one owner, closed when the owner goes.
class cUnixFd
{
public:
    cUnixFd() = default;
    explicit cUnixFd(int fd) : m_Fd(fd) {}
    ~cUnixFd() { Reset(); }
    cUnixFd(cUnixFd&& other) noexcept : m_Fd(std::exchange(other.m_Fd, -1)) {}
    cUnixFd& operator=(cUnixFd&& other) noexcept
    {
        if (this != &other)
            Reset(std::exchange(other.m_Fd, -1));
        return *this;
    }
    cUnixFd(const cUnixFd&) = delete;
    cUnixFd& operator=(const cUnixFd&) = delete;

    int Get() const { return m_Fd; }
    bool IsOpen() const { return m_Fd >= 0; }
    void Reset(int fd = -1)
    {
        if (m_Fd >= 0)
            close(m_Fd);
        m_Fd = fd;
    }

private:
    int m_Fd = -1;
};
