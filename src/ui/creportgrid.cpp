#include "creportgrid.h"

#include <algorithm>
#include <cmath>

namespace
{
// Small enough that a pane of three tables still fits a low dock; the tables scroll.
const wxSize kMinSize(120, 60);
// How far the largest gain or loss takes a cell from white.
constexpr int kMaxTint = 110;
constexpr double kNoDelta = 0.0005;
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

wxColour cReportGrid::DeltaBackground(double delta, double largest)
{
    if (!std::isfinite(delta) || std::fabs(delta) < kNoDelta || !(largest > 0.0))
        return *wxWHITE;
    const auto tint = static_cast<unsigned char>(
        std::lround(kMaxTint * std::min(1.0, std::fabs(delta) / largest)));
    const auto rest = static_cast<unsigned char>(255 - tint);
    return delta > 0.0 ? wxColour(255, rest, rest) : wxColour(rest, 255, rest);
}
