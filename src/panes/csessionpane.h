#pragma once

#include "analysis/csessionanalysis.h"
#include "model/csessionjob.h"
#include "ui/cidlerecompute.h"
#include "ui/cpane.h"

#include <cstddef>
#include <memory>
#include <vector>

class cLapTimeChart;
class cReportGrid;
class wxCheckBox;
class wxChoice;
class wxGridEvent;
class wxNotebook;
class wxStaticText;

// The racer's session: every lap loaded, in the order driven, with its time, gap, sectors,
// validity and set-up group, beside a chart of the lap times against their numbers; below, the
// consistency corner by corner with the coach's three corners, the set-up groups compared, and
// the ideal lap's segments. A click on a row shows or hides the lap, a double click asks for it
// to become the reference (the ideal lap's row too); a click on a point of the chart selects its
// row. "Legal laps only" leaves the illegal laps out of every figure (they stay in the table,
// greyed).
//
// The analysis (cSessionAnalysis) runs as a job of the pane's own (cSessionJob) at idle time
// while the pane is shown, keyed on every lap it reads, the reference and the units, unless the
// lap manager holds the one of those inputs for its ideal lap; a lap about to close cancels it
// first.
class cSessionPane : public cPane
{
public:
    explicit cSessionPane(wxWindow* parent);
    ~cSessionPane() override;

    void UpdatePane() override;
    void LapVisibilityChanged(cLap* lap, bool shown) override;
    void LapClosing(const cLap* lap) override;
    void ReadSettings(wxConfigBase* config, const wxString& prefix) override;
    void WriteSettings(wxConfigBase* config, const wxString& prefix) override;

    // The analysis shown; null before the first one arrives and after a lap it read closed.
    const cSessionAnalysis* GetAnalysis() const { return m_Analysis.get(); }
    // Whether what is shown is made of the laps loaded now.
    bool IsUpToDate() const;
    bool IsLegalOnly() const;
    void SetLegalOnly(bool legalOnly);

    cReportGrid* GetLapTable() const { return m_Table; }
    cLapTimeChart* GetChart() const { return m_Chart; }
    cReportGrid* GetCornerTable() const { return m_Corners; }
    cReportGrid* GetGroupTable() const { return m_Groups; }
    cReportGrid* GetSetupTable() const { return m_SetupSegments; }
    cReportGrid* GetIdealTable() const { return m_Ideal; }
    wxString GetSummaryText() const;
    wxString GetCoachText() const;
    wxString GetChangesText() const;
    wxNotebook* GetBook() const { return m_Book; }

    // The session's lap a row of the lap table shows; kNoLap for the ideal lap's row.
    static constexpr std::size_t kNoLap = static_cast<std::size_t>(-1);
    std::size_t GetRowLap(int row) const;
    // Whether the row is the ideal lap's, the last below the laps.
    bool IsIdealRow(int row) const;
    // The row that shows the session's lap; -1 for none.
    int GetLapRow(std::size_t lap) const;
    // Marks the session's lap in the lap table, as a click on its point of the chart does, and
    // scrolls it into view.
    void PickLap(std::size_t lap);
    std::size_t GetPickedLap() const { return m_PickedLap; }
    // Sorts the lap table by a column (again: the other way).
    void SortBy(int column);
    // The set-ups compared: two groups, the earlier as from.
    void Compare(std::size_t from, std::size_t to);

    // The lap table's columns before the sectors, and after them.
    enum
    {
        COL_NUMBER,
        COL_SHOWN,
        COL_LAP,
        COL_PLAYER,
        COL_TIME,
        COL_GAP,
        COL_FIRSTSECTOR
    };

protected:
    wxSize DoGetBestSize() const override;

private:
    // What an analysis was made of: the laps in load order, the reference, the switch, and the
    // stamps of the laps with the units.
    using sKey = cSessionJob::sKey;
    sKey MakeKey() const;
    // At idle time: a job for an analysis of the laps now, unless one is shown or on its way.
    void Recompute();
    void Show(std::shared_ptr<const cSessionAnalysis> analysis, const sKey& key);
    // Shows the analysis asked for last once it is there.
    void ShowArrived();
    void FillSummary();
    void FillLapTable();
    void FillCorners();
    void FillGroups();
    void FillComparison();
    void FillIdeal();
    void WrapCoach();
    // The rows of the lap table in the order of the sort.
    std::vector<std::size_t> SortedLaps() const;
    cLap* LoadedLap(std::size_t lap) const;

    void OnLegalOnly(wxCommandEvent& event);
    void OnTableClick(wxGridEvent& event);
    void OnTableDoubleClick(wxGridEvent& event);
    void OnTableLabelClick(wxGridEvent& event);
    void OnCompareChoice(wxCommandEvent& event);
    void OnSize(wxSizeEvent& event);

    wxCheckBox* m_LegalOnly = nullptr;
    wxStaticText* m_Summary = nullptr;
    cReportGrid* m_Table = nullptr;
    cLapTimeChart* m_Chart = nullptr;
    wxNotebook* m_Book = nullptr;
    wxStaticText* m_Coach = nullptr;
    wxString m_CoachText;
    cReportGrid* m_Corners = nullptr;
    cReportGrid* m_Groups = nullptr;
    wxChoice* m_From = nullptr;
    wxChoice* m_To = nullptr;
    wxStaticText* m_Changes = nullptr;
    cReportGrid* m_SetupSegments = nullptr;
    cReportGrid* m_Ideal = nullptr;

    std::shared_ptr<const cSessionAnalysis> m_Analysis;
    // The key of the analysis asked for last: shown, or on its way.
    sKey m_Asked;
    bool m_HasAsked = false;
    // The key of the analysis shown.
    sKey m_ShownKey;
    std::vector<std::size_t> m_RowLaps;
    std::size_t m_PickedLap = kNoLap;
    // Whether the lap table shows the ideal lap as the reference.
    bool m_IdealIsReference = false;
    int m_SortColumn = COL_NUMBER;
    bool m_SortDown = false;
    std::size_t m_CompareFrom = 0;
    std::size_t m_CompareTo = 0;
    bool m_ComparePicked = false;
    cIdleRecompute m_Recompute;
    // Declared last: it goes first, so that no job of it outlives what it delivers to.
    cSessionJob m_Job;
};
