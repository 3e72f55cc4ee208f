#pragma once

#include "cgraphtools.h"

class cGraphXY;
class wxCheckBox;
class wxStaticText;

// The XY plot's tool bar: the X and Y channels, the wheel both share, "Dots", and "Same scale"
// for channels of one unit.
class cGraphToolsXY : public cGraphTools
{
public:
    cGraphToolsXY(wxWindow* view, cGraphXY* graph);

    void EnableControls() override;
    void UpdateFromGraph() override;

    wxChoice* GetXChoice() const { return m_XChoice; }
    wxChoice* GetYChoice() const { return m_YChoice; }
    wxChoice* GetWheelChoice() const { return m_WheelChoice; }
    wxCheckBox* GetDotsCheck() const { return m_DotsCheck; }
    wxCheckBox* GetSameScaleCheck() const { return m_SameScaleCheck; }

    // Window ids of the controls.
    enum
    {
        ID_XCHANNEL = 1,
        ID_YCHANNEL = 2,
        ID_WHEEL = 3,
        ID_DOTS = 6,
        ID_SAMESCALE = 7
    };

private:
    void OnChannel(wxCommandEvent& event);
    void OnDots(wxCommandEvent& event);
    void OnSameScale(wxCommandEvent& event);

    cGraphXY* m_GraphXY;
    wxStaticText* m_XText;
    wxChoice* m_XChoice;
    wxStaticText* m_YText;
    wxChoice* m_YChoice;
    wxStaticText* m_WheelText;
    wxChoice* m_WheelChoice;
    wxCheckBox* m_DotsCheck;
    wxCheckBox* m_SameScaleCheck;
};
