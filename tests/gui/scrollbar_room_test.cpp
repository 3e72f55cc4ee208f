// A table or a pane with more to show than its room shows scroll bars, each shortened by the
// other's thickness. A crowded window may squeeze it to any size: at its least size and above
// both bars have their room, below it the bars stay away, and the toolkit never has anything to
// complain about. The bars are the classic ones the program asks of the toolkit, which take room
// beside the window.

#include "errorcapture.h"
#include "guitestenv.h"

#include "ui/cpane.h"
#include "ui/creportgrid.h"
#include "ui/cscrollbarroom.h"

#include <wx/frame.h>

#include <string>

namespace
{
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

// Gives the frame's only child each size in turn, as a crowded window would, and gives what the
// toolkit wrote to standard error meanwhile. Where the window has its least side both ways, its
// bars show: there is more to see than its room.
std::string SqueezeThrough(wxFrame* frame, wxWindow* window, const std::vector<wxSize>& sizes)
{
    const int least = cScrollBarRoom::LeastSide(window);
    cErrorCapture errors;
    frame->SetClientSize(sizes.front());
    frame->Show();
    for (const wxSize& size : sizes)
    {
        frame->SetClientSize(size);
        EXPECT_TRUE(RunUntil([&] { return window->GetSize() == size; }, 10000))
            << size.x << "x" << size.y << ": the window is " << window->GetSize().x << "x"
            << window->GetSize().y;
        Flush();
        if (size.x >= least && size.y >= least)
        {
            EXPECT_LT(window->GetScrollThumb(wxVERTICAL), window->GetScrollRange(wxVERTICAL))
                << size.x << "x" << size.y;
            EXPECT_LT(window->GetScrollThumb(wxHORIZONTAL), window->GetScrollRange(wxHORIZONTAL))
                << size.x << "x" << size.y;
        }
    }
    frame->Destroy();
    Flush();
    return errors.Text().utf8_string();
}
} // namespace

TEST(ScrollBarRoom, ATableSqueezedToItsLeastSizeAndBelowLeavesTheToolkitQuiet)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "report grid test", wxPoint(0, 0));
    auto* grid = new cReportGrid(frame);
    Fill(*grid);
    const wxSize least = grid->GetMinSize();
    // The least height, the least width or both, as a pane's sizer gives them; then less, as an
    // overfull pane gives, and the room again.
    EXPECT_EQ(SqueezeThrough(frame, grid,
                             {least, wxSize(700, least.y), wxSize(least.x, 500), wxSize(700, 40),
                              wxSize(40, 500), wxSize(700, 500), least}),
              "");
}

TEST(ScrollBarRoom, APaneSqueezedBelowItsBarsRoomLeavesTheToolkitQuiet)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "pane test", wxPoint(0, 0));
    auto* pane = new cPane(frame);
    // A canvas larger than any room the pane gets, as a legend of many laps has.
    pane->SetScrollRate(10, 10);
    pane->SetVirtualSize(2000, 2000);
    const int least = cScrollBarRoom::LeastSide(pane);
    // A dock at its start, a few pixels high or wide; the least size; full room.
    EXPECT_EQ(SqueezeThrough(frame, pane,
                             {wxSize(200, 11), wxSize(11, 200), wxSize(least, least),
                              wxSize(least - 1, 300), wxSize(400, 300), wxSize(200, 11)}),
              "");
}
