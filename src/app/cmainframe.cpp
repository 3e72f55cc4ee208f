/*
 * Builds the main window, brings back the settings and the last session, and turns menu ids, keys
 * and posted events into calls on the objects that do the work. The constructor makes the parts in
 * an order that matters, since several take references to earlier ones, and binds the events last.
 * From then on, a change to laps, graphs or layout usually ends in UpdateAll, which brings title,
 * menus, panes, docking and graphs in line with the current state. Closing runs the other way:
 * loading stops, the settings are written while the docking manager still works, and the frame is
 * deleted later, at idle time.
 */
#include "cmainframe.h"

#include "chelp.h"
#include "csession.h"
#include "cexportcommands.h"
#include "cfileintake.h"
#include "cgraphstack.h"
#include "clog.h"
#include "cmathchannelsdlg.h"
#include "cpresets.h"
#include "crafdroptarget.h"
#include "ctrackevents.h"
#include "ui/event.h"
#include "graphs/cgraphcontainer.h"
#include "lapdata/ccarstate.h"
#include "lapdata/clap.h"
#include "model/cmgr.h"
#include "mainmenu.h"
#include "cmenukeys.h"
#include "ui/menuids.h"
#include "panes/ccorners.h"
#include "panes/cdrivingline.h"
#include "panes/clegend.h"
#include "panes/cproperties.h"
#include "panes/csectors.h"
#include "panes/csessionpane.h"
#include "panes/ctrackmap.h"
#include "resources/tsc.xpm"
#include "ui/cstatusbar.h"
#include "ui/settingskeys.h"

#include <wx/app.h>
#include <wx/config.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/msgdlg.h>
#include <wx/statusbr.h>
#include <wx/utils.h>

namespace
{
// The size passed for the graph at the start and for each graph the menu adds, so they all ask for
// the same share.
constexpr int kFullProportion = 10000;
// The flag that hides the menu bar is left out, so the command that leaves full screen stays
// within reach of the mouse.
constexpr long kFullScreenStyle =
    wxFULLSCREEN_NOSTATUSBAR | wxFULLSCREEN_NOBORDER | wxFULLSCREEN_NOCAPTION;
} // namespace

