/*
 * Puts a channel, a wheel and a lap choice ahead of the shared buttons and keeps them in step with
 * a cGraphH. UpdateFromGraph carries the graph's state into the controls, and the two handlers
 * carry the user's choice back. Whether the wheel applies is read from the selected channel, so
 * selections are set before the enabling is worked out.
 */
#include "cgraphtools_h.h"

#include "cgraph_h.h"
#include "lapdata/ccarstate.h"
#include "model/cmgr.h"

#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

cGraphToolsH::cGraphToolsH(wxWindow* view, cGraphH* graph)
    : cGraphTools(view, graph), m_GraphH(graph)
{
    m_ChannelChoice = CreateChannelChoice(ID_CHANNEL);
    m_WheelText = new wxStaticText(this, wxID_ANY, "Wheel");
    m_WheelChoice = CreateWheelChoice(ID_WHEEL);
    m_ShowText = new wxStaticText(this, wxID_ANY, "Show");
    m_LapChoice = new wxChoice(this, ID_LAP, wxDefaultPosition, wxDefaultSize, 0, nullptr, 0,
                               wxDefaultValidator, "choice");
    // EnableControls uses the controls created above, so they must exist first.
    UpdateEnabling();
    m_Sizer->Insert(0, m_ChannelChoice, 0, wxALL, 4);
    m_Sizer->Insert(1, m_WheelText, 0, wxLEFT | wxALIGN_CENTER_VERTICAL, 8);
    m_Sizer->Insert(2, m_WheelChoice, 0, wxALL, 4);
    m_Sizer->Insert(3, m_ShowText, 0, wxLEFT | wxALIGN_CENTER_VERTICAL, 8);
    m_Sizer->Insert(4, m_LapChoice, 0, wxALL, 4);

    Bind(wxEVT_CHOICE, &cGraphToolsH::OnChannel, this, ID_CHANNEL);
    Bind(wxEVT_CHOICE, &cGraphToolsH::OnChannel, this, ID_WHEEL);
    Bind(wxEVT_CHOICE, &cGraphToolsH::OnLap, this, ID_LAP);
    UpdateFromGraph();
}

void cGraphToolsH::EnableControls()
{
    const bool perWheel = cCarState::IsPerWheel(GetSelectedChannel(m_ChannelChoice));
    m_WheelChoice->Enable(perWheel);
    m_WheelText->Enable(perWheel);
    const bool laps = !m_LapChoice->IsEmpty();
    m_LapChoice->Enable(laps);
    m_ShowText->Enable(laps);
}

void cGraphToolsH::UpdateFromGraph()
{
    SelectChannel(m_ChannelChoice, m_GraphH->GetLogType());
    SelectWheel(m_WheelChoice, m_GraphH->GetWheelType());
    // Refilled at each update, so that renamed, added or removed laps show.
    FillLapChoice(m_LapChoice, m_GraphH->GetLap());
    UpdateEnabling();
    Layout();
}

void cGraphToolsH::OnChannel(wxCommandEvent& /*event*/)
{
    const int log = ReadChannel(m_ChannelChoice, m_GraphH->GetLogType());
    const int wheel = ReadWheel(m_WheelChoice, m_GraphH->GetWheelType());
    // Covers a separator line too, which ReadChannel turned back into the present channel.
    if (log == m_GraphH->GetLogType() && wheel == m_GraphH->GetWheelType())
        return;
    // The bins change with the channel; the zoom goes back to the whole range, with no fit.
    m_GraphH->SetChannel(log, wheel);
    UpdateEnabling();
}

void cGraphToolsH::OnLap(wxCommandEvent& /*event*/)
{
    // FillLapChoice puts no entry ahead of the laps, so the selection is the lap's index as it
    // stands, without the offset that cGraphToolsY needs.
    const int index = m_LapChoice->GetSelection();
    if (m_LapChoice->IsEmpty() || index < 0)
        m_GraphH->SetLap(nullptr);
    else
        m_GraphH->SetLap(cMgr::GetMgr()->GetLap(static_cast<std::size_t>(index)));
}
