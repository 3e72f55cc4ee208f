/*
 * Shows an analysis of the loaded laps as a lap table, a chart and three tabbed pages, with the
 * analysis worked out in the background. A request at idle time leads to Recompute, which builds a
 * key from the laps, the reference and the legal-only choice, then takes a ready result from the
 * manager or asks the job for one. ShowArrived picks up the result for the key last asked, and
 * Show stores it and refills the widgets from it. The Fill methods read m_Analysis without
 * checking it, so callers test it first. m_Asked and m_ShownKey tell what is wanted from what is
 * on the screen.
 */
#include "csessionpane.h"

#include "claptimechart.h"
#include "lapdata/ccarstate.h"
#include "lapdata/clap.h"
#include "model/cmgr.h"
#include "report/csessiontables.h"
#include "ui/creportgrid.h"
#include "ui/event.h"
#include "ui/settingskeys.h"
#include "util/global.h"

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/config.h>
#include <wx/notebook.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <algorithm>
#include <cmath>

namespace
{
using sLap = cSessionAnalysis::sLap;

constexpr int kGap = 4;
constexpr int kBestWidth = 1100;
constexpr int kBestRows = 12;
// Holds a character outside ASCII, so it has to go through wxString::FromUTF8 before it is shown.
const char* const kWaiting = "Working out the session…";
// A wxString object rather than a literal, because the wxArrayString constructor used in
// FillComparison takes the address of one.
const wxString kSegmentLabel = "Segment";

} // namespace

