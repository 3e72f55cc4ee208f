#include "capp.h"

#include "cconfigfile.h"
#include "cframesettings.h"
#include "cipcserver.h"
#include "clog.h"
#include "cmainframe.h"
#include "cmodalender.h"
#include "ctoolkitlog.h"
#include "handover.h"
#include "model/cmgr.h"
#include "ui/settingskeys.h"
#include "util/cassertreport.h"
#include "util/cobjchecker.h"

#include <wx/config.h>
#include <wx/ffile.h>
#include <wx/fileconf.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/sstream.h>
#include <wx/stdpaths.h>
#include <wx/stopwatch.h>
#include <wx/utils.h>

#include <glib-unix.h>

#include <csignal>
#include <cstdlib>
#include <cstdio>

wxIMPLEMENT_APP_NO_MAIN(cApp);

void cApp::PrepareToolkit()
{
    // The toolkit's overlay scroll bars show only while the pointer moves over a table, so a
    // table cut by its pane looked complete. Classic bars show that there is more.
    setenv("GTK_OVERLAY_SCROLLING", "0", 0);
    // Nothing here draws with OpenGL, but the toolkit opens the GL driver at start-up to choose
    // its visuals: under a software renderer that maps a whole compiler into the process, some
    // 50 MB resident for as long as the window is open.
    setenv("GDK_GL", "disable", 0);
}

namespace
{
// How long a later start keeps trying to reach the running instance, which may still be starting
// or just closing, before it opens a window of its own; and the pause between two tries.
constexpr long kHandOverMs = 5000;
constexpr long kRetryMs = 50;

const char* const kReceivingContext = "receiving files from later starts";

// Assertions may fail on the loader thread: the report travels to the main thread as a call
// queued on the application, which is safe from any thread.
void ShowAssertion(const cAssertReport::sFailure& failure)
{
    if (wxTheApp == nullptr)
        return;
    const wxString text = cAssertReport::Format(failure);
    wxTheApp->CallAfter(
        [text]
        {
            if (cMainFrame* frame = wxGetApp().GetMainFrame())
                frame->ReportAssertion(text);
        });
}

// The settings as they are on disk, in memory only: a window that does not own them reads them
// but never writes them back over the running instance's.
std::unique_ptr<wxConfigBase> ReadOnlySettings()
{
    wxString text;
    const wxString path = wxFileConfig::GetLocalFileName(kAppName);
    if (wxFileExists(path))
        wxFFile(path, "r").ReadAll(&text);
    wxStringInputStream stream(text);
    return std::make_unique<wxFileConfig>(stream);
}
} // namespace

cApp::cApp(std::vector<std::string> rawArgs) : m_RawArgs(std::move(rawArgs)) {}

cApp::~cApp()
{
    StopTerminationHandler();
    cAssertReport::SetSink(nullptr);
}

void cApp::StartTerminationHandler()
{
    // Closing the window while a dialog's loop runs would pull the window from under the dialog
    // and its caller: the dialogs are ended first, and the window closes from the program's own
    // loop. The request is taken in the toolkit's main loop, so that it is seen in any loop that
    // runs, a native dialog's too; one that comes before the window is there waits for it.
    m_ModalEnder = std::make_unique<cModalEnder>([this] { return CloseOnRequest(); });
    m_TerminateSource = g_unix_signal_add(SIGTERM, &cApp::OnTerminateSignal, this);
}

void cApp::StopTerminationHandler()
{
    if (m_TerminateSource != 0)
        g_source_remove(m_TerminateSource);
    m_TerminateSource = 0;
    m_ModalEnder.reset();
}

int cApp::OnTerminateSignal(void* self)
{
    static_cast<cApp*>(self)->m_ModalEnder->Start();
    return G_SOURCE_CONTINUE;
}

bool cApp::CloseOnRequest()
{
    // A termination request (logout, kill) closes the window as the close box would, so that the
    // settings and the session are written.
    if (m_MainFrame == nullptr)
        return m_FrameClosing;
    m_MainFrame->Close(true);
    return true;
}