// Many lambdas made here capture this and read members such as m_Graphs, m_Stack and m_Help only
// when called. They may therefore be handed out before those members are set, but must not be
// called until then. app is moved from in the initialiser list, so the body reads m_App instead.
cMainFrame::cMainFrame(const wxString& title, const wxPoint& pos, const wxSize& size,
                       const wxString& fileArg, sAppContext app)
    : wxFrame(nullptr, wxID_ANY, title, pos, size, wxDEFAULT_FRAME_STYLE, "frame"),
      m_App(std::move(app)), m_PaneTable(m_AuiMgr),
      m_ViewState(
          [this](const cViewState::tView& view)
          {
              // m_Graphs is used without a null check: the view state must not visit its views
              // before the container is made below.
              m_Graphs->ForEachView(view);
              for (cPane* pane : GetPanes())
                  view(*pane);
          },
          [] { return cMgr::GetMgr()->GetTrackLength(); })
{
    SetAppEventTarget(this);
    wxConfigBase* config = m_App.m_Config;
    m_Settings.Read(config);
    // The position given by the caller replaces the one just read, so a window that is never moved
    // saves the place it was opened at.
    m_Settings.m_Pos = pos;
    SetMinSize(cFrameSettings::kMinimumSize);
    wxArrayString mathNotes;
    // The notes from reading the library are held back until the end of the constructor, as the
    // messages pane that will show them does not exist yet.
    cMgr::GetMgr()->SetMathLibrary(cMathChannelsDlg::ReadLibrary(config, mathNotes));
    m_Intake = std::make_unique<cFileIntake>(
        this, m_Settings,
        cFileIntake::sHooks{
            [this] { CloseAll(); },
            [this](const wxString& text, const wxString& context) { ReportError(text, context); },
            [this](const wxString& text, const wxString& context) { ReportWarning(text, context); },
            [this](const std::vector<cLap*>& laps)
            {
                // A batch of laps is added first and followed by a single UpdateAll, not one for
                // each lap.
                m_Stack->AddLaps(laps);
                UpdateAll();
            },
            [this](cLap* lap) { m_Stack->RemoveLap(lap); }});
    // m_Help is created later, in ApplySettings; the second lambda looks the member up when a
    // report is shown.
    m_Export = std::make_unique<cExportCommands>(
        this, [this](const wxString& text, const wxString& context) { ReportError(text, context); },
        [this](const wxString& path) { m_Help->ShowPage(path, "the report"); });

    SetIcon(wxIcon(tsc_xpm));
    // The panes come before the graphs, so a pane that asks for a graph while it is being built
    // must cope with there being none.
    CreatePanes();
    m_Graphs =
        new cGraphContainer(this, m_AuiMgr.GetArtProvider()->GetColour(wxAUI_DOCKART_BORDER_COLOUR),
                            m_AuiMgr.GetArtProvider()->GetColour(wxAUI_DOCKART_BACKGROUND_COLOUR));
    // The stack keeps to the container and settings passed by reference here, so the container has
    // to exist first.
    m_Stack =
        std::make_unique<cGraphStack>(*m_Graphs, m_Settings, m_ViewState, [this] { UpdateAll(); });
    m_TrackEvents = std::make_unique<cTrackEvents>(m_ViewState, *m_Graphs);
    m_AuiMgr.SetManagedWindow(this);
    // The centre pane gets whatever room the docked panes leave.
    m_AuiMgr.AddPane(m_Graphs, wxAuiPaneInfo().Name("graphs").CentrePane());
    m_PaneTable.Dock();
    m_AuiMgr.GetArtProvider()->SetMetric(wxAUI_DOCKART_GRADIENT_TYPE, wxAUI_GRADIENT_NONE);

    m_Intake->ReadSettings(config);
    m_Export->ReadSettings(config);
    wxMenu* presetsMenu = nullptr;
    // The call also hands back the presets menu through its second argument, which the next line
    // passes on to the presets.
    SetMenuBar(m_MenuBar = CreateMainMenuBar(m_Intake->GetRecentMenu(), presetsMenu));
    m_Presets->SetMenu(presetsMenu);
    ApplySettings();

    // Added without an update, as UpdateAll follows at once. It must be there before the built-in
    // presets are made: the layout saved for the default one is this single graph.
    AddGraph(GRAPHTYPE_Y, kFullProportion, false);
    UpdateAll();
    // "Default" is the view every start begins with, before the session comes back; "Driving"
    // the racer's workspace, with the same panes.
    const wxString perspective = m_AuiMgr.SavePerspective();
    m_Presets->AddBuiltIn(cPresets::kDefaultName, perspective, GetGraphsLayout(), true);
    m_Presets->AddBuiltIn(cPresets::kDrivingName, perspective, cPresets::DrivingLayout(), false);
    m_PaneTable.ReadSettings(config);
    // Comes after the built-ins are added and the panes have read their settings, so that the menu
    // lists what both have supplied.
    BuildPresetsMenu();
    Redirect(this, nullptr, true, false);

    // A failure is only logged, which puts it in the messages pane, and the window still opens.
    if (!m_Intake->Start())
        wxLogError("The file loader could not be started.");
    RestoreSession(config, fileArg);
    // A first start opens with what a racer reads first.
    if (m_Settings.m_FirstStart)
        SetGraphsLayout(cPresets::DrivingLayout());
    UpdateAll();
    // Queued after the session's files, so it takes its place behind them.
    if (!fileArg.empty())
        m_Intake->QueueCommandLineFile(fileArg);

    // The window takes ownership of the drop target and deletes it.
    SetDropTarget(new cRafDropTarget([this](const wxString& name) { QueueFile(name); }));
    BindEvents();
    // In the Messages pane once the window is up: a dialog before the window would hold the
    // start for a click.
    if (!mathNotes.empty())
        CallAfter(
            [this, mathNotes]
            {
                // The notes are captured by value, because the constructor and its local array are
                // gone when this runs.
                for (const wxString& note : mathNotes)
                    ReportWarning(note, "reading the settings");
            });
}

cMainFrame::~cMainFrame()
{
    // A second call after a normal close. When the frame is deleted without a close event it is
    // the only one; the list of unfinished files is then dropped and no settings are written, as
    // only OnClose does that.
    m_Intake->Stop();
    // The docking manager must let go of the frame before the frame goes; a second UnInit after
    // the close handler's is harmless.
    m_AuiMgr.UnInit();
    // Undoes the constructor's call, so the application's events are no longer aimed at a frame
    // that is going away.
    SetAppEventTarget(nullptr);
    if (m_App.m_Gone)
        m_App.m_Gone(this);
}

