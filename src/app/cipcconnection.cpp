#include "cipcconnection.h"

#include "event.h"
#include "handover.h"

const char* const cIpcConnection::kTopic = "OpenFile";

bool cIpcConnection::OnExecute(const wxString& topic, const void* data, size_t size,
                               wxIPCFormat format)
{
    wxString fileName;
    if (!ReadHandOver(topic, data, size, format, fileName))
        return false;
    // The file is queued later by the main loop, never inside this callback.
    PostOpenFile(fileName);
    return true;
}
