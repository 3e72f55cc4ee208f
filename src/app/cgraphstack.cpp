#include "cgraphstack.h"

#include "cframesettings.h"
#include "cmathchannelsdlg.h"
#include "cviewstate.h"
#include "graphs/cgraphcontainer.h"
#include "graphs/cgraphslayout.h"
#include "graphs/cgraphview.h"
#include "lapdata/clap.h"
#include "model/cmgr.h"
#include "ui/event.h"

#include <vector>

cGraphStack::cGraphStack(cGraphContainer& graphs, cFrameSettings& settings, cViewState& viewState,
                         std::function<void()> relayout)
    : m_Graphs(graphs), m_Settings(settings), m_ViewState(viewState),
      m_Relayout(std::move(relayout))
{
    // Called on the worker: only queued, to run on the main thread. The container outlives the
    // stack, and the worker stops before the stack goes.
    cMgr::GetMgr()->SetMathNotify([this] { m_Graphs.CallAfter([this] { OnMathValues(); }); });
    // The ideal lap that arrives has every view compare again.
    cMgr::GetMgr()->SetSessionNotify([this](std::function<void()> call)
                                   { m_Graphs.CallAfter(std::move(call)); },
                                   [this] { m_Relayout(); });
}

cGraphStack::~cGraphStack()
{
    cMgr::GetMgr()->SetSessionNotify({}, {});
    cMgr::GetMgr()->SetMathNotify(nullptr);
}

void cGraphStack::UpdateIdeal(bool legalOnly)
{
    if (cMgr::GetMgr()->UpdateIdeal(legalOnly))
        m_Relayout();
}

void cGraphStack::OnMathValues()
{
    // The relayout has every view and pane read the values again.
    if (cMgr::GetMgr()->ApplyMathValues())
        m_Relayout();
}

cGraphView* cGraphStack::AddGraph(int kind, int size)
{
    // The view takes the loaded laps itself.
    auto* view = new cGraphView(&m_Graphs, kind);
    m_Graphs.AddView(view, size);
    // Laid out first: the view maps the selection and the cursor onto its own pixels.
    m_Graphs.Layout();
    view->SetCrossHair(m_Settings.m_Crosshair);
    view->ShowXRuler(m_Settings.m_XRulers);
    view->SetTrackSelection(m_ViewState.GetSelStart(), m_ViewState.GetSelEnd());
    view->SetTrackCursorPos(nullptr, m_ViewState.GetTrackCursorPos(), true);
    return view;
}

void cGraphStack::RemoveGraph(int index)
{
    wxASSERT(m_Graphs.GetViewCount() > index);
    // The assertion only reports; this test is what turns away a negative or too large index, also
    // where assertions are compiled out.
    if (index < 0 || index >= m_Graphs.GetViewCount())
        return;
    m_Graphs.RemoveView(m_Graphs.GetView(index));
}

void cGraphStack::SetCrosshair(bool on)
{
    m_Settings.m_Crosshair = on;
    m_Graphs.ForEachView([on](cGraphView& view) { view.SetCrossHair(on); });
}

void cGraphStack::SetXRulers(bool on)
{
    m_Settings.m_XRulers = on;
    m_Graphs.ForEachView([on](cGraphView& view) { view.ShowXRuler(on); });
}

void cGraphStack::ResetZoom()
{
    m_Graphs.ForEachView([](cGraphView& view) { view.ResetZoom(); });
    m_ViewState.SetTrackSelection(0.0f, cMgr::GetMgr()->GetTrackLength());
}

void cGraphStack::ZoomAll(bool fit)
{
    if (fit)
        m_Graphs.ForEachView([](cGraphView& view) { view.Fit(); });
    else
        ResetZoom();
    // The first distance graph reports what it shows now, and every view follows it.
    wxASSERT(m_Graphs.GetViewCount() > 0);
    // The first view may have no distance graph, and then nothing is reported.
    if (m_Graphs.GetViewCount() > 0 && m_Graphs.GetView(0)->GetGraph() != nullptr)
        m_Graphs.GetView(0)->GetGraph()->MarkViewChanged();
}

void cGraphStack::SpeedUnitChanged()
{
    cMgr::GetMgr()->SpeedUnitChanged();
    m_Graphs.ForEachView([](cGraphView& view) { view.UpdatePane(); });
}

void cGraphStack::SetMathChannels(const cMathLibrary& library)
{
    // Taken before the change, while the views' channels still name what they show.
    std::vector<wxString> settings;
    // The settings are matched to the views by position alone, so no view may be added, removed or
    // moved until the second pass below has handed them back.
    m_Graphs.ForEachView([&settings](cGraphView& view) { settings.push_back(view.GetSettings()); });
    cMgr::GetMgr()->SetMathLibrary(library);
    std::size_t n = 0;
    m_Graphs.ForEachView(
        [&settings, &n](cGraphView& view)
        {
            view.SetSettings(settings[n++]);
            view.UpdatePane();
        });
    m_Relayout();
}