// Called once, at the end of the constructor, because it takes the plain pointers of the stack,
// the track events, the intake, the graphs and the presets. An object put in place of one of these
// later would get no events until it was bound too.
void cMainFrame::BindEvents()
{
    Bind(wxEVT_CLOSE_WINDOW, &cMainFrame::OnClose, this);
    Bind(wxEVT_MOVE, &cMainFrame::OnMove, this);
    Bind(wxEVT_MENU_OPEN, &cMainFrame::OnMenuOpen, this);
    Bind(wxEVT_CHAR_HOOK, &cMainFrame::OnCharHook, this);
    Bind(wxEVT_IDLE,
         [this](wxIdleEvent& event)
         {
             // Idle events can still arrive between Destroy and the actual deletion of the frame;
             // the ideal lap is left alone then.
             if (!m_Closing)
                 m_Stack->UpdateIdeal(m_Session->IsLegalOnly());
             event.Skip();
         });
    BuildCommands();
    Bind(wxEVT_MENU, &cMainFrame::OnCommand, this, ID_OPEN, ID_HELP_LAST);
    Bind(wxEVT_MENU, &cMainFrame::OnRecentFile, this, ID_RECENT_FIRST, ID_RECENT_LAST);
    Bind(wxEVT_MENU, &cMainFrame::OnCommand, this, ID_EXTRAS_FIRST, ID_EXTRAS_LAST);
    // These ids belong to a submenu whose entries are filled in at run time, so they bypass the
    // command table and go to the menu object.
    Bind(
        wxEVT_MENU, [this](wxCommandEvent& event) { m_ReferenceMenu.Command(event.GetId()); },
        ID_REFERENCE_FIRST, ID_REFERENCE_LAST);

    Bind(EVT_TSC_CLOSEVIEW, &cMainFrame::OnCloseView, this);
    // What concerns only the graphs, the laps in them or the presets goes straight there.
    Bind(EVT_TSC_MOVEGRAPH, &cGraphContainer::OnMoveGraph, m_Graphs);
    Bind(EVT_TSC_SYNCGRAPHS, &cGraphContainer::OnSyncGraphs, m_Graphs);
    Bind(EVT_TSC_EQUALHEIGHTS, &cGraphContainer::OnEqualHeights, m_Graphs);
    Bind(EVT_TSC_PRESET, &cPresets::OnPresetEvent, m_Presets);
    Bind(EVT_TSC_DELETELAP, &cGraphStack::OnDeleteLap, m_Stack.get());
    Bind(EVT_TSC_SHOWLAP, &cGraphStack::OnShowLap, m_Stack.get());
    Bind(EVT_TSC_SETREFERENCE, &cGraphStack::OnSetReference, m_Stack.get());
    Bind(EVT_TSC_SETTRACKCURSORPOS, &cTrackEvents::OnSetTrackCursorPos, m_TrackEvents.get());
    Bind(EVT_TSC_SETTRACKSELECTION, &cTrackEvents::OnSetTrackSelection, m_TrackEvents.get());
    Bind(EVT_TSC_OPENFILE, &cMainFrame::OnOpenFile, this);
    Bind(EVT_TSC_FILELOADED, &cFileIntake::OnFileLoaded, m_Intake.get());
    Bind(EVT_TSC_UPDATELAYOUT, &cMainFrame::OnUpdateLayout, this);
    Bind(EVT_TSC_EXPORTGRAPH, &cMainFrame::OnExportGraph, this);
    Bind(EVT_TSC_FILERENAMED, &cFileIntake::OnFileRenamed, m_Intake.get());
}

// ---------------------------------------------------------------------------------------------
// Building the window and its settings

