// The track map: how a lap's line fits the pane, what is drawn, the inverted cursor disc, and
// what each mouse gesture posts to the main frame.

#include "pane_fixture.h"

#include "draw/ctrackfit.h"
#include "panes/ctrackmap.h"
#include "util/cassertreport.h"

#include <functional>

using namespace graphtest;
using namespace panetest;

namespace
{
struct sFitCase
{
    const char* name;
    wxSize client;
    int textHeight;
    float minX, maxX, minY, maxY;
    float scale;
    // Two world points and where they must land.
    wxRealPoint world1;
    wxPoint screen1;
    wxRealPoint world2;
    wxPoint screen2;
    // Kept free above the map, for the caption of the map coloured by time.
    int topHeight = 0;
};

// Room for the map: w = width - 16, h = height - 16 - (text + 4); the offsets centre the box,
// the vertical one over h + text.
// clang-format off
const sFitCase kFitCases[] = {
    {"wider box fits both", {416, 234}, 14, 0, 400, 0, 200, 1.0f,
     {0, 200}, {8, 15}, {400, 0}, {408, 215}},
    {"narrow box fits by height", {416, 234}, 14, 0, 100, 0, 400, 0.5f,
     {0, 400}, {183, 15}, {100, 0}, {233, 215}},
    {"straight run north: no width", {216, 230}, 10, 5, 5, 0, 1000, 0.2f,
     {5, 1000}, {108, 13}, {5, 0}, {108, 213}},
    {"straight run east: no height", {216, 230}, 10, 0, 500, 7, 7, 0.4f,
     {0, 7}, {8, 113}, {500, 7}, {208, 113}},
    {"a car that never moved: a point", {216, 230}, 10, 3, 3, 4, 4, 1.0f,
     {3, 4}, {108, 113}, {3, 4}, {108, 113}},
    {"pane squeezed to nothing", {0, 0}, 10, 0, 2, 0, 2, 0.5f,
     {0, 2}, {8, 13}, {2, 0}, {9, 14}},
    // A box of one position unit (1/65536 m) gives a scale of 13107200 pixels a metre; a point
    // far away is limited to 1e9 pixels before it becomes an int.
    {"far point of a tiny box", {216, 230}, 10, 0, 1.0f / 65536, 0, 1.0f / 65536, 13107200.0f,
     {0, 1.0f / 65536}, {8, 13}, {30000, -30000}, {1000000008, 1000000013}},
    // The first case 20 pixels higher, with those 20 above the map: it moves down by them.
    {"room for a caption above", {416, 254}, 14, 0, 400, 0, 200, 1.0f,
     {0, 200}, {8, 35}, {400, 0}, {408, 235}, 20},
    {"a negative room above is none", {416, 234}, 14, 0, 400, 0, 200, 1.0f,
     {0, 200}, {8, 15}, {400, 0}, {408, 215}, -20},
};
// clang-format on

// A line east along y = 0 over samples 0 .. n-2, then one last sample 500 m north of its end.
cRafWriter LineWithHook(int samples)
{
    cRafWriter w;
    w.trackLength = 1500.0f;
    for (int m = 0; m < samples; ++m)
    {
        sRafSample s;
        s.distance = static_cast<float>(m);
        s.x = m < samples - 1 ? 1000.0f * m / (samples - 2) : 1000.0f;
        s.y = m < samples - 1 ? 0.0f : 500.0f;
        w.samples.push_back(s);
    }
    return w;
}

// The darkest pixel (by its red) within two pixels of the point.
wxColour Darkest(const wxImage& image, const wxPoint& p)
{
    wxColour darkest = *wxWHITE;
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx)
        {
            const wxColour c = At(image, p + wxPoint(dx, dy));
            if (c.Red() < darkest.Red())
                darkest = c;
        }
    return darkest;
}

