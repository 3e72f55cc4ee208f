#include "handover.h"

#include "cipcconnection.h"

#include <wx/filename.h>
#include <wx/sckipc.h>
#include <wx/utils.h>

#include <memory>
#include <string>

#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace
{
const char* const kSocketName = "handover";
// Longer names are no file name of ours: refuse them rather than queue megabytes of text.
constexpr size_t kMaxNameBytes = 4096;
} // namespace

wxString GetHandOverFolder()
{
    wxString runtime;
    if (wxGetEnv("XDG_RUNTIME_DIR", &runtime) && wxIsAbsolutePath(runtime) && wxDirExists(runtime))
        return runtime + "/trackscope";
    return wxString::Format("/tmp/trackscope-%lu", static_cast<unsigned long>(getuid()));
}

bool PreparePrivateFolder(const wxString& folder, wxString& error)
{
    const wxCharBuffer path = folder.fn_str();
    if (mkdir(path, 0700) != 0 && errno != EEXIST)
    {
        error = wxString::Format("cannot create \"%s\": %s", folder, std::strerror(errno));
        return false;
    }
    // lstat: a symbolic link planted by someone else must not lead us elsewhere.
    struct stat info;
    if (lstat(path, &info) != 0)
    {
        error = wxString::Format("cannot inspect \"%s\": %s", folder, std::strerror(errno));
        return false;
    }
    if (!S_ISDIR(info.st_mode))
        error = wxString::Format("\"%s\" is not a folder", folder);
    else if (info.st_uid != getuid())
        error = wxString::Format("\"%s\" belongs to another user", folder);
    else if ((info.st_mode & 077) != 0)
        error = wxString::Format("\"%s\" is open to other users", folder);
    else
        return true;
    return false;
}

bool GetHandOverService(wxString& service, wxString& error)
{
    const wxString folder = GetHandOverFolder();
    if (!PreparePrivateFolder(folder, error))
        return false;
    service = folder + "/" + kSocketName;
    if (service.utf8_string().size() >= sizeof(sockaddr_un{}.sun_path))
    {
        error = wxString::Format("the socket path \"%s\" is too long", service);
        return false;
    }
    return true;
}

bool ReadHandOver(const wxString& topic, const void* data, size_t size, int format,
                  wxString& fileName)
{
    if (topic != cIpcConnection::kTopic)
        return false;
    if ((format != wxIPC_TEXT && format != wxIPC_UTF8TEXT) || data == nullptr ||
        size > kMaxNameBytes)
        return false;
    // A terminating zero sent by other clients is tolerated. (The library's own decoder assumes
    // one and would cut the last character of our names.)
    const char* text = static_cast<const char*>(data);
    if (size > 0 && text[size - 1] == '\0')
        --size;
    fileName = wxString::FromUTF8(text, size);
    return !fileName.empty();
}

bool HandOverFile(const wxString& service, const wxString& fileName)
{
    wxFileName name(fileName);
    name.MakeAbsolute();
    const std::string text = name.GetFullPath().utf8_string();

    wxTCPClient client;
    std::unique_ptr<wxConnectionBase> connection(
        client.MakeConnection(wxEmptyString, service, cIpcConnection::kTopic));
    if (!connection)
        return false;
    // The characters of the name and nothing else: no terminating zero.
    const bool sent = connection->Execute(text.data(), text.size(), wxIPC_UTF8TEXT);
    connection->Disconnect();
    return sent;
}