void cMainFrame::CreatePanes()
{
    using eDock = cPaneTable::eDock;
    // The sectors' statistics ask for the first distance graph before the graphs exist.
    const auto firstDistanceGraph = [this]
    { return m_Graphs != nullptr ? m_Graphs->GetFirstDistanceGraph() : nullptr; };
    m_PaneTable.Add({m_Legend = new cLegend(this), "legend", "Legend", kPrefixLegend, ID_LEGEND,
                     eDock::Right, 2, true});
    m_PaneTable.Add({m_Properties = new cProperties(this), "properties", "Properties", nullptr,
                     ID_PROPERTIES, eDock::Bottom, 0, false});
    m_PaneTable.Add({m_TrackMap = new cTrackMap(this), "trackmap", "Track map", kPrefixTrackMap,
                     ID_TRACKMAP, eDock::Right, 0, true});
    m_PaneTable.Add({m_DrivingLine = new cDrivingLine(this), "drivingline", "Driving line",
                     kPrefixDrivingLine, ID_DRIVINGLINE, eDock::Right, 1, false});
    // The presets save and show a view through these four functions. The graph layout comes from
    // m_Stack, which is not made yet, so they must not be called while the panes are being built.
    cPresets::sView view{[this] { return m_AuiMgr.SavePerspective(); },
                         [this] { return GetGraphsLayout(); },
                         [this](const wxString& perspective, const wxString& graphsLayout)
                         { ShowView(perspective, graphsLayout); },
                         [this] { UpdateAll(); }};
    // No caption and a menu id of 0: the bar is switched by its own command, ID_PRESETSTOOLBAR,
    // and not through the pane lookup in OnCommand.
    m_PaneTable.Add({m_Presets = new cPresets(this, std::move(view)), "presets", wxString(),
                     kPrefixPresets, 0, eDock::TopToolbar, 0, false});
    m_PaneTable.Add({m_Sectors = new cSectors(this, firstDistanceGraph), "sectors", "Sectors",
                     kPrefixSectors, ID_SECTORS, eDock::Bottom, 2, false});
    // No member keeps this pane; the frame reaches it only through the pane table.
    m_PaneTable.Add({new cCorners(this), "corners", "Corners", kPrefixCorners, ID_CORNERS,
                     eDock::Bottom, 3, false});
    m_PaneTable.Add({m_Session = new cSessionPane(this), "session", "Session", kPrefixSession,
                     ID_SESSION, eDock::Bottom, 4, false});
    // From here on the library's log messages go to this pane; those logged earlier in the
    // constructor do not.
    m_PaneTable.Add({m_Log = new cLog(this, m_PaneTable), "log", "Messages", kPrefixMessages,
                     ID_MESSAGES, eDock::Bottom, 1, false});
}

// Needs the panes, the graph stack and the menu bar, so the constructor calls it after all of them
// are made. It also sets the reference kind before the session is restored, which may then add the
// lap to go with it.
void cMainFrame::ApplySettings()
{
    // The help gets the messages pane, so m_Log must be set by now.
    m_Help = std::make_unique<cHelp>(this, m_App.m_AppPath, m_Settings.m_WebPage, m_Log);
    m_MenuBar->Enable(ID_MANUAL, m_Help->HasManual());
    cMgr::GetMgr()->SetSmxFolder(m_Settings.m_SmxFolder);
    cMgr::GetMgr()->SetReference(cReferenceLap::KindFromCode(m_Settings.m_Reference));
    m_PaneTable.SetShown(m_Presets, m_Settings.m_PresetsToolbar);
    SetCrosshair(m_Settings.m_Crosshair);
    SetXRulers(m_Settings.m_XRulers);
    cCarState::s_SpeedInMph = m_Settings.m_SpeedInMph;
    SetStatusBarShown(m_Settings.m_StatusBar);
}

// The layout goes first and the files last, so laps that finish loading find their graphs in
// place. An empty perspective or graph layout leaves the default one standing. The reference lap
// is named before its file is queued, so it can be picked when it arrives.
void cMainFrame::RestoreSession(wxConfigBase* config, const wxString& fileArg)
{
    if (!m_Settings.m_RestoreSession)
        return;
    cSession session;
    session.Read(config, fileArg.empty());
    if (!session.m_Perspective.empty())
        LoadPerspective(session.m_Perspective);
    if (!session.m_Graphs.empty())
        SetGraphsLayout(session.m_Graphs);
    // The lap picked as the reference comes with the session's laps; without them the kind it
    // needs no lap for stands.
    if (fileArg.empty() && !session.m_Reference.empty() &&
        cReferenceLap::KindFromCode(m_Settings.m_Reference) == REFERENCE_LAP)
        cMgr::GetMgr()->PickReferenceWhenLoaded(session.m_Reference);
    // Each file is queued with the colour its lap had, so the laps look the same as in the last
    // session.
    for (std::size_t n = 0; n < session.m_Files.GetCount(); ++n)
        m_Intake->QueueSessionFile(session.m_Files[n], session.GetColour(n));
}

