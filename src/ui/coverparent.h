#pragma once

#include <wx/gdicmn.h>

class wxDialog;
class wxShowEvent;

// Opens a dialog centred over its parent window, where the user is looking, each time it is
// shown: a dialog kept and shown again, such as the lap browser, is otherwise put wherever the
// window manager likes (the screen's top left under some). The parent's place is read from the
// screen when the dialog is about to open, and asked for again once the dialog is on the screen,
// which a window manager that placed it on its own grants.
class cOverParent
{
public:
    explicit cOverParent(wxDialog& dialog);
    ~cOverParent();
    cOverParent(const cOverParent&) = delete;
    cOverParent& operator=(const cOverParent&) = delete;

    // Called just before the dialog is shown: aims it at the middle of the parent as the parent
    // is now, within the parent's display.
    void Aim();
    // Where the dialog's top left corner is aimed at; wxDefaultPosition before the first Aim.
    wxPoint GetAim() const { return m_Aim; }

private:
    void OnShow(wxShowEvent& event);
    // Asks the toolkit to put the dialog at its aim, through a place next to it so that the
    // request is passed on even when the toolkit believes the dialog is there already.
    void AskForAim();

    wxDialog& m_Dialog;
    wxPoint m_Aim = wxDefaultPosition;
    // The dialog's size when aimed: while it first comes on the screen the toolkit may not know
    // it yet, and a move alone would shrink the dialog to its least size.
    wxSize m_Size;
};
