/*
 * Connects the controls above a distance graph with a cGraphY. Handlers that change the channel,
 * the difference or its lap set the graph first, then run UpdateFromGraph to show what the graph
 * made of it, and fit last; the axis handler just works out the enabling again. When there are
 * laps, the lap choice has one entry more than their number, the window's reference at the front,
 * so FillDeltaChoice and OnLap both shift by one.
 */
#include "cgraphtools_y.h"

#include "cgraph_y.h"
#include "lapdata/ccarstate.h"
#include "lapdata/clap.h"
#include "model/cmgr.h"

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

cGraphToolsY::cGraphToolsY(wxWindow* view, cGraphY* graph)
    : cGraphTools(view, graph), m_GraphY(graph)
{
    m_ChannelChoice = CreateChannelChoice(ID_CHANNEL);
    m_WheelText = new wxStaticText(this, wxID_ANY, "Wheel");
    m_WheelChoice = CreateWheelChoice(ID_WHEEL);
    m_DeltaCheck = new wxCheckBox(this, ID_DELTA, "Difference with");
    m_LapChoice = new wxChoice(this, ID_LAP, wxDefaultPosition, wxDefaultSize, 0, nullptr, 0,
                               wxDefaultValidator, "choice");
    // In the order of AXIS_DISTANCE and AXIS_TIME, which are used as positions in this choice.
    const wxString axes[] = {"Distance", "Time"};
    m_AxisChoice = new wxChoice(this, ID_AXIS, wxDefaultPosition, wxDefaultSize, 2, axes, 0,
                                wxDefaultValidator, "choice");
    UpdateEnabling();
    m_Sizer->Insert(0, m_ChannelChoice, 0, wxALL, 4);
    m_Sizer->Insert(1, m_WheelText, 0, wxLEFT | wxALIGN_CENTER_VERTICAL, 8);
    m_Sizer->Insert(2, m_WheelChoice, 0, wxALL, 4);
    m_Sizer->Insert(3, m_DeltaCheck, 0, wxLEFT | wxALIGN_CENTER_VERTICAL, 8);
    m_Sizer->Insert(4, m_LapChoice, 0, wxTOP | wxBOTTOM, 4);
    m_Sizer->Insert(5, m_AxisChoice, 0, wxALL, 4);

    Bind(wxEVT_CHOICE, &cGraphToolsY::OnChannel, this, ID_CHANNEL);
    Bind(wxEVT_CHOICE, &cGraphToolsY::OnChannel, this, ID_WHEEL);
    Bind(wxEVT_CHECKBOX, &cGraphToolsY::OnDelta, this, ID_DELTA);
    Bind(wxEVT_CHOICE, &cGraphToolsY::OnLap, this, ID_LAP);
    Bind(wxEVT_CHOICE, &cGraphToolsY::OnAxis, this, ID_AXIS);
    UpdateFromGraph();
}

void cGraphToolsY::EnableControls()
{
    const bool perWheel = cCarState::IsPerWheel(GetSelectedChannel(m_ChannelChoice));
    m_WheelChoice->Enable(perWheel);
    m_WheelText->Enable(perWheel);
    // The tick goes before the next lines read it: without laps the check box and the lap choice
    // both end up disabled. The graph's own setting is not touched here.
    if (m_LapChoice->IsEmpty())
        m_DeltaCheck->SetValue(false);
    m_DeltaCheck->Enable(!m_LapChoice->IsEmpty());
    m_LapChoice->Enable(m_DeltaCheck->GetValue());
    // Time against time says nothing: the choice shows what the graph draws and why.
    const bool timeAllowed = cGraphY::CanShowAgainstTime(GetSelectedChannel(m_ChannelChoice));
    // The graph's chosen axis is left as it is while the channel rules time out, so "Time" can be
    // selected again when another channel allows it.
    m_AxisChoice->SetSelection(timeAllowed && m_GraphY->IsTimeAxisChosen() ? AXIS_TIME
                                                                           : AXIS_DISTANCE);
    m_AxisChoice->Enable(timeAllowed);
    m_AxisChoice->SetToolTip(timeAllowed ? "The X axis: distance in the lap, or each lap's own "
                                           "time in lap"
                                         : "The time difference is always drawn against distance");
}

