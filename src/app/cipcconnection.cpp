#include "cipcconnection.h"

#include "event.h"

const char* const cIpcConnection::kTopic = "OpenFile";

bool cIpcConnection::OnExecute(const wxString& topic, const void* data, size_t size,
                               wxIPCFormat format)
{
    if (topic != kTopic)
        return false;
    // Only text, of a sane length; the size is taken as given, never a terminating zero.
    const bool text =
        format == wxIPC_TEXT || format == wxIPC_UTF8TEXT || format == wxIPC_UNICODETEXT;
    if (!text || data == nullptr || size > kMaxNameBytes)
        return false;
    // The file is queued later by the main loop, never inside this callback.
    PostOpenFile(GetTextFromData(data, size, format));
    return true;
}
