#pragma once

#include <wx/string.h>

class wxWindow;

// The questions the lap browser puts to the user in boxes of their own. The dialog asks through
// this class alone, so that tests can answer them without a person at the screen.
class cFileDlgPrompts
{
public:
    virtual ~cFileDlgPrompts();

    // A question with Yes and No, No being the default; true for Yes.
    virtual bool AskYesNo(wxWindow* parent, const wxString& text, const wxString& caption);
    // A line of text, starting from value; false when cancelled, value then unchanged.
    virtual bool AskText(wxWindow* parent, const wxString& message, const wxString& caption,
                         wxString& value);
    virtual void ShowError(wxWindow* parent, const wxString& text, const wxString& caption);
    // A folder, starting from folder; false when cancelled, folder then unchanged.
    virtual bool AskFolder(wxWindow* parent, wxString& folder);
};
