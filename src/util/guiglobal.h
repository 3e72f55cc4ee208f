#pragma once

#include <wx/string.h>

class wxDC;
class wxListCtrl;

// Drawing and list helpers; they touch controls and device contexts, so they live with the GUI.

// Sizes every column of a report list to its contents or header, whichever is wider. A spare
// column is added for the duration, because the library lets the last column take whatever
// width is left.
void AutoSizeColumns(wxListCtrl& list);

// Draws the text with its right edge at x and its top at y.
void DrawTextRightAligned(wxDC& dc, const wxString& text, int x, int y);
