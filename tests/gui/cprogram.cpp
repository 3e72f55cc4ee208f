/*
 * Spawns the program as a child process and follows it by its process id. HasEnded polls without
 * blocking, and the poll that finds the run over also reaps it and keeps its status. After that
 * the id may belong to another process, so signals, key presses and the destructor first check
 * that the run is not marked as ended. The free functions ask xdotool about the whole display, not
 * one run.
 */
#include "cprogram.h"

#include "guitestenv.h"

#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/utils.h>

#include <csignal>
#include <fcntl.h>
#include <cstring>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace
{
int s_RunCount = 0;

std::vector<std::string> EnvironmentWithHome(const wxString& home)
{
    std::vector<std::string> env;
    for (char** var = environ; *var != nullptr; ++var)
    {
        const std::string entry = *var;
        // The inherited values are dropped first; with two HOME entries it would be unclear which
        // one the program reads.
        if (entry.rfind("HOME=", 0) != 0 && entry.rfind("XDG_RUNTIME_DIR=", 0) != 0)
            env.push_back(entry);
    }
    env.push_back("HOME=" + std::string(home.fn_str()));
    env.push_back("XDG_RUNTIME_DIR=" + std::string(home.fn_str()));
    return env;
}

// The pointers lead into the strings, so texts must outlive them unchanged; the closing null marks
// the end of the list for posix_spawn.
std::vector<char*> Pointers(std::vector<std::string>& texts)
{
    std::vector<char*> pointers;
    for (std::string& text : texts)
        pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}
} // namespace

cProgram::cProgram(const wxString& home, const std::vector<std::string>& args, const wxString& cwd)
{
    m_ErrorFile = wxString::Format("%s/stderr-%d.txt", cTestHome::GetPath(), ++s_RunCount);
    std::vector<std::string> argv{TSC_PROGRAM};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<std::string> env = EnvironmentWithHome(home);
    std::vector<char*> argvPointers = Pointers(argv);
    std::vector<char*> envPointers = Pointers(env);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The actions run in the order they are added, so this file is opened before the folder
    // changes.
    posix_spawn_file_actions_addopen(&actions, 2, m_ErrorFile.fn_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const wxCharBuffer folder = (cwd.empty() ? home : cwd).fn_str();
    posix_spawn_file_actions_addchdir_np(&actions, folder);
    // A run that failed to start counts as ended: HasEnded gives true at once and the status stays
    // -1.
    if (posix_spawn(&m_Pid, argv[0].c_str(), &actions, nullptr, argvPointers.data(),
                    envPointers.data()) != 0)
        m_Pid = -1;
    posix_spawn_file_actions_destroy(&actions);
}

cProgram::~cProgram()
{
    if (!IsRunning())
        return;
    kill(m_Pid, SIGKILL);
    waitpid(m_Pid, nullptr, 0);
}

bool cProgram::HasEnded()
{
    if (!IsRunning())
        return true;
    int status = 0;
    if (waitpid(m_Pid, &status, WNOHANG) != m_Pid)
        return false;
    m_Ended = true;
    // An exit with code 3 gives 3; death by SIGKILL gives -1.
    m_Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return true;
}

bool cProgram::WaitForEnd(long timeoutMs)
{
    return RunUntil([this] { return HasEnded(); }, timeoutMs);
}

void cProgram::Signal(int signal) const
{
    if (m_Pid > 0 && !m_Ended)
        kill(m_Pid, signal);
}

bool cProgram::PressKeys(const wxString& keys, const wxString& window) const
{
    // With --all a window must match both the process id and the title. --sync waits for the focus
    // to arrive, so the keys don't go to the window that had it before.
    const wxString command = wxString::Format(
        "xdotool search --all --onlyvisible --pid %d --name \"%s\" windowfocus --sync key %s",
        static_cast<int>(m_Pid), window, keys);
    wxArrayString output, errors;
    return m_Pid > 0 && !m_Ended && wxExecute(command, output, errors, wxEXEC_SYNC) == 0;
}

std::string cProgram::GetErrorOutput() const
{
    wxFFile file(m_ErrorFile, "rb");
    std::string text;
    char buffer[4096];
    size_t n;
    while (file.IsOpened() && (n = file.Read(buffer, sizeof buffer)) > 0)
        text.append(buffer, n);
    return text;
}

int CountWindows(const wxString& titlePattern)
{
    wxArrayString output, errors;
    const wxString command = "xdotool search --onlyvisible --name \"" + titlePattern + "\"";
    // The search also exits with an error when no window matches, which counts as 0.
    if (wxExecute(command, output, errors, wxEXEC_SYNC) != 0)
        return 0;
    return static_cast<int>(output.GetCount());
}

wxString FocusedWindowTitle()
{
    wxArrayString output, errors;
    // The test's own windows stay enabled meanwhile: a disabled window gives its focus up.
    if (wxExecute("xdotool getwindowfocus getwindowname", output, errors,
                  wxEXEC_SYNC | wxEXEC_NODISABLE) != 0 ||
        output.IsEmpty())
        return wxString();
    return output[0];
}
