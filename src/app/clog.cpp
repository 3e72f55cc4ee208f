#include "clog.h"

#include "cpanetable.h"

#include <wx/log.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

namespace
{
// A pane popped up for an error floats this far right of and below the owner's corner.
const wxPoint kPopUpOffset(100, 100);
} // namespace

cLog::cLog(wxWindow* parent, cPaneTable& panes) : cPane(parent), m_Panes(panes), m_Owner(parent)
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

void cLog::ReportError(const wxString& text, const wxString& context)
{
    Report("Error", text, context, true);
}

void cLog::ReportWarning(const wxString& text, const wxString& context)
{
    Report("Warning", text, context, false);
}

void cLog::ReportAssertion(const wxString& text)
{
    Add(text, false);
}

void cLog::Report(const wxString& kind, const wxString& text, const wxString& context, bool beep)
{
    wxString line = kind;
    if (!context.empty())
        line << " " << context;
    line << ": " << text;
    if (!text.empty() && !m_Panes.IsShown(this))
    {
        Clear();
        m_Panes.PopUp(this, m_Owner->GetPosition() + kPopUpOffset);
        SetFocus();
        // The pop-up floats in a window of its own, which must not stay below the main window
        // when that comes up later in the same burst of events (for its laps).
        CallAfter(
            [this]
            {
                wxWindow* top = wxGetTopLevelParent(this);
                if (top != nullptr && top != m_Owner)
                    top->Raise();
            });
    }
    Add(line, beep && !text.empty());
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
