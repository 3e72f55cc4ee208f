#pragma once

#include "ui/ceventredirector.h"
#include "cdockmanager.h"
#include "cfileintake.h"
#include "cframesettings.h"
#include "cgraphstack.h"
#include "clog.h"
#include "ui/cpane.h"
#include "cpanetable.h"
#include "cpresets.h"
#include "cviewstate.h"
#include "ui/creferencemenu.h"
#include "ui/menuids.h"
#include "util/cobjref.h"

#include <wx/aui/aui.h>
#include <wx/filehistory.h>
#include <wx/frame.h>

#include <functional>
#include <map>
#include <memory>

class cExportCommands;
class cDrivingLine;
class cHelp;
class cGraphContainer;
class cGraphView;
class cLap;
class cLegend;
class cProperties;
class cSectors;
class cSessionPane;
class cTrackEvents;
class cTrackMap;
class wxConfigBase;

// The program's only top-level window. It builds the docking layout and the menus, and routes:
// menu commands and the custom events the views post come here and go on to the file intake, the
// shared view state, the graph stack and its container, the presets and the other panes, which
// do the work.
class cMainFrame : public wxFrame, public cEventRedirector
{
public:
    // What the application that makes the window gives it: the settings store, read while the
    // window is built and written when it closes; the folder of the program file, where the
    // manual lies; and whom to tell when the window goes, so that nothing is posted to it after.
    struct sAppContext
    {
        wxConfigBase* m_Config = nullptr;
        wxString m_AppPath;
        std::function<void(cMainFrame* frame)> m_Gone;
    };

    cMainFrame(const wxString& title, const wxPoint& pos, const wxSize& size,
               const wxString& fileArg, sAppContext app);
    ~cMainFrame() override;
    wxStatusBar* OnCreateStatusBar(int number, long style, wxWindowID id,
                                   const wxString& name) override;

    // Files: every way in ends here. Names that are empty, missing or already loaded are
    // dropped without a word.
    void QueueFile(const wxString& fileName) { m_Intake->QueueFile(fileName); }
    // Where files come in: the file commands, watching a folder and the loading progress.
    cFileIntake& GetIntake() { return *m_Intake; }
    // Files queued and not yet taken by the loader.
    std::size_t GetQueueLength() const { return m_Intake->GetQueueLength(); }
    // The messages pane's, for the callers that hold the frame (see cLog).
    void ReportError(const wxString& text, const wxString& context)
    {
        m_Log->ReportError(text, context);
    }
    void ReportWarning(const wxString& text, const wxString& context)
    {
        m_Log->ReportWarning(text, context);
    }
    void ReportAssertion(const wxString& text) { m_Log->ReportAssertion(text); }

    void CloseAll() { m_Stack->CloseAll(); }
    cGraphView* AddGraph(int kind, int size, bool update);
    void RemoveGraph(int index, bool update);
    void SetCrosshair(bool on) { m_Stack->SetCrosshair(on); }
    void SetXRulers(bool on) { m_Stack->SetXRulers(on); }
    void ResetZoom() { m_Stack->ResetZoom(); }
    void SetTrackCursorPos(cGraphView* source, float distance, bool recentre)
    {
        m_ViewState.SetTrackCursorPos(source, distance, recentre);
    }
    void SetTrackSelection(float start, float end) { m_ViewState.SetTrackSelection(start, end); }
    void UpdateAll();
    void UpdateMenus();

    void LoadPerspective(const wxString& perspective);
    wxString GetGraphsLayout() const { return m_Stack->GetLayout(); }
    void SetGraphsLayout(const wxString& layout) { m_Stack->SetLayout(layout); }
    // The presets' own, for the callers that hold the frame.
    void BuildPresetsMenu() { m_Presets->BuildMenu(); }
    void ApplyPreset(int index) { m_Presets->Apply(index); }

    // Read-only views for the panes and the tests.
    wxAuiManager& GetAuiMgr() { return m_AuiMgr; }
    cGraphContainer* GetGraphs() const { return m_Graphs; }
    const cPanePtrArray& GetPanes() const { return m_PaneTable.GetPanes(); }
    cLog* GetLog() const { return m_Log; }
    cPresets* GetPresets() const { return m_Presets; }
    const wxFileHistory& GetFileHistory() const { return m_Intake->GetHistory(); }
    float GetTrackCursorPos() const { return m_ViewState.GetTrackCursorPos(); }
    float GetSelStart() const { return m_ViewState.GetSelStart(); }
    float GetSelEnd() const { return m_ViewState.GetSelEnd(); }

private:
    void CreatePanes();
    void ApplySettings();
    void RestoreSession(wxConfigBase* config, const wxString& fileArg);
    // unfinished: files queued or being read, which the session keeps.
    void WriteSettings(wxConfigBase* config, const wxArrayString& unfinished);
    void SetStatusBarShown(bool show);
    bool IsNormalState() const;
    void BindEvents();

    void OnClose(wxCloseEvent& event);
    void OnMove(wxMoveEvent& event);
    void OnMenuOpen(wxMenuEvent& event);
    void OnCharHook(wxKeyEvent& event);
    // Runs the menu command whose shortcut the key is; false when there is none for it.
    bool RunMenuShortcut(const wxKeyEvent& event);
    void BuildCommands();
    void ToggleFullScreen();
    void TogglePresetsBar();
    // A preset's view: the docking layout and the graphs shown at once.
    void ShowView(const wxString& perspective, const wxString& graphsLayout);
    void ToggleStatusBar();
    void SetSpeedUnit(bool mph);
    void OnCommand(wxCommandEvent& event);
    void OnRecentFile(wxCommandEvent& event);

    void OnCloseView(wxCommandEvent& event);
    void OnOpenFile(wxCommandEvent& event);
    void OnUpdateLayout(wxCommandEvent& event);
    void OnExportGraph(wxCommandEvent& event);

    sAppContext m_App;
    cDockManager m_AuiMgr;
    wxMenuBar* m_MenuBar = nullptr;
    cGraphContainer* m_Graphs = nullptr;
    cPaneTable m_PaneTable;
    cLegend* m_Legend = nullptr;
    cProperties* m_Properties = nullptr;
    cDrivingLine* m_DrivingLine = nullptr;
    cTrackMap* m_TrackMap = nullptr;
    cLog* m_Log = nullptr;
    cPresets* m_Presets = nullptr;
    cSectors* m_Sectors = nullptr;
    // Its legal-only switch is the ideal lap's too.
    cSessionPane* m_Session = nullptr;
    cFrameSettings m_Settings;
    cViewState m_ViewState;
    std::unique_ptr<cGraphStack> m_Stack;
    std::unique_ptr<cTrackEvents> m_TrackEvents;
    std::unique_ptr<cFileIntake> m_Intake;
    std::unique_ptr<cHelp> m_Help;
    std::unique_ptr<cExportCommands> m_Export;
    // View > Reference.
    cReferenceMenu m_ReferenceMenu{ID_REFERENCE_FIRST};
    // What each menu command does, by id.
    std::map<int, std::function<void()>> m_Commands;
    // Set once the close handler has let go of the docking manager.
    bool m_Closing = false;
};