bool cApp::OnInit()
{
    // First of all: a termination request that comes while anything below waits is kept until
    // the window can close, and never kills the process without saving.
    StartTerminationHandler();
    // main() kept the library from warning about arguments it could not read as text.
    wxLog::SetLogLevel(wxLOG_Max);
    cAssertReport::Install();
    cToolkitLog::Install();
    m_AppPath = FindAppPath();
    SetAppName(kAppName);
    wxArrayString args = argv.GetArguments();
    // main() has answered --help and a wrong command line already.
    const sOptions options = TakeOptions(m_RawArgs, args);
    const wxString fileArg = FindFileArgument(m_RawArgs, args);

    m_Role = TakeInstance();
    if (m_Role == ROLE_BUSY && !options.m_Watch.empty())
    {
        // The hand-over carries files only.
        std::fprintf(stderr,
                     "trackscope: Trackscope is already running; watch \"%s\" there with File > "
                     "Watch folder\n",
                     static_cast<const char*>(options.m_Watch.utf8_str()));
        m_ExitCode = 1;
    }
    if (m_Role == ROLE_BUSY)
        // Without a file there is nothing to tell the running instance.
        m_Role = fileArg.empty() ? ROLE_HANDED : HandOver(fileArg);
    if (m_Role == ROLE_HANDED)
        return true;
    m_ExitCode = 0;
    if (!StartInstance(fileArg))
        return false;
    if (!options.m_Watch.empty())
        m_MainFrame->GetIntake().StartWatching(options.m_Watch);
    return true;
}

cApp::sOptions cApp::TakeOptions(std::vector<std::string>& rawArgs, wxArrayString& args)
{
    sOptions options;
    const auto dropReadable = [&args](const std::string& raw)
    {
        const wxString text(raw.c_str(), wxConvLocal);
        for (std::size_t n = 1; n < args.size(); ++n)
            if (args[n] == text)
            {
                args.RemoveAt(n);
                return;
            }
    };
    for (std::size_t n = 1; n < rawArgs.size();)
    {
        const std::string arg = rawArgs[n];
        std::size_t taken = 0;
        if (arg == "--help" || arg == "-h")
        {
            options.m_Help = true;
            taken = 1;
        }
        else if (arg == "--watch" || arg.rfind("--watch=", 0) == 0)
        {
            const bool joined = arg != "--watch";
            if (!joined && n + 1 >= rawArgs.size())
            {
                options.m_Error = "--watch needs a folder";
                return options;
            }
            const std::string folder = joined ? arg.substr(8) : rawArgs[n + 1];
            options.m_Watch = wxString(folder.c_str(), *wxConvFileName);
            if (!joined)
                dropReadable(folder);
            taken = joined ? 1 : 2;
        }
        if (taken == 0)
        {
            ++n;
            continue;
        }
        dropReadable(arg);
        rawArgs.erase(rawArgs.begin() + static_cast<std::ptrdiff_t>(n),
                      rawArgs.begin() + static_cast<std::ptrdiff_t>(n + taken));
    }
    return options;
}

wxString cApp::GetUsage()
{
    return "Usage: trackscope [--watch FOLDER] [FILE.raf]\n"
           "Opens lap recordings (RAF files) and compares laps.\n"
           "\n"
           "  FILE.raf         a lap to open; a running Trackscope is handed it\n"
           "  --watch FOLDER   load every lap file that appears or is replaced in FOLDER or\n"
           "                   its subfolders once it is complete, compared with the best lap\n"
           "  --help           show this text and exit\n";
}

int cApp::OnRun()
{
    // A process that handed its file over ends here, without any window.
    if (m_Role == ROLE_HANDED)
        return m_ExitCode;
    return wxApp::OnRun();
}

wxString cApp::FindFileArgument(const std::vector<std::string>& rawArgs, const wxArrayString& args)
{
    // The library leaves out the arguments it cannot read in the locale's encoding, and the
    // toolkit then takes its own options out. When the toolkit took nothing, the first argument
    // is the file, and its bytes are read as a file name; otherwise the library's reading of it
    // serves.
    size_t readable = 0;
    for (const std::string& arg : rawArgs)
        if (wxConvLocal.cMB2WC(arg.c_str()).data() != nullptr)
            ++readable;
    if (rawArgs.size() > 1 && readable == args.size())
        return wxString(rawArgs[1].c_str(), *wxConvFileName);
    return args.size() > 1 ? args[1] : wxString();
}