// The idle recompute counts as stale while nothing has been asked or the current key differs from
// the one last asked. The job hands its calls to CallAfter, so ShowArrived runs from the event
// loop, where widgets may be touched.
cSessionPane::cSessionPane(wxWindow* parent)
    : cPane(parent),
      m_Recompute(
          this, [this] { Recompute(); }, [this] { return !m_HasAsked || MakeKey() != m_Asked; }),
      m_Job([this](std::function<void()> call) { CallAfter(std::move(call)); },
            [this] { ShowArrived(); })
{
    m_LegalOnly = new wxCheckBox(this, wxID_ANY, "Legal laps only");
    m_LegalOnly->SetToolTip("Leave the laps the simulator judged illegal out of every figure");
    m_Summary = new wxStaticText(this, wxID_ANY, wxEmptyString);
    m_Table = new cReportGrid(this);
    m_Chart = new cLapTimeChart(this, [this](std::size_t lap) { PickLap(lap); });
    m_Chart->SetMinSize(wxSize(200, 100));

    m_Book = new wxNotebook(this, wxID_ANY);
    auto* consistency = new wxPanel(m_Book);
    // WrapCoach measures and lays out this text's parent, so it has to stay a direct child of the
    // page.
    m_Coach = new wxStaticText(consistency, wxID_ANY, wxEmptyString);
    m_Corners = new cReportGrid(consistency);
    auto* cs = new wxBoxSizer(wxVERTICAL);
    cs->Add(m_Coach, 0, wxEXPAND | wxALL, kGap);
    cs->Add(m_Corners, 1, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, kGap);
    consistency->SetSizer(cs);
    m_Book->AddPage(consistency, "Consistency");

    auto* setups = new wxPanel(m_Book);
    m_Groups = new cReportGrid(setups);
    m_From = new wxChoice(setups, wxID_ANY);
    m_To = new wxChoice(setups, wxID_ANY);
    m_Changes = new wxStaticText(setups, wxID_ANY, wxEmptyString);
    m_SetupSegments = new cReportGrid(setups);
    auto* pick = new wxBoxSizer(wxHORIZONTAL);
    pick->Add(new wxStaticText(setups, wxID_ANY, "Compare set-up"), 0,
              wxALIGN_CENTER_VERTICAL | wxRIGHT, kGap);
    pick->Add(m_From, 0, wxALIGN_CENTER_VERTICAL);
    pick->Add(new wxStaticText(setups, wxID_ANY, "with"), 0,
              wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT, kGap);
    pick->Add(m_To, 0, wxALIGN_CENTER_VERTICAL);
    auto* left = new wxBoxSizer(wxVERTICAL);
    left->Add(pick, 0, wxBOTTOM, kGap);
    left->Add(m_Groups, 1, wxEXPAND);
    // The groups, what changed between the two compared, and where on the track it told.
    auto* ss = new wxBoxSizer(wxHORIZONTAL);
    ss->Add(left, 3, wxEXPAND | wxALL, kGap);
    ss->Add(m_Changes, 2, wxEXPAND | wxALL, kGap);
    ss->Add(m_SetupSegments, 2, wxEXPAND | wxALL, kGap);
    setups->SetSizer(ss);
    m_Book->AddPage(setups, "Set-ups");

    auto* ideal = new wxPanel(m_Book);
    m_Ideal = new cReportGrid(ideal);
    auto* is = new wxBoxSizer(wxVERTICAL);
    is->Add(m_Ideal, 1, wxEXPAND | wxALL, kGap);
    ideal->SetSizer(is);
    m_Book->AddPage(ideal, "Ideal lap");

    auto* bar = new wxBoxSizer(wxHORIZONTAL);
    bar->Add(m_LegalOnly, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 3 * kGap);
    bar->Add(m_Summary, 1, wxALIGN_CENTER_VERTICAL);
    auto* middle = new wxBoxSizer(wxHORIZONTAL);
    middle->Add(m_Table, 3, wxEXPAND | wxRIGHT, kGap);
    middle->Add(m_Chart, 2, wxEXPAND);
    // A low dock squeezes both halves alike; each table scrolls.
    m_Book->SetMinSize(wxSize(200, 110));
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(bar, 0, wxEXPAND | wxALL, kGap);
    top->Add(middle, 1, wxEXPAND | wxLEFT | wxRIGHT, kGap);
    top->Add(m_Book, 1, wxEXPAND | wxALL, kGap);
    SetSizer(top);
    SetMinSize(wxSize(400, 240));

    m_LegalOnly->Bind(wxEVT_CHECKBOX, &cSessionPane::OnLegalOnly, this);
    m_Table->Bind(wxEVT_GRID_CELL_LEFT_CLICK, &cSessionPane::OnTableClick, this);
    m_Table->Bind(wxEVT_GRID_CELL_LEFT_DCLICK, &cSessionPane::OnTableDoubleClick, this);
    m_Table->Bind(wxEVT_GRID_LABEL_LEFT_CLICK, &cSessionPane::OnTableLabelClick, this);
    m_From->Bind(wxEVT_CHOICE, &cSessionPane::OnCompareChoice, this);
    m_To->Bind(wxEVT_CHOICE, &cSessionPane::OnCompareChoice, this);
    Bind(wxEVT_SIZE, &cSessionPane::OnSize, this);
    m_Recompute.Ask();
}

cSessionPane::~cSessionPane() = default;

// Asks for the height of 2 * 12 + 6 = 30 table rows, which leaves room for the upper tables and
// the notebook below them.
wxSize cSessionPane::DoGetBestSize() const
{
    return wxSize(kBestWidth, (2 * kBestRows + 6) * m_Table->GetDefaultRowSize());
}

// ---------------------------------------------------------------------------------------------
// What the frame tells every pane

void cSessionPane::UpdatePane()
{
    // The ideal lap's row says whether it is the reference, which changes no figure.
    if (m_Analysis &&
        m_IdealIsReference != (cMgr::GetMgr()->GetReference().GetKind() == REFERENCE_IDEAL))
        FillLapTable();
    // A result the manager was already making does not come through this pane's own job, so each
    // update looks whether it has arrived.
    ShowArrived();
    m_Recompute.Ask();
}

void cSessionPane::LapVisibilityChanged(cLap* /*lap*/, bool /*shown*/)
{
    // Whether a lap is shown is no figure of the session: only its mark in the table changes.
    if (m_Analysis)
        FillLapTable();
}

