#include "cipcconnection.h"

#include "event.h"

const char* const cIpcConnection::kTopic = "OpenFile";

namespace
{
// Exactly the bytes given, as UTF-8; a terminating zero sent by other clients is tolerated. (The
// library's own decoder assumes that zero and would cut the last character of our names.)
wxString DecodeName(const void* data, size_t size)
{
    const char* text = static_cast<const char*>(data);
    if (size > 0 && text[size - 1] == '\0')
        --size;
    return wxString::FromUTF8(text, size);
}
} // namespace

bool cIpcConnection::OnExecute(const wxString& topic, const void* data, size_t size,
                               wxIPCFormat format)
{
    if (topic != kTopic)
        return false;
    // Only text, of a sane length.
    if ((format != wxIPC_TEXT && format != wxIPC_UTF8TEXT) || data == nullptr ||
        size > kMaxNameBytes)
        return false;
    const wxString name = DecodeName(data, size);
    if (name.empty())
        return false;
    // The file is queued later by the main loop, never inside this callback.
    PostOpenFile(name);
    return true;
}
