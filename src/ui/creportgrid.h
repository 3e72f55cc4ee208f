#pragma once

#include "cscrollbarroom.h"

#include <wx/grid.h>

// A read-only table of text for the panes: column labels, no row labels, no editing, no cell
// cursor. A cell is written with its whole look at once, so that refilling a table never leaves
// a colour or a font from the last filling behind.
class cReportGrid : public wxGrid
{
public:
    struct sCell
    {
        wxString m_Text;
        wxColour m_Colour = *wxBLACK;
        wxColour m_Background = *wxWHITE;
        bool m_Bold = false;
        bool m_Right = true;

        // Black on white, right-aligned unless asked otherwise.
        static sCell Text(const wxString& text, bool right = true, bool bold = false)
        {
            sCell cell;
            cell.m_Text = text;
            cell.m_Right = right;
            cell.m_Bold = bold;
            return cell;
        }
    };

    explicit cReportGrid(wxWindow* parent);

    // The background of a cell that gains (green) or loses (red) time, the stronger the larger,
    // at full strength for the largest of its table; white for less than half a thousandth, for
    // no number and for a table without a largest.
    static wxColour DeltaBackground(double delta, double largest);

    // Resizes the table, labels its columns and clears every cell.
    void Reset(int rows, const wxArrayString& columns);
    void SetCell(int row, int col, const sCell& cell);
    // Sizes the columns to their contents once the cells are in.
    void Finish();

protected:
    void DoSetSize(int x, int y, int width, int height, int sizeFlags) override;

private:
    cScrollBarRoom m_BarRoom;
    wxFont m_Normal;
    wxFont m_Bold;
};
