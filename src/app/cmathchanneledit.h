#pragma once

#include "math/cmathlibrary.h"

#include <wx/dialog.h>

class wxStaticText;
class wxTextCtrl;

// Asks for one math channel's name, unit and expression, checking them against the library as
// they are typed: the message under the fields says what is wrong and where, and OK stays off
// until nothing is.
class cMathChannelEdit : public wxDialog
{
public:
    // replacing: the name of the channel being edited, empty for a new one.
    cMathChannelEdit(wxWindow* parent, const cMathLibrary& library, const cMathChannel& channel,
                     const wxString& replacing);

    cMathChannel GetChannel() const;
    // What the check says of the fields as they stand; empty when the channel can be taken.
    wxString GetProblem() const;

private:
    void Check();

    const cMathLibrary& m_Library;
    wxString m_Replacing;
    wxTextCtrl* m_Name;
    wxTextCtrl* m_Unit;
    wxTextCtrl* m_Expression;
    wxStaticText* m_Problem;
};
