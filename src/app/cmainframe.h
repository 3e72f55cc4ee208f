#pragma once

#include "ui/ceventredirector.h"
#include "cframesettings.h"
#include "ui/cpane.h"
#include "cpanetable.h"
#include "cviewstate.h"
#include "util/cobjref.h"

#include <wx/aui/aui.h>
#include <wx/filehistory.h>
#include <wx/frame.h>

#include <functional>
#include <map>
#include <memory>

class cExportCommands;
class cFileIntake;
class cDrivingLine;
class cHelp;
class cGraphContainer;
class cGraphView;
class cLap;
class cLegend;
class cLog;
class cPresets;
class cProperties;
class cSectors;
class cTrackMap;
class wxConfigBase;

// The program's only top-level window. It builds the docking layout and the menus, and routes:
// menu commands and the custom events the views post come here and go on to the file intake, the
// shared view state, the graph container and the panes, which do the work.
class cMainFrame : public wxFrame, public cEventRedirector
{
public:
    cMainFrame(const wxString& title, const wxPoint& pos, const wxSize& size,
               const wxString& fileArg);
    ~cMainFrame() override;

    // Files: every way in ends here. Names that are empty, missing or already loaded are
    // dropped without a word.
    void QueueFile(const wxString& fileName);
    // One line in the messages pane; an error pops the pane up when it is hidden.
    void ReportError(const wxString& text, const wxString& context);
    // The same for what the user should know but that did not fail: no beep.
    void ReportWarning(const wxString& text, const wxString& context);
    // A failed debug assertion, shown among the messages without a beep.
    void ReportAssertion(const wxString& text);

    void CloseAll();
    cGraphView* AddGraph(int kind, int size, bool update);
    void RemoveGraph(int index, bool update);
    void SetCrosshair(bool on);
    void SetXRulers(bool on);
    void ResetZoom();
    void SetTrackCursorPos(cGraphView* source, float distance, bool recentre);
    void SetTrackSelection(float start, float end);
    void UpdateAll();
    void UpdateMenus();

    void LoadPerspective(const wxString& perspective);
    wxString GetGraphsLayout() const;
    void SetGraphsLayout(const wxString& layout);
    void BuildPresetsMenu();
    void ApplyPreset(int index);

    // Read-only views for the panes and the tests.
    wxAuiManager& GetAuiMgr() { return m_AuiMgr; }
    cGraphContainer* GetGraphs() const { return m_Graphs; }
    const cPanePtrArray& GetPanes() const { return m_PaneTable.GetPanes(); }
    cLog* GetLog() const { return m_Log; }
    cPresets* GetPresets() const { return m_Presets; }
    const wxFileHistory& GetFileHistory() const;
    float GetTrackCursorPos() const { return m_ViewState.GetTrackCursorPos(); }
    float GetSelStart() const { return m_ViewState.GetSelStart(); }
    float GetSelEnd() const { return m_ViewState.GetSelEnd(); }

private:
    void ReportLine(const wxString& kind, const wxString& text, const wxString& context, bool beep);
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
    void BuildCommands();
    void ZoomAll(bool fit);
    void ToggleFullScreen();
    void TogglePresetsBar();
    void SavePreset();
    void DeletePreset();
    void ToggleStatusBar();
    void SetSpeedUnit(bool mph);
    void OnCommand(wxCommandEvent& event);
    void OnRecentFile(wxCommandEvent& event);

    void OnCloseView(wxCommandEvent& event);
    void OnMoveGraph(wxCommandEvent& event);
    void OnDeleteLap(wxCommandEvent& event);
    void OnShowLap(wxCommandEvent& event);
    void OnSetTrackCursorPos(wxCommandEvent& event);
    void OnSetTrackSelection(wxCommandEvent& event);
    void OnEqualHeights(wxCommandEvent& event);
    void OnOpenFile(wxCommandEvent& event);
    void OnFileLoaded(wxCommandEvent& event);
    void OnPreset(wxCommandEvent& event);
    void OnSyncGraphs(wxCommandEvent& event);
    void OnUpdateLayout(wxCommandEvent& event);
    void OnExportGraph(wxCommandEvent& event);
    // The graph the File menu exports: the one with the keyboard focus, or the first that draws.
    cGraphView* GetGraphToExport() const;
    // The first distance graph, which the sector pane's statistics follow by default.
    cGraphView* GetFirstDistanceGraph() const;

    wxAuiManager m_AuiMgr;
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
    wxMenu* m_PresetsMenu = nullptr;
    cFrameSettings m_Settings;
    cViewState m_ViewState;
    std::unique_ptr<cFileIntake> m_Intake;
    std::unique_ptr<cHelp> m_Help;
    std::unique_ptr<cExportCommands> m_Export;
    // What each menu command does, by id.
    std::map<int, std::function<void()>> m_Commands;
    // Set once the close handler has let go of the docking manager.
    bool m_Closing = false;
};