// First copies back the values that are kept outside m_Settings while the program runs, such as
// the speed unit, the reference and whether the status bar exists. A new setting that lives
// elsewhere needs a line here, or its old value is written again. Must run before the docking
// manager is let go, since the perspective and the pane states come from it.
void cMainFrame::WriteSettings(wxConfigBase* config, const wxArrayString& unfinished)
{
    m_Settings.m_Size = GetSize();
    m_Settings.m_PresetsToolbar = m_PaneTable.IsShown(m_Presets);
    m_Settings.m_SpeedInMph = cCarState::s_SpeedInMph;
    m_Settings.m_StatusBar = GetStatusBar() != nullptr;
    m_Settings.m_SmxFolder = cMgr::GetMgr()->GetSmxFolder();
    m_Settings.m_Reference =
        cReferenceLap::KindCode(cMgr::GetMgr()->GetReference().GetChosenKind());
    // The size taken above is that of the window as it stands, even when maximized or iconized;
    // the flag tells Write whether it is an ordinary one.
    m_Settings.Write(config, IsNormalState());
    if (m_Settings.m_RestoreSession)
    {
        cSession session{m_AuiMgr.SavePerspective(), GetGraphsLayout(), {}, {}};
        session.m_Reference = cMgr::GetMgr()->GetReference().GetFile();
        // Load order is kept, so the next start queues the files in the same sequence, with the
        // unfinished ones behind them and without a colour.
        for (const cLap* lap : cMgr::GetMgr()->GetLapsInLoadOrder())
            session.AddFile(lap->GetFileName(), lap->GetColour());
        // Files still on their way belong to the session as much as the laps loaded.
        for (const wxString& name : unfinished)
            session.AddFile(name);
        session.Write(config);
    }
    m_Intake->WriteSettings(config);
    m_Export->WriteSettings(config);
    m_PaneTable.WriteSettings(config);
}

// Whether the bar exists is the state itself: the menu tick, the toggle and the saved setting all
// test GetStatusBar() for null. Merely hiding the bar would leave all three saying it is on.
// Asking for the present state does nothing.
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

// The library calls this from CreateStatusBar and the frame adopts the bar returned, which is how
// the program's own class gets in.
wxStatusBar* cMainFrame::OnCreateStatusBar(int number, long style, wxWindowID id,
                                            const wxString& name)
{
    auto* bar = new cStatusBar(this, id, style, name);
    bar->SetFieldsCount(number);
    return bar;
}

bool cMainFrame::IsNormalState() const
{
    return !IsMaximized() && !IsIconized() && !IsFullScreen();
}

// The order counts. Stopping the intake first makes the list of unfinished files final, so the
// session can keep them. The settings are written while the docking manager can still describe the
// layout. m_Closing is set before UnInit, so that a late UpdateAll returns without touching the
// manager. The close is never vetoed.
void cMainFrame::OnClose(wxCloseEvent& /*event*/)
{
    const wxArrayString unfinished = m_Intake->Stop();
    wxConfigBase* config = m_App.m_Config;
    WriteSettings(config, unfinished);
    // Puts the settings in the store now, without waiting for the config object to be destroyed.
    config->Flush();
    m_Closing = true;
    m_AuiMgr.UnInit();
    Destroy();
    // The frame is deleted at idle time; a close that came from a signal has no later event to
    // get there.
    wxWakeUpIdle();
}

void cMainFrame::OnMove(wxMoveEvent& event)
{
    // The place of a maximized, iconized or full-screen window is not remembered, so the last
    // ordinary one survives.
    if (IsNormalState())
        m_Settings.m_Pos = GetPosition();
    event.Skip();
}

void cMainFrame::OnMenuOpen(wxMenuEvent& event)
{
    // Things such as the shown laps may have changed since the last update, so ticks and greyed
    // entries are set just before the user sees them.
    UpdateMenus();
    event.Skip();
}

