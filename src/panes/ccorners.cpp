#include "ccorners.h"

#include "report/ccornertable.h"
#include "ui/creportgrid.h"
#include "ui/elidedname.h"
#include "ui/event.h"
#include "ui/settingskeys.h"
#include "lapdata/ccarstate.h"
#include "lapdata/clap.h"
#include "model/cmgr.h"

#include <wx/choice.h>
#include <wx/config.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <algorithm>
#include <cmath>

namespace
{
using sCornerLap = cCornerReport::sCornerLap;

constexpr int kFirstLapColumn = cCornerTable::kFirstLapColumn;
// Lap names longer than this are elided in the middle in the column labels.
constexpr std::size_t kLabelChars = 16;
// Gains and losses below half a thousandth read as nothing, and are not tinted.
constexpr double kNoDelta = 0.0005;
// The pane asks for room for this many corners when it has none yet.
constexpr std::size_t kBestSizeCorners = 10;
constexpr int kBestWidth = 1000;
constexpr int kGap = 4;

const char* const kNoLapShown = "No corners found: no lap is shown.";
// Laps shown, but none to be the reference.
const char* const kNoTimedLap = "No corners found: no lap shown has a lap time.";
const char* const kDetailHint = "Click a cell for where the lap brakes and how fast it is.";

// A figure, or nothing when it is no number: a damaged lap must not show "nan" or "inf".
wxString Fixed(const char* format, double value)
{
    return std::isfinite(value) ? wxString::Format(format, value) : wxString();
}

// Where the lap brakes against where the reference does, as a driver says it.
wxString BrakeDifference(const sCornerLap& lap, const sCornerLap& reference)
{
    // When neither lap brakes there is nothing to compare, and the cell stays empty.
    if (!lap.m_HasBrake)
        return reference.m_HasBrake ? "no braking" : "";
    if (!reference.m_HasBrake)
        return Fixed("brakes at %.0f m", lap.m_Brake);
    const double metres = static_cast<double>(lap.m_Brake) - reference.m_Brake;
    if (!std::isfinite(metres))
        return wxString();
    // Rounded before the direction is chosen, so that 0.4 m either way reads "same" and never "0 m
    // later". Braking at 182.4 m against 190.0 m reads "8 m earlier".
    const long rounded = std::lround(std::fabs(metres));
    if (rounded == 0)
        return "same";
    return wxString::Format("%ld m %s", rounded, metres < 0.0 ? "earlier" : "later");
}

wxString SpeedUnit(bool mph)
{
    return mph ? "mph" : "km/h";
}

wxString Speed(double metresPerSecond, bool mph)
{
    return Fixed("%.1f ", cCornerReport::ToSpeedUnit(metresPerSecond, mph)) + SpeedUnit(mph);
}

// "Apex: 34.7 km/h, 0.1 km/h more than the reference"
wxString SpeedLine(const char* where, float mine, float reference, bool mph)
{
    const double diff = cCornerReport::ToSpeedUnit(mine, mph) -
                        cCornerReport::ToSpeedUnit(reference, mph);
    wxString line = wxString(where) + ": " + Speed(mine, mph);
    if (!std::isfinite(diff))
        return line;
    if (std::fabs(diff) < 0.05)
        return line + ", as the reference";
    return line + Fixed(", %.1f ", std::fabs(diff)) + SpeedUnit(mph) +
           (diff < 0.0 ? " less" : " more") + " than the reference";
}

wxString Joined(const wxArrayString& lines, const wxString& separator)
{
    wxString text;
    for (const wxString& line : lines)
        text << (text.empty() ? "" : separator) << line;
    return text;
}

// "loses 0.491 s", "gains 0.205 s", "the same time as the reference"
wxString LossWords(double delta)
{
    if (!std::isfinite(delta))
        return wxString();
    if (std::fabs(delta) < kNoDelta)
        return "the same time as the reference";
    return Fixed(delta > 0.0 ? "loses %.3f s" : "gains %.3f s", std::fabs(delta));
}
} // namespace