void cGraphToolsY::UpdateFromGraph()
{
    SelectChannel(m_ChannelChoice, m_GraphY->GetLogType());
    SelectWheel(m_WheelChoice, m_GraphY->GetWheelType());
    // EnableControls looks at whether the lap choice is empty and at the tick, so both are set
    // before UpdateEnabling.
    FillDeltaChoice();
    m_DeltaCheck->SetValue(m_GraphY->IsDeltaEnabled());
    UpdateEnabling();
    Layout();
}

void cGraphToolsY::FillDeltaChoice()
{
    // The window's reference first, named as it is now, then every lap for the graph's own.
    const cMgr* mgr = cMgr::GetMgr();
    m_LapChoice->Clear();
    // Without laps even the reference entry is left out: EnableControls takes an empty choice to
    // mean there is nothing to compare with.
    if (mgr->IsEmpty())
        return;
    m_LapChoice->Append(m_GraphY->DescribeWindowReference());
    for (std::size_t n = 0; n < mgr->GetLapCount(); ++n)
        m_LapChoice->Append(mgr->GetLap(n)->GetName());
    const cLap* own = m_GraphY->GetOwnDeltaLap();
    // Entry 0 is the reference, so the lap with index 2 is entry 3.
    m_LapChoice->SetSelection(own != nullptr ? mgr->FindLap(own) + 1 : 0);
    m_LapChoice->SetToolTip(m_GraphY->IsDeltaEnabled()
                                ? "Difference with " + m_GraphY->DescribeDeltaLap()
                                : wxString("The lap the difference is taken from: the reference "
                                           "lap, or one for this graph alone"));
}

void cGraphToolsY::OnChannel(wxCommandEvent& /*event*/)
{
    // A separator line is no channel: the choice goes back to what the graph shows.
    const int log = ReadChannel(m_ChannelChoice, m_GraphY->GetLogType());
    const int wheel = ReadWheel(m_WheelChoice, m_GraphY->GetWheelType());
    if (log == m_GraphY->GetLogType() && wheel == m_GraphY->GetWheelType())
        return;
    // The graph turns Time into a difference and gives the other channels back the user's own
    // choice; the controls show what it did.
    m_GraphY->SetChannel(log, wheel);
    UpdateFromGraph();
    m_GraphY->Fit();
}

void cGraphToolsY::OnDelta(wxCommandEvent& /*event*/)
{
    // The graph changes before the controls are refilled, because the lap choice's tool tip
    // depends on IsDeltaEnabled.
    m_GraphY->SetDeltaEnabled(m_DeltaCheck->GetValue());
    UpdateFromGraph();
    m_GraphY->Fit();
}

void cGraphToolsY::OnAxis(wxCommandEvent& /*event*/)
{
    m_GraphY->SetTimeAxis(m_AxisChoice->GetSelection() == AXIS_TIME);
    UpdateEnabling();
}

void cGraphToolsY::OnLap(wxCommandEvent& /*event*/)
{
    // The first entry is the window's reference, the others the laps in the manager's order.
    const int index = m_LapChoice->GetSelection();
    const cMgr* mgr = cMgr::GetMgr();
    // Entry 3 gives lap 2; entry 0, or -1 for no selection, gives null, which stands for the
    // window's reference. The test for index >= 1 comes first, as -1 cast to std::size_t would be
    // a huge number.
    cLap* lap = index >= 1 && static_cast<std::size_t>(index) <= mgr->GetLapCount()
                    ? mgr->GetLap(static_cast<std::size_t>(index - 1))
                    : nullptr;
    m_GraphY->SetDeltaLap(lap);
    UpdateFromGraph();
    m_GraphY->Fit();
}
