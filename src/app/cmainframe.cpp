#include "cmainframe.h"

#include "capp.h"
#include "cloader.h"
#include "clog.h"
#include "crafdroptarget.h"
#include "event.h"
#include "graphs/cgraphcontainer.h"
#include "lapdata/ccarstate.h"
#include "lapdata/clap.h"
#include "lapdata/cmgr.h"
#include "mainmenu.h"
#include "menuids.h"
#include "resources/tsc.xpm"
#include "settingskeys.h"
#include "util/cexception.h"
#include "util/global.h"

#include <wx/config.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/msgdlg.h>
#include <wx/statusbr.h>
#include <wx/utils.h>

#include <cstdlib>

namespace
{
constexpr int kFullProportion = 10000;
constexpr long kFullScreenStyle =
    wxFULLSCREEN_NOSTATUSBAR | wxFULLSCREEN_NOBORDER | wxFULLSCREEN_NOCAPTION;
// A pane popped up for an error floats this far right of and below the frame's corner.
const wxPoint kPopUpOffset(100, 100);
} // namespace

cMainFrame::cMainFrame(const wxString& title, const wxPoint& pos, const wxSize& size,
                       const wxString& fileArg)
    : wxFrame(nullptr, wxID_ANY, title, pos, size, wxDEFAULT_FRAME_STYLE, "frame"),
      m_AuiMgr(nullptr, wxAUI_MGR_DEFAULT), m_NormalPos(pos), m_FileHistory(9, ID_RECENT_FIRST)
{
    wxGetApp().OnMainFrameCreated(this);
    SetIcon(wxIcon(tsc_xpm));
    CreatePanes();
    m_Graphs =
        new cGraphContainer(this, m_AuiMgr.GetArtProvider()->GetColour(wxAUI_DOCKART_BORDER_COLOUR),
                            m_AuiMgr.GetArtProvider()->GetColour(wxAUI_DOCKART_BACKGROUND_COLOUR));
    AddPanesToManager();

    wxConfigBase* config = wxGetApp().GetConfig();
    LoadFileHistory(config);
    SetMenuBar(m_MenuBar = CreateMainMenuBar(m_RecentMenu, m_PresetsMenu));
    ReadSettings(config);

    AddGraph(GRAPHTYPE_Y, kFullProportion, false);
    UpdateAll();
    for (const auto& [pane, prefix] : {std::pair{m_Legend, kPrefixLegend},
                                       {m_DrivingLine, kPrefixDrivingLine},
                                       {m_TrackMap, kPrefixTrackMap},
                                       {m_Presets, kPrefixPresets}})
        pane->ReadSettings(config, prefix);
    BuildPresetsMenu();
    Redirect(this, nullptr, true, false);

    m_Loader = std::make_unique<cLoader>([](cLap* lap) { PostFileLoaded(lap); });
    if (!m_Loader->Start())
        wxLogError("The file loader could not be started.");
    RestoreSession(config, fileArg);
    UpdateAll();
    if (!fileArg.empty())
        QueueFile(fileArg);

    SetDropTarget(new cRafDropTarget([this](const wxString& name) { QueueFile(name); }));

    Bind(wxEVT_CLOSE_WINDOW, &cMainFrame::OnClose, this);
    Bind(wxEVT_MOVE, &cMainFrame::OnMove, this);
    Bind(wxEVT_MENU_OPEN, &cMainFrame::OnMenuOpen, this);
    Bind(wxEVT_MENU, &cMainFrame::OnOpenAdd, this, ID_OPEN, ID_ADD);
    Bind(wxEVT_MENU, &cMainFrame::OnRecentFile, this, ID_RECENT_FIRST, ID_RECENT_LAST);
    Bind(wxEVT_MENU, &cMainFrame::OnCloseAll, this, ID_CLOSEALL);
    Bind(wxEVT_MENU, &cMainFrame::OnExit, this, ID_EXIT);
    Bind(wxEVT_MENU, &cMainFrame::OnAddGraph, this, ID_ADDGRAPH, ID_ADDHISTOGRAM);
    Bind(wxEVT_MENU, &cMainFrame::OnZoom, this, ID_ZOOM_FIRST, ID_ZOOM_LAST);
    Bind(wxEVT_MENU, &cMainFrame::OnPanes, this, ID_PANES_FIRST, ID_PANES_LAST);
    Bind(wxEVT_MENU, &cMainFrame::OnPresetCommand, this, ID_SAVEPRESET, ID_PRESET_LAST);
    Bind(wxEVT_MENU, &cMainFrame::OnOptions, this, ID_OPTIONS_FIRST, ID_OPTIONS_LAST);
    Bind(wxEVT_MENU, &cMainFrame::OnHelp, this, ID_HELP_FIRST, ID_HELP_LAST);

    Bind(EVT_TSC_CLOSEVIEW, &cMainFrame::OnCloseView, this);
    Bind(EVT_TSC_MOVEGRAPH, &cMainFrame::OnMoveGraph, this);
    Bind(EVT_TSC_DELETELAP, &cMainFrame::OnDeleteLap, this);
    Bind(EVT_TSC_SHOWLAP, &cMainFrame::OnShowLap, this);
    Bind(EVT_TSC_SETTRACKCURSORPOS, &cMainFrame::OnSetTrackCursorPos, this);
    Bind(EVT_TSC_SETTRACKSELECTION, &cMainFrame::OnSetTrackSelection, this);
    Bind(EVT_TSC_EQUALHEIGHTS, &cMainFrame::OnEqualHeights, this);
    Bind(EVT_TSC_OPENFILE, &cMainFrame::OnOpenFile, this);
    Bind(EVT_TSC_FILELOADED, &cMainFrame::OnFileLoaded, this);
    Bind(EVT_TSC_PRESET, &cMainFrame::OnPreset, this);
    Bind(EVT_TSC_SYNCGRAPHS, &cMainFrame::OnSyncGraphs, this);
    Bind(EVT_TSC_UPDATELAYOUT, &cMainFrame::OnUpdateLayout, this);
}

