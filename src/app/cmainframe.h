#pragma once

#include "ceventredirector.h"
#include "cpane.h"

#include <wx/aui/aui.h>
#include <wx/docview.h>
#include <wx/filehistory.h>
#include <wx/frame.h>

#include <memory>

class cGraphContainer;
class cGraphView;
class cLoader;
class cLog;
class wxConfigBase;

// The program's only top-level window: builds the docking layout and the menus, routes the
// custom events to every view, runs the file loader and keeps the window's own options.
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

    // Read-only views for the panes and the tests.
    wxAuiManager& GetAuiMgr() { return m_AuiMgr; }
    cGraphContainer* GetGraphs() const { return m_Graphs; }
    const cPanePtrArray& GetPanes() const { return m_Panes; }
    cLog* GetLog() const { return m_Log; }
    const wxFileHistory& GetFileHistory() const { return m_FileHistory; }
    float GetTrackCursorPos() const { return m_TrackCursorPos; }
    float GetSelStart() const { return m_SelStart; }
    float GetSelEnd() const { return m_SelEnd; }

private:
    void CreatePanes();
    void AddPanesToManager();
    void LoadFileHistory(wxConfigBase* config);
    void ReadSettings(wxConfigBase* config);
    void RestoreSession(wxConfigBase* config, const wxString& fileArg);
    void WriteSettings(wxConfigBase* config);
    void WriteSession(wxConfigBase* config);
    void SetStatusBarShown(bool show);
    bool IsNormalState() const;
    void StopLoader();
    void OpenFiles(bool add);
    bool AskForFiles(bool add, wxArrayString& files);
    void TogglePane(wxWindow* window);
    cPane* FindPaneByMenuId(int id) const;
    int FindPreset(const wxString& name) const;

    void OnClose(wxCloseEvent& event);
    void OnMove(wxMoveEvent& event);
    void OnMenuOpen(wxMenuEvent& event);
    void OnOpenAdd(wxCommandEvent& event);
    void OnRecentFile(wxCommandEvent& event);
    void OnCloseAll(wxCommandEvent& event);
    void OnExit(wxCommandEvent& event);
    void OnAddGraph(wxCommandEvent& event);
    void OnZoom(wxCommandEvent& event);
    void OnPanes(wxCommandEvent& event);
    void OnPresetCommand(wxCommandEvent& event);
    void OnOptions(wxCommandEvent& event);
    void OnHelp(wxCommandEvent& event);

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

    wxAuiManager m_AuiMgr;
    wxMenuBar* m_MenuBar = nullptr;
    cGraphContainer* m_Graphs = nullptr;
    cPanePtrArray m_Panes;
    // The panes whose own classes have not landed yet are plain cPanes.
    cPane* m_Legend = nullptr;
    cPane* m_Properties = nullptr;
    cPane* m_DrivingLine = nullptr;
    cPane* m_TrackMap = nullptr;
    cLog* m_Log = nullptr;
    cPane* m_Presets = nullptr;
    wxMenu* m_PresetsMenu = nullptr;
    wxString m_ManualPath;
    wxString m_WebPage;
    float m_TrackCursorPos = -1.0f;
    float m_SelStart = 0.0f;
    float m_SelEnd = 1.0f;
    bool m_Crosshair = false;
    bool m_XRulers = true;
    wxString m_FileFolder;
    wxPoint m_NormalPos;
    wxFileHistory m_FileHistory;
    wxMenu* m_RecentMenu = nullptr;
    bool m_UseCustomFileDlg = true;
    bool m_RestoreSession = false;
    std::unique_ptr<cLoader> m_Loader;
};
