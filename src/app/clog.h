#pragma once

#include "ui/cpane.h"

#include <memory>

class cPaneTable;
class wxBoxSizer;
class wxLog;
class wxStatusBar;
class wxTextCtrl;

// The messages pane: error lines from the program and, because it is the library's active log
// target for its whole life, the library's own log messages.
class cLog : public cPane
{
public:
    // The pane table docks the pane; the pane asks it to pop the pane up, floating near the
    // parent's corner, for a report while it is hidden.
    cLog(wxWindow* parent, cPaneTable& panes);
    ~cLog() override;

    // One line: "Error <context>: <text>", with a beep. A report with text pops the hidden pane
    // up, emptied of the lines from before, without taking the keyboard from where it is.
    void ReportError(const wxString& text, const wxString& context);
    // The same for what the user should know but that did not fail: no beep.
    void ReportWarning(const wxString& text, const wxString& context);
    // A failed debug assertion, as it is and without a beep; it never pops the pane up.
    void ReportAssertion(const wxString& text);

    // An error line beeps; a plain one does not.
    void Add(const wxString& line, bool error);
    // Forgets the lines shown so far (when the pane pops up for a new error).
    void Clear();
    wxString GetText() const;

    // The size the pane last had while it floated, which it pops up at again; kept in the
    // settings.
    void ReadSettings(wxConfigBase* config, const wxString& prefix) override;
    void WriteSettings(wxConfigBase* config, const wxString& prefix) override;
    // The size a pop-up for the line gets: the one kept, widened to show the whole line, as far
    // as half the screen.
    wxSize GetPopUpSize(const wxString& line) const;

private:
    void Report(const wxString& kind, const wxString& text, const wxString& context, bool beep);
    bool IsFloating() const;
    // The pane's own window, when it floats and shows, goes above the others.
    void RaiseIfFloating();
    void OnSize(wxSizeEvent& event);
    void OnOwnerActivate(wxActivateEvent& event);

    cPaneTable& m_Panes;
    // The window the pane pops up beside; its parent changes while it floats.
    wxWindow* const m_Owner;

    wxTextCtrl* m_Text;
    // While the pane floats, the strip along its bottom with the grip that resizes its window.
    wxStatusBar* m_Grip;
    wxBoxSizer* m_Sizer;
    wxLog* m_OldLogTarget;
    std::unique_ptr<wxLog> m_LogTarget;
    // The size to float at; the minimum size until the pane has floated.
    wxSize m_FloatSize;
};
