#include "capp.h"

#include "cipcserver.h"
#include "cmainframe.h"
#include "handover.h"
#include "lapdata/cmgr.h"
#include "settingskeys.h"
#include "util/cassertreport.h"
#include "util/cobjchecker.h"

#include <wx/config.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/snglinst.h>
#include <wx/stdpaths.h>
#include <wx/utils.h>

#include <csignal>

wxIMPLEMENT_APP_NO_MAIN(cApp);

namespace
{
// A termination request (logout, kill) closes the window as the close box would, so that the
// settings and the session are written.
void OnTerminateSignal(int /*signal*/)
{
    if (cMainFrame* frame = wxGetApp().GetMainFrame())
        frame->Close(true);
}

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
} // namespace

cApp::cApp() = default;

cApp::~cApp()
{
    cAssertReport::SetSink(nullptr);
}

bool cApp::OnInit()
{
    cAssertReport::Install();
    m_AppPath = FindAppPath();
    SetAppName(kAppName);
    const wxString fileArg = argc > 1 ? argv[1] : wxString();

    m_InstanceChecker = std::make_unique<wxSingleInstanceChecker>();
    m_InstanceChecker->Create(wxString::Format("%s-%s", kAppName, wxGetUserId()));
    if (m_InstanceChecker->IsAnotherRunning())
    {
        // Without a file there is nothing to tell the running instance.
        if (fileArg.empty())
        {
            m_EndAtOnce = true;
            return true;
        }
        wxString service;
        wxString error;
        if (GetHandOverService(service, error) && HandOverFile(service, fileArg))
        {
            m_EndAtOnce = true;
            return true;
        }
        // Nobody answered: start as an instance of our own.
    }
    return StartInstance(fileArg);
}

int cApp::OnRun()
{
    // A process that handed its file over ends here with success, without any window.
    if (m_EndAtOnce)
        return 0;
    return wxApp::OnRun();
}

bool cApp::StartInstance(const wxString& fileArg)
{
    m_IpcServer.reset();
    m_Config = std::make_unique<wxConfig>(kAppName, wxEmptyString, wxEmptyString, wxEmptyString,
                                          wxCONFIG_USE_LOCAL_FILE);
    wxPoint pos = wxDefaultPosition;
    wxSize size(800, 500);
    m_Config->Read(kKeyMainPosX, &pos.x);
    m_Config->Read(kKeyMainPosY, &pos.y);
    m_Config->Read(kKeyMainSizeX, &size.x);
    m_Config->Read(kKeyMainSizeY, &size.y);

    m_MainFrame = new cMainFrame(kAppName, pos, size, fileArg);
    m_MainFrame->Show();
    SetTopWindow(m_MainFrame);
    cAssertReport::SetSink(ShowAssertion);
    SetSignalHandler(SIGTERM, OnTerminateSignal);
    StartHandOverServer();
    return true;
}

void cApp::StartHandOverServer()
{
    wxString service;
    wxString error;
    if (!GetHandOverService(service, error))
    {
        wxLogWarning("Files from later starts cannot be received: %s.", error);
        return;
    }
    m_IpcServer = std::make_unique<cIpcServer>();
    if (!m_IpcServer->Create(service))
    {
        m_IpcServer.reset();
        wxLogWarning("Files from later starts cannot be received: no server at \"%s\".", service);
    }
}

void cApp::OnMainFrameGone(cMainFrame* frame)
{
    if (frame == m_MainFrame)
        m_MainFrame = nullptr;
}

int cApp::OnExit()
{
    // The socket file goes with the server.
    m_IpcServer.reset();
    cAssertReport::SetSink(nullptr);
    m_Config.reset();
    cMgr::DeleteMgr();
    m_InstanceChecker.reset();
    wxASSERT(cObjChecker::GetCount() == 0);
    return 0;
}

wxString cApp::FindAppPath()
{
    // The system knows where our program file is; no need to guess from argv and PATH.
    const wxString exe = wxStandardPaths::Get().GetExecutablePath();
    return exe.empty() ? wxString() : wxFileName(exe).GetPath();
}