class TrackMap : public cFrameTest
{
protected:
    void SetUp() override
    {
        cFrameTest::SetUp();
        h.Raise();
    }
    void Load(const cRafWriter& writer)
    {
        lap = laps.Add(writer, "lap");
        h.pane->UpdatePane();
        h.Repaint();
    }
    // Where the circle's sample at the distance lies in the pane; -1: the circle's centre,
    // far from every sample.
    wxPoint On(float distance) const
    {
        if (distance < 0.0f)
            return h.pane->GetFit().ToScreen(0.0f, 0.0f);
        return h.pane->GetFit().ToScreen(circle.X(distance), circle.Y(distance));
    }
    void Click(float distance, bool shift = false)
    {
        h.Mouse(wxEVT_LEFT_DOWN, On(distance), true, shift);
        h.Mouse(wxEVT_LEFT_UP, On(distance), false, shift);
    }
    void Drag(std::initializer_list<float> distances)
    {
        const float first = *distances.begin();
        h.Mouse(wxEVT_LEFT_DOWN, On(first), true);
        float last = first;
        for (float d : distances)
        {
            h.Mouse(wxEVT_MOTION, On(d), true);
            last = d;
        }
        h.Mouse(wxEVT_LEFT_UP, On(last));
    }

    cTestLaps laps;
    sCircle circle;
    cLap* lap = nullptr;
    cPaneHarness<cTrackMap> h{wxSize(216, 216)};
};
} // namespace

TEST(TrackFit, FitsTheBoxAndMapsEveryPointToADefinedPixel)
{
    for (const sFitCase& c : kFitCases)
    {
        cTrackFit fit;
        fit.Fit(c.client, c.textHeight, c.minX, c.maxX, c.minY, c.maxY, c.topHeight);
        EXPECT_FLOAT_EQ(fit.GetScale(), c.scale) << c.name;
        const auto at = [&fit](const wxRealPoint& p)
        { return fit.ToScreen(static_cast<float>(p.x), static_cast<float>(p.y)); };
        EXPECT_EQ(at(c.world1), c.screen1) << c.name;
        EXPECT_EQ(at(c.world2), c.screen2) << c.name;
    }
}

TEST_F(TrackMap, DrawsEverySampleUpToTheLastMultipleOfTheStep)
{
    // About a thousand segments at most: 999 samples go in steps of 1, 1000 and 1500 in steps
    // of 2, so the hook to the odd last sample is drawn only in the first.
    const struct
    {
        int samples;
        bool hookDrawn;
    } cases[] = {{999, true}, {1000, false}, {1500, false}};
    for (const auto& c : cases)
    {
        Load(LineWithHook(c.samples));
        const wxImage image = h.Render();
        const cTrackFit& fit = h.pane->GetFit();
        EXPECT_NE(Darkest(image, fit.ToScreen(500, 0)), *wxWHITE) << c.samples;
        EXPECT_EQ(Darkest(image, fit.ToScreen(1000, 250)) != *wxWHITE, c.hookDrawn) << c.samples;
        cMgr::GetMgr()->Clear();
    }
}

TEST_F(TrackMap, SelectionIsDarkerAndTheStartIsMarked)
{
    Load(circle.Writer());
    h.pane->SetTrackSelection(0.0f, 510.0f);
    const wxImage image = h.Render();
    const wxColour selected(150, 150, 150);
    const wxColour unselected(220, 220, 220);
    EXPECT_EQ(Darkest(image, On(255)), selected);
    EXPECT_EQ(Darkest(image, On(765)), unselected);
    // The marker is a disc of radius 3 at the first sample; the line there runs north-south.
    EXPECT_EQ(At(image, On(0) + wxPoint(2, 0)), selected);
    EXPECT_EQ(At(image, On(0) + wxPoint(-3, 0)), selected);
}

TEST_F(TrackMap, CursorDiscIsInvertedAndComesOffWithoutATrace)
{
    Load(circle.Writer());
    const wxImage before = Capture(h.pane);
    h.pane->SetTrackCursorPos(nullptr, 255.0f, false);
    ASSERT_TRUE(h.pane->IsCursorDrawn());
    const wxPoint p = h.pane->GetCursorPoint();
    EXPECT_EQ(p, On(255));
    const wxImage shown = Capture(h.pane);
    EXPECT_EQ(At(shown, p), Inverse(At(before, p)));
    EXPECT_EQ(At(shown, p + wxPoint(3, 0)), Inverse(At(before, p + wxPoint(3, 0))));
    EXPECT_EQ(At(shown, p + wxPoint(6, 6)), At(before, p + wxPoint(6, 6)));

    // A paint of part of the disc, then of all of it, leaves it as it was on the screen.
    const wxRect leftHalf(p.x - 10, p.y - 10, 10, 20);
    h.Repaint(&leftHalf);
    EXPECT_TRUE(SamePixels(Capture(h.pane), shown));
    h.Repaint();
    EXPECT_TRUE(SamePixels(Capture(h.pane), shown));

    h.pane->SetTrackCursorPos(nullptr, -1.0f, false);
    EXPECT_FALSE(h.pane->IsCursorDrawn());
    EXPECT_TRUE(SamePixels(Capture(h.pane), before));
}