cMainFrame::~cMainFrame()
{
    StopLoader();
    // The docking manager must let go of the frame before the frame goes; a second UnInit after
    // the close handler's is harmless.
    m_AuiMgr.UnInit();
    wxGetApp().OnMainFrameGone(this);
}

// ---------------------------------------------------------------------------------------------
// Building the window

void cMainFrame::CreatePanes()
{
    // Panes that wait for their own contents still take a sensible size in the layout.
    auto plain = [this](cPane*& pane)
    {
        pane = new cPane(this);
        pane->SetMinSize(wxSize(200, 150));
        m_Panes.push_back(pane);
    };
    plain(m_Legend);
    plain(m_Properties);
    plain(m_TrackMap);
    plain(m_DrivingLine);
    plain(m_Presets);
    m_Log = new cLog(this);
    m_Panes.push_back(m_Log);
}

void cMainFrame::AddPanesToManager()
{
    m_AuiMgr.SetManagedWindow(this);
    const wxSize paneSize(220, 180);
    m_AuiMgr.AddPane(m_Graphs, wxAuiPaneInfo().Name("graphs").CentrePane());
    m_AuiMgr.AddPane(
        m_TrackMap,
        wxAuiPaneInfo().Name("trackmap").Caption("Track map").Right().BestSize(paneSize));
    m_AuiMgr.AddPane(m_DrivingLine, wxAuiPaneInfo()
                                        .Name("drivingline")
                                        .Caption("Driving line")
                                        .Right()
                                        .BestSize(paneSize)
                                        .Hide());
    m_AuiMgr.AddPane(m_Legend,
                     wxAuiPaneInfo().Name("legend").Caption("Legend").Right().BestSize(paneSize));
    m_AuiMgr.AddPane(m_Properties, wxAuiPaneInfo()
                                       .Name("properties")
                                       .Caption("Properties")
                                       .Bottom()
                                       .BestSize(paneSize)
                                       .Hide());
    m_AuiMgr.AddPane(m_Presets, wxAuiPaneInfo()
                                    .Name("presets")
                                    .ToolbarPane()
                                    .Top()
                                    .PaneBorder(false)
                                    .Floatable(false)
                                    .LeftDockable(false)
                                    .RightDockable(false)
                                    .Hide());
    m_AuiMgr.AddPane(m_Log, wxAuiPaneInfo().Name("log").Caption("Messages").Bottom().Hide());
    m_AuiMgr.GetArtProvider()->SetMetric(wxAUI_DOCKART_GRADIENT_TYPE, wxAUI_GRADIENT_NONE);
}

void cMainFrame::LoadFileHistory(wxConfigBase* config)
{
    // Read oldest first, so that every entry added goes on top and file0 ends up first.
    for (int n = 9; n >= 0; --n)
    {
        wxString name;
        if (config->Read(wxString::Format(kKeyFileHistory, n), &name))
            m_FileHistory.AddFileToHistory(name);
    }
    m_RecentMenu = new wxMenu;
    m_FileHistory.UseMenu(m_RecentMenu);
    m_FileHistory.AddFilesToMenu();
}