cApp::eRole cApp::TakeInstance()
{
    wxString error;
    if (GetHandOverPaths(m_SocketPath, m_LockPath, error))
    {
        switch (m_InstanceChecker.TryTake(m_LockPath, error))
        {
        case cInstanceLock::LOCK_TAKEN:
            return ROLE_OWNER;
        case cInstanceLock::LOCK_BUSY:
            return ROLE_BUSY;
        case cInstanceLock::LOCK_FAILED:
            break;
        }
    }
    SetStartProblem(kReceivingContext,
                    error + "; later starts open windows of their own (see the README)");
    return ROLE_ALONE;
}

long cApp::s_HandOverSpentMs = 0;

bool cApp::HandOverBeforeToolkit(const std::vector<std::string>& rawArgs, int& exitCode)
{
    if (rawArgs.size() < 2 || rawArgs[1].empty() || rawArgs[1][0] == '-')
        return false;
    wxString socketPath;
    wxString lockPath;
    wxString error;
    // A folder that is refused is reported by the start that follows, with its window.
    if (!GetHandOverPaths(socketPath, lockPath, error))
        return false;
    // Only a name in UTF-8 is read before the toolkit sets the file-name conversion up; any
    // other is left to the start that follows, which reads it as the toolkit does.
    const wxString fileArg = wxString::FromUTF8(rawArgs[1].c_str(), rawArgs[1].size());
    if (fileArg.empty())
        return false;
    const wxStopWatch watch;
    const eHandOverResult result = HandOverFile(socketPath, fileArg, kHandOverMs);
    // A window that took the name but stays silent has had that long of the time it is given.
    s_HandOverSpentMs = watch.Time();
    switch (result)
    {
    case HANDOVER_DELIVERED:
        exitCode = 0;
        return true;
    case HANDOVER_REFUSED:
        ReportRefused(fileArg);
        exitCode = 1;
        return true;
    case HANDOVER_NO_ANSWER:
        break;
    }
    return false;
}

void cApp::ReportRefused(const wxString& fileArg)
{
    std::fprintf(stderr, "trackscope: the running Trackscope refused \"%s\"\n",
                 static_cast<const char*>(fileArg.utf8_str()));
}

cApp::eRole cApp::HandOver(const wxString& fileArg)
{
    wxStopWatch watch;
    const long budget = kHandOverMs - s_HandOverSpentMs;
    for (long left = budget; left > 0; left = budget - watch.Time())
    {
        switch (HandOverFile(m_SocketPath, fileArg, left))
        {
        case HANDOVER_DELIVERED:
            return ROLE_HANDED;
        case HANDOVER_REFUSED:
            ReportRefused(fileArg);
            m_ExitCode = 1;
            return ROLE_HANDED;
        case HANDOVER_NO_ANSWER:
            break;
        }
        // Still starting, or closing: once it has ended, this process is the instance.
        const eRole role = TakeInstance();
        if (role != ROLE_BUSY)
            return role;
        wxMilliSleep(kRetryMs);
    }
    SetStartProblem(wxString::Format("handing \"%s\" over", fileArg),
                    wxString::Format("the running Trackscope did not answer within %ld seconds, so "
                                     "this window opened instead; its settings will not be saved",
                                     kHandOverMs / 1000));
    return ROLE_GUEST;
}

bool cApp::StartInstance(const wxString& fileArg)
{
    if (m_Role == ROLE_UNDECIDED)
        m_Role = TakeInstance();
    if (m_Role == ROLE_BUSY)
        m_Role = ROLE_GUEST;
    if (m_Role == ROLE_GUEST)
        m_Config = ReadOnlySettings();
    else
        m_Config = OpenSettings();
    // Listening before the window is built: later starts are answered at once, and their files
    // wait in the event queue until the window is there to take them.
    if (m_Role == ROLE_OWNER)
        StartHandOverServer();

    // Where the window was, as long as that is still on a screen.
    cFrameSettings geometry;
    geometry.ReadGeometry(m_Config.get());
    geometry.FitOnScreen();

    // Before the window is built: its loader reads the first laps while the window is still
    // being made, and an assertion a lap fails then reaches the Messages pane as any later one.
    cAssertReport::SetSink(ShowAssertion);
    cMainFrame::sAppContext context{m_Config.get(), m_AppPath,
                                    [this](cMainFrame* frame) { OnMainFrameGone(frame); }};
    m_MainFrame =
        new cMainFrame(kAppName, geometry.m_Pos, geometry.m_Size, fileArg, std::move(context));
    m_FrameClosing = false;
    // Bound after the frame's own handler, so called before it: from here on a settings file
    // that cannot be written is told only on standard error.
    m_MainFrame->Bind(wxEVT_CLOSE_WINDOW,
                      [this](wxCloseEvent& event)
                      {
                          m_FrameClosing = true;
                          event.Skip();
                      });
    m_MainFrame->Show();
    SetTopWindow(m_MainFrame);
    ReportStartProblem();
    for (const auto& warning : m_SettingsWarnings)
        m_MainFrame->ReportWarning(warning.second, warning.first);
    return true;
}