TEST_F(TrackMap, NewSelectionRedrawsTheLineUnderTheCursor)
{
    Load(circle.Writer());
    h.pane->SetTrackCursorPos(nullptr, 255.0f, false);
    h.pane->SetTrackSelection(200.0f, 300.0f);
    EXPECT_TRUE(h.pane->IsCursorDrawn());
    h.pane->SetTrackCursorPos(nullptr, -1.0f, false);
    const wxImage redrawn = Capture(h.pane);
    h.Repaint();
    EXPECT_TRUE(SamePixels(Capture(h.pane), redrawn));
}

TEST_F(TrackMap, CursorDistanceIsWrittenFourPixelsFromTheRightEdge)
{
    Load(circle.Writer());
    h.Command(cTrackMap::ID_SHOWDISTANCE);
    h.pane->SetTrackCursorPos(nullptr, 1234.56f, false);
    const wxImage image = h.Render();

    const wxSize size = h.pane->GetClientSize();
    const int textY = size.y - h.pane->GetTextExtent("-99999.9").y;
    wxBitmap bitmap(size);
    {
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        dc.SetFont(*wxNORMAL_FONT);
        dc.DrawText("1235", size.x - dc.GetTextExtent("1235").x - 4, textY);
    }
    const wxRect strip(0, textY, size.x, size.y - textY);
    EXPECT_TRUE(SamePixels(image.GetSubImage(strip), bitmap.ConvertToImage().GetSubImage(strip)));
    EXPECT_FALSE(IsBlank(image, strip));
}

TEST_F(TrackMap, GesturesPostTheCursorAndTheSelection)
{
    Load(circle.Writer());
    struct
    {
        const char* name;
        float selStart, selEnd, cursor;
        std::function<void()> gesture;
        std::vector<sPosted> posted;
    } const cases[] = {
        // clang-format off
        {"click", 0, 1020, -1, [&] { Click(300); }, {Cursor(300, true)}},
        {"drag shorter than 25 m is a click", 0, 1020, -1, [&] { Drag({300, 310}); },
         {Cursor(300, true)}},
        {"drag from 300 back to 120", 0, 1020, -1, [&] { Drag({300, 200, 120}); },
         {Selection(120, 300), Cursor(210, true)}},
        {"press off the line", 0, 1020, -1, [&] { Click(-1); }, {}},
        {"Shift-click past the end", 100, 200, -1, [&] { Click(500, true); },
         {Selection(100, 500)}},
        {"Shift-click before the start", 100, 200, -1, [&] { Click(50, true); },
         {Selection(50, 100)}},
        // It would leave nothing selected.
        {"Shift-click on the start", 100, 200, -1, [&] { Click(100, true); }, {}},
        {"wheel up stops at 0", 30, 130, -1, [&] { h.Wheel(On(500), 120); },
         {Selection(0, 100)}},
        {"wheel down stops at the lap's end, the cursor follows", 900, 1000, 950,
         [&] { h.Wheel(On(500), -120); }, {Selection(920, 1020), Cursor(970, false)}},
        {"double click", 100, 200, -1, [&] { h.Mouse(wxEVT_LEFT_DCLICK, On(500)); },
         {Selection(0, 1020)}},
        {"middle button", 100, 200, -1, [&] { h.Mouse(wxEVT_MIDDLE_DOWN, On(500)); },
         {Selection(0, 1020)}},
        // clang-format on
    };
    cPostedEvents events;
    for (const auto& c : cases)
    {
        h.pane->SetTrackSelection(c.selStart, c.selEnd);
        h.pane->SetTrackCursorPos(nullptr, c.cursor, false);
        events.Take();
        c.gesture();
        EXPECT_EQ(events.Take(), c.posted) << c.name;
        EXPECT_FALSE(h.pane->IsDragging()) << c.name;
        EXPECT_FALSE(h.pane->HasCapture()) << c.name;
    }
    // The refused Shift-click left the selection alone.
    h.pane->SetTrackSelection(100, 200);
    Click(100, true);
    EXPECT_EQ(h.pane->GetSelStart(), 100.0f);
    EXPECT_EQ(h.pane->GetSelEnd(), 200.0f);
}

