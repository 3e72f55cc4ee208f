#pragma once

#include "ui/cpane.h"

#include <memory>

class wxBoxSizer;
class wxLog;
class wxTextCtrl;

// The messages pane: error lines from the program and, because it is the library's active log
// target for its whole life, the library's own log messages.
class cLog : public cPane
{
public:
    explicit cLog(wxWindow* parent);
    ~cLog() override;

    // An error line beeps; a plain one does not.
    void Add(const wxString& line, bool error);
    // Forgets the lines shown so far (when the pane pops up for a new error).
    void Clear();
    wxString GetText() const;

private:
    void OnSize(wxSizeEvent& event);

    wxTextCtrl* m_Text;
    wxBoxSizer* m_Sizer;
    wxLog* m_OldLogTarget;
    std::unique_ptr<wxLog> m_LogTarget;
};
