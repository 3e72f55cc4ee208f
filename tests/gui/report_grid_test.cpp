// A table longer and wider than its room shows both scroll bars, each shortened by the other's
// thickness. However low or narrow the pane that holds it makes it, down to its least size, the
// toolkit can lay both bars out and has nothing to complain about.

#include "errorcapture.h"
#include "guitestenv.h"

#include "ui/creportgrid.h"

#include <wx/frame.h>

#include <cstdlib>
#include <string>

namespace
{
// Classic scroll bars, which take room beside the table, as the program asks of the toolkit;
// the overlay bars this test process would get otherwise take none.
class cClassicScrollBars
{
public:
    cClassicScrollBars()
    {
        const char* old = std::getenv(kName);
        m_Had = old != nullptr;
        if (m_Had)
            m_Old = old;
        setenv(kName, "0", 1);
    }
    ~cClassicScrollBars()
    {
        if (m_Had)
            setenv(kName, m_Old.c_str(), 1);
        else
            unsetenv(kName);
    }
    cClassicScrollBars(const cClassicScrollBars&) = delete;
    cClassicScrollBars& operator=(const cClassicScrollBars&) = delete;

private:
    static constexpr const char* kName = "GTK_OVERLAY_SCROLLING";
    bool m_Had = false;
    std::string m_Old;
};

// A corners table: two lines of column labels and more rows and columns than fit.
void Fill(cReportGrid& grid)
{
    wxArrayString columns;
    for (int c = 0; c < 12; ++c)
        columns.Add(wxString::Format("lap %d\nMin speed (km/h)", c));
    grid.Reset(30, columns);
    for (int r = 0; r < 30; ++r)
        for (int c = 0; c < 12; ++c)
            grid.SetCell(r, c, {wxString::Format("%d.%03d", r, c)});
    grid.Finish();
}
} // namespace

TEST(ReportGrid, SqueezedToItsLeastSizeLeavesBothScrollBarsTheirRoom)
{
    cClassicScrollBars classic;
    auto* frame = new wxFrame(nullptr, wxID_ANY, "report grid test", wxPoint(0, 0));
    auto* grid = new cReportGrid(frame);
    Fill(*grid);
    const wxSize least = grid->GetMinSize();
    // A pane gives the table its least height, its least width, or both.
    const wxSize sizes[] = {least, wxSize(700, least.y), wxSize(least.x, 500)};

    cErrorCapture errors;
    frame->SetClientSize(sizes[0]);
    frame->Show();
    for (const wxSize& size : sizes)
    {
        frame->SetClientSize(size);
        EXPECT_TRUE(RunUntil([&] { return grid->GetSize() == size; }, 10000))
            << size.x << "x" << size.y << ": the table is " << grid->GetSize().x << "x"
            << grid->GetSize().y;
        Flush();
        // Both bars show: there is more of the table than its room.
        EXPECT_LT(grid->GetScrollThumb(wxVERTICAL), grid->GetScrollRange(wxVERTICAL));
        EXPECT_LT(grid->GetScrollThumb(wxHORIZONTAL), grid->GetScrollRange(wxHORIZONTAL));
    }
    frame->Destroy();
    Flush();
    EXPECT_EQ(errors.Text().utf8_string(), "");
}