void cMainFrame::ReadSettings(wxConfigBase* config)
{
    m_FileFolder = config->Read(kKeyFileFolder, wxEmptyString);
    cMgr::GetMgr()->SetSmxFolder(config->Read(kKeySmxFolder, wxEmptyString));
    m_AuiMgr.GetPane("presets").Show(config->ReadBool(kKeyPresetsToolbar, false));
    SetCrosshair(config->ReadBool(kKeyCrosshair, false));
    SetXRulers(config->ReadBool(kKeyXRulers, true));
    cCarState::s_SpeedInMph = config->ReadBool(kKeySpeedMph, false);
    SetStatusBarShown(config->ReadBool(kKeyStatusBar, true));
    m_UseCustomFileDlg = config->ReadBool(kKeyFileDialog, true);
    m_WebPage = config->Read(kKeyWebPage, kDefaultWebPage);

    const wxString appPath = wxGetApp().GetAppPath();
    if (!appPath.empty())
        m_ManualPath = appPath + wxFILE_SEP_PATH + "manual.html";
    m_MenuBar->Enable(ID_MANUAL, !m_ManualPath.empty() && wxFileExists(m_ManualPath));
}

void cMainFrame::RestoreSession(wxConfigBase* config, const wxString& fileArg)
{
    m_RestoreSession = config->ReadBool(kKeySessionRestore, false);
    if (!m_RestoreSession)
        return;
    const wxString perspective = config->Read(kKeySessionPerspective, wxEmptyString);
    if (!perspective.empty())
        LoadPerspective(perspective);
    const wxString graphs = config->Read(kKeySessionGraphs, wxEmptyString);
    if (!graphs.empty())
        SetGraphsLayout(graphs);
    if (!fileArg.empty())
        return;
    wxString name;
    for (int n = 0; config->Read(wxString::Format(kKeySessionFile, n), &name); ++n)
        QueueFile(name);
}

void cMainFrame::SetStatusBarShown(bool show)
{
    wxStatusBar* bar = GetStatusBar();
    if (show && bar == nullptr)
        CreateStatusBar(1, wxST_SIZEGRIP | wxFULL_REPAINT_ON_RESIZE, 0, "status_line");
    else if (!show && bar != nullptr)
    {
        // Detached and destroyed at once: the frame then has no status bar at all.
        SetStatusBar(nullptr);
        bar->Destroy();
    }
}

bool cMainFrame::IsNormalState() const
{
    return !IsMaximized() && !IsIconized() && !IsFullScreen();
}

// ---------------------------------------------------------------------------------------------
// Closing

void cMainFrame::OnClose(wxCloseEvent& /*event*/)
{
    StopLoader();
    wxConfigBase* config = wxGetApp().GetConfig();
    WriteSettings(config);
    config->Flush();
    m_AuiMgr.UnInit();
    Destroy();
    // The frame is deleted at idle time; a close that came from a signal has no later event to
    // get there.
    wxWakeUpIdle();
}

void cMainFrame::WriteSettings(wxConfigBase* config)
{
    config->Write(kKeyVersion, wxString(kAppVersion));
    config->Write(kKeyMainPosX, m_NormalPos.x);
    config->Write(kKeyMainPosY, m_NormalPos.y);
    if (IsNormalState())
    {
        const wxSize size = GetSize();
        config->Write(kKeyMainSizeX, size.x);
        config->Write(kKeyMainSizeY, size.y);
    }
    config->Write(kKeySessionRestore, m_RestoreSession);
    if (m_RestoreSession)
        WriteSession(config);
    config->Write(kKeyCrosshair, m_Crosshair);
    config->Write(kKeyPresetsToolbar, m_AuiMgr.GetPane("presets").IsShown());
    config->Write(kKeySpeedMph, cCarState::s_SpeedInMph);
    config->Write(kKeyXRulers, m_XRulers);
    config->Write(kKeyStatusBar, GetStatusBar() != nullptr);
    config->Write(kKeyFileDialog, m_UseCustomFileDlg);
    config->Write(kKeyFileFolder, m_FileFolder);
    config->Write(kKeySmxFolder, cMgr::GetMgr()->GetSmxFolder());
    for (size_t n = 0; n < m_FileHistory.GetCount(); ++n)
        config->Write(wxString::Format(kKeyFileHistory, static_cast<int>(n)),
                      m_FileHistory.GetHistoryFile(n));
    for (const auto& [pane, prefix] : {std::pair{m_Legend, kPrefixLegend},
                                       {m_DrivingLine, kPrefixDrivingLine},
                                       {m_TrackMap, kPrefixTrackMap},
                                       {m_Presets, kPrefixPresets}})
        pane->WriteSettings(config, prefix);
}

