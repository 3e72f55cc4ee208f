#pragma once

#include "util/cunixfd.h"

#include <wx/string.h>

#include <sys/types.h>

#include <memory>
#include <thread>
#include <vector>

class cIpcConnection;

// Accepts hand-overs from later starts of the program over a Unix-domain socket in a folder only
// this user can enter. Connections are served by a thread of their own that waits on the sockets
// and only ever posts the names it receives, so a slow, stalled or hostile peer never holds the
// window; it is dropped when its time is up.
class cIpcServer
{
public:
    // How long a peer has, from connecting, to say what it wants.
    static constexpr int kSecondsPerPeer = 5;
    // Peers served at once; later ones wait in the system's queue until a place is free.
    static constexpr size_t kMaxPeers = 64;

    cIpcServer();
    // Stops serving and removes the socket file, unless it is no longer the one we made.
    ~cIpcServer();
    cIpcServer(const cIpcServer&) = delete;
    cIpcServer& operator=(const cIpcServer&) = delete;

    // Listens at the path. A socket file already there is replaced: only the holder of the
    // instance lock may call this, so that file belongs to an instance that has ended.
    bool Create(const wxString& path, wxString& error);

private:
    void Run();
    void Accept();

    wxString m_Path;
    dev_t m_Device = 0;
    ino_t m_Inode = 0;
    cUnixFd m_Listener;
    cUnixFd m_WakeRead;
    cUnixFd m_WakeWrite;
    std::vector<std::unique_ptr<cIpcConnection>> m_Peers;
    std::thread m_Thread;
};
