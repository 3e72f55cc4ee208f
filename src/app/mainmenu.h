#pragma once

class wxMenu;
class wxMenuBar;

// The main window's menu bar: File, View, Presets, Options, Help. The recent-files submenu is
// the caller's (the file history fills it); the Presets menu is handed back so that its preset
// items can be rebuilt later.
wxMenuBar* CreateMainMenuBar(wxMenu* recentMenu, wxMenu*& presetsMenu);