void cMainFrame::OnCharHook(wxKeyEvent& event)
{
    // The frame sees every key first, also a key pressed in a pane that floats in a window of its
    // own, out of reach of the menu bar's accelerators: the presets take their digits, and the
    // menu its shortcuts ahead of a table that has uses of its own for some of them. A field the
    // user types into keeps them all.
    if (cMenuKeys::IsTypingField(wxWindow::FindFocus()) ||
        (!m_Presets->ApplyByKey(event) && !RunMenuShortcut(event)))
        event.Skip();
}

bool cMainFrame::RunMenuShortcut(const wxKeyEvent& event)
{
    // The search below runs on the menus themselves, so they are brought up to date first.
    UpdateMenus();
    const int id = cMenuKeys(*m_MenuBar).Find(event);
    if (id < 0)
        return false;
    // The event carries no checked state, unlike a click on a tick item. Commands must therefore
    // work out the new state themselves, as those in BuildCommands do by inverting the current
    // one.
    wxCommandEvent command(wxEVT_MENU, id);
    command.SetEventObject(this);
    // Handled at once, through the same bindings as a click in the menu.
    GetEventHandler()->ProcessEvent(command);
    return true;
}

// ---------------------------------------------------------------------------------------------
// Files

void cMainFrame::OnOpenFile(wxCommandEvent& event)
{
    wxString fileName;
    GetOpenFile(event, fileName);
    m_Intake->QueueFile(fileName, true);
}

// ---------------------------------------------------------------------------------------------
// Graphs and the shared view state

cGraphView* cMainFrame::AddGraph(int kind, int size, bool update)
{
    // With update false the window is not laid out again; the caller must call UpdateAll when its
    // changes are done.
    cGraphView* view = m_Stack->AddGraph(kind, size);
    if (update)
        UpdateAll();
    return view;
}

void cMainFrame::RemoveGraph(int index, bool update)
{
    m_Stack->RemoveGraph(index);
    if (update)
        UpdateAll();
}

void cMainFrame::UpdateAll()
{
    // Events still queued when the window closed find the docking manager gone.
    if (m_Closing)
        return;
    // The bare program name without laps, otherwise followed by " @ " and the track of the first
    // lap. The check for empty guards GetLap(0).
    wxString title = kAppName;
    const cMgr* mgr = cMgr::GetMgr();
    if (!mgr->IsEmpty())
        title << " @ " << mgr->GetLap(0)->GetTrackName();
    SetTitle(title);
    // Changes to a pane's docking info show only after m_AuiMgr.Update, so the caption is set
    // before it.
    m_AuiMgr.GetPane(m_TrackMap).Caption(cTrackMap::GetCaption());
    UpdateMenus();
    m_PaneTable.UpdatePanes();
    m_AuiMgr.Update();
    // The graphs follow the docking update, when the centre pane has its new size.
    m_Graphs->ForEachView([](cGraphView& view) { view.UpdatePane(); });
    m_Graphs->Layout();
    Refresh();
}

// Sets every tick and greyed entry from the current state, never by flipping it, so it may be
// called at any time and as often as needed. A new tick item needs its line here, or its tick can
// drift from the setting. It reads the menu bar, the stack's graphs and the intake, so all must
// exist.
void cMainFrame::UpdateMenus()
{
    m_MenuBar->Enable(ID_RECENT, m_Intake->GetHistory().GetCount() > 0);
    m_MenuBar->Check(ID_CROSSHAIR, m_Settings.m_Crosshair);
    m_PaneTable.CheckMenuItems(m_MenuBar);
    m_MenuBar->Check(ID_FULLSCREEN, IsFullScreen());
    // The built-in presets cannot be deleted.
    m_MenuBar->Enable(ID_DELETEPRESET, m_Presets->GetCount() > m_Presets->GetBuiltInCount());
    m_MenuBar->Check(ID_PRESETSTOOLBAR, m_PaneTable.IsShown(m_Presets));
    m_MenuBar->Check(ID_KMH, !cCarState::s_SpeedInMph);
    m_MenuBar->Check(ID_MPH, cCarState::s_SpeedInMph);
    m_MenuBar->Check(ID_XRULERS, m_Settings.m_XRulers);
    m_MenuBar->Check(ID_STATUSBAR, GetStatusBar() != nullptr);
    m_MenuBar->Check(ID_RESTORESESSION, m_Settings.m_RestoreSession);
    m_MenuBar->Check(ID_FILEDIALOG, m_Settings.m_UseCustomFileDlg);
    m_MenuBar->Enable(ID_EXPORTCSV, !cMgr::GetMgr()->GetShownLaps().empty());
    m_MenuBar->Enable(ID_EXPORTREPORT, !cMgr::GetMgr()->GetShownLaps().empty());
    m_MenuBar->Enable(ID_EXPORTIMAGE, m_Graphs->GetGraphToExport() != nullptr);
    m_Intake->UpdateMenus(m_MenuBar);
    // The submenu is filled again on each call, so its entries follow the current state.
    if (wxMenuItem* reference = m_MenuBar->FindItem(ID_REFERENCE))
        m_ReferenceMenu.Fill(*reference->GetSubMenu());
}

