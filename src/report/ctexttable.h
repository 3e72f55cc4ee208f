#pragma once

#include <wx/arrstr.h>
#include <wx/colour.h>
#include <wx/string.h>

#include <vector>

// A table of text with the look of each cell: what a pane's grid shows and the report prints,
// made once by the same code for both.
class cTextTable
{
public:
    struct sCell
    {
        wxString m_Text;
        wxColour m_Colour{0, 0, 0};
        wxColour m_Background{255, 255, 255};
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

    // The background of a cell that gains (green) or loses (red) time, the stronger the larger,
    // at full strength for the largest of its table; white for less than half a thousandth, for
    // no number and for a table without a largest.
    static wxColour DeltaBackground(double delta, double largest);

    wxArrayString m_Columns;
    std::vector<std::vector<sCell>> m_Rows;
};
