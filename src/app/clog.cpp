#include "clog.h"

#include <wx/log.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

cLog::cLog(wxWindow* parent) : cPane(parent)
{
    m_Text = new wxTextCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                            wxTE_MULTILINE | wxTE_READONLY | wxHSCROLL, wxDefaultValidator, "text");
    m_Text->SetBackgroundColour(GetBackgroundColour());
    m_Sizer = new wxBoxSizer(wxVERTICAL);
    m_Sizer->Add(m_Text, 1, wxEXPAND);
    SetSizer(m_Sizer);
    SetMinSize(wxSize(500, 150));

    // Escape in the text reaches the pane, which asks the frame to close it when it floats.
    Redirect(m_Text, this, false, true);
    Redirect(m_Text, nullptr, true, false);

    m_LogTarget = std::make_unique<wxLogTextCtrl>(m_Text);
    m_OldLogTarget = wxLog::SetActiveTarget(m_LogTarget.get());

    Bind(wxEVT_SIZE, &cLog::OnSize, this);
}

cLog::~cLog()
{
    // Hand logging back before our text control goes; messages logged later go to the old target.
    wxLog::SetActiveTarget(m_OldLogTarget);
}

void cLog::Add(const wxString& line, bool error)
{
    if (error)
        wxBell();
    m_Text->AppendText(line);
    m_Text->AppendText("\n");
}

void cLog::Clear()
{
    m_Text->Clear();
}

wxString cLog::GetText() const
{
    return m_Text->GetValue();
}

void cLog::OnSize(wxSizeEvent& event)
{
    Layout();
    event.Skip();
}
