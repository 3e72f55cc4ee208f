#pragma once

#include <wx/gdicmn.h>
#include <wx/string.h>

class wxDC;
class wxListCtrl;

// Drawing and list helpers; they touch controls and device contexts, so they live with the GUI.

// Sizes every column of a report list to its contents or header, whichever is wider. A spare
// column is added for the duration, because the library lets the last column take whatever
// width is left.
void AutoSizeColumns(wxListCtrl& list);

// The device context's size in its own logical units: what a drawing scaled by SetUserScale
// (an exported picture at another size) has to fill.
wxSize GetLogicalSize(const wxDC& dc);

// Draws the text with its right edge at x and its top at y.
void DrawTextRightAligned(wxDC& dc, const wxString& text, int x, int y);
