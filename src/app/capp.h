#pragma once

#include <wx/app.h>

#include <memory>

class cIpcServer;
class cMainFrame;
class wxConfigBase;
class wxSingleInstanceChecker;

// The application: one running instance per user. A later start hands its file to the running
// instance and ends; the running one owns the configuration store and the hand-over server.
class cApp : public wxApp
{
public:
    cApp();
    ~cApp() override;

    bool OnInit() override;
    int OnRun() override;
    int OnExit() override;

    cMainFrame* GetMainFrame() const { return m_MainFrame; }
    wxConfigBase* GetConfig() const { return m_Config.get(); }
    wxString GetAppPath() const { return m_AppPath; }

    // Becomes the running instance: configuration, main window at its remembered place, and the
    // hand-over server. Called by OnInit; the tests call it to open a window of their own.
    bool StartInstance(const wxString& fileArg);
    // The main frame registers itself before it starts its loader, so that a lap read while the
    // window is still being built finds its receiver; and it tells us when it goes, so that
    // nothing posts to a dead window.
    void OnMainFrameCreated(cMainFrame* frame) { m_MainFrame = frame; }
    void OnMainFrameGone(cMainFrame* frame);

private:
    void StartHandOverServer();
    static wxString FindAppPath();

    cMainFrame* m_MainFrame = nullptr;
    std::unique_ptr<wxConfigBase> m_Config;
    wxString m_AppPath;
    std::unique_ptr<wxSingleInstanceChecker> m_InstanceChecker;
    std::unique_ptr<cIpcServer> m_IpcServer;
    // Set when this process handed its work over (or had none) and ends without a window.
    bool m_EndAtOnce = false;
};

wxDECLARE_APP(cApp);
