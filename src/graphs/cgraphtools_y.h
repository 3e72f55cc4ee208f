#pragma once

#include "cgraphtools.h"

class cGraphY;
class wxCheckBox;
class wxStaticText;

// The distance graph's tool bar: channel, wheel, "Difference with", the reference lap and the X
// axis, "Distance" or "Time".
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
    // The reference lap the controls ask for goes to the graph.
    void ApplyDelta();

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
