#include "csessionpane.h"

#include "claptimechart.h"
#include "lapdata/ccarstate.h"
#include "lapdata/clap.h"
#include "model/cmgr.h"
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
using sCell = cReportGrid::sCell;
using sLap = cSessionAnalysis::sLap;

constexpr int kGap = 4;
constexpr int kBestWidth = 1100;
constexpr int kBestRows = 12;
const wxColour kFastestBackground(198, 239, 206);
const wxColour kIdealBackground(204, 224, 255);
const wxColour kNotCounted(150, 150, 150);
const wxColour kPickedBackground(255, 236, 160);
const char* const kWaiting = "Working out the session…";

// A time in seconds as the tables give it, or nothing for one that is no number.
wxString Seconds(double seconds, const char* format = "%.3f")
{
    return std::isfinite(seconds) ? wxString::Format(format, seconds) : wxString();
}

// A difference with its sign, a true minus for a negative one; "0.00" never reads "-0.00".
wxString Signed(double value, int decimals)
{
    if (!std::isfinite(value))
        return wxString();
    const wxString digits = wxString::Format("%.*f", decimals, std::fabs(value));
    const bool zero = digits.find_first_not_of("0.") == wxString::npos;
    if (zero)
        return digits;
    return (value < 0.0 ? wxString::FromUTF8("\xe2\x88\x92") : wxString("+")) + digits;
}

wxString LapTime(int ms)
{
    return ms > 0 ? FormatTime(ms) : wxString("no time");
}

sCell Text(const wxString& text, bool right = true, bool bold = false)
{
    return sCell::Text(text, right, bold);
}

// A gain (green) or loss (red), the stronger the larger.
sCell DeltaCell(double delta, double largest)
{
    sCell cell = Text(Signed(delta, 3));
    cell.m_Background = cReportGrid::DeltaBackground(delta, largest);
    return cell;
}

wxString SpeedUnit()
{
    return cCarState::s_SpeedInMph ? "mph" : "km/h";
}

wxArrayString Labels(std::initializer_list<const char*> labels)
{
    wxArrayString out;
    for (const char* label : labels)
        out.push_back(wxString::FromUTF8(label));
    return out;
}
} // namespace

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
    ShowArrived();
    m_Recompute.Ask();
}

void cSessionPane::LapVisibilityChanged(cLap* /*lap*/, bool /*shown*/)
{
    // Whether a lap is shown is no figure of the session: only its mark in the table changes.
    if (m_Analysis)
        FillLapTable();
}

void cSessionPane::LapClosing(const cLap* lap)
{
    m_Job.Forget();
    m_HasAsked = false;
    if (m_Analysis &&
        (lap == nullptr || std::any_of(m_Analysis->GetLaps().begin(), m_Analysis->GetLaps().end(),
                                       [lap](const sLap& row) { return row.m_Lap == lap; })))
    {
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
    m_Recompute.Ask();
}

void cSessionPane::OnLegalOnly(wxCommandEvent& /*event*/)
{
    m_Recompute.Ask();
}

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

void cSessionPane::Recompute()
{
    sKey key = MakeKey();
    if (m_HasAsked && key == m_Asked)
        return;
    m_Asked = key;
    m_HasAsked = true;
    if (key.m_Laps.empty())
    {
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
    if (!m_Analysis)
        m_Summary->SetLabel(wxString::FromUTF8(kWaiting));
    if (!mgr->IsSessionAsked(key))
        m_Job.Ask(key);
}

void cSessionPane::ShowArrived()
{
    if (!m_HasAsked || (m_Analysis && m_ShownKey == m_Asked))
        return;
    std::shared_ptr<const cSessionAnalysis> made = m_Job.Find(m_Asked);
    if (!made)
        made = cMgr::GetMgr()->FindSession(m_Asked);
    if (made)
        Show(std::move(made), m_Asked);
}

void cSessionPane::Show(std::shared_ptr<const cSessionAnalysis> analysis, const sKey& key)
{
    m_Analysis = std::move(analysis);
    m_ShownKey = key;
    const std::size_t groups = m_Analysis->GetGroups().size();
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
    const cSessionAnalysis& a = *m_Analysis;
    if (!a.GetStatus().empty())
    {
        m_Summary->SetLabel(a.GetStatus());
        return;
    }
    const cSessionAnalysis::sSummary& s = a.GetSummary();
    const wxString dot = wxString::FromUTF8(" \xc2\xb7 ");
    const sLap& fastest = a.GetLaps()[static_cast<std::size_t>(s.m_Fastest)];
    wxString text = wxString::Format("Fastest: lap %d, %s, %s", fastest.m_Number,
                                     fastest.m_Lap->GetName(), LapTime(fastest.m_LapTime));
    text << dot << "Ideal: "
         << (s.m_HasIdeal ? FormatTime(static_cast<int>(std::lround(s.m_IdealTime * 1000.0))) +
                                " (" + Signed(s.m_IdealGap, 3) + " s)"
                          : wxString("none"));
    text << dot
         << wxString::Format("Best %zu: %s", s.m_BestMeanCount,
                             FormatTime(static_cast<int>(std::lround(s.m_BestMean * 1000.0))));
    if (s.m_HasSpread)
        text << dot << "SD " << Seconds(s.m_Spread, "%.2f s");
    if (s.m_HasTrend)
        text << dot << "Trend " << Signed(s.m_Trend, 2) << " s/lap";
    text << dot << wxString::Format("%zu laps, %zu legal", s.m_LapCount, s.m_LegalCount);
    m_Summary->SetLabel(text);
}

std::vector<std::size_t> cSessionPane::SortedLaps() const
{
    const std::vector<sLap>& laps = m_Analysis->GetLaps();
    std::vector<std::size_t> order(laps.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    const int col = m_SortColumn;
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
        value = lap.m_Number;
        return true;
    };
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
                         if (col == COL_SHOWN)
                             return false;
                         if (byText)
                         {
                             const int cmp = text(laps[a]).CmpNoCase(text(laps[b]));
                             return m_SortDown ? cmp > 0 : cmp < 0;
                         }
                         double va = 0.0, vb = 0.0;
                         const bool ha = number(laps[a], va), hb = number(laps[b], vb);
                         if (ha != hb)
                             return ha;
                         return m_SortDown ? va > vb : va < vb;
                     });
    return order;
}

