#pragma once

#include "cinstancelock.h"

#include <wx/app.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

class cIpcServer;
class cMainFrame;
class cModalEnder;
class wxConfigBase;

// The application: one running instance per user. A later start hands its file to the running
// instance and ends; the running one owns the configuration store and the hand-over server.
class cApp : public wxApp
{
public:
    // The command line as the system gave it: file names are bytes, not text in any encoding.
    explicit cApp(std::vector<std::string> rawArgs = {});
    ~cApp() override;

    bool OnInit() override;
    int OnRun() override;
    int OnExit() override;

    cMainFrame* GetMainFrame() const { return m_MainFrame; }

    // Opens the window: configuration, main window at its remembered place, and, for the
    // running instance, the hand-over server. Called by OnInit; the tests call it to open a
    // window of their own.
    bool StartInstance(const wxString& fileArg);

    // The file argument: the first argument the toolkit did not take for itself, read from its
    // bytes with the file-name conversion. rawArgs is the command line as the system gave it,
    // args what the library made of it.
    static wxString FindFileArgument(const std::vector<std::string>& rawArgs,
                                     const wxArrayString& args);

    // The program's own options, taken out of both forms of the command line so that what is
    // left is the file: --help, and --watch FOLDER (or --watch=FOLDER).
    struct sOptions
    {
        bool m_Help = false;
        wxString m_Watch;
        // What is wrong with the command line; empty when nothing is.
        wxString m_Error;
    };
    static sOptions TakeOptions(std::vector<std::string>& rawArgs, wxArrayString& args);
    // A later start hands its file to the running instance before the toolkit starts, which
    // costs several times the hand-over itself: true when the instance answered, with the exit
    // code the start ends with. False when there is no file, no instance listens or it did not
    // answer, and the start goes on as the first would. rawArgs holds no option of the program's
    // own (TakeOptions took them); a first argument that looks like an option is left to the
    // toolkit, and so to the start that follows.
    static bool HandOverBeforeToolkit(const std::vector<std::string>& rawArgs, int& exitCode);
    // The toolkit's environment as the program wants it, set before the toolkit starts; what the
    // user set stays. Called by the program's entry point, and by the GUI tests and the benchmarks
    // so that they run the toolkit as the program does.
    static void PrepareToolkit();
    static wxString GetUsage();

private:
    enum eRole
    {
        ROLE_UNDECIDED,
        ROLE_OWNER, // the running instance: serves hand-overs, owns the settings
        ROLE_BUSY,  // another process is the running instance
        ROLE_ALONE, // no private folder: a window of its own that nobody can reach
        ROLE_GUEST, // the running instance did not answer: a window whose settings are not kept
        ROLE_HANDED // the file went to the running instance (or there was none): end at once
    };

    eRole TakeInstance();
    eRole HandOver(const wxString& fileArg);
    void StartHandOverServer();
    void SetStartProblem(const wxString& context, const wxString& text);
    void ReportStartProblem();
    // The owner's settings file, with what the reading found and whether it can be written.
    std::unique_ptr<wxConfigBase> OpenSettings();
    void ReportSettingsNotWritten(const wxString& message);
    static wxString FindAppPath();
    static void ReportRefused(const wxString& fileArg);
    // How long HandOverBeforeToolkit waited for an answer that did not come; the hand-over
    // after the toolkit has started waits only what is left of the time a window is given.
    static long s_HandOverSpentMs;
    // A termination request ends the open dialogs, then closes the window.
    void StartTerminationHandler();
    void StopTerminationHandler();
    static int OnTerminateSignal(void* self);
    // The window tells us when it goes, so that nothing posts to a dead window.
    void OnMainFrameGone(cMainFrame* frame);
    // True once the window is closing; false while there is no window yet.
    bool CloseOnRequest();

    std::vector<std::string> m_RawArgs;
    cMainFrame* m_MainFrame = nullptr;
    std::unique_ptr<wxConfigBase> m_Config;
    wxString m_AppPath;
    cInstanceLock m_InstanceChecker;
    eRole m_Role = ROLE_UNDECIDED;
    wxString m_SocketPath;
    wxString m_LockPath;
    std::unique_ptr<cIpcServer> m_IpcServer;
    // Why this window cannot receive files from later starts, or keep its settings; shown in the
    // messages pane of every window this process opens, and once on standard error.
    wxString m_StartProblemContext;
    wxString m_StartProblem;
    bool m_StartProblemPrinted = false;
    int m_ExitCode = 0;
    // Context and text of what the settings file's reading and checking found, for the window.
    std::vector<std::pair<wxString, wxString>> m_SettingsWarnings;
    bool m_FrameClosing = false;
    std::unique_ptr<cModalEnder> m_ModalEnder;
    unsigned int m_TerminateSource = 0;
};

wxDECLARE_APP(cApp);
