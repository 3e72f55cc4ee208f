#pragma once

#include "cgraphtools.h"

class cGraphY;
class wxCheckBox;
class wxStaticText;

// The distance graph's tool bar: channel, wheel, "Difference with" and the lap it is taken from
// (the window's reference lap, named as "ruiz_lap2, the fastest lap", or a lap for this graph
// alone), and the X axis, "Distance" or "Time".
class cGraphToolsY : public cGraphTools
{
public:
    cGraphToolsY(wxWindow* view, cGraphY* graph);

    void EnableControls() override;
    void UpdateFromGraph() override;

    wxChoice* GetChannelChoice() const { return m_ChannelChoice; }
    wxChoice* GetWheelChoice() const { return m_WheelChoice; }
    wxCheckBox* GetDeltaCheck() const { return m_DeltaCheck; }
    wxChoice* GetLapChoice() const { return m_LapChoice; }
    wxChoice* GetAxisChoice() const { return m_AxisChoice; }

    // Window ids of the controls.
    enum
    {
        ID_CHANNEL = 2,
        ID_WHEEL = 3,
        ID_DELTA = 4,
        ID_LAP = 5,
        ID_AXIS = 6
    };
    // The entries of the axis choice.
    enum
    {
        AXIS_DISTANCE = 0,
        AXIS_TIME = 1
    };

private:
    // The lap choice: the window's reference, named, then every lap; the graph's own lap
    // selected, else the reference.
    void FillDeltaChoice();

    void OnChannel(wxCommandEvent& event);
    void OnDelta(wxCommandEvent& event);
    void OnLap(wxCommandEvent& event);
    void OnAxis(wxCommandEvent& event);

    cGraphY* m_GraphY;
    wxChoice* m_ChannelChoice;
    wxStaticText* m_WheelText;
    wxChoice* m_WheelChoice;
    wxCheckBox* m_DeltaCheck;
    wxChoice* m_LapChoice;
    wxChoice* m_AxisChoice;
};