void cMainFrame::WriteSession(wxConfigBase* config)
{
    config->Write(kKeySessionPerspective, m_AuiMgr.SavePerspective());
    config->Write(kKeySessionGraphs, GetGraphsLayout());
    // A shorter list must leave no stale entries behind.
    config->DeleteGroup(kKeySessionFiles);
    const cMgr* mgr = cMgr::GetMgr();
    for (size_t n = 0; n < mgr->GetLapCount(); ++n)
        config->Write(wxString::Format(kKeySessionFile, static_cast<int>(n)),
                      mgr->GetLap(n)->GetFileName());
}

void cMainFrame::StopLoader()
{
    if (!m_Loader)
        return;
    // Files that will never arrive still hold a busy cursor each.
    for (std::size_t n = m_Loader->Stop(); n > 0; --n)
        wxEndBusyCursor();
}

void cMainFrame::OnMove(wxMoveEvent& event)
{
    if (IsNormalState())
        m_NormalPos = GetPosition();
    event.Skip();
}

void cMainFrame::OnMenuOpen(wxMenuEvent& event)
{
    UpdateMenus();
    event.Skip();
}

// ---------------------------------------------------------------------------------------------
// Files

void cMainFrame::QueueFile(const wxString& fileName)
{
    if (fileName.empty() || !wxFileExists(fileName))
        return;
    // Absolute, so that the recent list and the session stay valid from any working folder.
    wxFileName name(fileName);
    name.MakeAbsolute();
    const wxString path = name.GetFullPath();
    if (cMgr::GetMgr()->IsFileLoaded(path))
        return;
    wxBeginBusyCursor();
    m_Loader->Queue(path);
}

void cMainFrame::OnOpenAdd(wxCommandEvent& event)
{
    OpenFiles(event.GetId() == ID_ADD && !cMgr::GetMgr()->IsEmpty());
}

void cMainFrame::OpenFiles(bool add)
{
    wxArrayString files;
    if (!AskForFiles(add, files) || files.IsEmpty())
        return;
    if (!add)
        CloseAll();
    Update();
    wxBusyCursor busy;
    Disable();
    for (const wxString& name : files)
        QueueFile(name);
    Enable();
}

bool cMainFrame::AskForFiles(bool add, wxArrayString& files)
{
    // The custom dialog comes with its own change; until then the standard one serves both
    // settings of the option.
    wxFileDialog dialog(this, add ? "Add RAF file(s)" : "Open RAF file(s)", m_FileFolder,
                        wxEmptyString, "RAF files (*.raf)|*.raf",
                        wxFD_OPEN | wxFD_FILE_MUST_EXIST | wxFD_MULTIPLE | wxFD_CHANGE_DIR,
                        wxDefaultPosition, wxDefaultSize, "filedlg");
    if (dialog.ShowModal() != wxID_OK)
        return false;
    m_FileFolder = dialog.GetDirectory();
    dialog.GetPaths(files);
    return true;
}

void cMainFrame::OnRecentFile(wxCommandEvent& event)
{
    const size_t index = static_cast<size_t>(event.GetId() - ID_RECENT_FIRST);
    if (index < m_FileHistory.GetCount())
        QueueFile(m_FileHistory.GetHistoryFile(index));
}

void cMainFrame::OnOpenFile(wxCommandEvent& event)
{
    wxString fileName;
    GetOpenFile(event, fileName);
    QueueFile(fileName);
}

void cMainFrame::OnFileLoaded(wxCommandEvent& event)
{
    // Claim before touching: a lap whose loader has stopped is already deleted, and its busy
    // cursor already ended.
    std::unique_ptr<cLap> lap = m_Loader->Claim(static_cast<cLap*>(event.GetClientData()));
    if (!lap)
        return;
    wxEndBusyCursor();
    cLap* checked = nullptr;
    GetFileLoaded(event, checked);

    const wxString context = wxString::Format("loading \"%s\"", lap->GetName());
    if (!lap->IsLoaded())
    {
        ReportError(lap->GetLoadError(), context);
        return;
    }
    const wxString fileName = lap->GetFileName();
    // The same file queued twice before it arrived: the first copy is enough.
    if (cMgr::GetMgr()->IsFileLoaded(fileName))
        return;
    cLap* added = lap.get();
    try
    {
        cMgr::GetMgr()->AddLap(std::move(lap));
    }
    catch (const cException& e)
    {
        ReportError(e.GetMessage(), context);
        return;
    }
    for (int i = 0; i < m_Graphs->GetViewCount(); ++i)
        m_Graphs->GetView(i)->AddLap(added);
    if (cMgr::GetMgr()->GetLapCount() == 1)
        SetTrackSelection(0.0f, cMgr::GetMgr()->GetTrackLength());
    m_FileHistory.AddFileToHistory(fileName);
    UpdateAll();
    // Files handed over from another start bring the window up once they are all in.
    if (m_Loader->GetQueueLength() == 0)
        Raise();
}

