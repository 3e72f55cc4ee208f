/*
 * Lets the user edit one math channel and keeps the OK button in step with what the library says
 * of it. Each text change runs Check, which asks GetProblem, which builds a channel from the
 * fields through GetChannel and hands it to the library. Nothing is stored here: the caller reads
 * GetChannel once the dialog has ended. The library is held by reference, so it must outlive the
 * dialog.
 */
#include "cmathchanneledit.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

cMathChannelEdit::cMathChannelEdit(wxWindow* parent, const cMathLibrary& library,
                                   const cMathChannel& channel, const wxString& replacing)
    : wxDialog(parent, wxID_ANY, replacing.empty() ? "New math channel" : "Edit math channel",
               wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      m_Library(library), m_Replacing(replacing)
{
    m_Name = new wxTextCtrl(this, wxID_ANY, channel.GetName());
    m_Unit = new wxTextCtrl(this, wxID_ANY, channel.GetUnit());
    m_Expression =
        new wxTextCtrl(this, wxID_ANY, channel.GetExpression(), wxDefaultPosition, wxSize(480, -1));
    m_Problem = new wxStaticText(this, wxID_ANY, wxString());

    auto* grid = new wxFlexGridSizer(2, wxSize(8, 6));
    grid->AddGrowableCol(1);
    grid->Add(new wxStaticText(this, wxID_ANY, "Name:"), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(m_Name, 1, wxEXPAND);
    grid->Add(new wxStaticText(this, wxID_ANY, "Unit:"), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(m_Unit, 1, wxEXPAND);
    grid->Add(new wxStaticText(this, wxID_ANY, "Expression:"), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(m_Expression, 1, wxEXPAND);

    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(grid, 0, wxEXPAND | wxALL, 10);
    top->Add(m_Problem, 0, wxEXPAND | wxLEFT | wxRIGHT, 10);
    top->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 10);
    SetSizerAndFit(top);

    for (wxTextCtrl* field : {m_Name, m_Unit, m_Expression})
        field->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { Check(); });
    // Needs the buttons and the message to exist already; it sets both before the first keystroke.
    Check();
    m_Name->SetFocus();
}

cMathChannel cMathChannelEdit::GetChannel() const
{
    // Trim(true) cuts on the right and Trim(false) on the left, so " lap speed " becomes "lap
    // speed".
    return cMathChannel(wxString(m_Name->GetValue()).Trim(true).Trim(false),
                        wxString(m_Unit->GetValue()).Trim(true).Trim(false),
                        wxString(m_Expression->GetValue()).Trim(true).Trim(false));
}

wxString cMathChannelEdit::GetProblem() const
{
    return m_Library.Check(GetChannel(), m_Replacing);
}

void cMathChannelEdit::Check()
{
    const wxString problem = GetProblem();
    // Unlike SetLabel, this shows an ampersand in the message literally.
    m_Problem->SetLabelText(problem);
    if (wxWindow* ok = FindWindow(wxID_OK))
        ok->Enable(problem.empty());
    // The message's size changes with its text.
    Layout();
}
