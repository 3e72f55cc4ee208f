/*
 * Lets a field's text be drawn at once only when its rectangle is known and has a positive size.
 */
#include "cstatusbar.h"

cStatusBar::cStatusBar(wxWindow* parent, wxWindowID id, long style, const wxString& name)
    : wxStatusBar(parent, id, style, name)
{
}

void cStatusBar::DoUpdateStatusText(int number)
{
    wxRect field;
    if (!GetFieldRect(number, field) || field.width <= 0 || field.height <= 0)
        return;
    wxStatusBar::DoUpdateStatusText(number);
}
