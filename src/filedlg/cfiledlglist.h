#pragma once

#include "cfiledlgitemdata.h"

#include <wx/listctrl.h>

// The lap browser's table. A virtual list: it asks for the text of the rows on the screen only,
// so a folder of thousands of laps costs no time to put in, and sorting is sorting the records.
// Row i shows record i of the dialog's records.
class cFileDlgList : public wxListView
{
public:
    cFileDlgList(wxWindow* parent, wxWindowID id, const cFileDlgItemDataPtrArray& items);

    // Shows the records after they were replaced or reordered.
    void Reload();
    const cFileDlgItemData& GetRecord(long row) const;
    // Every column as wide as its widest text or its header.
    void SizeColumns();

private:
    wxString OnGetItemText(long item, long column) const override;
    wxItemAttr* OnGetItemAttr(long item) const override;

    const cFileDlgItemDataPtrArray& m_Items;
    mutable wxItemAttr m_Greyed;
};