// Must run while the lap still exists: the analysis holds plain lap pointers that the table code
// dereferences. A null lap drops the analysis whatever laps it holds.
void cSessionPane::LapClosing(const cLap* lap)
{
    m_Job.Forget();
    // Without this Recompute would return early if the key came out equal to the one asked before,
    // and the forgotten job would never be asked again.
    m_HasAsked = false;
    if (m_Analysis &&
        (lap == nullptr || std::any_of(m_Analysis->GetLaps().begin(), m_Analysis->GetLaps().end(),
                                       [lap](const sLap& row) { return row.m_Lap == lap; })))
    {
        // The chart was given a raw pointer to the analysis, so it lets go before the analysis is
        // released.
        m_Chart->SetAnalysis(nullptr);
        m_Analysis.reset();
    }
    m_Recompute.Ask();
}

void cSessionPane::ReadSettings(wxConfigBase* config, const wxString& prefix)
{
    SetLegalOnly(config->ReadBool(prefix + kSuffixLegalOnly, false));
}

void cSessionPane::WriteSettings(wxConfigBase* config, const wxString& prefix)
{
    config->Write(prefix + kSuffixLegalOnly, IsLegalOnly());
}

bool cSessionPane::IsLegalOnly() const
{
    return m_LegalOnly->GetValue();
}

void cSessionPane::SetLegalOnly(bool legalOnly)
{
    m_LegalOnly->SetValue(legalOnly);
    // Setting a wxCheckBox from code sends no event, so OnLegalOnly does not run and the request
    // is made here.
    m_Recompute.Ask();
}

void cSessionPane::OnLegalOnly(wxCommandEvent& /*event*/)
{
    m_Recompute.Ask();
}

// Compares with the key of what is shown, not of what was asked, so the answer stays false while a
// new analysis is still on its way.
bool cSessionPane::IsUpToDate() const
{
    return m_Analysis && MakeKey() == m_ShownKey;
}

// ---------------------------------------------------------------------------------------------
// The analysis, away from the window's thread

cSessionPane::sKey cSessionPane::MakeKey() const
{
    const cMgr* mgr = cMgr::GetMgr();
    return cSessionJob::MakeKey(mgr->GetLapsInLoadOrder(), mgr->GetReferenceLap(), IsLegalOnly());
}

// Asks at most once for each change of key. The key is stored before any result is looked for,
// since ShowArrived uses it to find the right one.
void cSessionPane::Recompute()
{
    sKey key = MakeKey();
    if (m_HasAsked && key == m_Asked)
        return;
    m_Asked = key;
    m_HasAsked = true;
    if (key.m_Laps.empty())
    {
        // With no laps there is nothing to wait for: an empty analysis is made on the spot, which
        // also clears the tables of what they showed before.
        auto empty = std::make_shared<cSessionAnalysis>();
        empty->Compute({}, {});
        Show(empty, key);
        return;
    }
    // The ideal lap as the reference is made of the same analysis: the manager's, made or on its
    // way, is not worked out twice.
    const cMgr* mgr = cMgr::GetMgr();
    if (std::shared_ptr<const cSessionAnalysis> made = mgr->FindSession(key))
    {
        Show(std::move(made), key);
        return;
    }
    // The waiting text appears just when there is nothing to show; otherwise the previous figures
    // stay until the new ones replace them.
    if (!m_Analysis)
        m_Summary->SetLabel(wxString::FromUTF8(kWaiting));
    // When the manager is already working on this key no second job is started, and ShowArrived
    // fetches the manager's result later.
    if (!mgr->IsSessionAsked(key))
        m_Job.Ask(key);
}

void cSessionPane::ShowArrived()
{
    // Nothing to do before the first request, or when the analysis asked for is already shown.
    // This makes repeated calls cheap.
    if (!m_HasAsked || (m_Analysis && m_ShownKey == m_Asked))
        return;
    std::shared_ptr<const cSessionAnalysis> made = m_Job.Find(m_Asked);
    if (!made)
        made = cMgr::GetMgr()->FindSession(m_Asked);
    // Results are looked up by the last key asked, so one for an older key is not shown. If
    // neither source has it yet, the pane stays as it is.
    if (made)
        Show(std::move(made), m_Asked);
}

