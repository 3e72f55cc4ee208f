/*
 * Feeds the table straight from the records it refers to and stores no cell text of its own. Once
 * the records are replaced or reordered, Reload must run so that the control learns the row count
 * and paints again. Painting and column sizing take their text from the same function, so the
 * widths are measured on what is shown.
 */
#include "cfiledlglist.h"

#include "util/global.h"

#include <wx/dcclient.h>

#include <algorithm>
#include <vector>

namespace
{
// Room around a text inside its column, and beside a header's text for the sort arrow.
constexpr int kCellMargin = 18;
constexpr int kHeaderMargin = 24;
// The widths of this many of a column's longest texts (by characters) are measured; measuring
// every text of thousands of rows would cost more than the rest of the table.
constexpr std::size_t kMeasured = 12;

const wxColour kGreyedColour(150, 150, 150);

// The control's column index is used as the enum's value, so the columns must be inserted in the
// enum's order. An index beyond them gives an empty text, as does a row without a lap time.
wxString CellText(const cFileDlgItemData& item, long column)
{
    switch (column)
    {
    case cFileDlgItemData::COLUMN_NAME:
        return item.m_Name;
    case cFileDlgItemData::COLUMN_CAR:
        return item.m_Car;
    case cFileDlgItemData::COLUMN_TRACK:
        return item.m_Track;
    case cFileDlgItemData::COLUMN_LAPTIME:
        return item.m_HasLapTime ? FormatTime(item.m_LapTime) : wxString();
    case cFileDlgItemData::COLUMN_DATE:
        return item.m_Date;
    case cFileDlgItemData::COLUMN_PLAYER:
        return item.m_Player;
    default:
        return wxString();
    }
}
} // namespace

cFileDlgList::cFileDlgList(wxWindow* parent, wxWindowID id, const cFileDlgItemDataPtrArray& items)
    : wxListView(parent, id, wxDefaultPosition, wxDefaultSize,
                 wxLC_REPORT | wxLC_VIRTUAL | wxBORDER_SIMPLE, wxDefaultValidator, "listCtrl"),
      m_Items(items)
{
    m_Greyed.SetTextColour(kGreyedColour);
}

void cFileDlgList::Reload()
{
    SetItemCount(static_cast<long>(m_Items.size()));
    // A sort leaves the count as it was, so the repaint is asked for separately.
    Refresh();
}

const cFileDlgItemData& cFileDlgList::GetRecord(long row) const
{
    // A row outside the records throws std::out_of_range; a negative one turns into a huge index
    // and is caught too.
    return *m_Items.at(static_cast<std::size_t>(row));
}

void cFileDlgList::SizeColumns()
{
    wxClientDC dc(this);
    dc.SetFont(GetFont());
    std::vector<wxString> texts;
    texts.reserve(m_Items.size());
    for (int column = 0; column < GetColumnCount(); ++column)
    {
        wxListItem header;
        header.SetMask(wxLIST_MASK_TEXT);
        GetColumn(column, header);
        int width = dc.GetTextExtent(header.GetText()).x + kHeaderMargin;

        texts.clear();
        for (const auto& item : m_Items)
            texts.push_back(CellText(*item, column));
        const std::size_t measured = std::min(kMeasured, texts.size());
        // Sorts only the front: of 5000 texts the 12 longest, of 5 all 5. With no rows nothing is
        // measured and the header alone sets the width.
        std::partial_sort(texts.begin(), texts.begin() + measured, texts.end(),
                          [](const wxString& a, const wxString& b)
                          { return a.length() > b.length(); });
        for (std::size_t i = 0; i < measured; ++i)
            width = std::max(width, dc.GetTextExtent(texts[i]).x + kCellMargin);
        SetColumnWidth(column, width);
    }
}

wxString cFileDlgList::OnGetItemText(long item, long column) const
{
    // Guards against a row the records no longer hold, as between their shrinking and the next
    // Reload.
    if (item < 0 || static_cast<std::size_t>(item) >= m_Items.size())
        return wxString();
    return CellText(*m_Items[static_cast<std::size_t>(item)], column);
}

wxItemAttr* cFileDlgList::OnGetItemAttr(long item) const
{
    if (item < 0 || static_cast<std::size_t>(item) >= m_Items.size())
        return nullptr;
    // The control gets a pointer, so the attribute is a member that outlives this call; null keeps
    // the list's usual colours.
    return m_Items[static_cast<std::size_t>(item)]->m_Greyed ? &m_Greyed : nullptr;
}
