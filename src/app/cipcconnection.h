#pragma once

#include "util/cunixfd.h"

#include <wx/string.h>

#include <chrono>
#include <string>

// One hand-over from a later start of the program: the topic line, then a single Execute line
// carrying a file name. It never holds more than one line of kMaxHandOverLine bytes, whatever
// the peer claims or sends, and the server drops it when its time is up.
class cIpcConnection
{
public:
    using tClock = std::chrono::steady_clock;

    cIpcConnection(cUnixFd fd, tClock::time_point deadline);

    int GetFd() const { return m_Fd.Get(); }
    tClock::time_point GetDeadline() const { return m_Deadline; }

    // Reads what the peer has sent so far without waiting for more; true when the connection is
    // finished with (answered, refused or gone) and can be closed.
    bool OnReadable();
    // Posts the file name to the main window; false when the topic is not ours. Called on the
    // server's thread: the name travels to the main thread inside a queued call.
    bool OnExecute(const wxString& topic, const wxString& fileName);

private:
    enum eState
    {
        STATE_TOPIC,
        STATE_NAME
    };

    // Takes received bytes; false once the request is answered or refused.
    bool Take(const char* data, size_t size);
    bool TakeLine();
    void Answer(const char* answer);

    cUnixFd m_Fd;
    tClock::time_point m_Deadline;
    eState m_State = STATE_TOPIC;
    wxString m_Topic;
    std::string m_Line;
};
