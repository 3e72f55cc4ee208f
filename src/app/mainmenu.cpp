/*
 * Builds the main window's menu tree: each helper creates one menu, and CreateMainMenuBar hangs
 * the top-level ones in a bar. Items carry only an ID, so what a choice does is decided by whoever
 * handles that ID. Submenus belong to the menu they are appended to and menus to the bar, which is
 * why nothing is deleted here.
 */
#include "mainmenu.h"

#include "ui/menuids.h"

#include <wx/menu.h>
#include <wx/string.h>

namespace
{
// The File menu owns recentMenu once it is appended and destroys it with itself. The caller may go
// on filling it but must not delete it or attach it to another menu.
wxMenu* CreateFileMenu(wxMenu* recentMenu)
{
    auto* menu = new wxMenu;
    // The part after the tab is both the shortcut shown and the accelerator wxWidgets registers;
    // the ampersand marks the letter that picks the item in the open menu. A new shortcut must
    // differ from those of the other menus too, since they all share one window.
    menu->Append(ID_OPEN, "&Open...\tCtrl+O", "Open new RAF file(s)");
    menu->Append(ID_ADD, "&Add...\tCtrl+A", "Open additional RAF file(s)");
    menu->Append(ID_RECENT, "Add &recent", recentMenu);
    menu->Append(ID_CLOSEALL, "&Close all\tCtrl+W", "Close all files");
    menu->AppendSeparator();
    // The ellipsis is not ASCII. FromUTF8 decodes its bytes as UTF-8 whatever the locale, where a
    // plain literal would go through the locale's conversion and could come out garbled or empty.
    menu->Append(ID_WATCHFOLDER, wxString::FromUTF8("&Watch folder\u2026"),
                 "Load every lap file that appears or changes in a folder and its subfolders");
    menu->Append(ID_STOPWATCHING, "&Stop watching", "Stop loading the laps of the watched folder");
    menu->AppendSeparator();
    menu->Append(ID_EXPORTIMAGE, wxString::FromUTF8("Export graph as &image\u2026"),
                 "Save the graph with the keyboard focus, or the first one, as a PNG or SVG file");
    menu->Append(ID_EXPORTCSV, wxString::FromUTF8("Export laps as &CSV\u2026"),
                 "Save the shown laps over the track selection as CSV files, one per lap");
    menu->Append(ID_EXPORTREPORT, wxString::FromUTF8("Export re&port\u2026"),
                 "Save the shown laps as a session report against the reference: one HTML page "
                 "to keep, print or send");
    menu->AppendSeparator();
    menu->Append(ID_EXIT, "E&xit\tCtrl+Q", "Exit Trackscope");
    return menu;
}

// Check items start unticked, and which panes are open is not known here, so the ticks have to be
// set from outside once the bar exists.
wxMenu* CreatePanesMenu()
{
    auto* menu = new wxMenu;
    menu->AppendCheckItem(ID_LEGEND, "&Legend\tF5", "Show or hide the legend");
    menu->AppendCheckItem(ID_TRACKMAP, "&Track map\tF6", "Show or hide the track map");
    menu->AppendCheckItem(ID_DRIVINGLINE, "&Driving line\tF7",
                          "Show or hide the driving line display");
    menu->AppendCheckItem(ID_PROPERTIES, "&Properties\tF8", "Show or hide the properties pane");
    menu->AppendCheckItem(ID_SECTORS, "&Sectors\tShift+F5",
                          "Show or hide the sector times, mini-sectors and statistics");
    menu->AppendCheckItem(ID_CORNERS, "&Corners\tShift+F6",
                          "Show or hide where each lap gains or loses time, corner by corner");
    menu->AppendCheckItem(ID_SESSION, "S&ession\tShift+F7",
                          "Show or hide the session: every lap's time, the trend, the "
                          "consistency corner by corner, the set-ups and the ideal lap");
    menu->AppendSeparator();
    menu->AppendCheckItem(ID_MESSAGES, "&Messages\tShift+F8", "Show or hide the messages log");
    return menu;
}

wxMenu* CreateZoomMenu()
{
    auto* menu = new wxMenu;
    menu->Append(ID_ZOOMRESET, "Reset\tCtrl+Z", "Reset the zoom in all graphs");
    menu->Append(ID_ZOOMFIT, "Fit\tCtrl+F");
    return menu;
}

// Unlike the Presets menu, the empty Reference submenu is not handed back to the caller; it can be
// reached through the bar by its ID_REFERENCE item.
wxMenu* CreateViewMenu()
{
    auto* menu = new wxMenu;
    menu->Append(ID_ADDGRAPH, "Add &graph\tF4", "Add a normal graph");
    menu->Append(ID_ADDXYPLOT, "Add &xy plot\tShift+F4", "Add an XY plot");
    menu->Append(ID_ADDHISTOGRAM, "Add &histogram", "Add a histogram");
    menu->Append(ID_PANES, "&Panes", CreatePanesMenu());
    // Filled with the laps loaded by the frame.
    menu->Append(ID_REFERENCE, "&Reference", new wxMenu,
                 "The lap every graph, pane and math channel compares with");
    menu->AppendSeparator();
    menu->AppendCheckItem(ID_CROSSHAIR, "&Crosshair\tF9", "Draw a crosshair in graphs");
    menu->Append(ID_ZOOM, "&Zoom", CreateZoomMenu());
    menu->AppendSeparator();
    menu->AppendCheckItem(ID_FULLSCREEN, "&Full screen\tF11",
                          "Resize the window to full screen, or vice versa");
    return menu;
}

wxMenu* CreatePresetsMenu()
{
    auto* menu = new wxMenu;
    menu->Append(ID_SAVEPRESET, "&Save view as preset...",
                 "Save the current graph and pane settings as a preset");
    menu->Append(ID_DELETEPRESET, "&Delete preset...", "Delete an existing preset");
    menu->AppendCheckItem(ID_PRESETSTOOLBAR, "Show &toolbar", "Show or hide the presets toolbar");
    // Ends the fixed part of the menu: preset items appended later land below this separator.
    // Rebuilding them must leave everything down to here in place.
    menu->AppendSeparator();
    return menu;
}

wxMenu* CreateOptionsMenu()
{
    auto* units = new wxMenu;
    // These are check items rather than radio items, so wxWidgets does not untick one when the
    // other is chosen. The code that handles them has to keep the pair in step.
    units->AppendCheckItem(ID_KMH, "&km/h", "Display speeds in km/h");
    units->AppendCheckItem(ID_MPH, "&mph");

    auto* menu = new wxMenu;
    menu->Append(ID_UNITS, "&Units", units);
    menu->AppendCheckItem(ID_XRULERS, "&X rulers", "Show or hide the rulers for the X axis");
    menu->AppendCheckItem(ID_STATUSBAR, "&Status bar", "Show or hide the status bar");
    menu->Append(ID_MATHCHANNELS, wxString::FromUTF8("&Math channels\u2026"),
                 "Define channels of your own, computed from the recorded ones");
    menu->AppendSeparator();
    menu->AppendCheckItem(ID_RESTORESESSION, "&Restore session",
                          "At startup, re-load the graphs and files of the previous session");
    menu->AppendCheckItem(
        ID_FILEDIALOG, "Custom &file dialog",
        "Use the custom dialog for selecting RAF files, instead of the standard one");
    return menu;
}

wxMenu* CreateHelpMenu()
{
    auto* menu = new wxMenu;
    menu->Append(ID_MANUAL, "Manual\tF1", "View the TSC manual");
    menu->Append(ID_WEBPAGE, "Visit TSC &web page",
                 "Go to the forum pages for TSC, to check for updates of give feedback");
    menu->AppendSeparator();
    menu->Append(ID_ABOUT, "&About...");
    return menu;
}
} // namespace

// On return presetsMenu is a borrowed pointer, good only while the bar holds that menu; its
// previous value is overwritten, not deleted. The bar itself is the caller's until it is set on a
// frame.
wxMenuBar* CreateMainMenuBar(wxMenu* recentMenu, wxMenu*& presetsMenu)
{
    presetsMenu = CreatePresetsMenu();
    auto* bar = new wxMenuBar;
    bar->Append(CreateFileMenu(recentMenu), "&File");
    bar->Append(CreateViewMenu(), "&View");
    bar->Append(presetsMenu, "&Presets");
    bar->Append(CreateOptionsMenu(), "&Options");
    bar->Append(CreateHelpMenu(), "&Help");
    return bar;
}