void cSessionPane::FillLapTable()
{
    const cSessionAnalysis& a = *m_Analysis;
    std::size_t sectors = 1;
    for (const sLap& lap : a.GetLaps())
        sectors = std::max(sectors, lap.m_Sectors.size());
    wxArrayString columns = Labels({"#", "Shown", "Lap", "Player", "Time", "Gap"});
    for (std::size_t s = 0; s < sectors; ++s)
        columns.push_back(wxString::Format("S%zu", s + 1));
    columns.push_back("Validity");
    columns.push_back("Set-up");
    const bool ideal = a.GetSummary().m_HasIdeal;
    m_Table->Reset(static_cast<int>(a.GetLaps().size()) + (ideal ? 1 : 0), columns);
    m_RowLaps = SortedLaps();
    for (std::size_t row = 0; row < m_RowLaps.size(); ++row)
    {
        const std::size_t index = m_RowLaps[row];
        const sLap& lap = a.GetLaps()[index];
        const bool fastest = static_cast<int>(index) == a.GetSummary().m_Fastest;
        std::vector<sCell> cells = {
            Text(wxString::Format("%d", lap.m_Number)),
            Text(wxString::FromUTF8(lap.m_Lap->IsVisible() ? "\xe2\x97\x8f" : "\xe2\x97\x8b"),
                 false),
            Text(lap.m_Lap->GetName(), false),
            Text(lap.m_Lap->GetPlayer(), false),
            Text(LapTime(lap.m_LapTime)),
            Text(lap.m_HasGap ? Signed(lap.m_Gap, 3) : wxString())};
        for (std::size_t s = 0; s < sectors; ++s)
            cells.push_back(Text(s < lap.m_Sectors.size() && lap.m_Sectors[s] > 0
                                     ? FormatTime(lap.m_Sectors[s])
                                     : wxString()));
        cells.push_back(Text(ValidityName(lap.m_Validity), false));
        sCell group = Text(a.GetGroups()[lap.m_Group].m_Name, false, true);
        group.m_Colour = cLapTimeChart::GroupColour(lap.m_Group);
        cells.push_back(group);
        for (std::size_t c = 0; c < cells.size(); ++c)
        {
            sCell cell = cells[c];
            if (fastest)
            {
                cell.m_Bold = true;
                cell.m_Background = kFastestBackground;
            }
            if (index == m_PickedLap)
                cell.m_Background = kPickedBackground;
            // A lap that does not count stays, greyed.
            if (!lap.m_Counted && c + 1 != cells.size())
                cell.m_Colour = kNotCounted;
            m_Table->SetCell(static_cast<int>(row), static_cast<int>(c), cell);
        }
    }
    m_IdealIsReference = cMgr::GetMgr()->GetReference().GetKind() == REFERENCE_IDEAL;
    if (ideal)
    {
        const int row = static_cast<int>(m_RowLaps.size());
        // Marked as the legend marks the reference lap.
        const wxString name = m_IdealIsReference ? "Ideal lap (reference)" : "Ideal lap";
        sCell cell = Text(name, false, true);
        cell.m_Background = kIdealBackground;
        for (int c = 0; c < m_Table->GetNumberCols(); ++c)
        {
            cell.m_Text =
                c == COL_LAP ? name
                : c == COL_TIME
                    ? FormatTime(static_cast<int>(std::lround(a.GetSummary().m_IdealTime * 1000.0)))
                : c == COL_GAP ? Signed(a.GetSummary().m_IdealGap, 3)
                               : wxString();
            cell.m_Right = c != COL_LAP;
            m_Table->SetCell(row, c, cell);
        }
    }
    m_Table->Finish();
}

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
    m_SortDown = column == m_SortColumn && !m_SortDown;
    m_SortColumn = column;
    if (m_Analysis)
        FillLapTable();
}

