#pragma once

#include <wx/sckipc.h>

// Accepts hand-overs from later starts of the program over a Unix-domain socket in a folder only
// this user can enter, so that no other user can feed us file names.
class cIpcServer : public wxTCPServer
{
public:
    wxConnectionBase* OnAcceptConnection(const wxString& topic) override;
};
