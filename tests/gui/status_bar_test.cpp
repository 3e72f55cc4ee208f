// The status line takes a text before it has its size without the toolkit complaining about a
// field of negative size, and shows the text once it has the room.

#include "errorcapture.h"
#include "guitestenv.h"
#include "ui/cstatusbar.h"

#include <gtest/gtest.h>
#include <wx/frame.h>

TEST(StatusLine, ATextSetWhileTheLineHasNoRoomIsKeptAndNothingIsSaid)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "status line");
    // On the screen but squeezed to a pixel, as the line is for a moment while a busy machine
    // builds the window.
    auto* bar = new cStatusBar(frame, wxID_ANY, 0, "status_line");
    frame->Show();
    bar->SetSize(1, 1);
    ASSERT_TRUE(RunUntil([&] { return bar->IsShownOnScreen(); }));
    Flush();

    cErrorCapture errors;
    bar->SetStatusText("Loading 1 of 2: a");
    Flush();
    EXPECT_EQ(errors.Text(), wxString());
    EXPECT_EQ(bar->GetStatusText(), "Loading 1 of 2: a");

    bar->SetSize(400, 30);
    Flush();
    wxRect field;
    ASSERT_TRUE(bar->GetFieldRect(0, field));
    EXPECT_GT(field.width, 0);
    frame->Destroy();
    Flush();
}