void cMainFrame::ReportError(const wxString& text, const wxString& context)
{
    wxString line = "Error";
    if (!context.empty())
        line << " " << context;
    line << ": " << text;
    wxAuiPaneInfo& info = m_AuiMgr.GetPane(m_Log);
    if (!text.empty() && !info.IsShown())
    {
        m_Log->Clear();
        info.Float()
            .FloatingPosition(GetPosition() + kPopUpOffset)
            .FloatingSize(m_Log->GetMinSize())
            .Show();
        m_AuiMgr.Update();
        m_Log->SetFocus();
    }
    m_Log->Add(line, !text.empty());
}

void cMainFrame::ReportAssertion(const wxString& text)
{
    m_Log->Add(text, false);
}

// ---------------------------------------------------------------------------------------------
// Graphs and the shared view state

void cMainFrame::CloseAll()
{
    if (cMgr::GetMgr()->IsEmpty())
        return;
    for (int i = 0; i < m_Graphs->GetViewCount(); ++i)
        m_Graphs->GetView(i)->RemoveAllLaps();
    cMgr::GetMgr()->Clear();
    SetTrackSelection(0.0f, 1.0f);
    SetTrackCursorPos(nullptr, -1.0f, true);
    ResetZoom();
    UpdateAll();
}

cGraphView* cMainFrame::AddGraph(int kind, int size, bool update)
{
    // The view takes the loaded laps itself.
    auto* view = new cGraphView(m_Graphs, kind);
    m_Graphs->AddView(view, size);
    // Laid out first: the view maps the selection and the cursor onto its own pixels.
    m_Graphs->Layout();
    view->SetCrossHair(m_Crosshair);
    view->ShowXRuler(m_XRulers);
    view->SetTrackSelection(m_SelStart, m_SelEnd);
    view->SetTrackCursorPos(nullptr, m_TrackCursorPos, true);
    if (update)
        UpdateAll();
    return view;
}

void cMainFrame::RemoveGraph(int index, bool update)
{
    wxASSERT(m_Graphs->GetViewCount() > index);
    if (index < 0 || index >= m_Graphs->GetViewCount())
        return;
    m_Graphs->RemoveView(m_Graphs->GetView(index));
    if (update)
        UpdateAll();
}

void cMainFrame::SetCrosshair(bool on)
{
    m_Crosshair = on;
    for (int i = 0; i < m_Graphs->GetViewCount(); ++i)
        m_Graphs->GetView(i)->SetCrossHair(on);
}

void cMainFrame::SetXRulers(bool on)
{
    m_XRulers = on;
    for (int i = 0; i < m_Graphs->GetViewCount(); ++i)
        m_Graphs->GetView(i)->ShowXRuler(on);
}

void cMainFrame::ResetZoom()
{
    for (int i = 0; i < m_Graphs->GetViewCount(); ++i)
        m_Graphs->GetView(i)->ResetZoom();
    SetTrackSelection(0.0f, cMgr::GetMgr()->GetTrackLength());
}

void cMainFrame::SetTrackCursorPos(cGraphView* source, float distance, bool recentre)
{
    m_TrackCursorPos = distance;
    if (recentre && distance >= 0.0f && (distance < m_SelStart || distance > m_SelEnd))
    {
        float shift = distance - (m_SelStart + m_SelEnd) / 2.0f;
        if (m_SelStart + shift < 0.0f)
            shift = -m_SelStart;
        const float length = cMgr::GetMgr()->GetTrackLength();
        if (length < m_SelEnd + shift)
            shift = length - m_SelEnd;
        if (std::abs(shift) > 2e-6f)
            SetTrackSelection(m_SelStart + shift, m_SelEnd + shift);
    }
    for (int i = 0; i < m_Graphs->GetViewCount(); ++i)
        m_Graphs->GetView(i)->SetTrackCursorPos(source, distance, recentre);
    for (cPane* pane : m_Panes)
        pane->SetTrackCursorPos(source, distance, recentre);
}

void cMainFrame::SetTrackSelection(float start, float end)
{
    if (start == m_SelStart && end == m_SelEnd)
        return;
    m_SelStart = start;
    m_SelEnd = end;
    for (int i = 0; i < m_Graphs->GetViewCount(); ++i)
        m_Graphs->GetView(i)->SetTrackSelection(start, end);
    for (cPane* pane : m_Panes)
        pane->SetTrackSelection(start, end);
    if (m_TrackCursorPos >= 0.0f && (m_TrackCursorPos < start || m_TrackCursorPos > end))
        SetTrackCursorPos(nullptr, (start + end) / 2.0f, false);
}

