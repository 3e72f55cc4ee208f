#pragma once

#include <wx/event.h>
#include <wx/weakref.h>
#include <wx/window.h>

// Sits on top of one window's handler stack and re-routes its mouse-wheel and Escape events:
// the wheel goes to the window under the pointer (users expect the wheel to act where they
// look, not where the focus happens to be), Escape goes to the pane that owns a child control.
class cEventRedirectorHandler : public wxEvtHandler
{
public:
    cEventRedirectorHandler(wxWindow* source, wxWindow* target, bool wheel, bool esc);
    ~cEventRedirectorHandler() override;

    cEventRedirectorHandler(const cEventRedirectorHandler&) = delete;
    cEventRedirectorHandler& operator=(const cEventRedirectorHandler&) = delete;

private:
    void OnMouseWheel(wxMouseEvent& event);
    void OnKeyDown(wxKeyEvent& event);

    // Weak: the redirector normally goes first, but a source destroyed early must not leave us
    // popping ourselves off a dead window.
    wxWeakRef<wxWindow> m_Source;
    wxWeakRef<wxWindow> m_Target;
    bool m_Wheel;
    bool m_Esc;
};
