#pragma once

#include "ui/cidlerecompute.h"
#include "ui/cpane.h"
#include "analysis/csectortimes.h"
#include "lapdata/creadkey.h"

#include <wx/weakref.h>

#include <functional>

class cGraphView;
class cReportGrid;
class wxChoice;
class wxGridEvent;
class wxSpinCtrl;
class wxStaticText;

// Where the time goes. Three tables: each lap's sector times from its splits with the best of
// each sector and the theoretical best lap; the laps cut into mini-sectors of equal length with
// each lap's time or loss through every stretch, where a click selects that stretch in every
// view; and the channel of a distance graph over the track selection, per shown lap (smallest,
// largest and mean value, and the time spent). The statistics follow the distance graph the
// mouse was last over, or the first one.
class cSectors : public cPane
{
public:
    // The first distance graph of the stack, or null; asked whenever the pane has no graph of
    // its own to follow.
    using tFirstGraph = std::function<cGraphView*()>;

    cSectors(wxWindow* parent, tFirstGraph firstGraph);

    void UpdatePane() override;
    void LapVisibilityChanged(cLap* lap, bool shown) override;
    void SetTrackCursorPos(cGraphView* source, float distance, bool recentre) override;
    void SetTrackSelection(float start, float end) override;
    void ReadSettings(wxConfigBase* config, const wxString& prefix) override;
    void WriteSettings(wxConfigBase* config, const wxString& prefix) override;

    // The tables as the user reads them. They are brought up to date at idle time while the
    // pane is on the screen, so that a burst of changes costs one filling.
    cReportGrid* GetSectorGrid() const { return m_SectorGrid; }
    cReportGrid* GetMiniGrid() const { return m_MiniGrid; }
    cReportGrid* GetStatsGrid() const { return m_StatsGrid; }
    wxString GetStatsTitle() const;
    // The line under the sector table that names the laps whose splits are laid out otherwise;
    // empty when every lap is compared.
    wxString GetLeftOutNote() const;
    bool IsUpToDate() const { return !m_Recompute.IsDue(); }
    int GetMiniCount() const;
    void SetMiniCount(int count);
    bool IsShowingLosses() const;
    void ShowLosses(bool losses);

protected:
    // Tall enough for the sector and statistics tables of a few laps.
    wxSize DoGetBestSize() const override;

private:
    // What the statistics were last made of: the graph and its channel, and the stamps of the
    // shown laps with the units; a change of any part makes them again.
    struct sStatsKey
    {
        const cGraphView* m_View = nullptr;
        int m_Log = -1;
        int m_Wheel = -1;
        bool m_Mph = false;
        cReadKey m_Read;
        bool operator==(const sStatsKey& other) const
        {
            return m_View == other.m_View && m_Log == other.m_Log && m_Wheel == other.m_Wheel &&
                   m_Read == other.m_Read;
        }
    };

    void BuildLayout();
    // At idle time: whatever is asked for or stale is made again.
    void Recompute();
    void UpdateNow();
    void FillSectors();
    void FillMinis();
    void FillStats();
    cGraphView* GetStatsView() const;
    sStatsKey MakeStatsKey() const;

    void OnMiniCount(wxCommandEvent& event);
    void OnMiniMode(wxCommandEvent& event);
    void OnMiniClick(wxGridEvent& event);

    tFirstGraph m_FirstGraph;
    cSectorTimes m_Times;
    cReportGrid* m_SectorGrid = nullptr;
    cReportGrid* m_MiniGrid = nullptr;
    cReportGrid* m_StatsGrid = nullptr;
    wxSpinCtrl* m_MiniCount = nullptr;
    wxChoice* m_MiniMode = nullptr;
    wxStaticText* m_StatsTitle = nullptr;
    wxStaticText* m_LeftOut = nullptr;
    // The distance graph the mouse was last over; it may be closed at any time.
    wxWeakRef<cGraphView> m_Source;
    sStatsKey m_StatsKey;
    // The laps (every one loaded) the sector tables were made of.
    cReadKey m_TablesKey;
    float m_SelStart = 0.0f;
    float m_SelEnd = 1.0f;
    bool m_TablesDirty = true;
    bool m_StatsDirty = true;
    cIdleRecompute m_Recompute;
};
