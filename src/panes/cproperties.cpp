/*
 * Fills a list control with facts about the loaded laps, transposed so that laps are columns. The
 * constructor makes the title column and one row per fact, which stay for the pane's life; each
 * update throws away the lap columns and builds them again from the lap manager. The best size is
 * worked out from the column widths that the last update left.
 */
#include "cproperties.h"

#include "clapfacts.h"
#include "lapdata/clap.h"
#include "model/cmgr.h"
#include "ui/guiglobal.h"

#include <wx/dcclient.h>
#include <wx/listctrl.h>
#include <wx/settings.h>
#include <wx/sizer.h>

cProperties::cProperties(wxWindow* parent) : cPane(parent)
{
    m_List = new wxListView(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                            wxLC_REPORT | wxLC_HRULES | wxLC_VRULES | wxBORDER_NONE,
                            wxDefaultValidator, "listCtrl");
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_List, 1, wxEXPAND);
    SetSizer(sizer);

    {
        wxClientDC dc(this);
        dc.SetFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT));
        m_TextHeight = dc.GetTextExtent("Wg").y;
    }

    m_List->InsertColumn(0, wxEmptyString);
    for (int row = 0; row < cLapFacts::ROW_COUNT; ++row)
        m_List->InsertItem(row, cLapFacts::GetTitle(row));
    AutoSizeColumns(*m_List);

    // Escape in the list closes the pane's view; the wheel goes to the window under the
    // pointer.
    Redirect(m_List, this, false, true);
    Redirect(m_List, nullptr, true, false);
}

cProperties::~cProperties() = default;

wxSize cProperties::DoGetBestSize() const
{
    const int columns = m_List->GetColumnCount();
    int width = 0;
    for (int i = 0; i < columns; ++i)
        width += m_List->GetColumnWidth(i);
    // With no lap loaded only the titles are there, so room for a lap column of the same width is
    // added: titles of 120 pixels ask for 2 * 120 + 2 = 242.
    if (columns == 1)
        width *= 2;
    // The extra row is for the column headers.
    return wxSize(width + 2 * columns, (cLapFacts::ROW_COUNT + 1) * (m_TextHeight + 2));
}

void cProperties::UpdatePane()
{
    // From the last column down, since deleting one moves those after it to the left; column 0
    // keeps the row titles.
    for (int col = m_List->GetColumnCount() - 1; col > 0; --col)
        m_List->DeleteColumn(col);
    cMgr* mgr = cMgr::GetMgr();
    // Each lap's set-up fields that differ from the reference's are marked.
    const cLap* reference = cMgr::GetMgr()->GetReferenceLap();
    for (std::size_t i = 0; i < mgr->GetLapCount(); ++i)
    {
        const cLap* lap = mgr->GetLap(i);
        const long col = static_cast<long>(i) + 1;
        m_List->InsertColumn(col, lap->GetName(), wxLIST_FORMAT_LEFT);
        const cLapFacts facts = cLapFacts::Of(*lap);
        // One flag per row, read by row index below. The reference itself, or every lap when there
        // is no reference, gets all false, so nothing is marked.
        const std::vector<bool> differs =
            reference != nullptr && reference != lap
                ? cLapFacts::SetupRowsDiffering(reference->GetCar(), lap->GetCar())
                : std::vector<bool>(cLapFacts::ROW_COUNT, false);
        for (int row = 0; row < cLapFacts::ROW_COUNT; ++row)
        {
            const wxString cell = facts.GetCell(row);
            m_List->SetItem(row, col,
                            differs[static_cast<std::size_t>(row)] ? cLapFacts::MarkDiffering(cell)
                                                                   : cell);
        }
    }
    // Where the marks are read: which lap they compare with.
    m_List->SetToolTip(reference != nullptr
                           ? cLapFacts::MarkDiffering("differs from the set-up of ") +
                                 mgr->DescribeReference()
                           : wxString());
    AutoSizeColumns(*m_List);
}