void cSessionPane::OnTableClick(wxGridEvent& event)
{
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
    return m_Analysis && m_Analysis->GetSummary().m_HasIdeal &&
           row == static_cast<int>(m_RowLaps.size());
}

void cSessionPane::OnTableLabelClick(wxGridEvent& event)
{
    if (event.GetCol() >= 0)
        SortBy(event.GetCol());
}

// ---------------------------------------------------------------------------------------------
// Consistency, set-ups and the ideal lap

void cSessionPane::FillCorners()
{
    const cSessionAnalysis& a = *m_Analysis;
    m_CoachText.clear();
    for (const wxString& line : a.GetCoach())
        m_CoachText << (m_CoachText.empty() ? "" : "\n") << line;
    WrapCoach();
    const wxString unit = SpeedUnit();
    m_Corners->Reset(static_cast<int>(a.GetCorners().size()),
                     Labels({"Corner", "Best", "Lap", "Mean", "SD", "Mean loss", "Brake SD (m)",
                             ("Apex SD (" + unit + ")").utf8_str()}));
    double largest = 0.0;
    for (const cSessionAnalysis::sCorner& c : a.GetCorners())
        largest = std::max(largest, c.m_MeanLoss);
    for (std::size_t row = 0; row < a.GetCorners().size(); ++row)
    {
        const cSessionAnalysis::sCorner& c = a.GetCorners()[row];
        const sLap& best = a.GetLaps()[c.m_BestLap];
        const sCell cells[] = {
            Text(c.m_Name, false, true),
            Text(Seconds(c.m_Best)),
            Text(wxString::Format("%d %s", best.m_Number, best.m_Lap->GetName()), false),
            Text(Seconds(c.m_Mean)),
            Text(c.m_HasSpread ? Seconds(c.m_Spread) : wxString()),
            DeltaCell(c.m_MeanLoss, largest),
            Text(c.m_HasBrakeSpread ? Seconds(c.m_BrakeSpread, "%.1f") : wxString()),
            Text(c.m_HasMinSpeedSpread
                     ? Seconds(cCarState::ToSpeedUnit(c.m_MinSpeedSpread, cCarState::s_SpeedInMph),
                               "%.1f")
                     : wxString())};
        for (int col = 0; col < static_cast<int>(std::size(cells)); ++col)
            m_Corners->SetCell(static_cast<int>(row), col, cells[col]);
    }
    m_Corners->Finish();
}

void cSessionPane::FillGroups()
{
    const cSessionAnalysis& a = *m_Analysis;
    const auto& groups = a.GetGroups();
    m_Groups->Reset(static_cast<int>(groups.size()),
                    Labels({"Set-up", "Laps", "Fastest", "Best 3", "SD"}));
    m_From->Clear();
    m_To->Clear();
    for (std::size_t g = 0; g < groups.size(); ++g)
    {
        const cSessionAnalysis::sGroup& group = groups[g];
        wxString numbers;
        for (std::size_t lap : group.m_Laps)
            numbers << (numbers.empty() ? "" : ", ") << a.GetLaps()[lap].m_Number;
        sCell name = Text(group.m_Name, false, true);
        name.m_Colour = cLapTimeChart::GroupColour(g);
        const sCell cells[] = {
            name, Text(numbers, false),
            Text(group.m_Fastest >= 0
                     ? wxString::Format(
                           "%s (lap %d)",
                           FormatTime(
                               a.GetLaps()[static_cast<std::size_t>(group.m_Fastest)].m_LapTime),
                           a.GetLaps()[static_cast<std::size_t>(group.m_Fastest)].m_Number)
                     : wxString("no lap counts")),
            Text(group.m_HasBestMean
                     ? FormatTime(static_cast<int>(std::lround(group.m_BestMean * 1000.0)))
                     : wxString()),
            Text(group.m_HasSpread ? Seconds(group.m_Spread) : wxString())};
        for (int col = 0; col < static_cast<int>(std::size(cells)); ++col)
            m_Groups->SetCell(static_cast<int>(g), col, cells[col]);
        m_From->Append(group.m_Name);
        m_To->Append(group.m_Name);
    }
    m_Groups->Finish();
    if (!groups.empty())
    {
        m_From->SetSelection(static_cast<int>(m_CompareFrom));
        m_To->SetSelection(static_cast<int>(m_CompareTo));
    }
}

