#include "creportgrid.h"

#include <algorithm>
#include <cmath>

namespace
{
// Small enough that a pane of three tables still fits a low dock; the tables scroll.
const wxSize kMinSize(120, 60);
} // namespace

cReportGrid::cReportGrid(wxWindow* parent)
    : wxGrid(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxWANTS_CHARS | wxBORDER_SIMPLE)
{
    CreateGrid(0, 0, wxGridSelectNone);
    EnableEditing(false);
    EnableDragRowSize(false);
    DisableCellEditControl();
    SetRowLabelSize(0);
    SetCellHighlightPenWidth(0);
    SetCellHighlightROPenWidth(0);
    SetDefaultCellOverflow(false);
    // A table longer and wider than its room shows both scroll bars, each shortened by the
    // other's thickness; given less than its least length a bar cannot be laid out, and the
    // toolkit says so on standard error.
    const int side = cScrollBarRoom::LeastSide(this);
    SetMinSize(wxSize(std::max(kMinSize.x, side), std::max(kMinSize.y, side)));
    // Rows as tight as the text allows: the pane has a third of the window at most.
    SetDefaultRowSize(GetCharHeight() + 6, true);
    m_Normal = GetDefaultCellFont();
    m_Bold = m_Normal.Bold();
}

void cReportGrid::DoSetSize(int x, int y, int width, int height, int sizeFlags)
{
    wxGrid::DoSetSize(x, y, width, height, sizeFlags);
    // A pane with more tables than room squeezes them below their least size.
    m_BarRoom.Fit(this, this);
}

void cReportGrid::Reset(int rows, const wxArrayString& columns)
{
    const int cols = static_cast<int>(columns.size());
    if (GetNumberRows() > rows)
        DeleteRows(rows, GetNumberRows() - rows);
    else if (GetNumberRows() < rows)
        AppendRows(rows - GetNumberRows());
    if (GetNumberCols() > cols)
        DeleteCols(cols, GetNumberCols() - cols);
    else if (GetNumberCols() < cols)
        AppendCols(cols - GetNumberCols());
    for (int c = 0; c < cols; ++c)
        SetColLabelValue(c, columns[static_cast<std::size_t>(c)]);
    ClearGrid();
}

void cReportGrid::SetCell(int row, int col, const sCell& cell)
{
    SetCellValue(row, col, cell.m_Text);
    SetCellTextColour(row, col, cell.m_Colour);
    SetCellBackgroundColour(row, col, cell.m_Background);
    SetCellFont(row, col, cell.m_Bold ? m_Bold : m_Normal);
    SetCellAlignment(row, col, cell.m_Right ? wxALIGN_RIGHT : wxALIGN_LEFT, wxALIGN_CENTRE);
}

void cReportGrid::Finish()
{
    // As high as the labels' lines, which change with the labels.
    SetColLabelSize(wxGRID_AUTOSIZE);
    AutoSizeColumns(false);
    ForceRefresh();
}

void cReportGrid::Fill(const cTextTable& table)
{
    Reset(static_cast<int>(table.m_Rows.size()), table.m_Columns);
    for (std::size_t row = 0; row < table.m_Rows.size(); ++row)
        for (std::size_t col = 0; col < table.m_Rows[row].size() && col < table.m_Columns.size();
             ++col)
            SetCell(static_cast<int>(row), static_cast<int>(col), table.m_Rows[row][col]);
    Finish();
}
