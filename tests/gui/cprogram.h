#pragma once

#include <wx/string.h>

#include <string>
#include <sys/types.h>
#include <vector>

// A run of the real program, in a home (and runtime folder) of its own so that it never meets
// the test's window unless the test wants it to. Arguments are bytes, as a shell passes them;
// standard error goes to a file the test can read. A run still going when the object goes is
// killed.
class cProgram
{
public:
    cProgram(const wxString& home, const std::vector<std::string>& args,
             const wxString& cwd = wxString());
    ~cProgram();
    cProgram(const cProgram&) = delete;
    cProgram& operator=(const cProgram&) = delete;

    bool IsRunning() const { return m_Pid > 0 && !m_Ended; }
    // Looks once whether the run has ended, without waiting.
    bool HasEnded();
    // Runs the test's event loop until the run has ended, or for timeoutMs at most.
    bool WaitForEnd(long timeoutMs = 60000);
    // The exit status, or -1 while running or after a signal.
    int GetStatus() const { return m_Status; }
    void Signal(int signal) const;
    // Gives the keyboard focus to a window of the run, its main window unless told otherwise by
    // a pattern for the title, and presses the keys there, as a person would: key names as
    // xdotool knows them ("ctrl+o"), separated by spaces.
    bool PressKeys(const wxString& keys, const wxString& window = "^Trackscope") const;
    std::string GetErrorOutput() const;

private:
    pid_t m_Pid = -1;
    bool m_Ended = false;
    int m_Status = -1;
    wxString m_ErrorFile;
};

// How many windows whose title matches the pattern are on the display; with the pattern "",
// every window shown, an open menu's too.
int CountWindows(const wxString& titlePattern);

// The title of the window that has the keyboard focus; empty when none of the display's windows
// with a title has it.
wxString FocusedWindowTitle();
