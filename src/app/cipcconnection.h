#pragma once

#include <wx/sckipc.h>

// One hand-over from a later start of the program: a single Execute carrying a file name.
class cIpcConnection : public wxTCPConnection
{
public:
    // The only topic the server accepts.
    static const char* const kTopic;

    bool OnExecute(const wxString& topic, const void* data, size_t size,
                   wxIPCFormat format) override;
};