void cMainFrame::UpdateAll()
{
    wxString title = kAppName;
    wxString caption = "Track map";
    const cMgr* mgr = cMgr::GetMgr();
    if (!mgr->IsEmpty())
    {
        title << " @ " << mgr->GetLap(0)->GetTrackName();
        caption << " (" << mgr->GetLap(0)->GetTrackCode() << ")";
    }
    SetTitle(title);
    m_AuiMgr.GetPane("trackmap").Caption(caption);
    UpdateMenus();
    for (cPane* pane : m_Panes)
    {
        pane->UpdatePane();
        m_AuiMgr.GetPane(pane).MinSize(pane->GetMinSize()).BestSize(pane->GetBestSize());
    }
    m_AuiMgr.Update();
    for (int i = 0; i < m_Graphs->GetViewCount(); ++i)
        m_Graphs->GetView(i)->UpdatePane();
    m_Graphs->Layout();
    Refresh();
}

void cMainFrame::UpdateMenus()
{
    m_MenuBar->Enable(ID_RECENT, m_FileHistory.GetCount() > 0);
    m_MenuBar->Check(ID_CROSSHAIR, m_Crosshair);
    for (int id = ID_LEGEND; id <= ID_MESSAGES; ++id)
        m_MenuBar->Check(id, m_AuiMgr.GetPane(FindPaneByMenuId(id)).IsShown());
    m_MenuBar->Check(ID_FULLSCREEN, IsFullScreen());
    // Presets arrive with the presets bar; until then there is nothing to save or delete.
    m_MenuBar->Enable(ID_SAVEPRESET, false);
    m_MenuBar->Enable(ID_DELETEPRESET, false);
    m_MenuBar->Check(ID_PRESETSTOOLBAR, m_AuiMgr.GetPane(m_Presets).IsShown());
    m_MenuBar->Check(ID_KMH, !cCarState::s_SpeedInMph);
    m_MenuBar->Check(ID_MPH, cCarState::s_SpeedInMph);
    m_MenuBar->Check(ID_XRULERS, m_XRulers);
    m_MenuBar->Check(ID_STATUSBAR, GetStatusBar() != nullptr);
    m_MenuBar->Check(ID_RESTORESESSION, m_RestoreSession);
    m_MenuBar->Check(ID_FILEDIALOG, m_UseCustomFileDlg);
}

// ---------------------------------------------------------------------------------------------
// Perspectives, graph layouts and presets

void cMainFrame::LoadPerspective(const wxString& perspective)
{
    // The presets bar and the messages pane keep their place whatever the perspective says.
    const wxString presets = m_AuiMgr.SavePaneInfo(m_AuiMgr.GetPane("presets"));
    const wxString log = m_AuiMgr.SavePaneInfo(m_AuiMgr.GetPane("log"));
    m_AuiMgr.LoadPerspective(perspective, false);
    m_AuiMgr.LoadPaneInfo(presets, m_AuiMgr.GetPane("presets"));
    m_AuiMgr.LoadPaneInfo(log, m_AuiMgr.GetPane("log"));
    m_AuiMgr.GetPane("graphs").Show();
    if (m_Graphs->GetViewCount() > 0)
        m_Graphs->GetView(0)->SetFocus();
}

wxString cMainFrame::GetGraphsLayout() const
{
    wxString layout = "format2|";
    for (int i = 0; i < m_Graphs->GetViewCount(); ++i)
    {
        const cGraphView* view = m_Graphs->GetView(i);
        layout << wxString::Format("type=%d;size=%d;", view->GetType(), m_Graphs->GetProportion(i))
               << view->GetSettings() << "|";
    }
    return layout;
}

void cMainFrame::SetGraphsLayout(const wxString& layout)
{
    wxArrayString parts;
    SplitString(layout, '|', parts);
    if (parts.GetCount() < 2 || (parts[0] != "format1" && parts[0] != "format2"))
        return;
    while (m_Graphs->GetViewCount() > 0)
        RemoveGraph(0, false);
    for (size_t p = 1; p < parts.GetCount(); ++p)
    {
        int kind = GRAPHTYPE_Y;
        int size = kFullProportion;
        wxArrayString keys;
        wxArrayString values;
        ParseKeyValues(parts[p], keys, values);
        for (size_t k = 0; k < keys.GetCount(); ++k)
        {
            if (keys[k] == "type")
                kind = static_cast<int>(std::atol(values[k].utf8_str()));
            else if (keys[k] == "size")
                size = static_cast<int>(std::atol(values[k].utf8_str()));
        }
        AddGraph(kind, size, false)->SetSettings(parts[p]);
    }
    wxASSERT(m_Graphs->GetViewCount() > 0);
}

