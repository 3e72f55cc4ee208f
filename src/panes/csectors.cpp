#include "csectors.h"

#include "ui/event.h"
#include "ui/settingskeys.h"
#include "ui/creportgrid.h"
#include "graphs/cgraph_y.h"
#include "graphs/cgraphview.h"
#include "lapdata/ccarstate.h"
#include "lapdata/clap.h"
#include "lapdata/clapclock.h"
#include "model/cmgr.h"
#include "analysis/cselectionstats.h"
#include "util/global.h"

#include <wx/choice.h>
#include <wx/config.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>

#include <algorithm>
#include <cmath>

namespace
{
using sCell = cReportGrid::sCell;

// The best of a column, and how much a cell lost against it: the more, the redder, the
// largest loss of the table at full strength, so that the stretch where the time went stands out.
const wxColour kBestBackground(198, 239, 206);
constexpr int kMaxLossTint = 110;
// The pane asks for room for this many laps in its stacked tables; more scroll.
constexpr int kBestSizeLaps = 6;
constexpr int kBestWidth = 1000;

enum
{
    ID_MINICOUNT = wxID_HIGHEST + 1,
    ID_MINIMODE
};

// A number with the decimals given, never "-0.0": a value that rounds to nothing has no sign.
wxString Fixed(double value, int decimals)
{
    wxString text = wxString::Format("%.*f", decimals, value);
    if (text.StartsWith("-") && text.find_first_not_of("-0.") == wxString::npos)
        text.erase(0, 1);
    return text;
}

wxString Seconds(double seconds)
{
    return Fixed(seconds, 3);
}

wxString Gap(double seconds)
{
    return wxString::Format("%+.3f", seconds);
}

// A mini-sector time or loss, or nothing where there is none.
wxString MiniSeconds(double seconds, bool gap = false)
{
    if (seconds == cSectorTimes::kNoMiniTime)
        return wxString();
    return gap ? Gap(seconds) : Seconds(seconds);
}

wxString Millis(int ms)
{
    return ms == cSectorTimes::kNoTime ? wxString() : FormatTime(ms);
}

// A lap's name in its colour, left aligned.
sCell NameCell(const cLap& lap)
{
    sCell cell;
    cell.m_Text = lap.GetName();
    cell.m_Colour = lap.GetColour();
    cell.m_Right = false;
    return cell;
}

sCell LabelCell(const wxString& text)
{
    sCell cell;
    cell.m_Text = text;
    cell.m_Bold = true;
    cell.m_Right = false;
    return cell;
}

// A time cell: the best of its column in bold on green; a loss tints it red, at full strength
// for the largest loss of the column.
sCell TimeCell(const wxString& text, bool best, double loss = 0.0, double maxLoss = 0.0)
{
    sCell cell;
    cell.m_Text = text;
    if (best)
    {
        cell.m_Bold = true;
        cell.m_Background = kBestBackground;
    }
    else if (maxLoss > 0.0 && loss > 0.0)
    {
        const int tint =
            static_cast<int>(std::lround(kMaxLossTint * std::min(1.0, loss / maxLoss)));
        cell.m_Background = wxColour(255, static_cast<unsigned char>(255 - tint),
                                     static_cast<unsigned char>(255 - tint));
    }
    return cell;
}

// As many decimals as a value of that size shows usefully.
wxString Value(double value, double magnitude)
{
    const int decimals = magnitude >= 1000 ? 0 : magnitude >= 100 ? 1 : magnitude >= 10 ? 2 : 3;
    return Fixed(value, decimals);
}

// The time a lap took through the selection, by its samples' clock. Over the whole lap that
// clock's span need not be the lap time the file gives, which the sector table shows (the first
// sample's time is only estimated, and the samples are taken to be exactly 10 ms apart): where
// the two differ as shown, the cell says which one it is.
wxString StretchTime(double seconds, const cLap& lap, bool wholeLap)
{
    const wxString time = Seconds(seconds);
    const int lapTime = lap.GetClockLapTime();
    if (!wholeLap || lapTime == cLapClock::kNoTime || time == Seconds(lapTime / 1000.0))
        return time;
    return time + " by samples";
}

std::vector<const cLap*> AllLaps()
{
    std::vector<const cLap*> laps;
    const cMgr* mgr = cMgr::GetMgr();
    for (std::size_t n = 0; n < mgr->GetLapCount(); ++n)
        laps.push_back(mgr->GetLap(n));
    return laps;
}
} // namespace