std::unique_ptr<wxConfigBase> cApp::OpenSettings()
{
    const wxString path = wxFileConfig::GetLocalFileName(kAppName, wxCONFIG_USE_LOCAL_FILE);
    // Only the owner writes the settings: a temporary file of theirs is left by a write that was
    // cut short, never one still being written.
    if (m_Role == ROLE_OWNER)
        cConfigFile::RemoveLeftovers(path);
    auto config = std::make_unique<cConfigFile>(path);
    config->SetReport([this](const wxString& message) { ReportSettingsNotWritten(message); });
    m_SettingsWarnings.clear();
    for (const wxString& problem : config->GetReadProblems())
        m_SettingsWarnings.emplace_back("reading the settings", problem);
    const wxString unwritable = cConfigFile::CheckWritable(path);
    if (!unwritable.empty())
    {
        const wxString text = unwritable + "; changed settings will not be kept";
        m_SettingsWarnings.emplace_back("saving the settings", text);
        std::fprintf(stderr, "trackscope: warning saving the settings: %s\n",
                     static_cast<const char*>(text.utf8_str()));
    }
    return config;
}

void cApp::ReportSettingsNotWritten(const wxString& message)
{
    // Never a dialog: at the end, or on a termination request, nobody may be there to click.
    std::fprintf(stderr, "trackscope: %s\n", static_cast<const char*>(message.utf8_str()));
    if (m_MainFrame != nullptr && !m_FrameClosing)
        m_MainFrame->ReportError(message, "saving the settings");
}

void cApp::StartHandOverServer()
{
    m_IpcServer = std::make_unique<cIpcServer>();
    wxString error;
    if (m_IpcServer->Create(m_SocketPath, error))
    {
        m_StartProblem.clear();
        return;
    }
    m_IpcServer.reset();
    SetStartProblem(kReceivingContext, error);
}

void cApp::SetStartProblem(const wxString& context, const wxString& text)
{
    m_StartProblemContext = context;
    m_StartProblem = text;
}

void cApp::ReportStartProblem()
{
    if (m_StartProblem.empty())
        return;
    // Where the user looks: the messages pane, docked in the window, where nothing can cover it
    // (a floating one would go behind the window when the window comes up for its laps).
    // Standard error gets it once, for a start from a terminal.
    wxAuiManager& manager = m_MainFrame->GetAuiMgr();
    wxAuiPaneInfo& messages = manager.GetPane(m_MainFrame->GetLog());
    if (!messages.IsShown())
    {
        messages.Dock().Show();
        manager.Update();
    }
    m_MainFrame->ReportError(m_StartProblem, m_StartProblemContext);
    if (!m_StartProblemPrinted)
        std::fprintf(stderr, "trackscope: error %s: %s\n",
                     static_cast<const char*>(m_StartProblemContext.utf8_str()),
                     static_cast<const char*>(m_StartProblem.utf8_str()));
    m_StartProblemPrinted = true;
}

void cApp::OnMainFrameGone(cMainFrame* frame)
{
    if (frame != m_MainFrame)
        return;
    m_MainFrame = nullptr;
    // No more hand-overs once the window is gone: the socket goes with the server, and a later
    // start waits until this process has ended and then becomes the instance itself.
    m_IpcServer.reset();
}

int cApp::OnExit()
{
    StopTerminationHandler();
    m_IpcServer.reset();
    cAssertReport::SetSink(nullptr);
    m_Config.reset();
    cMgr::DeleteMgr();
    wxASSERT(cObjChecker::GetCount() == 0);
    return 0;
}

wxString cApp::FindAppPath()
{
    // The system knows where our program file is; no need to guess from argv and PATH.
    const wxString exe = wxStandardPaths::Get().GetExecutablePath();
    return exe.empty() ? wxString() : wxFileName(exe).GetPath();
}