void cSessionPane::Show(std::shared_ptr<const cSessionAnalysis> analysis, const sKey& key)
{
    m_Analysis = std::move(analysis);
    m_ShownKey = key;
    const std::size_t groups = m_Analysis->GetGroups().size();
    // The user's pair survives a new analysis as long as both indices still exist. Picks 0 and 3
    // with three groups left fall back to the default pair; if there is none, both become 0 and
    // FillComparison shows a message instead.
    if (!m_ComparePicked || m_CompareFrom >= groups || m_CompareTo >= groups)
    {
        m_ComparePicked = false;
        if (!m_Analysis->GetDefaultComparison(m_CompareFrom, m_CompareTo))
            m_CompareFrom = m_CompareTo = 0;
    }
    m_Chart->SetAnalysis(m_Analysis.get());
    FillSummary();
    FillLapTable();
    FillCorners();
    FillGroups();
    FillComparison();
    FillIdeal();
    Layout();
}

// Turns an index of the analysis into a lap that may be changed. The stored pointer is merely
// compared with the manager's loaded laps, never dereferenced, so a lap no longer loaded gives
// null.
cLap* cSessionPane::LoadedLap(std::size_t lap) const
{
    if (!m_Analysis || lap >= m_Analysis->GetLaps().size())
        return nullptr;
    const cLap* wanted = m_Analysis->GetLaps()[lap].m_Lap;
    cMgr* mgr = cMgr::GetMgr();
    for (std::size_t n = 0; n < mgr->GetLapCount(); ++n)
        if (mgr->GetLap(n) == wanted)
            return mgr->GetLap(n);
    return nullptr;
}

// ---------------------------------------------------------------------------------------------
// The summary and the lap table

void cSessionPane::FillSummary()
{
    m_Summary->SetLabel(cSessionTables::Summary(*m_Analysis));
}

// Returns indices into the analysis's laps in display order; the analysis itself is not reordered.
// The sort is stable, so laps that compare equal keep the analysis's order.
std::vector<std::size_t> cSessionPane::SortedLaps() const
{
    const std::vector<sLap>& laps = m_Analysis->GetLaps();
    std::vector<std::size_t> order(laps.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    const int col = m_SortColumn;
    // The last two columns are the validity and the set-up name; what lies between COL_FIRSTSECTOR
    // and them are sectors.
    const int sectorCount = m_Table->GetNumberCols() - COL_FIRSTSECTOR - 2;
    // A lap without the figure sorts after every lap with it, either way.
    const auto number = [&](const sLap& lap, double& value)
    {
        if (col == COL_TIME || col == COL_GAP)
        {
            value = col == COL_TIME ? lap.m_LapTime : lap.m_Gap;
            return col == COL_TIME ? lap.m_LapTime > 0 : lap.m_HasGap;
        }
        const int sector = col - COL_FIRSTSECTOR;
        if (sector >= 0 && sector < sectorCount)
        {
            const std::size_t s = static_cast<std::size_t>(sector);
            value = s < lap.m_Sectors.size() ? lap.m_Sectors[s] : 0.0;
            return s < lap.m_Sectors.size() && lap.m_Sectors[s] > 0;
        }
        // A numeric column that is neither a time, a gap nor a sector sorts by lap number, which
        // each lap has.
        value = lap.m_Number;
        return true;
    };
    // Reads names through m_Lap, which is why LapClosing drops an analysis that contains the
    // closing lap.
    const auto text = [&](const sLap& lap) -> wxString
    {
        if (col == COL_LAP)
            return lap.m_Lap->GetName();
        if (col == COL_PLAYER)
            return lap.m_Lap->GetPlayer();
        if (col == COL_FIRSTSECTOR + sectorCount)
            return ValidityName(lap.m_Validity);
        if (col == COL_FIRSTSECTOR + sectorCount + 1)
            return m_Analysis->GetGroups()[lap.m_Group].m_Name;
        return wxString();
    };
    const bool byText = col == COL_LAP || col == COL_PLAYER || col >= COL_FIRSTSECTOR + sectorCount;
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b)
                     {
                         // Treating all laps as equal here leaves them in the analysis's order,
                         // whichever direction is set.
                         if (col == COL_SHOWN)
                             return false;
                         if (byText)
                         {
                             const int cmp = text(laps[a]).CmpNoCase(text(laps[b]));
                             return m_SortDown ? cmp > 0 : cmp < 0;
                         }
                         double va = 0.0, vb = 0.0;
                         const bool ha = number(laps[a], va), hb = number(laps[b], vb);
                         // Decided before the direction is looked at. Times 92.1, 0 and 91.5 give
                         // 91.5, 92.1, 0 upwards and 92.1, 91.5, 0 downwards.
                         if (ha != hb)
                             return ha;
                         return m_SortDown ? va > vb : va < vb;
                     });
    return order;
}

