#include "cgraphtools.h"

#include "app/event.h"
#include "cgraph.h"
#include "cgraphview.h"
#include "lapdata/ccarstate.h"
#include "lapdata/clap.h"
#include "lapdata/cmgr.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/wrapsizer.h>

namespace
{
const char* const kSeparator = "----------------------------------";

// The channels in the order every channel choice offers them; -1 stands for a separator.
const int kChannelList[] = {
    LOGTYPE_SPEED,      LOGTYPE_TIME,       LOGTYPE_RPM,        LOGTYPE_LONGG,
    LOGTYPE_LATG,       LOGTYPE_TOTALG,     LOGTYPE_SLIPANGLE,  -1,
    LOGTYPE_STEER,      LOGTYPE_THROTTLE,   LOGTYPE_BRAKE,      LOGTYPE_CLUTCH,
    LOGTYPE_GEAR,       -1,                 LOGTYPE_CAMBER,     LOGTYPE_WHEELANGLE,
    LOGTYPE_SUSPTRAVEL, LOGTYPE_VERTSPEED,  LOGTYPE_LONGFORCE,  LOGTYPE_LATFORCE,
    LOGTYPE_TYRELOAD,   LOGTYPE_SLIPRATIO};
} // namespace

cGraphTools::cGraphTools(wxWindow* view, cGraph* graph)
    : wxWindow(view, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE, "panel"),
      m_View(view), m_Graph(graph)
{
    SetBackgroundColour(view->GetBackgroundColour());
    m_FitButton = new wxButton(this, ID_FIT, "Fit", wxDefaultPosition, wxDefaultSize,
                               wxBU_EXACTFIT, wxDefaultValidator, "button");
    m_CloseButton = new wxButton(this, ID_CLOSE, "Close", wxDefaultPosition, wxDefaultSize,
                                 wxBU_EXACTFIT, wxDefaultValidator, "button");
    // A row that does not fit wraps, so that no control reaches past the view into its
    // neighbours.
    m_Sizer = new wxWrapSizer(wxHORIZONTAL);
    m_Sizer->AddStretchSpacer(1);
    m_Sizer->Add(m_FitButton, 0, wxALL, 4);
    m_Sizer->Add(m_CloseButton, 0, wxTOP | wxBOTTOM | wxRIGHT, 4);
    SetSizer(m_Sizer);

    Bind(wxEVT_BUTTON, &cGraphTools::OnClose, this, ID_CLOSE);
    Bind(wxEVT_BUTTON, &cGraphTools::OnFit, this, ID_FIT);
    Bind(wxEVT_SIZE, &cGraphTools::OnSize, this);
}

void cGraphTools::UpdateEnabling()
{
    bool shown = false;
    for (int i = 0; i < m_Graph->GetCurveCount() && !shown; ++i)
        shown = m_Graph->GetCurve(i)->IsShown();
    m_FitButton->Enable(shown);
    EnableControls();
}

void cGraphTools::SetFirstLast(bool first, bool last)
{
    m_CloseButton->Show(!(first && last));
    Layout();
}

wxChoice* cGraphTools::CreateChannelChoice(int id)
{
    auto* choice = new wxChoice(this, id, wxDefaultPosition, wxDefaultSize, 0, nullptr, 0,
                                wxDefaultValidator, "choice");
    for (const int type : kChannelList)
        choice->Append(type < 0 ? wxString(kSeparator) : cCarState::GetLogName(type));
    return choice;
}

wxChoice* cGraphTools::CreateWheelChoice(int id)
{
    auto* choice = new wxChoice(this, id, wxDefaultPosition, wxDefaultSize, 0, nullptr, 0,
                                wxDefaultValidator, "choice");
    for (int wheel = WHEELTYPE_FL; wheel < WHEELTYPE_LAST; ++wheel)
        choice->Append(cCarState::GetWheelName(wheel));
    return choice;
}

void cGraphTools::SelectChannel(wxChoice* choice, int type)
{
    choice->SetStringSelection(cCarState::GetLogName(type));
}

void cGraphTools::SelectWheel(wxChoice* choice, int wheel)
{
    choice->SetStringSelection(cCarState::GetWheelName(wheel));
}

int cGraphTools::GetSelectedChannel(const wxChoice* choice)
{
    return cCarState::FindLogName(choice->GetStringSelection());
}

int cGraphTools::GetSelectedWheel(const wxChoice* choice)
{
    return cCarState::FindWheelName(choice->GetStringSelection());
}

int cGraphTools::FillLapChoice(wxChoice* choice, const cLap* lap)
{
    const cMgr* mgr = cMgr::GetMgr();
    choice->Clear();
    int index = -1;
    for (std::size_t n = 0; n < mgr->GetLapCount(); ++n)
    {
        const cLap* each = mgr->GetLap(n);
        const int at = choice->Append(each->GetName());
        if (each == lap)
            index = at;
    }
    if (index >= 0 || choice->IsEmpty())
        choice->SetSelection(index);
    else
        choice->SetSelection(0);
    return index;
}

void cGraphTools::OnClose(wxCommandEvent& /*event*/)
{
    PostCloseView(m_Graph->GetView());
}

void cGraphTools::OnFit(wxCommandEvent& /*event*/)
{
    m_Graph->Fit();
}

void cGraphTools::OnSize(wxSizeEvent& event)
{
    Layout();
    event.Skip();
}
