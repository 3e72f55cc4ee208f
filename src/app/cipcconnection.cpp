#include "cipcconnection.h"

#include "ui/event.h"
#include "handover.h"

#include <wx/app.h>

#include <sys/socket.h>

#include <cerrno>
#include <cstring>

cIpcConnection::cIpcConnection(cUnixFd fd, tClock::time_point deadline)
    : m_Fd(std::move(fd)), m_Deadline(deadline)
{
}

bool cIpcConnection::OnReadable()
{
    // One line at most is kept, so a bounded buffer per read is enough.
    char buffer[kMaxHandOverLine];
    for (;;)
    {
        const ssize_t n = recv(m_Fd.Get(), buffer, sizeof buffer, 0);
        if (n > 0)
        {
            if (!Take(buffer, static_cast<size_t>(n)))
                return true;
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        // Nothing more for now, or the peer went away before its request was whole.
        return !(n < 0 && errno == EAGAIN);
    }
}

bool cIpcConnection::OnExecute(const wxString& topic, const wxString& fileName)
{
    if (topic != kHandOverTopic || wxTheApp == nullptr)
        return false;
    // The file is queued later by the main loop, never on this thread.
    wxTheApp->CallAfter([fileName] { PostOpenFile(fileName); });
    return true;
}

bool cIpcConnection::Take(const char* data, size_t size)
{
    while (size > 0)
    {
        const char* end = static_cast<const char*>(std::memchr(data, '\n', size));
        const size_t length = end != nullptr ? static_cast<size_t>(end - data) : size;
        // Refused before it grows: a line may claim to be as long as it likes.
        const size_t limit =
            m_State == STATE_TOPIC ? std::strlen(kHandOverTopic) : kMaxHandOverLine;
        if (m_Line.size() + length > limit)
        {
            Answer(kHandOverRefused);
            return false;
        }
        m_Line.append(data, length);
        if (end == nullptr)
            return true;
        if (!TakeLine())
            return false;
        data += length + 1;
        size -= length + 1;
    }
    return true;
}

bool cIpcConnection::TakeLine()
{
    const std::string line = std::move(m_Line);
    m_Line.clear();
    if (m_State == STATE_TOPIC)
    {
        m_Topic = wxString::FromUTF8(line.data(), line.size());
        if (m_Topic != kHandOverTopic)
        {
            Answer(kHandOverRefused);
            return false;
        }
        m_State = STATE_NAME;
        return true;
    }
    wxString fileName;
    const bool taken = DecodeHandOverName(line, fileName) && OnExecute(m_Topic, fileName);
    Answer(taken ? kHandOverAccepted : kHandOverRefused);
    return false;
}

void cIpcConnection::Answer(const char* answer)
{
    const std::string text = std::string(answer) + "\n";
    // A few bytes on a fresh socket always fit; a peer that is gone gets nothing, and no SIGPIPE.
    (void)send(m_Fd.Get(), text.data(), text.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
}
