#pragma once

#include "ui/cidlerecompute.h"
#include "ui/cpane.h"
#include "analysis/ccornerreport.h"
#include "lapdata/creadkey.h"

#include <wx/grid.h>

#include <cstddef>
#include <vector>

class cReportGrid;
class wxChoice;
class wxStaticText;

// Where the time goes, corner by corner: one row per corner of the track (found on the
// window's reference lap, which the header names) with its apex, the reference's time there, and one narrow column per other
// shown lap with the time it loses or gains against the reference; the spreads of the braking
// point and the minimum speed when three or more laps are compared. Where a lap brakes and how
// fast it is at the apex and the exit are in the cell's tooltip, and in the line below the table
// once the cell is clicked. A click on a column header sorts by track order or by a lap's loss; a
// click on a corner selects it, braking zones included, in every view. The coach's line on top,
// wrapped to the pane's width, names for the lap picked the corners where it loses most and why.
class cCorners : public cPane
{
public:
    explicit cCorners(wxWindow* parent);

    void UpdatePane() override;
    void LapVisibilityChanged(cLap* lap, bool shown) override;
    void ReadSettings(wxConfigBase* config, const wxString& prefix) override;
    void WriteSettings(wxConfigBase* config, const wxString& prefix) override;

    // The table and the report it shows, brought up to date at idle time while the pane is on
    // the screen.
    cReportGrid* GetGrid() const { return m_Grid; }
    const cCornerReport& GetReport() const { return m_Report; }
    bool IsUpToDate() const { return !m_Recompute.IsDue(); }
    // The line above the table that names the lap compared with: "Corners against ruiz_lap2,
    // the fastest lap"; empty while there is none.
    wxString GetHeaderText() const;
    // The coach's line, or the report's status when it has no corner.
    wxString GetCoachText() const { return m_CoachText; }
    // What the line below the table says of the cell clicked last; a hint until one is.
    wxString GetDetailText() const;
    // The figures behind a cell of the table, one line each: the cell's tooltip, and the line
    // below the table once it is clicked. Empty for a cell that stands for nothing.
    wxArrayString GetCellDetail(int row, int col) const;
    // The laps the coach can speak of, as the choice lists them, and the one picked.
    wxChoice* GetCoachChoice() const { return m_CoachChoice; }
    // The report's lap the coach speaks of; 0 (the reference) when there is no other.
    std::size_t GetCoachLap() const;
    // Picks the report's lap n for the coach.
    void PickCoachLap(std::size_t lap);

    // 0: track order; n: by the time the report's lap n loses in each corner, the most first.
    std::size_t GetSortLap() const { return m_SortLap; }
    void SortBy(std::size_t lap);
    // The report's corner a row of the table shows; kNoCorner for the rows below the corners.
    static constexpr std::size_t kNoCorner = static_cast<std::size_t>(-1);
    std::size_t GetRowCorner(int row) const;
    // The column of the report's lap: the reference's time, or another lap's loss; -1 for none.
    int GetLapColumn(std::size_t lap) const;
    // The report's lap a column shows; kNoLap for the columns of no lap.
    static constexpr std::size_t kNoLap = static_cast<std::size_t>(-1);
    std::size_t GetColumnLap(int col) const;

    // A corner clicked is selected with this much of the track before its zone and after it.
    static constexpr float kSelectionMargin = 30.0f;

protected:
    wxSize DoGetBestSize() const override;

private:
    // What the report was last made of: the reference and the shown laps, and the stamps of them
    // all with the units; a change of any part makes it again.
    struct sKey
    {
        const cLap* m_Reference = nullptr;
        // How the reference is named: a lap may stay the reference under another kind.
        wxString m_Named;
        std::vector<const cLap*> m_Shown;
        bool m_Mph = false;
        cReadKey m_Read;
        bool operator==(const sKey& other) const
        {
            return m_Read == other.m_Read && m_Named == other.m_Named;
        }
    };

    sKey MakeKey() const;
    // At idle time: the report made again when it is stale or was asked for, else the table
    // sorted again when its order changed.
    void Recompute();
    void UpdateNow();
    void FillChoice();
    void FillTable();
    void FillCoach();
    void WrapCoach();
    // A line of detail on the lap at a corner, against the reference.
    wxArrayString CornerDetail(std::size_t corner, std::size_t lap) const;
    // The corners in the order the table shows them.
    std::vector<std::size_t> SortedCorners() const;

    void OnCoachChoice(wxCommandEvent& event);
    void OnCellClick(wxGridEvent& event);
    void OnLabelClick(wxGridEvent& event);
    void OnGridMotion(wxMouseEvent& event);
    void OnSize(wxSizeEvent& event);

    cCornerReport m_Report;
    sKey m_Key;
    cReportGrid* m_Grid = nullptr;
    wxChoice* m_CoachChoice = nullptr;
    wxStaticText* m_Header = nullptr;
    wxStaticText* m_Coach = nullptr;
    // The coach's line as said, before it was wrapped to the pane's width.
    wxString m_CoachText;
    wxStaticText* m_Detail = nullptr;
    // The cell whose figures the grid's tooltip gives now.
    wxGridCellCoords m_TipCell;
    // The lap the user picked for the coach; null for the default, the slowest.
    const cLap* m_CoachPick = nullptr;
    std::size_t m_SortLap = 0;
    std::vector<std::size_t> m_RowCorners;
    bool m_Dirty = true;
    // Only the table's order changed: no new report.
    bool m_TableDirty = false;
    cIdleRecompute m_Recompute;
};