void cSessionPane::FillLapTable()
{
    // The row order is stored along with each filling, because clicks and GetLapRow translate
    // between rows and laps through it.
    m_RowLaps = SortedLaps();
    m_IdealIsReference = cMgr::GetMgr()->GetReference().GetKind() == REFERENCE_IDEAL;
    m_Table->Fill(
        cSessionTables::Laps(*m_Analysis, m_RowLaps, m_PickedLap, true, m_IdealIsReference));
}

// Rows outside the lap rows, such as a header's -1 or the ideal lap's row, give kNoLap.
std::size_t cSessionPane::GetRowLap(int row) const
{
    return row >= 0 && static_cast<std::size_t>(row) < m_RowLaps.size()
               ? m_RowLaps[static_cast<std::size_t>(row)]
               : kNoLap;
}

int cSessionPane::GetLapRow(std::size_t lap) const
{
    const auto it = std::find(m_RowLaps.begin(), m_RowLaps.end(), lap);
    return it != m_RowLaps.end() ? static_cast<int>(it - m_RowLaps.begin()) : -1;
}

// The pick is stored even without an analysis, so that the next filling marks it. The row is
// looked up after the refill, which rebuilds the row order.
void cSessionPane::PickLap(std::size_t lap)
{
    m_PickedLap = lap;
    if (!m_Analysis)
        return;
    FillLapTable();
    if (const int row = GetLapRow(lap); row >= 0)
        m_Table->MakeCellVisible(row, COL_LAP);
}

void cSessionPane::SortBy(int column)
{
    // A click on the current sort column flips the direction; another column starts ascending.
    // This must be worked out before m_SortColumn is overwritten.
    m_SortDown = column == m_SortColumn && !m_SortDown;
    m_SortColumn = column;
    if (m_Analysis)
        FillLapTable();
}

void cSessionPane::OnTableClick(wxGridEvent& event)
{
    // Posts the opposite of the lap's present visibility, so a click on a shown lap hides it. The
    // ideal lap's row does nothing here.
    if (cLap* lap = LoadedLap(GetRowLap(event.GetRow())))
        PostShowLap(lap, !lap->IsVisible());
    event.Skip();
}

void cSessionPane::OnTableDoubleClick(wxGridEvent& event)
{
    // The first click of the two showed or hid the lap; the reference is shown.
    if (cLap* lap = LoadedLap(GetRowLap(event.GetRow())))
    {
        PostShowLap(lap, true);
        PostSetReference(REFERENCE_LAP, cObjRef<cLap>::Of(lap));
    }
    else if (IsIdealRow(event.GetRow()))
        PostSetReference(REFERENCE_IDEAL, cObjRef<cLap>());
}

bool cSessionPane::IsIdealRow(int row) const
{
    // The ideal lap follows directly after the laps: with 8 laps in rows 0 to 7 it is row 8.
    return m_Analysis && m_Analysis->GetSummary().m_HasIdeal &&
           row == static_cast<int>(m_RowLaps.size());
}

void cSessionPane::OnTableLabelClick(wxGridEvent& event)
{
    // A click on a row label or the corner carries column -1 and must not change the sorting.
    if (event.GetCol() >= 0)
        SortBy(event.GetCol());
}

