/*
 * Runs a small poll loop on its own thread: it waits for a wake-up byte, new connections and the
 * peers' data, and sleeps no longer than the nearest deadline. Create prepares everything before
 * it starts the thread; from then on the peers belong to that thread alone. The destructor wakes
 * the loop through a pipe and joins it before the descriptors go.
 */
#include "cipcserver.h"

#include "cipcconnection.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace
{
wxString SystemError(const wxString& what, const wxString& path)
{
    return wxString::Format("cannot %s \"%s\": %s", what, path, std::strerror(errno));
}
} // namespace

cIpcServer::cIpcServer() = default;

cIpcServer::~cIpcServer()
{
    // Not joinable when Create was not called or failed; then there is nobody to wake.
    if (m_Thread.joinable())
    {
        const char stop = 0;
        (void)write(m_WakeWrite.Get(), &stop, 1);
        m_Thread.join();
    }
    if (!m_Listener.IsOpen())
        return;
    struct stat info;
    // Device and inode tell whether the path still leads to our socket; one put there since by
    // another instance stays.
    if (lstat(m_Path.fn_str(), &info) == 0 && info.st_dev == m_Device && info.st_ino == m_Inode)
        unlink(m_Path.fn_str());
}

bool cIpcServer::Create(const wxString& path, wxString& error)
{
    const wxCharBuffer name = path.fn_str();
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The terminating zero must fit too: with the 108 bytes Linux gives sun_path, 107 is the
    // longest name.
    if (strlen(name) >= sizeof address.sun_path)
    {
        error = wxString::Format("the socket path \"%s\" is too long", path);
        return false;
    }
    std::strncpy(address.sun_path, name, sizeof address.sun_path - 1);

    cUnixFd listener(socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (!listener.IsOpen())
    {
        error = SystemError("make a socket for", path);
        return false;
    }
    // bind fails on a name that exists, even when nobody listens there any more. A missing file is
    // the normal case.
    if (unlink(name) != 0 && errno != ENOENT)
    {
        error = SystemError("remove the old socket", path);
        return false;
    }
    if (bind(listener.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        listen(listener.Get(), SOMAXCONN) != 0)
    {
        error = SystemError("listen at", path);
        return false;
    }
    // The folder keeps others out already; the socket says the same.
    chmod(name, 0600);
    struct stat info;
    int wake[2];
    if (lstat(name, &info) != 0 || pipe2(wake, O_CLOEXEC | O_NONBLOCK) != 0)
    {
        error = SystemError("prepare", path);
        unlink(name);
        return false;
    }
    m_Path = path;
    m_Device = info.st_dev;
    m_Inode = info.st_ino;
    m_Listener = std::move(listener);
    m_WakeRead.Reset(wake[0]);
    m_WakeWrite.Reset(wake[1]);
    // Started last, because Run reads the descriptors set above without a lock.
    m_Thread = std::thread(&cIpcServer::Run, this);
    return true;
}

void cIpcServer::Run()
{
    std::vector<pollfd> waits;
    for (;;)
    {
        waits.clear();
        waits.push_back({m_WakeRead.Get(), POLLIN, 0});
        // A full house stops accepting; the system keeps the others waiting meanwhile.
        const bool accepting = m_Peers.size() < kMaxPeers;
        // poll skips a negative descriptor, so the listener's slot stays in place and the peers
        // start at index 2 either way.
        waits.push_back({accepting ? m_Listener.Get() : -1, POLLIN, 0});
        auto next = cIpcConnection::tClock::time_point::max();
        for (const auto& peer : m_Peers)
        {
            waits.push_back({peer->GetFd(), POLLIN, 0});
            next = std::min(next, peer->GetDeadline());
        }
        int timeout = -1;
        if (!m_Peers.empty())
        {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                next - cIpcConnection::tClock::now());
            // The cast drops fractions, so 0.4 ms left would become 0 and the loop would spin
            // until the deadline; one more millisecond wakes it just after.
            timeout = static_cast<int>(std::max<long long>(0, left.count()) + 1);
        }
        if (poll(waits.data(), waits.size(), timeout) < 0 && errno != EINTR)
            return;
        if (waits[0].revents != 0)
            return;

        const auto now = cIpcConnection::tClock::now();
        size_t kept = 0;
        // Closes the gaps while keeping the order: if the second of three peers is finished, the
        // third moves to index 1 and the resize drops the rest. The slots in waits match only
        // while no peer is added, so accepting comes afterwards.
        for (size_t i = 0; i < m_Peers.size(); ++i)
        {
            const bool ready = waits[i + 2].revents != 0;
            const bool finished =
                ready ? m_Peers[i]->OnReadable() : now >= m_Peers[i]->GetDeadline();
            if (!finished)
                m_Peers[kept++] = std::move(m_Peers[i]);
        }
        m_Peers.resize(kept);
        if (waits[1].revents != 0)
            Accept();
    }
}

void cIpcServer::Accept()
{
    while (m_Peers.size() < kMaxPeers)
    {
        // The listener does not block, so this fails once nobody is waiting and ends the loop.
        cUnixFd fd(accept4(m_Listener.Get(), nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC));
        if (!fd.IsOpen())
            return;
        // The folder already keeps other users out; the peer's credentials say so once more.
        ucred peer{};
        socklen_t size = sizeof peer;
        if (getsockopt(fd.Get(), SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0 ||
            peer.uid != getuid())
            continue;
        m_Peers.push_back(std::make_unique<cIpcConnection>(
            std::move(fd), cIpcConnection::tClock::now() + std::chrono::seconds(kSecondsPerPeer)));
    }
}