void cGraphStack::EditMathChannels(wxWindow* parent, wxConfigBase* config)
{
    // The library the laps' values were computed with: what the dialog leaves unchanged keeps
    // its compiled channels, and the laps the values of those.
    const cMgr* mgr = cMgr::GetMgr();
    std::size_t samples = 0;
    for (const cLap* lap : mgr->GetLapsInLoadOrder())
        samples += lap->GetStateCount();
    if (const std::optional<cMathLibrary> changed = cMathChannelsDlg::EditSettings(
            parent, config, mgr->GetChannels().GetLibrary(), samples))
        SetMathChannels(*changed);
}

wxString cGraphStack::GetLayout() const
{
    return cGraphsLayout::Build(m_Graphs);
}

void cGraphStack::SetLayout(const wxString& layout)
{
    std::vector<cGraphsLayout::sEntry> entries;
    // Parsed in full before any view goes, so a text that cannot be read leaves the present stack
    // as it is.
    if (!cGraphsLayout::Parse(layout, entries))
        return;
    // The views behind move up as the first one goes, so index 0 is right each time.
    while (m_Graphs.GetViewCount() > 0)
        RemoveGraph(0);
    // The stored settings come last, on top of the shared options AddGraph has just applied.
    for (const cGraphsLayout::sEntry& entry : entries)
        AddGraph(entry.m_Type, entry.m_Size)->SetSettings(entry.m_Settings);
    wxASSERT(m_Graphs.GetViewCount() > 0);
}

void cGraphStack::AddLaps(const std::vector<cLap*>& laps)
{
    // A whole batch is new when it is all the manager holds.
    const bool first = cMgr::GetMgr()->GetLapCount() == laps.size();
    m_Graphs.ForEachView(
        [&laps](cGraphView& view)
        {
            for (cLap* lap : laps)
                view.AddLap(lap);
        });
    // The laps are in the manager already. Three laps loaded into an empty manager give 3 == 3, so
    // the whole track is selected; two more give 5 against 2, and the user's selection stays. An
    // empty batch on an empty manager would also compare equal, hence the second test.
    if (first && !laps.empty())
        m_ViewState.SetTrackSelection(0.0f, cMgr::GetMgr()->GetTrackLength());
}

void cGraphStack::RemoveLap(cLap* lap)
{
    m_ViewState.ForEachView([lap](cPane& view) { view.LapClosing(lap); });
    m_Graphs.ForEachView([lap](cGraphView& view) { view.RemoveLap(lap); });
    cMgr::GetMgr()->RemoveLap(lap);
}

void cGraphStack::CloseAll()
{
    if (cMgr::GetMgr()->IsEmpty())
        return;
    m_ViewState.ForEachView([](cPane& view) { view.LapClosing(nullptr); });
    m_Graphs.ForEachView([](cGraphView& view) { view.RemoveAllLaps(); });
    cMgr::GetMgr()->Clear();
    StartOver();
    m_Relayout();
}

void cGraphStack::OnDeleteLap(wxCommandEvent& event)
{
    cObjRef<cLap> ref;
    GetDeleteLap(event, ref);
    cMgr* mgr = cMgr::GetMgr();
    // The event carries a reference rather than a pointer, so a lap deleted while the event was
    // under way is found missing here instead of being used.
    cLap* lap = mgr->Find(ref);
    if (lap == nullptr)
        return;
    RemoveLap(lap);
    if (mgr->IsEmpty())
        StartOver();
    m_Relayout();
}

void cGraphStack::OnShowLap(wxCommandEvent& event)
{
    cObjRef<cLap> ref;
    bool shown = false;
    GetShowLap(event, ref, shown);
    const cMgr* mgr = cMgr::GetMgr();
    // A null reference names every lap.
    cLap* lap = nullptr;
    if (!ref.IsNull())
    {
        lap = mgr->Find(ref);
        if (lap == nullptr)
            return;
        lap->SetVisible(shown);
    }
    else
        for (std::size_t n = 0; n < mgr->GetLapCount(); ++n)
            mgr->GetLap(n)->SetVisible(shown);
    // The lap is still null here when all were changed. This goes to the panes of the view state,
    // not just to the graphs.
    m_ViewState.ForEachView([lap, shown](cPane& view) { view.LapVisibilityChanged(lap, shown); });
}

void cGraphStack::OnSetReference(wxCommandEvent& event)
{
    int kind = REFERENCE_FASTEST;
    cObjRef<cLap> ref;
    GetSetReference(event, kind, ref);
    cMgr* mgr = cMgr::GetMgr();
    cLap* lap = mgr->Find(ref);
    if (!ref.IsNull() && lap == nullptr)
        return;
    mgr->SetReference(kind == REFERENCE_LAP || kind == REFERENCE_IDEAL
                          ? static_cast<eReferenceKind>(kind)
                          : REFERENCE_FASTEST,
                      lap);
    m_Relayout();
}

void cGraphStack::StartOver()
{
    m_ViewState.SetTrackSelection(0.0f, 1.0f);
    m_ViewState.SetTrackCursorPos(nullptr, -1.0f, true);
    // Last, as it sets the selection once more, to the track length the manager gives without
    // laps.
    ResetZoom();
}