// ---------------------------------------------------------------------------------------------
// Consistency, set-ups and the ideal lap

void cSessionPane::FillCorners()
{
    // The unwrapped text is kept apart from the label, since wrapping puts line breaks into the
    // label.
    m_CoachText = cSessionTables::Coach(*m_Analysis);
    WrapCoach();
    m_Corners->Fill(cSessionTables::Corners(*m_Analysis));
}

void cSessionPane::FillGroups()
{
    const auto& groups = m_Analysis->GetGroups();
    m_Groups->Fill(cSessionTables::Groups(*m_Analysis));
    m_From->Clear();
    m_To->Clear();
    for (const cSessionAnalysis::sGroup& group : groups)
    {
        m_From->Append(group.m_Name);
        m_To->Append(group.m_Name);
    }
    if (!groups.empty())
    {
        // Emptying the choices lost their selection, so it is set again from the stored pair.
        // Setting it from code sends no choice event, so this does not lead back into Compare.
        m_From->SetSelection(static_cast<int>(m_CompareFrom));
        m_To->SetSelection(static_cast<int>(m_CompareTo));
    }
}

void cSessionPane::FillComparison()
{
    const cSessionAnalysis& a = *m_Analysis;
    const auto& groups = a.GetGroups();
    // Two equal indices also stand for "no default pair", as set in Show.
    if (groups.size() < 2 || m_CompareFrom == m_CompareTo)
    {
        m_Changes->SetLabel(groups.size() < 2 ? "One set-up only: nothing to compare."
                                              : "Pick two set-ups to compare.");
        // Leaves a table with its one heading and no rows, so segments of an earlier comparison do
        // not linger.
        m_SetupSegments->Reset(0, wxArrayString(1, &kSegmentLabel));
        m_SetupSegments->Finish();
        return;
    }
    const cSessionAnalysis::sComparison c = a.Compare(m_CompareFrom, m_CompareTo);
    m_Changes->SetLabel(cSessionTables::Changes(a, c));
    m_SetupSegments->Fill(cSessionTables::Segments(a, c));
}

void cSessionPane::Compare(std::size_t from, std::size_t to)
{
    m_CompareFrom = from;
    m_CompareTo = to;
    // Marks the pair as the user's, so Show keeps it for later analyses while its indices remain
    // valid.
    m_ComparePicked = true;
    if (m_Analysis)
    {
        FillGroups();
        FillComparison();
    }
}

void cSessionPane::OnCompareChoice(wxCommandEvent& /*event*/)
{
    const int from = m_From->GetSelection(), to = m_To->GetSelection();
    // An empty choice reports -1, which must not be cast to an unsigned index.
    if (from >= 0 && to >= 0)
        Compare(static_cast<std::size_t>(from), static_cast<std::size_t>(to));
}

void cSessionPane::FillIdeal()
{
    m_Ideal->Fill(cSessionTables::Ideal(*m_Analysis));
}

void cSessionPane::WrapCoach()
{
    // Wrapped to the page's width, which the line then has the height for.
    wxWindow* page = m_Coach->GetParent();
    // Starts again from the unwrapped text; otherwise breaks made for a narrow page would remain
    // after it widens.
    m_Coach->SetLabel(m_CoachText);
    // A page 500 wide wraps at 492, leaving the gap on both sides; the floor of 200 keeps a page
    // not yet laid out from wrapping to slivers.
    m_Coach->Wrap(std::max(200, page->GetClientSize().x - 2 * kGap));
    page->Layout();
}

wxString cSessionPane::GetSummaryText() const
{
    return m_Summary->GetLabel();
}

wxString cSessionPane::GetCoachText() const
{
    return m_CoachText;
}

wxString cSessionPane::GetChangesText() const
{
    return m_Changes->GetLabel();
}

void cSessionPane::OnSize(wxSizeEvent& event)
{
    // Put off until this event has been handled, because the page gets its new width from the
    // layout that Skip lets run.
    if (!m_CoachText.empty())
        CallAfter([this] { WrapCoach(); });
    event.Skip();
}
