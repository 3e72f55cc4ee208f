/*
 * Hands a file name to a running instance over a Unix-domain socket and reads its one-line answer.
 * GetHandOverPaths comes first: it picks the folder, has PreparePrivateFolder create and check it,
 * and builds the socket and lock paths. HandOverFile then escapes the name, connects, sends topic
 * and name, and maps the reply to a result, with one deadline shared by the helpers that send and
 * read. DecodeHandOverName is the receiving side's inverse of EncodeHandOverName.
 */
#include "handover.h"

#include "util/cunixfd.h"

#include <wx/filename.h>
#include <wx/utils.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

const char* const kHandOverTopic = "OpenFile";
const char* const kHandOverAccepted = "OK";
const char* const kHandOverRefused = "REFUSED";

namespace
{
const char* const kSocketName = "handover";
const char* const kLockName = "lock";

using tClock = std::chrono::steady_clock;

int MillisecondsLeft(tClock::time_point deadline)
{
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - tClock::now()).count();
    // Clamped to 0 because poll takes a negative timeout as no limit; less than a whole
    // millisecond also counts as 0.
    return left > 0 ? static_cast<int>(left) : 0;
}

// Waits until the socket is ready for the given events or the deadline passes.
bool WaitFor(int fd, short events, tClock::time_point deadline)
{
    // A signal only restarts the wait, and the time left is worked out anew, so signals cannot
    // stretch the deadline.
    for (;;)
    {
        pollfd p{fd, events, 0};
        const int ready = poll(&p, 1, MillisecondsLeft(deadline));
        // Errors and hang-ups also count as ready; the send or recv that follows reports them.
        if (ready > 0)
            return true;
        if (ready == 0 || errno != EINTR)
            return false;
    }
}

bool SendAll(int fd, const std::string& text, tClock::time_point deadline)
{
    // Counts what the kernel took: if 12 of 20 bytes went out, the next round sends 8 from offset
    // 12.
    size_t sent = 0;
    while (sent < text.size())
    {
        // No SIGPIPE when the other side has gone: that is an answer like any other.
        const ssize_t n = send(fd, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
        if (n > 0)
            sent += static_cast<size_t>(n);
        else if (n < 0 && errno != EAGAIN && errno != EINTR)
            return false;
        else if (!WaitFor(fd, POLLOUT, deadline))
            return false;
    }
    return true;
}

// The answer line, or empty when none came whole before the deadline.
std::string ReadAnswer(int fd, tClock::time_point deadline)
{
    std::string answer;
    char buffer[64];
    // The known answers take 3 and 8 bytes with their line feed, so 64 without one means this is
    // no valid reply.
    while (answer.size() < sizeof buffer)
    {
        const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
        if (n > 0)
        {
            // An answer may come in pieces, "REF" and then "USED" with its line feed, so the
            // search runs over all that has arrived.
            answer.append(buffer, static_cast<size_t>(n));
            const size_t end = answer.find('\n');
            if (end != std::string::npos)
                return answer.substr(0, end);
        }
        else if (n == 0 || (errno != EAGAIN && errno != EINTR))
            return std::string();
        else if (!WaitFor(fd, POLLIN, deadline))
            return std::string();
    }
    return std::string();
}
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
    // An existing entry is no failure yet: the checks below decide whether it will do.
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
    // The first failed check gives the reason. Mode 0755 leaves 055 after the mask and is refused;
    // 0700 leaves 0.
    if (S_ISLNK(info.st_mode))
        error = wxString::Format("\"%s\" is a symbolic link", folder);
    else if (!S_ISDIR(info.st_mode))
        error = wxString::Format("\"%s\" is not a folder", folder);
    else if (info.st_uid != getuid())
        error = wxString::Format("\"%s\" belongs to another user", folder);
    else if ((info.st_mode & 077) != 0)
        error = wxString::Format("\"%s\" is open to other users", folder);
    else
        return true;
    return false;
}

bool GetHandOverPaths(wxString& socketPath, wxString& lockPath, wxString& error)
{
    const wxString folder = GetHandOverFolder();
    if (!PreparePrivateFolder(folder, error))
        return false;
    socketPath = folder + "/" + kSocketName;
    lockPath = folder + "/" + kLockName;
    // The array must also hold the closing zero, hence >=: with the 108 bytes of Linux, 107 fit
    // and 108 do not.
    if (strlen(socketPath.fn_str()) >= sizeof(sockaddr_un{}.sun_path))
    {
        error = wxString::Format("the socket path \"%s\" is too long", socketPath);
        return false;
    }
    return true;
}

std::string EncodeHandOverName(const wxString& fileName)
{
    // UTF-8 of the characters the name was read as: a byte that is not UTF-8 was read as a
    // private character by the file-name conversion, and the receiver turns it back the same way.
    const std::string text = fileName.utf8_string();
    std::string line;
    line.reserve(text.size());
    // Backslashes are doubled so that a backslash followed by an n in a name cannot be mistaken
    // for an escaped line feed.
    for (const char c : text)
    {
        if (c == '\\')
            line += "\\\\";
        else if (c == '\n')
            line += "\\n";
        else
            line += c;
    }
    return line;
}

bool DecodeHandOverName(const std::string& line, wxString& fileName)
{
    if (line.empty() || line.size() > kMaxHandOverLine)
        return false;
    std::string text;
    text.reserve(line.size());
    for (size_t i = 0; i < line.size(); ++i)
    {
        char c = line[i];
        if (c == '\0' || c == '\n')
            return false;
        if (c == '\\')
        {
            if (++i == line.size())
                return false;
            if (line[i] == 'n')
                c = '\n';
            else if (line[i] != '\\')
                return false;
        }
        text += c;
    }
    // Invalid UTF-8 gives an empty string.
    fileName = wxString::FromUTF8(text.data(), text.size());
    return !fileName.empty();
}

eHandOverResult HandOverFile(const wxString& socketPath, const wxString& fileName, long timeoutMs)
{
    // Fixed once, so sending and waiting for the answer together stay within timeoutMs.
    const tClock::time_point deadline = tClock::now() + std::chrono::milliseconds(timeoutMs);
    wxFileName name(fileName);
    name.MakeAbsolute();
    const std::string line = EncodeHandOverName(name.GetFullPath());
    // Measured after escaping, which can double the length; a longer name is refused without
    // contacting the other side.
    if (line.size() > kMaxHandOverLine)
        return HANDOVER_REFUSED;

    // Non-blocking from the start: a listener whose queue is full must not hold us either.
    cUnixFd fd(socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (!fd.IsOpen())
        return HANDOVER_NO_ANSWER;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, socketPath.fn_str(), sizeof address.sun_path - 1);
    if (connect(fd.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
        return HANDOVER_NO_ANSWER;

    if (!SendAll(fd.Get(), std::string(kHandOverTopic) + "\n" + line + "\n", deadline))
        return HANDOVER_NO_ANSWER;
    const std::string answer = ReadAnswer(fd.Get(), deadline);
    if (answer == kHandOverAccepted)
        return HANDOVER_DELIVERED;
    // Anything but the two known words, the empty string included, counts as no answer.
    return answer == kHandOverRefused ? HANDOVER_REFUSED : HANDOVER_NO_ANSWER;
}
