#pragma once

#include "cscrollbarroom.h"
#include "report/ctexttable.h"

#include <wx/grid.h>

// A read-only table of text for the panes: column labels, no row labels, no editing, no cell
// cursor. A cell is written with its whole look at once, so that refilling a table never leaves
// a colour or a font from the last filling behind.
class cReportGrid : public wxGrid
{
public:
    using sCell = cTextTable::sCell;

    explicit cReportGrid(wxWindow* parent);

    static wxColour DeltaBackground(double delta, double largest)
    {
        return cTextTable::DeltaBackground(delta, largest);
    }

    // Resizes the table, labels its columns and clears every cell.
    void Reset(int rows, const wxArrayString& columns);
    void SetCell(int row, int col, const sCell& cell);
    // Sizes the columns to their contents once the cells are in.
    void Finish();
    // The whole table at once: Reset, every cell, Finish.
    void Fill(const cTextTable& table);

protected:
    void DoSetSize(int x, int y, int width, int height, int sizeFlags) override;

private:
    cScrollBarRoom m_BarRoom;
    wxFont m_Normal;
    wxFont m_Bold;
};
