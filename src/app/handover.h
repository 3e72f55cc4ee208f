#pragma once

#include <wx/string.h>

#include <string>

// Where later starts of the program find the running instance, what they say to it, and the
// client side of the hand-over. The socket and the instance lock live in a folder that only the
// current user may enter.
//
// The protocol, over a Unix-domain stream socket: the client sends the topic line "OpenFile" and
// one line with the file name (UTF-8; a backslash and a line feed escaped as "\\" and "\n"), each
// line at most kMaxHandOverLine bytes without its line feed. The server answers "OK" when it took
// the name and "REFUSED" when it did not, then closes the connection.

constexpr size_t kMaxHandOverLine = 4096;
extern const char* const kHandOverTopic;
extern const char* const kHandOverAccepted;
extern const char* const kHandOverRefused;

// The private folder: "$XDG_RUNTIME_DIR/trackscope" when that variable names a folder, else
// "/tmp/trackscope-<user id>".
wxString GetHandOverFolder();
// Creates the folder (mode 0700) when missing. Refuses, with a reason in error, a folder that is
// a symbolic link, is owned by someone else or can be entered by others.
bool PreparePrivateFolder(const wxString& folder, wxString& error);
// Prepares the private folder and names the socket and the lock file inside it, or false with a
// reason.
bool GetHandOverPaths(wxString& socketPath, wxString& lockPath, wxString& error);

// The name line without its line feed, and back. Decoding refuses what is not a name: empty,
// too long, not UTF-8, a zero byte or an unknown escape.
std::string EncodeHandOverName(const wxString& fileName);
bool DecodeHandOverName(const std::string& line, wxString& fileName);

enum eHandOverResult
{
    HANDOVER_DELIVERED,
    HANDOVER_REFUSED,  // the running instance answered, and would not take the name
    HANDOVER_NO_ANSWER // nobody listens, the instance is closing, or it did not answer in time
};

// Sends the file name to the running instance and waits at most timeoutMs for its answer. A
// relative name is made absolute first, because the running instance has a working folder of
// its own.
eHandOverResult HandOverFile(const wxString& socketPath, const wxString& fileName, long timeoutMs);
