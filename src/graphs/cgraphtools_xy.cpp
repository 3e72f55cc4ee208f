/*
 * Connects the XY plot's two channel choices, wheel choice and two check boxes with a cGraphXY.
 * The three choices share OnChannel, which reads them together, hands the graph one change and
 * then fits it. State flows the other way through UpdateFromGraph, and EnableControls settles
 * which controls apply to the channels selected.
 */
#include "cgraphtools_xy.h"

#include "cgraph_xy.h"
#include "lapdata/ccarstate.h"

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

cGraphToolsXY::cGraphToolsXY(wxWindow* view, cGraphXY* graph)
    : cGraphTools(view, graph), m_GraphXY(graph)
{
    m_XText = new wxStaticText(this, wxID_ANY, "X");
    m_XChoice = CreateChannelChoice(ID_XCHANNEL);
    m_YText = new wxStaticText(this, wxID_ANY, "Y");
    m_YChoice = CreateChannelChoice(ID_YCHANNEL);
    m_WheelText = new wxStaticText(this, wxID_ANY, "Wheel");
    m_WheelChoice = CreateWheelChoice(ID_WHEEL);
    m_DotsCheck = new wxCheckBox(this, ID_DOTS, "Dots");
    m_SameScaleCheck = new wxCheckBox(this, ID_SAMESCALE, "Same scale");
    UpdateEnabling();
    m_Sizer->Insert(0, m_XText, 0, wxLEFT | wxALIGN_CENTER_VERTICAL, 4);
    m_Sizer->Insert(1, m_XChoice, 0, wxALL, 4);
    m_Sizer->Insert(2, m_YText, 0, wxLEFT | wxALIGN_CENTER_VERTICAL, 8);
    m_Sizer->Insert(3, m_YChoice, 0, wxALL, 4);
    m_Sizer->Insert(4, m_WheelText, 0, wxLEFT | wxALIGN_CENTER_VERTICAL, 8);
    m_Sizer->Insert(5, m_WheelChoice, 0, wxALL, 4);
    m_Sizer->Insert(6, m_DotsCheck, 0, wxLEFT | wxALIGN_CENTER_VERTICAL, 8);
    m_Sizer->Insert(7, m_SameScaleCheck, 0, wxLEFT | wxALIGN_CENTER_VERTICAL, 8);

    Bind(wxEVT_CHOICE, &cGraphToolsXY::OnChannel, this, ID_XCHANNEL);
    Bind(wxEVT_CHOICE, &cGraphToolsXY::OnChannel, this, ID_YCHANNEL);
    Bind(wxEVT_CHOICE, &cGraphToolsXY::OnChannel, this, ID_WHEEL);
    Bind(wxEVT_CHECKBOX, &cGraphToolsXY::OnDots, this, ID_DOTS);
    Bind(wxEVT_CHECKBOX, &cGraphToolsXY::OnSameScale, this, ID_SAMESCALE);
    UpdateFromGraph();
}

void cGraphToolsXY::EnableControls()
{
    // One wheel serves both axes, so it can be chosen as soon as either channel is measured per
    // wheel.
    const bool perWheel = cCarState::IsPerWheel(GetSelectedChannel(m_XChoice)) ||
                          cCarState::IsPerWheel(GetSelectedChannel(m_YChoice));
    m_WheelChoice->Enable(perWheel);
    m_WheelText->Enable(perWheel);
    // Channels of two units have no one scale: the tick shows what the plot draws.
    const bool oneUnit = m_GraphXY->HaveOneUnit();
    m_SameScaleCheck->Enable(oneUnit);
    // Clears just the tick, not the graph's setting: with two units the box shows unticked, and it
    // is ticked again once the channels share a unit, if GetSameScale still holds.
    m_SameScaleCheck->SetValue(oneUnit && m_GraphXY->GetSameScale());
    m_SameScaleCheck->SetToolTip(oneUnit ? "One scale on both axes, so that shapes keep their "
                                           "proportions"
                                         : "The channels have different units");
}

void cGraphToolsXY::UpdateFromGraph()
{
    // The selections come first, since UpdateEnabling reads the channels from the choices.
    SelectChannel(m_XChoice, m_GraphXY->GetLogTypeX());
    SelectChannel(m_YChoice, m_GraphXY->GetLogTypeY());
    SelectWheel(m_WheelChoice, m_GraphXY->GetWheelType());
    // The box is the graph's connect setting inverted: ticked when the points are not connected.
    m_DotsCheck->SetValue(!m_GraphXY->GetConnect());
    UpdateEnabling();
    Layout();
}

void cGraphToolsXY::OnChannel(wxCommandEvent& /*event*/)
{
    const int logX = ReadChannel(m_XChoice, m_GraphXY->GetLogTypeX());
    const int logY = ReadChannel(m_YChoice, m_GraphXY->GetLogTypeY());
    const int wheel = ReadWheel(m_WheelChoice, m_GraphXY->GetWheelType());
    if (logX == m_GraphXY->GetLogTypeX() && logY == m_GraphXY->GetLogTypeY() &&
        wheel == m_GraphXY->GetWheelType())
        return;
    m_GraphXY->SetChannels(logX, logY, wheel);
    // HaveOneUnit asks the graph, not the choices, so the graph must have the new channels before
    // this call.
    UpdateEnabling();
    // Fitted last, so that the range is that of the new channels.
    m_GraphXY->Fit();
}

void cGraphToolsXY::OnDots(wxCommandEvent& /*event*/)
{
    m_GraphXY->SetConnect(!m_DotsCheck->GetValue());
}

void cGraphToolsXY::OnSameScale(wxCommandEvent& /*event*/)
{
    m_GraphXY->SetSameScale(m_SameScaleCheck->GetValue());
}