void cMainFrame::BuildPresetsMenu()
{
    // Preset items sit after the separator; none exist until the presets bar keeps presets.
    for (int id = ID_PRESET_FIRST; id <= ID_PRESET_LAST; ++id)
        if (m_PresetsMenu->FindItem(id) != nullptr)
            m_PresetsMenu->Destroy(id);
}

int cMainFrame::FindPreset(const wxString& /*name*/) const
{
    return -1;
}

// ---------------------------------------------------------------------------------------------
// Menu commands

void cMainFrame::OnCloseAll(wxCommandEvent& /*event*/)
{
    CloseAll();
}

void cMainFrame::OnExit(wxCommandEvent& /*event*/)
{
    Close(true);
}

void cMainFrame::OnAddGraph(wxCommandEvent& event)
{
    switch (event.GetId())
    {
    case ID_ADDGRAPH:
        AddGraph(GRAPHTYPE_Y, kFullProportion, true);
        break;
    case ID_ADDXYPLOT:
        AddGraph(GRAPHTYPE_XY, kFullProportion, true);
        break;
    case ID_ADDHISTOGRAM:
        AddGraph(GRAPHTYPE_H, kFullProportion, true);
        break;
    default:
        wxFAIL;
    }
}

void cMainFrame::OnZoom(wxCommandEvent& event)
{
    switch (event.GetId())
    {
    case ID_ZOOMRESET:
        ResetZoom();
        break;
    case ID_ZOOMFIT:
        for (int i = 0; i < m_Graphs->GetViewCount(); ++i)
            m_Graphs->GetView(i)->Fit();
        break;
    default:
        wxFAIL;
        return;
    }
    wxASSERT(m_Graphs->GetViewCount() > 0);
    // The first distance graph reports what it shows now, and every view follows it.
    if (m_Graphs->GetViewCount() > 0 && m_Graphs->GetView(0)->GetGraph() != nullptr)
        m_Graphs->GetView(0)->GetGraph()->MarkViewChanged();
}

cPane* cMainFrame::FindPaneByMenuId(int id) const
{
    switch (id)
    {
    case ID_LEGEND:
        return m_Legend;
    case ID_TRACKMAP:
        return m_TrackMap;
    case ID_DRIVINGLINE:
        return m_DrivingLine;
    case ID_PROPERTIES:
        return m_Properties;
    case ID_MESSAGES:
        return m_Log;
    default:
        return nullptr;
    }
}

void cMainFrame::TogglePane(wxWindow* window)
{
    wxAuiPaneInfo& info = m_AuiMgr.GetPane(window);
    if (info.IsShown())
        info.Hide();
    else
        info.Show().Dock(); // a pane that floated before comes back docked
    m_AuiMgr.Update();
}

void cMainFrame::OnPanes(wxCommandEvent& event)
{
    const int id = event.GetId();
    if (id == ID_CROSSHAIR)
        SetCrosshair(!m_Crosshair);
    else if (id == ID_FULLSCREEN)
    {
        SetTrackCursorPos(nullptr, -1.0f, true);
        ShowFullScreen(!IsFullScreen(), kFullScreenStyle);
    }
    else
    {
        wxWindow* window = FindPaneByMenuId(id);
        wxASSERT(window != 0);
        if (window != nullptr)
            TogglePane(window);
    }
}

void cMainFrame::OnPresetCommand(wxCommandEvent& event)
{
    if (event.GetId() != ID_PRESETSTOOLBAR)
        return; // saving, deleting and applying presets come with the presets bar
    wxAuiPaneInfo& info = m_AuiMgr.GetPane(m_Presets);
    info.Show(!info.IsShown());
    UpdateAll();
}

void cMainFrame::OnOptions(wxCommandEvent& event)
{
    switch (event.GetId())
    {
    case ID_KMH:
    case ID_MPH:
        cCarState::s_SpeedInMph = event.GetId() == ID_MPH;
        for (int i = 0; i < m_Graphs->GetViewCount(); ++i)
            m_Graphs->GetView(i)->UpdatePane();
        break;
    case ID_XRULERS:
        SetXRulers(!m_XRulers);
        break;
    case ID_STATUSBAR:
        SetStatusBarShown(GetStatusBar() == nullptr);
        UpdateAll();
        break;
    case ID_RESTORESESSION:
        m_RestoreSession = !m_RestoreSession;
        break;
    case ID_FILEDIALOG:
        m_UseCustomFileDlg = !m_UseCustomFileDlg;
        break;
    default:
        break; // ids of the range without a command of their own
    }
    UpdateMenus();
}