cSectors::cSectors(wxWindow* parent, tFirstGraph firstGraph)
    : cPane(parent), m_FirstGraph(std::move(firstGraph)),
      m_Recompute(
          this, [this] { Recompute(); },
          [this] { return m_TablesKey != cReadKey(AllLaps()) || !(MakeStatsKey() == m_StatsKey); })
{
    BuildLayout();
    m_Recompute.Ask();
    Bind(wxEVT_SPINCTRL, &cSectors::OnMiniCount, this, ID_MINICOUNT);
    Bind(wxEVT_CHOICE, &cSectors::OnMiniMode, this, ID_MINIMODE);
    m_MiniGrid->Bind(wxEVT_GRID_CELL_LEFT_CLICK, &cSectors::OnMiniClick, this);
    m_MiniGrid->Bind(wxEVT_GRID_LABEL_LEFT_CLICK, &cSectors::OnMiniClick, this);
}

void cSectors::BuildLayout()
{
    m_SectorGrid = new cReportGrid(this);
    m_MiniGrid = new cReportGrid(this);
    m_StatsGrid = new cReportGrid(this);
    m_MiniCount = new wxSpinCtrl(this, ID_MINICOUNT, wxEmptyString, wxDefaultPosition,
                                 wxDefaultSize, wxSP_ARROW_KEYS, cSectorTimes::kMinMiniSectors,
                                 cSectorTimes::kMaxMiniSectors, cSectorTimes::kDefaultMiniSectors);
    m_MiniMode = new wxChoice(this, ID_MINIMODE);
    m_MiniMode->Append("Times");
    m_MiniMode->Append("Losses");
    m_MiniMode->SetSelection(0);
    m_StatsTitle = new wxStaticText(this, wxID_ANY, wxEmptyString);
    m_LeftOut = new wxStaticText(this, wxID_ANY, wxEmptyString);

    auto* miniBar = new wxBoxSizer(wxHORIZONTAL);
    miniBar->Add(new wxStaticText(this, wxID_ANY, "Mini-sectors"), 0,
                 wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
    miniBar->Add(m_MiniCount, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
    miniBar->Add(m_MiniMode, 0, wxALIGN_CENTER_VERTICAL);

    // The two tables of one row per lap side by side; the mini-sectors, which may be many, below
    // them across the whole width.
    auto* stats = new wxBoxSizer(wxVERTICAL);
    stats->Add(m_StatsTitle, 0, wxBOTTOM, 2);
    stats->Add(m_StatsGrid, 1, wxEXPAND);
    auto* sectors = new wxBoxSizer(wxVERTICAL);
    sectors->Add(m_SectorGrid, 1, wxEXPAND);
    sectors->Add(m_LeftOut, 0, wxTOP, 2);
    auto* tables = new wxBoxSizer(wxHORIZONTAL);
    tables->Add(sectors, 3, wxEXPAND | wxRIGHT, 8);
    tables->Add(stats, 2, wxEXPAND);
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(tables, 1, wxEXPAND | wxALL, 4);
    top->Add(miniBar, 0, wxLEFT | wxRIGHT, 4);
    top->Add(m_MiniGrid, 1, wxEXPAND | wxALL, 4);
    SetSizer(top);
    SetMinSize(wxSize(300, 150));
}

wxSize cSectors::DoGetBestSize() const
{
    const int laps = std::min(static_cast<int>(cMgr::GetMgr()->GetLapCount()), kBestSizeLaps);
    const int row = m_SectorGrid->GetDefaultRowSize();
    // Two rows of tables, each with its column labels (two lines high for the mini-sectors) and
    // its row of bests, the mini-sectors' controls between them, and the margins.
    return wxSize(kBestWidth, (2 * laps + 7) * row + 20);
}

// ---------------------------------------------------------------------------------------------
// What the frame tells every pane: only marks; the tables are made at idle time.

void cSectors::UpdatePane()
{
    m_TablesDirty = true;
    m_StatsDirty = true;
    m_Recompute.Ask();
}

void cSectors::LapVisibilityChanged(cLap* /*lap*/, bool /*shown*/)
{
    m_StatsDirty = true;
    m_Recompute.Ask();
}

void cSectors::SetTrackCursorPos(cGraphView* source, float /*distance*/, bool /*recentre*/)
{
    // Called for every move of the mouse over a graph: nothing more than noting the graph.
    if (source != nullptr && source->GetType() == GRAPHTYPE_Y && source->GetGraph() != nullptr)
        m_Source = source;
}

void cSectors::SetTrackSelection(float start, float end)
{
    m_SelStart = std::min(start, end);
    m_SelEnd = std::max(start, end);
    m_StatsDirty = true;
    m_Recompute.Ask();
}

void cSectors::ReadSettings(wxConfigBase* config, const wxString& prefix)
{
    SetMiniCount(static_cast<int>(
        config->ReadLong(prefix + kSuffixMiniSectors, cSectorTimes::kDefaultMiniSectors)));
    ShowLosses(config->ReadBool(prefix + kSuffixMiniLosses, false));
}

void cSectors::WriteSettings(wxConfigBase* config, const wxString& prefix)
{
    config->Write(prefix + kSuffixMiniSectors, GetMiniCount());
    config->Write(prefix + kSuffixMiniLosses, IsShowingLosses());
}

int cSectors::GetMiniCount() const
{
    return m_MiniCount->GetValue();
}

void cSectors::SetMiniCount(int count)
{
    m_MiniCount->SetValue(
        std::clamp(count, cSectorTimes::kMinMiniSectors, cSectorTimes::kMaxMiniSectors));
    m_TablesDirty = true;
    m_Recompute.Ask();
}

bool cSectors::IsShowingLosses() const
{
    return m_MiniMode->GetSelection() == 1;
}

void cSectors::ShowLosses(bool losses)
{
    m_MiniMode->SetSelection(losses ? 1 : 0);
    m_TablesDirty = true;
    m_Recompute.Ask();
}

wxString cSectors::GetStatsTitle() const
{
    return m_StatsTitle->GetLabel();
}

wxString cSectors::GetLeftOutNote() const
{
    return m_LeftOut->IsShown() ? m_LeftOut->GetLabel() : wxString();
}

// ---------------------------------------------------------------------------------------------
// Filling the tables

void cSectors::Recompute()
{
    if (m_TablesKey != cReadKey(AllLaps()))
        m_TablesDirty = true;
    if (!(MakeStatsKey() == m_StatsKey))
        m_StatsDirty = true;
    if (m_TablesDirty || m_StatsDirty)
        UpdateNow();
}

void cSectors::UpdateNow()
{
    const bool empty = cMgr::GetMgr()->IsEmpty();
    // With no lap there is nothing to show, not even empty tables.
    for (wxWindow* child : GetChildren())
        child->Show(!empty);
    if (m_TablesDirty)
    {
        const std::vector<const cLap*> laps = AllLaps();
        m_TablesKey = cReadKey(laps);
        m_Times.Compute(laps, cMgr::GetMgr()->GetTrackLength(), GetMiniCount());
        FillSectors();
        FillMinis();
    }
    if (m_StatsDirty)
        FillStats();
    // Shown only while some lap is left out, so that it takes no room otherwise.
    m_LeftOut->Show(!empty && !m_Times.GetLeftOut().empty());
    m_TablesDirty = m_StatsDirty = false;
    Layout();
}

void cSectors::FillSectors()
{
    // Only the laps whose sectors are compared have rows; the others are named below the table.
    wxString leftOut;
    for (const cLap* lap : m_Times.GetLeftOut())
        leftOut << (leftOut.empty() ? "" : ", ") << lap->GetName();
    m_LeftOut->SetLabel(
        leftOut.empty() ? wxString() : "Left out, their splits are laid out otherwise: " + leftOut);
    std::vector<const cSectorTimes::sLap*> laps;
    for (const cSectorTimes::sLap& row : m_Times.GetLaps())
        if (row.m_Compared)
            laps.push_back(&row);
    const int sectors = m_Times.GetSectorCount();
    wxArrayString columns;
    columns.Add("Lap");
    columns.Add("Lap time");
    for (int s = 0; s < sectors; ++s)
        columns.Add(wxString::Format("S%d", s + 1));
    // The gaps are to the window's reference lap, which the column names; without a lap time it
    // gives no gaps.
    const cLap* reference = cMgr::GetMgr()->GetReferenceLap();
    const int referenceTime =
        reference != nullptr ? reference->GetClockLapTime() : cSectorTimes::kNoTime;
    columns.Add(reference != nullptr ? "Gap to\n" + reference->GetName() : wxString("Gap"));
    const int rows = static_cast<int>(laps.size());
    m_SectorGrid->Reset(laps.empty() ? 0 : rows + 1, columns);
    if (laps.empty())
        return;

    const int bestLap = m_Times.GetBestLapTime();
    const int gapCol = sectors + 2;
    for (int r = 0; r < rows; ++r)
    {
        const cSectorTimes::sLap& lap = *laps[static_cast<std::size_t>(r)];
        m_SectorGrid->SetCell(r, 0, NameCell(*lap.m_Lap));
        const bool fastest = lap.m_LapTime != cSectorTimes::kNoTime && lap.m_LapTime == bestLap;
        m_SectorGrid->SetCell(r, 1, TimeCell(Millis(lap.m_LapTime), fastest));
        for (int s = 0; s < sectors; ++s)
        {
            const int time = lap.m_Sectors[static_cast<std::size_t>(s)];
            const bool best = time != cSectorTimes::kNoTime && time == m_Times.GetBestSector(s);
            m_SectorGrid->SetCell(r, s + 2, TimeCell(Millis(time), best));
        }
        const bool timed =
            lap.m_LapTime != cSectorTimes::kNoTime && referenceTime != cSectorTimes::kNoTime;
        m_SectorGrid->SetCell(
            r, gapCol, TimeCell(timed ? Gap((lap.m_LapTime - referenceTime) / 1000.0) : "", false));
    }

    // The theoretical best: the best of every sector, and how far it is from the reference.
    const int theoretical = m_Times.GetTheoreticalBest();
    m_SectorGrid->SetCell(rows, 0, LabelCell("Theoretical best"));
    m_SectorGrid->SetCell(rows, 1, TimeCell(Millis(theoretical), false));
    for (int s = 0; s < sectors; ++s)
        m_SectorGrid->SetCell(rows, s + 2, TimeCell(Millis(m_Times.GetBestSector(s)), false));
    const bool known =
        theoretical != cSectorTimes::kNoTime && referenceTime != cSectorTimes::kNoTime;
    m_SectorGrid->SetCell(
        rows, gapCol, TimeCell(known ? Gap((theoretical - referenceTime) / 1000.0) : "", false));
    m_SectorGrid->Finish();
}

void cSectors::FillMinis()
{
    const int minis = m_Times.GetMiniCount();
    const bool losses = IsShowingLosses();
    wxArrayString columns;
    columns.Add("Lap");
    for (int m = 0; m < minis; ++m)
        columns.Add(wxString::Format("%d\n%.0f m", m + 1, m_Times.GetMiniStart(m)));
    columns.Add(losses ? "Lost" : "Total");
    const auto& laps = m_Times.GetLaps();
    const int rows = static_cast<int>(laps.size());
    m_MiniGrid->Reset(laps.empty() ? 0 : rows + 1, columns);
    if (laps.empty())
        return;

    double maxLoss = 0.0;
    for (int m = 0; m < minis; ++m)
        for (std::size_t n = 0; n < laps.size(); ++n)
            maxLoss = std::max(maxLoss, m_Times.GetMiniLoss(n, m));
    for (int m = 0; m < minis; ++m)
    {
        for (int r = 0; r < rows; ++r)
        {
            const std::size_t n = static_cast<std::size_t>(r);
            // A stretch the lap was not recorded through: no time, and no part in its best.
            if (!m_Times.HasMiniTime(n, m))
            {
                m_MiniGrid->SetCell(r, m + 1, TimeCell(wxString(), false));
                continue;
            }
            const double loss = m_Times.GetMiniLoss(n, m);
            const double time = laps[n].m_MiniSectors[static_cast<std::size_t>(m)];
            // The best lap through the stretch: no loss, to the thousandth shown.
            const bool best = time == m_Times.GetBestMini(m);
            m_MiniGrid->SetCell(r, m + 1,
                                TimeCell(losses ? Gap(loss) : Seconds(time), best, loss, maxLoss));
        }
    }
    for (int r = 0; r < rows; ++r)
    {
        const std::size_t n = static_cast<std::size_t>(r);
        m_MiniGrid->SetCell(r, 0, NameCell(*laps[n].m_Lap));
        const double total = losses ? m_Times.GetTotalMiniLoss(n) : m_Times.GetMiniTotal(n);
        m_MiniGrid->SetCell(r, minis + 1, TimeCell(MiniSeconds(total, losses), false));
    }

    // The best of every stretch, and their sum: the lap nobody drove but everybody could.
    m_MiniGrid->SetCell(rows, 0, LabelCell("Best"));
    for (int m = 0; m < minis; ++m)
        m_MiniGrid->SetCell(rows, m + 1, TimeCell(MiniSeconds(m_Times.GetBestMini(m)), false));
    m_MiniGrid->SetCell(rows, minis + 1, TimeCell(MiniSeconds(m_Times.GetBestMiniTotal()), false));
    m_MiniGrid->Finish();
}

cGraphView* cSectors::GetStatsView() const
{
    cGraphView* view = m_Source.get();
    return view != nullptr ? view : m_FirstGraph();
}

cSectors::sStatsKey cSectors::MakeStatsKey() const
{
    sStatsKey key;
    key.m_Mph = cCarState::s_SpeedInMph;
    const cGraphView* view = GetStatsView();
    const auto* graph = view != nullptr ? dynamic_cast<const cGraphY*>(view->GetGraph()) : nullptr;
    if (graph == nullptr)
        return key;
    key.m_View = view;
    key.m_Log = graph->GetLogType();
    key.m_Wheel = cCarState::IsPerWheel(key.m_Log) ? graph->GetWheelType() : -1;
    key.m_Read = cReadKey(cMgr::GetMgr()->GetShownLaps());
    return key;
}

void cSectors::FillStats()
{
    m_StatsKey = MakeStatsKey();
    wxArrayString columns;
    columns.Add("Lap");
    columns.Add("Min");
    columns.Add("Max");
    columns.Add("Mean");
    columns.Add("Time");
    const int log = m_StatsKey.m_Log;
    if (log < 0)
    {
        m_StatsTitle->SetLabel("Statistics: no distance graph");
        m_StatsGrid->Reset(0, columns);
        m_StatsGrid->Finish();
        return;
    }

    wxString channel = cMgr::GetMgr()->GetChannels().GetName(log);
    if (m_StatsKey.m_Wheel >= 0)
        channel << " " << cCarState::GetWheelName(m_StatsKey.m_Wheel);
    if (log == LOGTYPE_SPEED)
        channel << (m_StatsKey.m_Mph ? " (mph)" : " (km/h)");
    // The selection as far as it lies on the track: one handed over from outside may reach past
    // either end, or be no number at all.
    const float length = cMgr::GetMgr()->GetTrackLength();
    const auto onTrack = [length](float d, float none)
    { return std::isnan(d) ? none : std::clamp(d, 0.0f, length); };
    const float start = onTrack(m_SelStart, 0.0f);
    const float end = onTrack(m_SelEnd, length);
    const bool wholeLap = start <= 0.0f && end >= length;
    m_StatsTitle->SetLabel(
        wxString::Format("%s from %s m to %s m", channel, Fixed(start, 0), Fixed(end, 0)));

    const std::vector<const cLap*> shown = cMgr::GetMgr()->GetShownLaps();
    m_StatsGrid->Reset(static_cast<int>(shown.size()), columns);
    const int wheel = std::max(0, m_StatsKey.m_Wheel);
    std::vector<cSelectionStats> all;
    // One number of decimals for the whole table, from its largest value: the rows are of one
    // channel in one unit, and compare digit for digit.
    double magnitude = 0.0;
    for (const cLap* lap : shown)
    {
        all.emplace_back(*lap, log, wheel, start, end);
        if (all.back().HasValues())
            magnitude = std::max(
                {magnitude, std::fabs(all.back().GetMin()), std::fabs(all.back().GetMax())});
    }
    for (std::size_t n = 0; n < shown.size(); ++n)
    {
        const int r = static_cast<int>(n);
        const cSelectionStats& stats = all[n];
        // A lap whose values there are all out of any range has none to show, but its time.
        const auto value = [&](double v)
        { return TimeCell(stats.HasValues() ? Value(v, magnitude) : wxString(), false); };
        m_StatsGrid->SetCell(r, 0, NameCell(*shown[n]));
        m_StatsGrid->SetCell(r, 1, value(stats.GetMin()));
        m_StatsGrid->SetCell(r, 2, value(stats.GetMax()));
        m_StatsGrid->SetCell(r, 3, value(stats.GetMean()));
        m_StatsGrid->SetCell(r, 4,
                             TimeCell(StretchTime(stats.GetTime(), *shown[n], wholeLap), false));
    }
    m_StatsGrid->Finish();
}

// ---------------------------------------------------------------------------------------------
// The user's own controls

void cSectors::OnMiniCount(wxCommandEvent& /*event*/)
{
    m_TablesDirty = true;
    m_Recompute.Ask();
}

void cSectors::OnMiniMode(wxCommandEvent& /*event*/)
{
    m_TablesDirty = true;
    m_Recompute.Ask();
}

void cSectors::OnMiniClick(wxGridEvent& event)
{
    // Column 0 names the laps and the last one sums them up; the ones between are stretches.
    const int mini = event.GetCol() - 1;
    if (mini < 0 || mini >= m_Times.GetMiniCount())
        return;
    PostSetTrackSelection(m_Times.GetMiniStart(mini), m_Times.GetMiniEnd(mini));
}