TEST_F(TrackMap, DragShowsTheStretchAtOnceAndHidesTheCursor)
{
    Load(circle.Writer());
    h.pane->SetTrackCursorPos(nullptr, 600.0f, false);
    cPostedEvents events;
    h.Mouse(wxEVT_LEFT_DOWN, On(300), true);
    h.Mouse(wxEVT_MOTION, On(400), true);
    EXPECT_TRUE(h.pane->IsDragging());
    EXPECT_FALSE(h.pane->IsCursorDrawn());
    EXPECT_EQ(h.pane->GetSelStart(), 300.0f);
    EXPECT_EQ(h.pane->GetSelEnd(), 400.0f);
    EXPECT_EQ(Darkest(Capture(h.pane), On(350)), wxColour(150, 150, 150));
    EXPECT_EQ(Darkest(Capture(h.pane), On(450)), wxColour(220, 220, 220));
    // Nothing is posted until the release.
    EXPECT_TRUE(events.Take().empty());
    h.Mouse(wxEVT_LEFT_UP, On(400));
    EXPECT_EQ(events.Take(), (std::vector<sPosted>{Selection(300, 400), Cursor(350, true)}));
}

TEST_F(TrackMap, ResetZoomIsOfferedOnlyWhileLessThanTheWholeLapIsSelected)
{
    Load(circle.Writer());
    const struct
    {
        float start, end;
        bool enabled;
    } cases[] = {{0, 1020, false}, {0, 1100, false}, {0, 500, true}, {100, 1020, true}};
    for (const auto& c : cases)
    {
        h.pane->SetTrackSelection(c.start, c.end);
        h.pane->PrepareMenu();
        EXPECT_EQ(h.pane->GetMenu().IsEnabled(cTrackMap::ID_RESETZOOM), c.enabled) << c.start;
    }
    cPostedEvents events;
    h.Command(cTrackMap::ID_RESETZOOM);
    EXPECT_EQ(events.Take(), (std::vector<sPosted>{Selection(0, 1020)}));

    cAssertReport::cCapture capture;
    h.Command(cTrackMap::ID_SHOWDISTANCE + 5);
    EXPECT_TRUE(capture.Fired("wxAssertFailure"));
    EXPECT_TRUE(events.Take().empty());
}

TEST_F(TrackMap, WithoutALapItDrawsNothingAndDoesNothing)
{
    h.pane->UpdatePane();
    h.Repaint();
    const wxImage image = h.Render();
    EXPECT_TRUE(IsBlank(image, wxRect(image.GetSize())));
    EXPECT_EQ(h.pane->GetSelStart(), -1e20f);
    EXPECT_EQ(h.pane->GetSelEnd(), 1e20f);
    h.pane->PrepareMenu();
    EXPECT_FALSE(h.pane->GetMenu().IsEnabled(cTrackMap::ID_RESETZOOM));

    cPostedEvents events;
    const wxPoint middle(108, 108);
    h.Mouse(wxEVT_LEFT_DOWN, middle, true);
    h.Mouse(wxEVT_MOTION, middle + wxPoint(50, 0), true);
    h.Mouse(wxEVT_LEFT_UP, middle);
    h.Wheel(middle, 120);
    h.Mouse(wxEVT_LEFT_DCLICK, middle);
    h.pane->SetTrackCursorPos(nullptr, 10.0f, false);
    EXPECT_TRUE(events.Take().empty());
    EXPECT_FALSE(h.pane->IsCursorDrawn());
}

TEST_F(TrackMap, SamplesWithoutADistanceAreNoPlaceOnTheLap)
{
    // A damaged file may hold any bit pattern; a sample whose distance is not a number is
    // passed over by the hit test, so no such distance is ever posted.
    cRafWriter w = circle.Writer();
    w.samples[30].distance = std::nanf("");
    Load(w);
    cPostedEvents events;
    Click(300);
    const std::vector<sPosted> posted = events.Take();
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].what, "cursor");
    EXPECT_TRUE(posted[0].a == 290.0f || posted[0].a == 310.0f) << posted[0].a;
}