// ---------------------------------------------------------------------------------------------
// Perspectives, graph layouts and presets

void cMainFrame::LoadPerspective(const wxString& perspective)
{
    // The presets bar and the messages pane keep their place whatever the perspective says.
    m_PaneTable.LoadPerspective(perspective, {m_Presets, m_Log});
    // A perspective can hide any pane it names; without this a saved layout could leave the window
    // without its graphs.
    m_AuiMgr.GetPane(m_Graphs).Show();
    // The user can remove every graph, so there may be none to take the focus.
    if (m_Graphs->GetViewCount() > 0)
        m_Graphs->GetView(0)->SetFocus();
}

void cMainFrame::ShowView(const wxString& perspective, const wxString& graphsLayout)
{
    // Docking and graphs change while painting is held back, so the half-changed view is not seen.
    // Each Freeze needs its Thaw, so no return may come between them.
    Freeze();
    LoadPerspective(perspective);
    SetGraphsLayout(graphsLayout);
    Thaw();
    UpdateAll();
}

// ---------------------------------------------------------------------------------------------
// Menu commands: one entry each. The ids between them belong to a menu's range and fall back as
// that menu does (OnCommand).

void cMainFrame::BuildCommands()
{
    // Replaces the whole table. The lambdas capture the frame, which owns the table and so
    // outlives them.
    m_Commands = {
        {ID_OPEN, [this] { m_Intake->OpenFiles(false); }},
        {ID_ADD, [this] { m_Intake->OpenFiles(true); }},
        {ID_CLOSEALL, [this] { CloseAll(); }},
        {ID_EXIT, [this] { Close(true); }},
        {ID_ADDGRAPH, [this] { AddGraph(GRAPHTYPE_Y, kFullProportion, true); }},
        {ID_ADDXYPLOT, [this] { AddGraph(GRAPHTYPE_XY, kFullProportion, true); }},
        {ID_ADDHISTOGRAM, [this] { AddGraph(GRAPHTYPE_H, kFullProportion, true); }},
        {ID_CROSSHAIR, [this] { SetCrosshair(!m_Settings.m_Crosshair); }},
        {ID_FULLSCREEN, [this] { ToggleFullScreen(); }},
        {ID_ZOOMRESET, [this] { m_Stack->ZoomAll(false); }},
        {ID_ZOOMFIT, [this] { m_Stack->ZoomAll(true); }},
        {ID_SAVEPRESET, [this] { m_Presets->SaveCurrentView(); }},
        {ID_DELETEPRESET, [this] { m_Presets->DeleteOne(); }},
        {ID_PRESETSTOOLBAR, [this] { TogglePresetsBar(); }},
        {ID_KMH, [this] { SetSpeedUnit(false); }},
        {ID_MPH, [this] { SetSpeedUnit(true); }},
        {ID_XRULERS, [this] { SetXRulers(!m_Settings.m_XRulers); }},
        {ID_STATUSBAR, [this] { ToggleStatusBar(); }},
        {ID_RESTORESESSION, [this] { m_Settings.m_RestoreSession = !m_Settings.m_RestoreSession; }},
        {ID_FILEDIALOG, [this] { m_Settings.m_UseCustomFileDlg = !m_Settings.m_UseCustomFileDlg; }},
        {ID_MANUAL, [this] { m_Help->ShowManual(); }},
        {ID_WEBPAGE, [this] { m_Help->ShowWebPage(); }},
        {ID_ABOUT, [this] { m_Help->ShowAbout(); }},
        {ID_EXPORTIMAGE, [this] { m_Export->ExportGraph(m_Graphs->GetGraphToExport()); }},
        {ID_EXPORTCSV, [this] { m_Export->ExportLaps(GetSelStart(), GetSelEnd()); }},
        {ID_EXPORTREPORT, [this] { m_Export->ExportReport(); }},
        {ID_MATHCHANNELS, [this] { m_Stack->EditMathChannels(this, m_App.m_Config); }},
    };
    // Has to follow the assignment above, which would throw away entries added before it.
    m_Intake->AddCommands(m_Commands);
}

