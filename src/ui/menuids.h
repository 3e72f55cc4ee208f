#pragma once

#include <wx/defs.h>

// Command ids of the main menu. The frame binds whole ranges to one handler each; an id of a
// range that its handler does not know is a programming error.
enum
{
    ID_OPEN = 100,
    ID_ADD = 101,
    ID_RECENT = 102,
    ID_CLOSEALL = 103,
    ID_EXIT = 104,
    ID_PANES = 105,
    ID_ADDGRAPH = 106,
    ID_ADDXYPLOT = 107,
    ID_ADDHISTOGRAM = 108,
    ID_ZOOM = 109,

    ID_PANES_FIRST = 110,
    ID_LEGEND = 111,
    ID_TRACKMAP = 112,
    ID_DRIVINGLINE = 113,
    ID_PROPERTIES = 114,
    ID_MESSAGES = 115,
    ID_CROSSHAIR = 116,
    ID_FULLSCREEN = 117,
    ID_PANES_LAST = 118,

    ID_ZOOM_FIRST = 119,
    ID_ZOOMRESET = 120,
    ID_ZOOMFIT = 121,
    ID_ZOOM_LAST = 122,

    ID_SAVEPRESET = 123,
    ID_DELETEPRESET = 124,
    ID_PRESETSTOOLBAR = 125,
    ID_PRESET_FIRST = 126,
    ID_PRESET_LAST = 226,

    ID_OPTIONS_FIRST = 227,
    ID_UNITS = 228,
    ID_KMH = 229,
    ID_MPH = 230,
    ID_XRULERS = 231,
    ID_STATUSBAR = 232,
    ID_FILEDIALOG = 233,
    ID_RESTORESESSION = 234,
    ID_OPTIONS_LAST = 235,

    ID_HELP_FIRST = 236,
    ID_MANUAL = 237,
    ID_ABOUT = 238,
    ID_WEBPAGE = 239,
    ID_HELP_LAST = 240,

    // Commands that came after the ranges above: the sector report and the exports.
    ID_EXTRAS_FIRST = 300,
    ID_SECTORS = 301,
    ID_EXPORTIMAGE = 302,
    ID_EXPORTCSV = 303,
    ID_MATHCHANNELS = 304,
    ID_WATCHFOLDER = 305,
    ID_STOPWATCHING = 306,
    // The "Reference" submenu of the View menu.
    ID_REFERENCE = 307,
    ID_CORNERS = 308,
    ID_SESSION = 309,
    ID_EXPORTREPORT = 310,
    ID_EXTRAS_LAST = 311,

    // The items of the "Reference" submenu (cReferenceMenu, kIdCount of them).
    ID_REFERENCE_FIRST = 400,
    ID_REFERENCE_LAST = 501,

    ID_RECENT_FIRST = wxID_FILE1, // 5051
    ID_RECENT_LAST = wxID_FILE9,  // 5059

    // Context menus of the graphs and panes, a block of ten for each kind of window, clear of
    // the ids above: a command that a window passes on travels up to the frame, which must never
    // take it for one of its own.
    ID_POPUP_GRAPH = wxID_HIGHEST + 1,
    ID_POPUP_CONTAINER = ID_POPUP_GRAPH + 10,
    ID_POPUP_LEGEND = ID_POPUP_GRAPH + 20,
    ID_POPUP_TRACKMAP = ID_POPUP_GRAPH + 30,
    ID_POPUP_DRIVINGLINE = ID_POPUP_GRAPH + 40,
    ID_POPUP_FILEDLG = ID_POPUP_GRAPH + 50,
    // The legend's "Reference" submenu, a block as long as the main menu's (cReferenceMenu).
    ID_POPUP_REFERENCE = ID_POPUP_GRAPH + 60
};
