#pragma once

#include <vector>

class wxKeyEvent;
class wxMenu;
class wxMenuBar;
class wxWindow;

// The shortcuts of the menu bar's items, so that a key can reach the menu before the window with
// the focus sees it: a table takes some of them for its own (Ctrl+A selects all its rows), and a
// pane floating in a window of its own is beyond the reach of the menu bar's accelerators.
class cMenuKeys
{
public:
    explicit cMenuKeys(const wxMenuBar& bar);

    // The command of the enabled item whose shortcut the key is; -1 for none.
    int Find(const wxKeyEvent& event) const;
    // A field the user types into, text or a number, which keeps every key: its digits, and the
    // keys it edits with (Ctrl+A selects its text).
    static bool IsTypingField(const wxWindow* window);

private:
    struct sKey
    {
        int m_Modifiers;
        int m_Code;
        int m_Id;
    };
    void AddMenu(const wxMenu& menu);

    std::vector<sKey> m_Keys;
};