void cSessionPane::FillComparison()
{
    const cSessionAnalysis& a = *m_Analysis;
    const auto& groups = a.GetGroups();
    if (groups.size() < 2 || m_CompareFrom == m_CompareTo)
    {
        m_Changes->SetLabel(groups.size() < 2 ? "One set-up only: nothing to compare."
                                              : "Pick two set-ups to compare.");
        m_SetupSegments->Reset(0, Labels({"Segment"}));
        m_SetupSegments->Finish();
        return;
    }
    const cSessionAnalysis::sComparison c = a.Compare(m_CompareFrom, m_CompareTo);
    const wxString from = groups[m_CompareFrom].m_Name, to = groups[m_CompareTo].m_Name;
    wxString changes = "From " + from + " to " + to + ":";
    for (const cSetupGroups::sChange& change : c.m_Changes)
        changes << "\n" << change.GetText();
    if (c.m_Changes.empty())
        changes << " no field differs.";
    m_Changes->SetLabel(changes);
    wxArrayString columns = Labels({"Segment"});
    columns.push_back(from);
    columns.push_back(to);
    columns.push_back(wxString::FromUTF8("\xce\x94"));
    m_SetupSegments->Reset(static_cast<int>(c.m_Segments.size()), columns);
    double largest = 0.0;
    for (const cSessionAnalysis::sSegmentDelta& s : c.m_Segments)
        largest = std::max(largest, std::fabs(s.m_Delta));
    for (std::size_t row = 0; row < c.m_Segments.size(); ++row)
    {
        const cSessionAnalysis::sSegmentDelta& s = c.m_Segments[row];
        const sCell cells[] = {Text(s.m_Name, false, true), Text(Seconds(s.m_From)),
                               Text(Seconds(s.m_To)), DeltaCell(s.m_Delta, largest)};
        for (int col = 0; col < 4; ++col)
            m_SetupSegments->SetCell(static_cast<int>(row), col, cells[col]);
    }
    if (c.m_Segments.empty())
        m_Changes->SetLabel(changes + "\n(their fastest laps could not be compared segment by "
                                      "segment)");
    m_SetupSegments->Finish();
}

void cSessionPane::Compare(std::size_t from, std::size_t to)
{
    m_CompareFrom = from;
    m_CompareTo = to;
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
    if (from >= 0 && to >= 0)
        Compare(static_cast<std::size_t>(from), static_cast<std::size_t>(to));
}

void cSessionPane::FillIdeal()
{
    const cSessionAnalysis& a = *m_Analysis;
    const cIdealLap& ideal = a.GetIdeal();
    const auto& segments = ideal.GetSegments();
    m_Ideal->Reset(ideal.IsEmpty() ? 1 : static_cast<int>(segments.size()) + 1,
                   Labels({"Segment", "From (m)", "To (m)", "Time", "Lap"}));
    if (ideal.IsEmpty())
    {
        m_Ideal->SetCell(0, 0, Text(a.GetCornerStatus(), false));
        m_Ideal->Finish();
        return;
    }
    const auto owner = [&a](const cLap* lap)
    {
        for (const sLap& row : a.GetLaps())
            if (row.m_Lap == lap)
                return wxString::Format("%d %s", row.m_Number, lap->GetName());
        return lap->GetName();
    };
    for (std::size_t row = 0; row < segments.size(); ++row)
    {
        const cIdealLap::sSegment& s = segments[row];
        const sCell cells[] = {Text(s.m_Name, false, true), Text(Seconds(s.m_Start, "%.0f")),
                               Text(Seconds(s.m_End, "%.0f")), Text(Seconds(s.m_Time)),
                               Text(owner(s.m_Owner), false)};
        for (int col = 0; col < 5; ++col)
            m_Ideal->SetCell(static_cast<int>(row), col, cells[col]);
    }
    sCell total = Text("Ideal lap", false, true);
    total.m_Background = kIdealBackground;
    m_Ideal->SetCell(static_cast<int>(segments.size()), 0, total);
    total.m_Right = true;
    total.m_Text = FormatTime(static_cast<int>(std::lround(ideal.GetTime() * 1000.0)));
    m_Ideal->SetCell(static_cast<int>(segments.size()), 3, total);
    total.m_Text = Signed(a.GetSummary().m_IdealGap, 3) + " s to the fastest";
    total.m_Right = false;
    m_Ideal->SetCell(static_cast<int>(segments.size()), 4, total);
    m_Ideal->Finish();
}

void cSessionPane::WrapCoach()
{
    // Wrapped to the page's width, which the line then has the height for.
    wxWindow* page = m_Coach->GetParent();
    m_Coach->SetLabel(m_CoachText);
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
    if (!m_CoachText.empty())
        CallAfter([this] { WrapCoach(); });
    event.Skip();
}
