#include "clog.h"

#include "cdockmanager.h"
#include "cpanetable.h"
#include "ui/configvalues.h"
#include "ui/cstatusbar.h"
#include "ui/settingskeys.h"

#include <wx/config.h>
#include <wx/display.h>
#include <wx/log.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include <algorithm>

namespace
{
// A pane popped up for an error floats this far right of and below the owner's corner.
const wxPoint kPopUpOffset(100, 100);
const wxSize kMinimumSize(500, 150);
// Room beside a line for the text's frame, its margins and its vertical scroll bar.
constexpr int kLineMargin = 40;
} // namespace

cLog::cLog(wxWindow* parent, cPaneTable& panes)
    : cPane(parent), m_Panes(panes), m_Owner(parent), m_FloatSize(kMinimumSize)
{
    m_Text = new wxTextCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                            wxTE_MULTILINE | wxTE_READONLY | wxHSCROLL, wxDefaultValidator, "text");
    m_Text->SetBackgroundColour(GetBackgroundColour());
    m_Grip = new cStatusBar(this, wxID_ANY, wxSTB_SIZEGRIP, "grip");
    m_Grip->SetStatusText("Escape closes the messages");
    m_Grip->Hide();
    m_Sizer = new wxBoxSizer(wxVERTICAL);
    m_Sizer->Add(m_Text, 1, wxEXPAND);
    m_Sizer->Add(m_Grip, 0, wxEXPAND);
    SetSizer(m_Sizer);
    SetMinSize(kMinimumSize);

    // Escape in the text reaches the pane, which asks the frame to close it when it floats.
    Redirect(m_Text, this, false, true);
    Redirect(m_Text, nullptr, true, false);

    m_LogTarget = std::make_unique<wxLogTextCtrl>(m_Text);
    m_OldLogTarget = wxLog::SetActiveTarget(m_LogTarget.get());

    Bind(wxEVT_SIZE, &cLog::OnSize, this);
    // A window manager keeps the pop-up above the main window only once both are on the
    // screen; a pop-up for a file named on the command line comes before the main window is.
    m_Owner->Bind(wxEVT_ACTIVATE, &cLog::OnOwnerActivate, this);
}

cLog::~cLog()
{
    m_Owner->Unbind(wxEVT_ACTIVATE, &cLog::OnOwnerActivate, this);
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
        m_Panes.PopUp(this, m_Owner->GetPosition() + kPopUpOffset, GetPopUpSize(line));
        // The pop-up floats in a window of its own, which must not stay below the main window
        // when that comes up later in the same burst of events (for its laps); the keys stay
        // with the window the user works in.
        CallAfter([this] { RaiseIfFloating(); });
    }
    Add(line, beep && !text.empty());
}

wxSize cLog::GetPopUpSize(const wxString& line) const
{
    const wxRect screen = wxDisplay(m_Owner).GetClientArea();
    const int wanted = m_Text->GetTextExtent(line).x + kLineMargin;
    wxSize size = m_FloatSize;
    size.x = std::max(size.x, std::min(wanted, screen.width / 2));
    return size;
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

void cLog::ReadSettings(wxConfigBase* config, const wxString& prefix)
{
    m_FloatSize = ReadConfigWindowSize(config, prefix, kMinimumSize, kMinimumSize,
                                       wxDisplay(m_Owner).GetClientArea().GetSize());
}

void cLog::WriteSettings(wxConfigBase* config, const wxString& prefix)
{
    config->Write(prefix + kSuffixSizeX, m_FloatSize.x);
    config->Write(prefix + kSuffixSizeY, m_FloatSize.y);
}

bool cLog::IsFloating() const
{
    return wxGetTopLevelParent(const_cast<cLog*>(this)) != m_Owner;
}

void cLog::RaiseIfFloating()
{
    if (IsFloating() && IsShownOnScreen())
        cDockManager::RaiseWithoutFocus(wxGetTopLevelParent(this));
}

void cLog::OnOwnerActivate(wxActivateEvent& event)
{
    event.Skip();
    if (event.GetActive())
        RaiseIfFloating();
}

void cLog::OnSize(wxSizeEvent& event)
{
    // Only a window of its own can be resized by a grip; docked, the pane's size is the dock's.
    const bool floating = IsFloating();
    if (floating)
        m_FloatSize = event.GetSize();
    if (m_Grip->IsShown() != floating)
        m_Grip->Show(floating);
    Layout();
    event.Skip();
}
