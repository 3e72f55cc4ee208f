#include "cipcserver.h"

#include "cipcconnection.h"

wxConnectionBase* cIpcServer::OnAcceptConnection(const wxString& topic)
{
    if (topic != cIpcConnection::kTopic)
        return nullptr;
    // The library deletes the connection when the peer disconnects.
    return new cIpcConnection;
}