void cMainFrame::OnHelp(wxCommandEvent& event)
{
    switch (event.GetId())
    {
    case ID_MANUAL:
        wxLaunchDefaultBrowser("file://" + m_ManualPath);
        break;
    case ID_WEBPAGE:
        wxLaunchDefaultBrowser(m_WebPage);
        break;
    case ID_ABOUT:
    {
        wxString text = wxString("Trackscope, version ") + kAppVersion;
#ifndef NDEBUG
        text += " (debug)";
#endif
        wxMessageBox(text, "About Trackscope", wxOK | wxICON_INFORMATION, this);
        break;
    }
    default:
        wxFAIL;
    }
}

// ---------------------------------------------------------------------------------------------
// Custom events

void cMainFrame::OnCloseView(wxCommandEvent& event)
{
    cPane* view = nullptr;
    GetCloseView(event, view);
    // Compare before touching: the view may be gone by the time its event arrives.
    for (int i = 0; i < m_Graphs->GetViewCount(); ++i)
        if (static_cast<cPane*>(m_Graphs->GetView(i)) == view)
        {
            RemoveGraph(i, true);
            return;
        }
    for (cPane* pane : m_Panes)
        if (pane == view)
        {
            wxAuiPaneInfo& info = m_AuiMgr.GetPane(pane);
            if (info.IsShown() && info.IsFloating())
            {
                info.Hide();
                m_AuiMgr.Update();
            }
            return;
        }
}

void cMainFrame::OnMoveGraph(wxCommandEvent& event)
{
    cGraphView* view = nullptr;
    int direction = 0;
    GetMoveGraph(event, view, direction);
    m_Graphs->MoveView(view, direction);
}

void cMainFrame::OnDeleteLap(wxCommandEvent& event)
{
    cLap* lap = nullptr;
    GetDeleteLap(event, lap);
    cMgr* mgr = cMgr::GetMgr();
    if (mgr->FindLap(lap) < 0)
        return;
    for (int i = 0; i < m_Graphs->GetViewCount(); ++i)
        m_Graphs->GetView(i)->RemoveLap(lap);
    mgr->RemoveLap(lap);
    if (mgr->IsEmpty())
    {
        SetTrackSelection(0.0f, 1.0f);
        SetTrackCursorPos(nullptr, -1.0f, true);
        ResetZoom();
    }
    UpdateAll();
}

void cMainFrame::OnShowLap(wxCommandEvent& event)
{
    cLap* lap = nullptr;
    bool shown = false;
    GetShowLap(event, lap, shown);
    const cMgr* mgr = cMgr::GetMgr();
    if (lap != nullptr)
        lap->SetVisible(shown);
    else
        for (size_t n = 0; n < mgr->GetLapCount(); ++n)
            mgr->GetLap(n)->SetVisible(shown);
    for (int i = 0; i < m_Graphs->GetViewCount(); ++i)
        m_Graphs->GetView(i)->LapVisibilityChanged(lap, shown);
    for (cPane* pane : m_Panes)
        pane->LapVisibilityChanged(lap, shown);
}

void cMainFrame::OnSetTrackCursorPos(wxCommandEvent& event)
{
    float distance = 0.0f;
    bool recentre = false;
    GetSetTrackCursorPos(event, distance, recentre);
    // The source is the graph view whose child lies under the mouse, if any.
    cGraphView* source = nullptr;
    const wxWindow* under = wxFindWindowAtPoint(wxGetMousePosition());
    const wxWindow* parent = under != nullptr ? under->GetParent() : nullptr;
    for (int i = 0; i < m_Graphs->GetViewCount(); ++i)
        if (m_Graphs->GetView(i) == parent)
            source = m_Graphs->GetView(i);
    SetTrackCursorPos(source, distance, recentre);
}

void cMainFrame::OnSetTrackSelection(wxCommandEvent& event)
{
    float start = 0.0f;
    float end = 0.0f;
    GetSetTrackSelection(event, start, end);
    SetTrackSelection(start, end);
}

void cMainFrame::OnEqualHeights(wxCommandEvent& /*event*/)
{
    m_Graphs->EqualizeHeights();
}

void cMainFrame::OnPreset(wxCommandEvent& event)
{
    int action = 0;
    wxString name;
    GetPreset(event, action, name);
    if (action == 0)
    {
        BuildPresetsMenu();
        return;
    }
    const int index = FindPreset(name);
    wxASSERT(index != (-1));
}

void cMainFrame::OnSyncGraphs(wxCommandEvent& event)
{
    cGraphView* view = nullptr;
    GetSyncGraphs(event, view);
    for (int i = 0; i < m_Graphs->GetViewCount(); ++i)
        m_Graphs->GetView(i)->SyncFrom(view);
}

void cMainFrame::OnUpdateLayout(wxCommandEvent& /*event*/)
{
    UpdateAll();
}
