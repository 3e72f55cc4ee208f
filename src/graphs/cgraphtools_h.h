/*
 * Declares the tool bar that lets the user pick what a histogram shows, built on the common row of
 * graph controls.
 */
#pragma once

#include "cgraphtools.h"

class cGraphH;
class wxStaticText;

// The histogram's tool bar: channel, wheel, and the lap shown.
class cGraphToolsH : public cGraphTools
{
public:
    cGraphToolsH(wxWindow* view, cGraphH* graph);

    void EnableControls() override;
    void UpdateFromGraph() override;

    wxChoice* GetChannelChoice() const { return m_ChannelChoice; }
    wxChoice* GetWheelChoice() const { return m_WheelChoice; }
    wxChoice* GetLapChoice() const { return m_LapChoice; }

    // Window ids of the controls.
    enum
    {
        ID_CHANNEL = 2,
        ID_WHEEL = 3,
        ID_LAP = 5
    };

private:
    // Handles the wheel choice too, since the graph takes channel and wheel together.
    void OnChannel(wxCommandEvent& event);
    void OnLap(wxCommandEvent& event);

    // The graph that the base also holds, kept here under its own type.
    cGraphH* m_GraphH;
    wxChoice* m_ChannelChoice;
    wxStaticText* m_WheelText;
    wxChoice* m_WheelChoice;
    wxStaticText* m_ShowText;
    wxChoice* m_LapChoice;
};
