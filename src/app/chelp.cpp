/*
 * Opens the manual, pages the program wrote and the web page in the desktop's browser, and shows
 * the About box. The constructor settles the manual's path once; the page commands all go through
 * Browse, which turns a failed launch into an error in the log.
 */
#include "chelp.h"

#include "clog.h"

#include "ui/settingskeys.h"

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/msgdlg.h>
#include <wx/utils.h>

cHelp::cHelp(wxWindow* owner, const wxString& appPath, const wxString& webPage, cLog* log)
    : m_Owner(owner), m_Log(log), m_WebPage(webPage)
{
    if (appPath.empty())
        return;
    // Beside the program in the build folder; where `cmake --install` puts it otherwise.
    m_ManualPath = appPath + wxFILE_SEP_PATH + "manual.html";
#ifdef TSC_MANUAL_FROM_BIN
    if (!wxFileExists(m_ManualPath))
    {
        wxFileName installed(appPath + wxFILE_SEP_PATH + TSC_MANUAL_FROM_BIN, "manual.html");
        // Folds steps up, so /opt/x/bin/../doc becomes /opt/x/doc in the address and in the error
        // text.
        installed.Normalize(wxPATH_NORM_DOTS | wxPATH_NORM_ABSOLUTE);
        m_ManualPath = installed.GetFullPath();
    }
#endif
}

bool cHelp::HasManual() const
{
    // Asks the disk at every call, since the constructor keeps the installed path even when no
    // file is there.
    return !m_ManualPath.empty() && wxFileExists(m_ManualPath);
}

void cHelp::ShowManual() const
{
    Browse("file://" + m_ManualPath, "the manual", m_ManualPath);
}

void cHelp::ShowPage(const wxString& path, const wxString& what) const
{
    Browse("file://" + path, what, path);
}

void cHelp::ShowWebPage() const
{
    Browse(m_WebPage, "the web page", m_WebPage);
}

bool cHelp::Browse(const wxString& url, const wxString& what, const wxString& where) const
{
    {
        // The library's own line says only that it failed; ours below says what to do instead.
        wxLogNull quiet;
        if (wxLaunchDefaultBrowser(url))
            return true;
    }
    // For the manual the pane reads "Error showing the manual: No web browser could be started…";
    // without a log only the result tells.
    if (m_Log != nullptr)
        m_Log->ReportError(
            wxString::Format("No web browser could be started. Open %s yourself: %s", what, where),
            "showing " + what);
    return false;
}

void cHelp::ShowAbout() const
{
    wxString text = wxString("Trackscope, version ") + kAppVersion;
#ifndef NDEBUG
    text += " (debug)";
#endif
    wxMessageBox(text, "About Trackscope", wxOK | wxICON_INFORMATION, m_Owner);
}