cCorners::cCorners(wxWindow* parent)
    : cPane(parent), m_Recompute(
                         this, [this] { Recompute(); }, [this] { return !(MakeKey() == m_Key); })
{
    m_Grid = new cReportGrid(this);
    m_Header = new wxStaticText(this, wxID_ANY, wxEmptyString);
    m_Header->SetFont(m_Header->GetFont().Bold());
    m_CoachChoice = new wxChoice(this, wxID_ANY);
    // The coach's line has a row of its own, wrapped to the pane's width: it names three corners
    // and their reasons, far more than fits beside the choice.
    m_Coach = new wxStaticText(this, wxID_ANY, wxEmptyString);
    m_Detail = new wxStaticText(this, wxID_ANY, kDetailHint, wxDefaultPosition, wxDefaultSize,
                                wxST_NO_AUTORESIZE | wxST_ELLIPSIZE_END);
    m_Detail->SetMinSize(wxSize(-1, m_Detail->GetCharHeight()));
    auto* coachBar = new wxBoxSizer(wxHORIZONTAL);
    coachBar->Add(new wxStaticText(this, wxID_ANY, "Coach for"), 0,
                  wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
    coachBar->Add(m_CoachChoice, 0, wxALIGN_CENTER_VERTICAL);
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(m_Header, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, kGap);
    top->Add(coachBar, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, kGap);
    top->Add(m_Coach, 0, wxEXPAND | wxALL, kGap);
    top->Add(m_Grid, 1, wxEXPAND | wxLEFT | wxRIGHT, kGap);
    top->Add(m_Detail, 0, wxEXPAND | wxALL, kGap);
    SetSizer(top);
    SetMinSize(wxSize(300, 150));

    m_Recompute.Ask();
    Bind(wxEVT_SIZE, &cCorners::OnSize, this);
    m_CoachChoice->Bind(wxEVT_CHOICE, &cCorners::OnCoachChoice, this);
    m_Grid->Bind(wxEVT_GRID_CELL_LEFT_CLICK, &cCorners::OnCellClick, this);
    m_Grid->Bind(wxEVT_GRID_LABEL_LEFT_CLICK, &cCorners::OnLabelClick, this);
    m_Grid->GetGridWindow()->Bind(wxEVT_MOTION, &cCorners::OnGridMotion, this);
}

wxSize cCorners::DoGetBestSize() const
{
    const std::size_t corners = m_Report.IsEmpty() ? kBestSizeCorners : m_Report.GetCornerCount();
    const int row = m_Grid->GetDefaultRowSize();
    // The corners, the finish and the lap, the two lines of column labels, the header, the
    // choice, two lines of the coach's, the detail line and the margins.
    return wxSize(kBestWidth, (static_cast<int>(corners) + 9) * row + 6 * kGap);
}

// ---------------------------------------------------------------------------------------------
// What the frame tells every pane: only marks; the report is made at idle time.

void cCorners::UpdatePane()
{
    m_Dirty = true;
    m_Recompute.Ask();
}

void cCorners::LapVisibilityChanged(cLap* /*lap*/, bool /*shown*/)
{
    m_Dirty = true;
    m_Recompute.Ask();
}

void cCorners::ReadSettings(wxConfigBase* config, const wxString& prefix)
{
    // A negative number is caught before the cast below, which would turn it into a huge lap
    // number.
    const long lap = config->ReadLong(prefix + kSuffixCornerSort, 0);
    // A file edited by hand may hold anything; a lap it names that is not compared sorts by
    // track order until it is.
    SortBy(lap > 0 ? static_cast<std::size_t>(lap) : 0);
}

void cCorners::WriteSettings(wxConfigBase* config, const wxString& prefix)
{
    // Saves the lap that was asked for, even while the table stands in track order because no such
    // lap is compared, so the wish outlasts the session.
    config->Write(prefix + kSuffixCornerSort, static_cast<long>(m_SortLap));
}

wxString cCorners::GetHeaderText() const
{
    return m_Header->GetLabel();
}

wxString cCorners::GetDetailText() const
{
    return m_Detail->GetLabel();
}

std::size_t cCorners::GetCoachLap() const
{
    // The choice leaves out the reference, so its item 0 is lap 1 of the report. A result of 0
    // means that there is no lap to coach.
    const int item = m_CoachChoice->GetSelection();
    if (m_Report.GetLapCount() < 2 || item == wxNOT_FOUND)
        return 0;
    return std::min(static_cast<std::size_t>(item) + 1, m_Report.GetLapCount() - 1);
}

void cCorners::PickCoachLap(std::size_t lap)
{
    // The reference has no item in the choice. Returning here also makes it harmless to pass on a
    // GetCoachLap of 0.
    if (lap == 0 || lap >= m_Report.GetLapCount())
        return;
    m_CoachChoice->SetSelection(static_cast<int>(lap - 1));
    // Remembered by the lap and not by its number, which can shift when other laps are shown or
    // hidden. FillChoice only compares this pointer with the laps of the report.
    m_CoachPick = m_Report.GetLaps()[lap];
    FillCoach();
}

void cCorners::SortBy(std::size_t lap)
{
    m_SortLap = lap;
    m_TableDirty = true;
    m_Recompute.Ask();
}

std::size_t cCorners::GetRowCorner(int row) const
{
    // Goes through m_RowCorners because a sorted table's rows do not follow the corners' numbers.
    // The finish and lap rows hold kNoCorner as well, so a caller that must tell them from a row
    // outside the table has to look at the row number.
    return row >= 0 && static_cast<std::size_t>(row) < m_RowCorners.size()
               ? m_RowCorners[static_cast<std::size_t>(row)]
               : kNoCorner;
}

int cCorners::GetLapColumn(std::size_t lap) const
{
    if (m_Report.IsEmpty() || lap >= m_Report.GetLapCount())
        return -1;
    return kFirstLapColumn + static_cast<int>(lap);
}

std::size_t cCorners::GetColumnLap(int col) const
{
    if (m_Report.IsEmpty() || col < kFirstLapColumn)
        return kNoLap;
    const auto lap = static_cast<std::size_t>(col - kFirstLapColumn);
    // The spreads' columns follow the laps'.
    return lap < m_Report.GetLapCount() ? lap : kNoLap;
}

// ---------------------------------------------------------------------------------------------
// Filling the pane

cCorners::sKey cCorners::MakeKey() const
{
    sKey key;
    key.m_Reference = cMgr::GetMgr()->GetReferenceLap();
    key.m_Named = cMgr::GetMgr()->DescribeReference();
    key.m_Shown = cMgr::GetMgr()->GetShownLaps();
    key.m_Mph = cCarState::s_SpeedInMph;
    key.m_Read = cReadKey({key.m_Reference});
    for (const cLap* lap : key.m_Shown)
        key.m_Read.Add(lap);
    return key;
}

void cCorners::Recompute()
{
    if (m_Dirty || !(MakeKey() == m_Key))
        UpdateNow();
    else if (m_TableDirty)
    {
        FillTable();
        m_TableDirty = false;
    }
}

void cCorners::UpdateNow()
{
    m_Key = MakeKey();
    m_Report = cCornerReport();
    if (m_Key.m_Reference != nullptr)
        m_Report.Compute(*m_Key.m_Reference, m_Key.m_Shown);
    // The lap every figure below is measured against, named where the user starts reading.
    m_Header->SetLabel(m_Key.m_Reference != nullptr ? "Corners against " + m_Key.m_Named
                                                    : wxString());
    FillChoice();
    FillTable();
    FillCoach();
    // The figures of a cell of the report before are no longer the table's.
    m_Detail->SetLabel(kDetailHint);
    m_Detail->UnsetToolTip();
    m_Dirty = m_TableDirty = false;
    Layout();
}

void cCorners::FillChoice()
{
    const auto& laps = m_Report.GetLaps();
    m_CoachChoice->Clear();
    if (m_Report.IsEmpty() || laps.size() < 2)
    {
        m_CoachChoice->Disable();
        return;
    }
    m_CoachChoice->Enable();
    // The slowest lap is offered unless the user's own pick is among the compared laps. A pick
    // that is missing is not forgotten, so it is selected again once its lap is back.
    std::size_t pick = m_Report.GetSlowestLap();
    for (std::size_t n = 1; n < laps.size(); ++n)
    {
        m_CoachChoice->Append(laps[n]->GetName());
        if (laps[n] == m_CoachPick)
            pick = n;
    }
    // Item numbers are one below lap numbers. Without the lower bound of 1, a slowest lap of 0
    // would wrap round to a huge number in the subtraction.
    m_CoachChoice->SetSelection(static_cast<int>(std::max<std::size_t>(pick, 1) - 1));
}

void cCorners::FillCoach()
{
    wxString text;
    if (m_Key.m_Reference == nullptr)
        text = m_Key.m_Shown.empty() ? kNoLapShown : kNoTimedLap;
    else if (m_Report.IsEmpty())
        text = m_Report.GetStatus();
    else
        text = m_Report.GetCoachLine(GetCoachLap(), m_Key.m_Mph);
    m_CoachText = text;
    m_Coach->SetToolTip(text);
    WrapCoach();
}

void cCorners::WrapCoach()
{
    // Wrapping breaks the label into lines: it starts again from the whole line at every width.
    m_Coach->SetLabel(m_CoachText);
    const int width = GetClientSize().x - 2 * kGap;
    if (width > 0)
        m_Coach->Wrap(width);
    m_Coach->InvalidateBestSize();
}

void cCorners::OnSize(wxSizeEvent& event)
{
    // Wrapped before the sizer lays the pane out, so that a line more or less moves the table.
    WrapCoach();
    event.Skip();
}

std::vector<std::size_t> cCorners::SortedCorners() const
{
    // The reference has no loss against itself, so 0 stands for track order, as does a lap that is
    // not compared.
    if (m_SortLap > 0 && m_SortLap < m_Report.GetLapCount())
        return m_Report.CornersByLoss(m_SortLap);
    std::vector<std::size_t> corners(m_Report.GetCornerCount());
    for (std::size_t c = 0; c < corners.size(); ++c)
        corners[c] = c;
    return corners;
}

void cCorners::FillTable()
{
    const std::size_t laps = m_Report.IsEmpty() ? 0 : m_Report.GetLapCount();
    m_RowCorners = laps == 0 ? std::vector<std::size_t>() : SortedCorners();
    const cTextTable table =
        cCornerTable::Make(m_Report, m_RowCorners, m_SortLap, m_Key.m_Mph,
                           [](const wxString& name) { return ElidedName(name, kLabelChars); });
    // Below the corners, the stretch from the last one to the line and the whole lap.
    if (laps > 0)
    {
        m_RowCorners.push_back(kNoCorner);
        m_RowCorners.push_back(kNoCorner);
    }
    m_TipCell = wxGridCellCoords();
    m_Grid->GetGridWindow()->UnsetToolTip();
    m_Grid->Fill(table);
}

// ---------------------------------------------------------------------------------------------
// The figures behind the cells

wxArrayString cCorners::CornerDetail(std::size_t corner, std::size_t lap) const
{
    const bool mph = m_Key.m_Mph;
    const sCornerLap& ref = m_Report.Get(corner, 0);
    const sCornerLap& mine = m_Report.Get(corner, lap);
    const wxString& name = m_Report.GetCorners()[corner].m_Name;
    wxArrayString lines;
    // A lap whose samples do not cover the corner's stretch has no figures there.
    if (!m_Report.HasTime(corner, lap))
    {
        lines.Add(m_Report.GetLaps()[lap]->GetName() + " in " + name +
                  ": no figures, its samples do not cover this stretch");
        return lines;
    }
    if (lap == 0)
    {
        lines.Add(m_Report.GetLaps()[0]->GetName() + ", the reference, in " + name + ": " +
                  Fixed("%.3f s", ref.m_Time));
        lines.Add(ref.m_HasBrake ? Fixed("Brakes at %.0f m", ref.m_Brake) : "No braking");
        lines.Add("Apex: " + Speed(ref.m_MinSpeed, mph) + Fixed(" at %.0f m", ref.m_Apex));
        lines.Add("Exit: " + Speed(ref.m_ExitSpeed, mph));
        return lines;
    }
    if (!m_Report.HasDelta(corner, lap))
    {
        lines.Add(m_Report.GetLaps()[lap]->GetName() + " in " + name +
                  ": no figures, the reference's samples do not cover this stretch");
        return lines;
    }
    lines.Add(m_Report.GetLaps()[lap]->GetName() + " in " + name + ": " +
              LossWords(mine.m_Delta));
    wxString brakes = "Braking: " + BrakeDifference(mine, ref);
    if (mine.m_HasBrake && ref.m_HasBrake)
        brakes << Fixed(", at %.0f m", mine.m_Brake) << Fixed(" against %.0f m", ref.m_Brake);
    else if (ref.m_HasBrake)
        brakes << Fixed(", the reference at %.0f m", ref.m_Brake);
    else if (!mine.m_HasBrake)
        brakes = "No braking, as the reference";
    lines.Add(brakes);
    lines.Add(SpeedLine("Apex", mine.m_MinSpeed, ref.m_MinSpeed, mph));
    lines.Add(SpeedLine("Exit", mine.m_ExitSpeed, ref.m_ExitSpeed, mph));
    return lines;
}

wxArrayString cCorners::GetCellDetail(int row, int col) const
{
    wxArrayString lines;
    if (m_Report.IsEmpty() || row < 0 || row >= m_Grid->GetNumberRows())
        return lines;
    const std::size_t lap = GetColumnLap(col);
    const std::size_t corner = GetRowCorner(row);
    if (corner != kNoCorner)
    {
        if (lap != kNoLap)
            return CornerDetail(corner, lap);
        const cCornerReport::sZone zone = m_Report.GetZone(corner);
        const sTrackCorner& c = m_Report.GetCorners()[corner];
        lines.Add(c.m_Name + Fixed(": from %.0f m", c.m_Start) + Fixed(" to %.0f m", c.m_End) +
                  Fixed(", apex at %.0f m", c.m_Apex));
        if (zone.m_Start < c.m_Start)
            lines.Add(Fixed("First braking at %.0f m", zone.m_Start));
        return lines;
    }
    const bool finish = row == static_cast<int>(m_Report.GetCornerCount());
    const wxString what = finish ? Fixed("The finish, from %.0f m to the line",
                                         m_Report.GetFinish(0).m_Start)
                                 : wxString("The whole lap");
    if (lap == kNoLap || lap == 0)
    {
        lines.Add(what + ": " +
                  Fixed("%.3f s", finish ? m_Report.GetFinish(0).m_Time : m_Report.GetLapTime(0)) +
                  " for " + m_Report.GetLaps()[0]->GetName() + ", the reference");
        return lines;
    }
    const double delta = finish ? m_Report.GetFinish(lap).m_Delta : m_Report.GetLapDelta(lap);
    lines.Add(what + ": " + m_Report.GetLaps()[lap]->GetName() + " " + LossWords(delta));
    return lines;
}

// ---------------------------------------------------------------------------------------------
// The user's own controls

void cCorners::OnCoachChoice(wxCommandEvent& /*event*/)
{
    // The control has already changed its selection by now. Picking the same lap again records it
    // in m_CoachPick, so it survives the next FillChoice, and SetSelection sends no event that
    // would lead back here.
    PickCoachLap(GetCoachLap());
}

void cCorners::OnCellClick(wxGridEvent& event)
{
    const int row = event.GetRow();
    const float length = cMgr::GetMgr()->GetTrackLength();
    const std::size_t corner = GetRowCorner(row);
    const wxArrayString detail = GetCellDetail(row, event.GetCol());
    m_Detail->SetLabel(Joined(detail, "; "));
    m_Detail->SetToolTip(Joined(detail, "\n"));
    if (corner != kNoCorner)
    {
        // The braking zones belong to the corner: the coach's words are about them.
        const cCornerReport::sZone zone = m_Report.GetZone(corner);
        PostSetTrackSelection(std::max(0.0f, zone.m_Start - kSelectionMargin),
                              std::min(length, zone.m_End + kSelectionMargin));
    }
    // The finish: from the last corner to the line.
    else if (!m_Report.IsEmpty() && row == static_cast<int>(m_Report.GetCornerCount()))
        PostSetTrackSelection(m_Report.GetFinish(0).m_Start, length);
}

void cCorners::OnLabelClick(wxGridEvent& event)
{
    const int col = event.GetCol();
    if (event.GetRow() != -1 || col < 0 || m_Report.IsEmpty())
        return;
    const std::size_t lap = GetColumnLap(col);
    // The corner's name, its apex or the reference: the track's own order; the spreads' columns
    // sort nothing.
    if (col <= kFirstLapColumn)
        SortBy(0);
    else if (lap != kNoLap)
        SortBy(lap);
}

void cCorners::OnGridMotion(wxMouseEvent& event)
{
    event.Skip();
    const wxPoint at = m_Grid->CalcUnscrolledPosition(event.GetPosition());
    const wxGridCellCoords cell = m_Grid->XYToCell(at);
    if (cell == m_TipCell)
        return;
    m_TipCell = cell;
    const wxArrayString detail = GetCellDetail(cell.GetRow(), cell.GetCol());
    if (detail.empty())
        m_Grid->GetGridWindow()->UnsetToolTip();
    else
        m_Grid->GetGridWindow()->SetToolTip(Joined(detail, "\n"));
}
