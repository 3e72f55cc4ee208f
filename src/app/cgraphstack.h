#pragma once

#include <wx/string.h>

#include <functional>
#include <vector>

class cFrameSettings;
class cGraphContainer;
class cGraphView;
class cLap;
class cMathLibrary;
class wxConfigBase;
class wxWindow;
class cViewState;
class wxCommandEvent;

// The stack of graph views as the main window drives it: views added set up like the others,
// the options every view shares, zooming them together, their layout as the session and the
// presets keep it, and laps coming into and going out of the views. Laying the window out again
// after a view came or went is the caller's; after a lap went, the relayout given here runs.
class cGraphStack
{
public:
    // From now on the laps' math values are computed on the manager's worker, and every view
    // shows them again as they arrive.
    cGraphStack(cGraphContainer& graphs, cFrameSettings& settings, cViewState& viewState,
                std::function<void()> relayout);
    // The worker is stopped: its notifications name this stack.
    ~cGraphStack();
    cGraphStack(const cGraphStack&) = delete;
    cGraphStack& operator=(const cGraphStack&) = delete;

    // A new view with the shared options, the laps loaded, the selection and the cursor.
    cGraphView* AddGraph(int kind, int size);
    void RemoveGraph(int index);
    void SetCrosshair(bool on);
    void SetXRulers(bool on);
    // Every view zoomed out, and the selection the whole track.
    void ResetZoom();
    // fit: every view fitted to its laps' values; otherwise ResetZoom.
    void ZoomAll(bool fit);
    // Speeds are drawn again in the unit now chosen.
    void SpeedUnitChanged();
    // At idle time: the ideal lap, while it is the reference, is asked for the laps loaded now
    // and the Session pane's legal-only switch; the relayout runs when what the views compare
    // with changed, and again when it has arrived.
    void UpdateIdeal(bool legalOnly);
    // The library becomes the active one and every lap's math values are computed again, on the
    // worker; each view keeps the channels it shows by name, and one whose channel is gone shows
    // Speed. Then the relayout runs, and again when the values have arrived.
    void SetMathChannels(const cMathLibrary& library);
    // "Math channels…": the dialog over the library in the settings, whose changes are stored
    // and take effect at once.
    void EditMathChannels(wxWindow* parent, wxConfigBase* config);

    wxString GetLayout() const;
    // Replaces every view by those the layout describes; a text that is no layout changes
    // nothing.
    void SetLayout(const wxString& layout);

    // Laps the manager has taken join every view; the first lap selects the whole track.
    void AddLaps(const std::vector<cLap*>& laps);
    // The lap leaves every view and the manager, which deletes it. Laying out again is the
    // caller's.
    void RemoveLap(cLap* lap);
    void CloseAll();
    // A view asks to close a lap, or to show or hide one or all; the main frame routes the
    // events here. A lap closed since is left alone.
    void OnDeleteLap(wxCommandEvent& event);
    void OnShowLap(wxCommandEvent& event);
    // The user chose the reference lap: it becomes the lap manager's, and every view compares
    // with it from the relayout on. A lap closed since the choice was made changes nothing.
    void OnSetReference(wxCommandEvent& event);

private:
    // With the last lap gone, the cursor, the selection and the zoom start over.
    void StartOver();
    // The worker has math values ready: the laps take them and every view shows them.
    void OnMathValues();

    cGraphContainer& m_Graphs;
    cFrameSettings& m_Settings;
    cViewState& m_ViewState;
    std::function<void()> m_Relayout;
};