// Looks for the id in the command table first, then among the panes' menu ids, then in the
// presets' range, where ID_PRESET_FIRST + 2 applies preset 2. An id with a command of its own thus
// wins over the range it lies in.
void cMainFrame::OnCommand(wxCommandEvent& event)
{
    const int id = event.GetId();
    const auto inRange = [id](int first, int last) { return id >= first && id <= last; };
    if (const auto command = m_Commands.find(id); command != m_Commands.end())
    {
        command->second();
        // Some commands, such as ID_RESTORESESSION, only flip a setting; this brings the tick in
        // line with it.
        UpdateMenus();
    }
    else if (cPane* pane = m_PaneTable.FindByMenuId(id))
        m_PaneTable.Toggle(pane);
    else if (inRange(ID_PRESET_FIRST, ID_PRESET_LAST))
        m_Presets->Apply(id - ID_PRESET_FIRST);
    else if (!inRange(ID_OPTIONS_FIRST, ID_OPTIONS_LAST))
        wxFAIL; // ids of the options range without a command of their own are passed over
}

void cMainFrame::ToggleFullScreen()
{
    SetTrackCursorPos(nullptr, -1.0f, true);
    ShowFullScreen(!IsFullScreen(), kFullScreenStyle);
}

void cMainFrame::TogglePresetsBar()
{
    m_PaneTable.SetShown(m_Presets, !m_PaneTable.IsShown(m_Presets));
    UpdateAll();
}

void cMainFrame::ToggleStatusBar()
{
    // No bar means it is to be shown. UpdateAll follows because the room left for the panes
    // changes.
    SetStatusBarShown(GetStatusBar() == nullptr);
    UpdateAll();
}

void cMainFrame::SetSpeedUnit(bool mph)
{
    // The unit is one static value shared by the whole program, and is set before the graphs are
    // told, so that they read the new one.
    cCarState::s_SpeedInMph = mph;
    m_Stack->SpeedUnitChanged();
}

void cMainFrame::OnRecentFile(wxCommandEvent& event)
{
    // The position in the list is the distance from the first id: ID_RECENT_FIRST + 3 opens entry
    // 3. The bound range keeps it from going negative.
    m_Intake->OpenRecent(static_cast<std::size_t>(event.GetId() - ID_RECENT_FIRST));
}

// ---------------------------------------------------------------------------------------------
// Custom events. A lap or view an event names may be gone by the time the event is handled;
// each handler finds it among those it holds, or does nothing.

void cMainFrame::OnCloseView(wxCommandEvent& event)
{
    // The event's view is looked for among the graphs and then among the panes. A graph is
    // removed, while a pane stays in the table and is at most hidden.
    cObjRef<cPane> ref;
    GetCloseView(event, ref);
    for (int i = 0; i < m_Graphs->GetViewCount(); ++i)
        if (ref.Is(m_Graphs->GetView(i)))
        {
            // Returns at once, as the removal changes the list the loop is walking through.
            RemoveGraph(i, true);
            return;
        }
    if (cPane* pane = m_PaneTable.Find(ref))
        m_PaneTable.HideIfFloating(pane);
}

void cMainFrame::OnUpdateLayout(wxCommandEvent& /*event*/)
{
    UpdateAll();
}

void cMainFrame::OnExportGraph(wxCommandEvent& event)
{
    cObjRef<cGraphView> ref;
    GetExportGraph(event, ref);
    // Exports the graph the event names, not the one the menu command would choose; if it is gone,
    // Find gives null and nothing happens.
    if (cGraphView* view = m_Graphs->Find(ref))
        m_Export->ExportGraph(view);
}
