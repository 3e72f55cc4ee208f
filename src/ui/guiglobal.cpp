/*
 * Fits list columns and turns measured or device sizes into the positions and lengths callers
 * need.
 */
#include "guiglobal.h"

#include <wx/dc.h>
#include <wx/listctrl.h>

void AutoSizeColumns(wxListCtrl& list)
{
    const int count = list.GetColumnCount();
    // Added at the end, so the real columns keep their indexes.
    list.InsertColumn(count, wxEmptyString);
    for (int i = 0; i < count; ++i)
        list.SetColumnWidth(i, wxLIST_AUTOSIZE_USEHEADER);
    list.DeleteColumn(count);
}

void DrawTextRightAligned(wxDC& dc, const wxString& text, int x, int y)
{
    const wxSize size = dc.GetTextExtent(text);
    dc.DrawText(text, x - size.x, y);
}

wxSize GetLogicalSize(const wxDC& dc)
{
    const wxSize size = dc.GetSize();
    // The relative conversion scales lengths and leaves the origin out.
    return wxSize(dc.DeviceToLogicalXRel(size.x), dc.DeviceToLogicalYRel(size.y));
}
