// The driving line pane: the road from a track path, the laps' lines, hit testing, panning by
// whole pixels with only the strips drawn, the whole road fitted when it opens, zooming about the
// pointer and the zoom's limits, following the cursor, and its mouse gestures and settings. Laps
// and track paths come from the project's writers.

#include "graph_fixture.h"

#include "ui/event.h"
#include "ui/menuids.h"
#include "ctrackpathwriter.h"
#include "panes/cdrivingline.h"
#include "util/cassertreport.h"

#include <wx/fileconf.h>
#include <wx/sstream.h>

#include <limits>
#include <wx/filename.h>

using namespace graphtest;

namespace
{
// Laps and the track path of one circuit, in folders laid out as the simulator's: <set>/raf for
// the laps and <set>/smx for the track path, where the lap manager looks for it. The manager goes
// with the circuit, and with it the track path folder it remembers.
class cCircuit
{
public:
    explicit cCircuit(const wxString& set) : m_Set(set)
    {
        wxFileName::Mkdir(cTestHome::GetPath() + "/" + set + "/raf", 0700, wxPATH_MKDIR_FULL);
        wxFileName::Mkdir(cTestHome::GetPath() + "/" + set + "/smx", 0700, wxPATH_MKDIR_FULL);
    }
    ~cCircuit() { cMgr::DeleteMgr(); }
    cCircuit(const cCircuit&) = delete;
    cCircuit& operator=(const cCircuit&) = delete;

    void WritePath(const cTrackPathWriter& path) const
    {
        EXPECT_TRUE(path.Write(cTestHome::GetPath() + "/" + m_Set + "/smx/BL1.pth"));
    }
    // The lap's name is its path below the home folder.
    cLap* AddLap(const cRafWriter& writer, const wxString& name)
    {
        return m_Laps.Add(writer, m_Set + "/raf/" + name);
    }

private:
    wxString m_Set;
    cTestLaps m_Laps;
};

// A lap through the given points, one sample a metre along each straight piece between them.
cRafWriter LapThrough(const std::vector<wxRealPoint>& points)
{
    cRafWriter w;
    float distance = 0.0f;
    for (std::size_t k = 0; k + 1 < points.size(); ++k)
    {
        const wxRealPoint a = points[k];
        const wxRealPoint b = points[k + 1];
        const int steps = std::max(1, static_cast<int>(std::hypot(b.x - a.x, b.y - a.y)));
        for (int i = 0; i < steps; ++i)
        {
            sRafSample s;
            s.x = static_cast<float>(a.x + (b.x - a.x) * i / steps);
            s.y = static_cast<float>(a.y + (b.y - a.y) * i / steps);
            s.distance = distance;
            s.speed = 30.0f;
            w.samples.push_back(s);
            distance += static_cast<float>(std::hypot(b.x - a.x, b.y - a.y) / steps);
        }
    }
    sRafSample last;
    last.x = static_cast<float>(points.back().x);
    last.y = static_cast<float>(points.back().y);
    last.distance = distance;
    last.speed = 30.0f;
    w.samples.push_back(last);
    w.trackLength = distance + 1.0f;
    return w;
}

// A track path along the straight pieces between the given points, a node every 10 m, its road
// 5 m either side.
cTrackPathWriter PathThrough(const std::vector<wxRealPoint>& points)
{
    cTrackPathWriter w;
    for (std::size_t k = 0; k + 1 < points.size(); ++k)
    {
        const wxRealPoint a = points[k];
        const wxRealPoint b = points[k + 1];
        const double length = std::hypot(b.x - a.x, b.y - a.y);
        const int steps = std::max(1, static_cast<int>(length / 10.0));
        for (int i = 0; i <= steps; ++i)
        {
            sPathNode n;
            n.x = static_cast<float>(a.x + (b.x - a.x) * i / steps);
            n.y = static_cast<float>(a.y + (b.y - a.y) * i / steps);
            n.dirX = static_cast<float>((b.x - a.x) / length);
            n.dirY = static_cast<float>((b.y - a.y) / length);
            w.nodes.push_back(n);
        }
    }
    return w;
}

// A square track path with corners at (0, 0) and (side, side), driven anticlockwise; each node
// faces along its side and its edges lie `half` metres either way.
cTrackPathWriter SquarePath(float side, float half, int finish = 0)
{
    cTrackPathWriter w;
    const float xs[4] = {0.0f, side, side, 0.0f};
    const float ys[4] = {0.0f, 0.0f, side, side};
    const float dx[4] = {1.0f, 0.0f, -1.0f, 0.0f};
    const float dy[4] = {0.0f, 1.0f, 0.0f, -1.0f};
    for (int i = 0; i < 4; ++i)
    {
        sPathNode n;
        n.x = xs[i];
        n.y = ys[i];
        n.dirX = dx[i];
        n.dirY = dy[i];
        n.edgeA = -half;
        n.edgeB = half;
        w.nodes.push_back(n);
    }
    w.finishIndex = finish;
    return w;
}

// A circle of the given radius through (0, 0), driven anticlockwise around its centre (0, radius):
// node 0 sits at (0, 0) facing along x, with the road from y = -5 to y = +5 there. Its left edges
// lie on the inner circle, its right edges on the outer one.
cTrackPathWriter CirclePath(double radius = 1000.0, int nodes = 256)
{
    // Where sine or cosine should be 0 they give 1e-16 or so; such a speck beside a whole number
    // of pixels would put a line one pixel over.
    auto snap = [](double v) { return static_cast<float>(std::fabs(v) < 1e-9 ? 0.0 : v); };
    cTrackPathWriter w;
    for (int i = 0; i < nodes; ++i)
    {
        const double angle = 2.0 * M_PI * i / nodes - M_PI / 2.0;
        sPathNode n;
        n.x = snap(radius * std::cos(angle));
        n.y = snap(radius + radius * std::sin(angle));
        n.dirX = snap(-std::sin(angle));
        n.dirY = snap(std::cos(angle));
        w.nodes.push_back(n);
    }
    return w;
}

// A driving line pane of exactly the given client size, alone in a frame of its own.
class cPaneHarness
{
public:
    explicit cPaneHarness(const wxSize& client = wxSize(400, 300))
    {
        frame = new wxFrame(nullptr, wxID_ANY, "driving line test", wxPoint(0, 0), client);
        pane = new cDrivingLine(frame);
        frame->Show();
        Flush();
        frame->SetClientSize(frame->GetClientSize() + client - pane->GetClientSize());
        frame->Layout();
        Flush();
    }
    ~cPaneHarness() { delete frame; }
    cPaneHarness(const cPaneHarness&) = delete;
    cPaneHarness& operator=(const cPaneHarness&) = delete;

    // What the window shows once every queued paint is done.
    wxImage Shown()
    {
        pane->Refresh(false);
        pane->Update();
        Flush();
        return Capture(pane);
    }
    // What the pane draws from nothing, off the screen.
    wxImage Fresh()
    {
        wxBitmap bitmap(pane->GetClientSize());
        {
            wxMemoryDC memory(bitmap);
            pane->Draw(memory, wxRect(wxPoint(0, 0), pane->GetClientSize()));
        }
        return bitmap.ConvertToImage();
    }
    void Click(int x, int y, bool control = false)
    {
        wxMouseEvent down = Mouse(pane, wxEVT_LEFT_DOWN, x, y, true, false, control);
        Send(pane, down);
        wxMouseEvent up = Mouse(pane, wxEVT_LEFT_UP, x, y, false, false, control);
        Send(pane, up);
    }
    // One pixel a metre with the world point at the pane's centre, whatever the fit was: the view
    // whose pixels the tests work out by hand.
    void OnePixelAMetre(double cx = 0.0, double cy = 0.0)
    {
        pane->SetZoom(1.0f);
        pane->CentreOn(cx, cy);
    }
    void Wheel(int rotation, const wxPoint& at = wxPoint(10, 10))
    {
        wxMouseEvent e = Mouse(pane, wxEVT_MOUSEWHEEL, at.x, at.y);
        e.m_wheelRotation = rotation;
        e.m_wheelDelta = 120;
        e.SetId(wxID_ANY);
        Send(pane, e);
    }

    wxFrame* frame;
    cDrivingLine* pane;
};

const wxColour kRoad(220, 220, 220);

bool IsColour(const wxImage& image, const wxPoint& p, const wxColour& c)
{
    return image.GetRed(p.x, p.y) == c.Red() && image.GetGreen(p.x, p.y) == c.Green() &&
           image.GetBlue(p.x, p.y) == c.Blue();
}

// Pixel rows and columns by hand: the world point (cx, cy) is at the centre of the window
// (column W / 2, row H / 2) at one pixel a metre, y upward.
wxPoint Expected(const wxSize& client, double x, double y, double cx = 0.0, double cy = 0.0)
{
    return wxPoint(client.x / 2 + static_cast<int>(std::floor(x - cx)),
                   client.y / 2 + static_cast<int>(std::floor(cy - y)));
}
} // namespace

TEST(DrivingLine, RoadHasOnePolygonPerNodeTheLastJoiningBackToTheFirst)
{
    cCircuit circuit("road");
    circuit.WritePath(SquarePath(100.0f, 5.0f));
    circuit.AddLap(LapThrough({{0, 0}, {100, 0}}), "a");
    cPaneHarness h;
    h.pane->UpdatePane();
    h.OnePixelAMetre();
    const cRoadSurface& road = h.pane->GetRoad();
    ASSERT_EQ(road.GetPolygonCount(), 4);
    const wxSize size = h.pane->GetClientSize();
    // Node i's edges: (x + dirY * a, y - dirX * a) for a = -5 (left) and +5 (right).
    const wxPoint left[4] = {Expected(size, 0, 5), Expected(size, 95, 0), Expected(size, 100, 95),
                             Expected(size, 5, 100)};
    const wxPoint right[4] = {Expected(size, 0, -5), Expected(size, 105, 0),
                              Expected(size, 100, 105), Expected(size, -5, 100)};
    for (int i = 0; i < 4; ++i)
    {
        const int j = (i + 1) % 4;
        EXPECT_EQ(road.GetCorner(i, 0), left[i]) << i;
        EXPECT_EQ(road.GetCorner(i, 1), right[i]) << i;
        EXPECT_EQ(road.GetCorner(i, 2), right[j]) << i;
        EXPECT_EQ(road.GetCorner(i, 3), left[j]) << i;
    }
}

TEST(DrivingLine, PaintsRoadFinishLineShownLapsAndCursorDiscs)
{
    cCircuit circuit("paint");
    circuit.WritePath(CirclePath());
    // Lap a along the bottom side 2 m below its middle, lap b 2 m above it.
    cLap* a = circuit.AddLap(LapThrough({{0, -2}, {100, -2}}), "a");
    cLap* b = circuit.AddLap(LapThrough({{0, 2}, {100, 2}}), "b");
    cPaneHarness h;
    h.pane->UpdatePane();
    h.OnePixelAMetre(0, -2);
    const wxSize size = h.pane->GetClientSize();
    wxImage shown = h.Shown();
    EXPECT_TRUE(IsColour(shown, Expected(size, 50, -2, 0, -2), a->GetColour()));
    EXPECT_TRUE(IsColour(shown, Expected(size, 50, 2, 0, -2), b->GetColour()));
    EXPECT_TRUE(IsColour(shown, Expected(size, 50, 0, 0, -2), kRoad));
    EXPECT_TRUE(IsColour(shown, Expected(size, 50, 20, 0, -2), *wxWHITE)); // off the road
    // The finish line crosses node 0 from its left edge (0, 5) to its right edge (0, -5).
    EXPECT_TRUE(IsColour(shown, Expected(size, 0, 4, 0, -2), *wxBLACK));
    EXPECT_TRUE(SamePixels(shown, h.Fresh()));

    a->SetVisible(false);
    h.pane->LapVisibilityChanged(a, false);
    shown = h.Shown();
    EXPECT_TRUE(IsColour(shown, Expected(size, 50, -2, 0, -2), kRoad));
    EXPECT_TRUE(IsColour(shown, Expected(size, 50, 2, 0, -2), b->GetColour()));

    // A disc at the cursor for the shown lap only: 30 m along, at (30, 2).
    h.pane->SetTrackCursorPos(nullptr, 30.0f, true);
    shown = h.Shown();
    const wxPoint disc = Expected(size, 30, 2, 0, -2);
    EXPECT_TRUE(IsColour(shown, disc + wxPoint(0, 2), b->GetColour()));
    EXPECT_TRUE(IsColour(shown, Expected(size, 30, -2, 0, -2), kRoad));
    // The disc sits on the screen only: the kept picture is the road and the lines.
    h.pane->SetTrackCursorPos(nullptr, -1.0f, true);
    EXPECT_TRUE(IsColour(h.Shown(), disc + wxPoint(0, 2), kRoad));
}

TEST(DrivingLine, PaintsNothingWithoutLapsAndOnlyLapsWithoutTrackPath)
{
    cPaneHarness h;
    h.pane->UpdatePane();
    EXPECT_EQ(CountPixels(h.Shown(), *wxWHITE), 400 * 300);
    EXPECT_EQ(h.pane->HitTest(wxPoint(200, 150)), -1.0f);

    cCircuit circuit("nopath");
    cLap* a = circuit.AddLap(LapThrough({{0, 0}, {100, 0}}), "a");
    h.pane->UpdatePane();
    h.OnePixelAMetre();
    const wxImage shown = h.Shown();
    EXPECT_EQ(h.pane->GetRoad().GetPolygonCount(), 0);
    EXPECT_EQ(CountPixels(shown, kRoad), 0);
    EXPECT_TRUE(IsColour(shown, Expected(h.pane->GetClientSize(), 50, 0), a->GetColour()));
}

TEST(DrivingLine, TrackPathThatArrivesAfterTheRoadWasBuiltIsDrawn)
{
    cPaneHarness h;
    {
        // Laps of a circuit without a track path, painted.
        cCircuit bare("bare");
        bare.AddLap(LapThrough({{0, 0}, {100, 0}}), "a");
        h.pane->UpdatePane();
        h.Shown();
    }
    // The manager emptied and filled again with a lap whose circuit has a track path, and the
    // pane never told of the empty manager in between.
    cCircuit circuit("late");
    circuit.WritePath(CirclePath());
    circuit.AddLap(LapThrough({{0, 0}, {100, 0}}), "b");
    ASSERT_NE(cMgr::GetMgr()->GetTrackPath(), nullptr);
    cAssertReport::cCapture asserts;
    h.Shown();
    EXPECT_EQ(h.pane->GetRoad().GetPolygonCount(), 256);
    // A view still fitted fits the road that came: the circle of radius 1000 through (0, 0)
    // with its road 5 m either side, 2010 m across, in the pane.
    EXPECT_TRUE(h.pane->IsFitted());
    const wxSize size = h.pane->GetClientSize();
    const wxPoint bottom = h.pane->GetView().ToWindow(0.0, -5.0);
    const wxPoint top = h.pane->GetView().ToWindow(0.0, 2005.0);
    EXPECT_TRUE(top.y >= 0 && bottom.y < size.y) << top.y << " " << bottom.y;
    h.OnePixelAMetre();
    EXPECT_TRUE(IsColour(h.Shown(), Expected(size, 50, 3), kRoad));
    EXPECT_EQ(asserts.Count(), 0u);
}

TEST(DrivingLine, DamagedTrackPathValuesAreLeftOutAndTheRestIsDrawn)
{
    // A node whose direction is not a number, one whose edge lies 1e30 m away, and a finish
    // index that names no node: a hostile file must cost nothing but those parts.
    cTrackPathWriter path = CirclePath();
    path.nodes[100].dirX = std::numeric_limits<float>::quiet_NaN();
    path.nodes[150].edgeB = 1e30f;
    path.finishIndex = 256;
    cCircuit circuit("damaged");
    circuit.WritePath(path);
    circuit.AddLap(LapThrough({{0, 0}, {100, 0}}), "a");
    cPaneHarness h;
    h.pane->UpdatePane();
    cAssertReport::cCapture asserts;
    for (float zoom : {1.0f, cWorldView::kMinZoom, cWorldView::kMaxZoom})
    {
        h.pane->SetZoom(zoom);
        const wxImage shown = h.Shown();
        EXPECT_TRUE(SamePixels(shown, h.Fresh())) << zoom;
    }
    h.OnePixelAMetre();
    const wxImage shown = h.Shown();
    EXPECT_TRUE(IsColour(shown, Expected(h.pane->GetClientSize(), 50, 3), kRoad));
    // No start/finish line where node 0's would be.
    EXPECT_TRUE(IsColour(shown, Expected(h.pane->GetClientSize(), 0, 4), kRoad));
    EXPECT_EQ(asserts.Count(), 0u);
}

TEST(DrivingLine, HitTestTakesTheNearestSampleWithinTwelvePixels)
{
    cCircuit circuit("hit");
    // Samples one metre apart along y = 0 from x = 0 to 100, and a hidden lap along y = 30.
    circuit.AddLap(LapThrough({{0, 0}, {100, 0}}), "a");
    cLap* hidden = circuit.AddLap(LapThrough({{0, 30}, {100, 30}}), "b");
    hidden->SetVisible(false);
    cPaneHarness h;
    h.pane->UpdatePane();
    h.OnePixelAMetre();
    const wxSize size = h.pane->GetClientSize();
    const struct
    {
        const char* name;
        wxPoint mouse;
        float distance;
    } cases[] = {
        {"on a sample", Expected(size, 40, 0), 40.0f},
        {"exactly 12 pixels below", Expected(size, 40, -12), 40.0f},
        {"13 pixels below", Expected(size, 40, -13), -1.0f},
        {"12 beyond the last sample", Expected(size, 112, 0), 100.0f},
        {"just past that", Expected(size, 112, -1), -1.0f},
        {"on the hidden lap's line", Expected(size, 70, 30), 70.0f},
        {"15 pixels from either line", Expected(size, 20, 15), -1.0f},
    };
    for (const auto& c : cases)
        EXPECT_EQ(h.pane->HitTest(c.mouse), c.distance) << c.name;

    // Two laps with a sample at the same pixel: the first one's distance is taken.
    cCircuit second("hit2");
    cMgr::GetMgr()->Clear();
    cRafWriter c = LapThrough({{0, 0}, {10, 0}});
    const cRafWriter d = LapThrough({{-5, 0}, {10, 0}});
    // Of one layout, as the lap manager takes laps beside each other.
    c.trackLength = d.trackLength;
    second.AddLap(c, "c");
    second.AddLap(d, "d");
    h.pane->UpdatePane();
    h.OnePixelAMetre();
    EXPECT_EQ(h.pane->HitTest(Expected(size, 3, 0)), 3.0f);
}

TEST(DrivingLine, PanMovesKeptPixelsAndDrawsOnlyTheUncoveredStrips)
{
    cCircuit circuit("pan");
    circuit.WritePath(CirclePath(120.0, 40));
    cRafWriter a = LapThrough({{0, 2}, {150, 2}, {148, 150}, {0, 148}, {0, 2}});
    const cRafWriter b = LapThrough({{0, -2}, {152, -2}, {152, 152}, {-2, 152}, {-2, -2}});
    // Of one layout, as the lap manager takes laps beside each other.
    a.trackLength = b.trackLength;
    circuit.AddLap(a, "a");
    circuit.AddLap(b, "b");
    cPaneHarness h;
    h.pane->UpdatePane();
    h.Shown();
    const wxSize size = h.pane->GetClientSize();
    const struct
    {
        int dx, dy;
        std::vector<wxRect> strips;
    } cases[] = {
        {20, 0, {wxRect(0, 0, 20, size.y)}},
        {-20, 0, {wxRect(size.x - 20, 0, 20, size.y)}},
        {0, 20, {wxRect(0, 0, size.x, 20)}},
        {-7, -5, {wxRect(size.x - 7, 0, 7, size.y), wxRect(0, size.y - 5, size.x - 7, 5)}},
        {13, 9, {wxRect(0, 0, 13, size.y), wxRect(13, 0, size.x - 13, 9)}},
    };
    for (const auto& c : cases)
    {
        h.pane->Pan(c.dx, c.dy);
        const wxImage shown = h.Shown();
        EXPECT_EQ(h.pane->GetBuffer().GetLastDrawn(), c.strips) << c.dx << "," << c.dy;
        // Scrolled pixels and fresh strips together are what a drawing from nothing gives.
        EXPECT_TRUE(SamePixels(shown, h.Fresh())) << c.dx << "," << c.dy;
    }
    // A zoom places everything afresh: the whole pane is drawn.
    h.pane->SetZoom(2.0f);
    EXPECT_TRUE(SamePixels(h.Shown(), h.Fresh()));
    EXPECT_EQ(h.pane->GetBuffer().GetLastDrawn(), std::vector<wxRect>{wxRect(wxPoint(0, 0), size)});
}

TEST(DrivingLine, ZoomStaysWithinItsLimitsAndFarPointsStayInTheWindowsRange)
{
    cCircuit circuit("zoom");
    // The circle goes on into the road the lap drives: a path the lap did not drive would not be
    // drawn under it.
    cTrackPathWriter path = CirclePath();
    const cTrackPathWriter driven = PathThrough({{0, 0}, {3000, 0}, {3000, 3000}});
    path.nodes.insert(path.nodes.end(), driven.nodes.begin(), driven.nodes.end());
    circuit.WritePath(path);
    circuit.AddLap(LapThrough({{0, 0}, {3000, 0}, {3000, 3000}}), "a");
    cPaneHarness h;
    h.pane->UpdatePane();
    for (int i = 0; i < 100; ++i)
        h.Wheel(120);
    EXPECT_EQ(h.pane->GetZoom(), cWorldView::kMaxZoom);
    h.pane->CentreOn(0.0, 0.0);
    h.pane->UpdateMenu();
    EXPECT_FALSE(h.pane->GetMenu().IsEnabled(cDrivingLine::ID_ZOOMIN));
    EXPECT_TRUE(h.pane->GetMenu().IsEnabled(cDrivingLine::ID_ZOOMOUT));
    // A metre across a pane of hundreds of pixels; the far corner of the track lies millions of
    // pixels away and is drawn clipped, the road under the centre still grey.
    const wxImage near = h.Shown();
    const wxSize size = h.pane->GetClientSize();
    EXPECT_TRUE(IsColour(near, wxPoint(size.x / 2 + 10, size.y / 2 + 10), kRoad));
    EXPECT_TRUE(SamePixels(near, h.Fresh()));
    EXPECT_EQ(h.pane->GetView().ToWindow(3000.0, 3000.0),
              wxPoint(size.x / 2 + 3000000, size.y / 2 - 3000000));

    for (int i = 0; i < 100; ++i)
        h.Wheel(-120);
    EXPECT_EQ(h.pane->GetZoom(), cWorldView::kMinZoom);
    h.pane->UpdateMenu();
    EXPECT_FALSE(h.pane->GetMenu().IsEnabled(cDrivingLine::ID_ZOOMOUT));
    // The whole 3 km track fits in 30 pixels.
    const wxImage whole = h.Shown();
    EXPECT_TRUE(SamePixels(whole, h.Fresh()));
    EXPECT_GT(
        CountPixels(whole, kRoad) + CountPixels(whole, cMgr::GetMgr()->GetLap(0)->GetColour()), 0);
}

TEST(DrivingLine, ZoomGesturesAndMenuCommands)
{
    cCircuit circuit("gestures");
    circuit.AddLap(LapThrough({{0, 0}, {100, 0}}), "a");
    cPaneHarness h;
    h.pane->UpdatePane();
    // Each factor from the zoom the pane opens with, the road fitted.
    const float fitted = h.pane->GetZoom();
    auto send = [&h, fitted](wxEventType type, bool control)
    {
        wxMouseEvent e = Mouse(h.pane, type, 200, 150, false, false, control);
        Send(h.pane, e);
        return h.pane->GetZoom() / fitted;
    };
    auto menu = [&h, fitted](int id)
    {
        wxCommandEvent e(wxEVT_MENU, id);
        Send(h.pane, e);
        return h.pane->GetZoom() / fitted;
    };
    EXPECT_FLOAT_EQ(send(wxEVT_LEFT_DCLICK, true), 1.5f);
    EXPECT_FALSE(h.pane->IsFitted());
    EXPECT_FLOAT_EQ(send(wxEVT_RIGHT_DOWN, true), 1.0f);
    EXPECT_FLOAT_EQ(send(wxEVT_RIGHT_DCLICK, true), 2.0f / 3.0f);
    EXPECT_FLOAT_EQ(send(wxEVT_LEFT_DCLICK, false), 1.0f);
    EXPECT_TRUE(h.pane->IsFitted());
    EXPECT_FLOAT_EQ(menu(cDrivingLine::ID_ZOOMIN), 1.5f);
    EXPECT_FLOAT_EQ(menu(cDrivingLine::ID_ZOOMOUT), 1.0f);
    EXPECT_FLOAT_EQ(menu(cDrivingLine::ID_ZOOMOUT), 2.0f / 3.0f);
    h.Wheel(120);
    EXPECT_FLOAT_EQ(h.pane->GetZoom() / fitted, 2.0f / 3.0f * 1.25f);
    h.Wheel(-120);
    EXPECT_FLOAT_EQ(h.pane->GetZoom() / fitted, 2.0f / 3.0f);
    h.pane->UpdateMenu();
    EXPECT_TRUE(h.pane->GetMenu().IsEnabled(cDrivingLine::ID_RESETZOOM));
    EXPECT_FLOAT_EQ(send(wxEVT_MIDDLE_DOWN, false), 1.0f);

    // Fitted, there is nothing to reset.
    h.pane->UpdateMenu();
    EXPECT_FALSE(h.pane->GetMenu().IsEnabled(cDrivingLine::ID_RESETZOOM));
    EXPECT_FALSE(h.pane->GetMenu().IsChecked(cDrivingLine::ID_AUTOSCROLL));
    menu(cDrivingLine::ID_AUTOSCROLL);
    EXPECT_TRUE(h.pane->IsAutoScroll());
    cAssertReport::cCapture asserts;
    menu(cDrivingLine::ID_AUTOSCROLL + 1);
    EXPECT_TRUE(asserts.Fired("wxAssertFailure"));

    // Without laps the wheel does nothing, while the gestures that reset still work and the
    // menu's zoom items are off.
    cMgr::GetMgr()->Clear();
    h.pane->UpdatePane();
    menu(cDrivingLine::ID_ZOOMIN);
    h.Wheel(120);
    EXPECT_FLOAT_EQ(h.pane->GetZoom() / fitted, 1.5f);
    send(wxEVT_MIDDLE_DOWN, false);
    EXPECT_TRUE(h.pane->IsFitted());
    h.pane->UpdateMenu();
    EXPECT_FALSE(h.pane->GetMenu().IsEnabled(cDrivingLine::ID_ZOOMIN));
    EXPECT_FALSE(h.pane->GetMenu().IsEnabled(cDrivingLine::ID_ZOOMOUT));
}

// A square road 110 m across, edges included, in a pane of 400 by 300 pixels with 8 free on
// every side: 284 / 110 pixels a metre, its middle at the pane's.
TEST(DrivingLine, OpensWithTheWholeRoadFittedAndADoubleClickFitsItAgain)
{
    cCircuit circuit("fit");
    circuit.WritePath(SquarePath(100.0f, 5.0f));
    circuit.AddLap(LapThrough({{0, 0}, {100, 0}, {100, 100}}), "a");
    cPaneHarness h;
    h.pane->UpdatePane();
    const wxSize size = h.pane->GetClientSize();
    ASSERT_EQ(size, wxSize(400, 300));
    const float fit = 284.0f / 110.0f;
    EXPECT_FLOAT_EQ(h.pane->GetZoom(), fit);
    EXPECT_TRUE(h.pane->IsFitted());
    const cWorldView& view = h.pane->GetView();
    // The box's corners 8 pixels inside the top and the bottom, and as far in from either side.
    const wxPoint topLeft = view.ToWindow(-5.0, 105.0);
    const wxPoint bottomRight = view.ToWindow(105.0, -5.0);
    EXPECT_NEAR(topLeft.y, 8, 1);
    EXPECT_NEAR(bottomRight.y, 300 - 8, 1);
    EXPECT_NEAR(topLeft.x, 400 - bottomRight.x, 1);
    // All of the road is drawn: grey on each of its four sides, 2 m inside off the lap's line.
    const wxImage shown = h.Shown();
    for (const wxRealPoint& side : {wxRealPoint(50, 2), wxRealPoint(98, 50),
                                    wxRealPoint(50, 98), wxRealPoint(2, 50)})
        EXPECT_TRUE(IsColour(shown, view.ToWindow(side.x, side.y), kRoad))
            << side.x << "," << side.y;

    // Still fitted, the road follows the pane's size: 184 by 284 pixels of room, fitted by its
    // width.
    h.frame->SetClientSize(h.frame->GetClientSize() - wxSize(200, 0));
    ASSERT_TRUE(RunUntil([&h] { return h.pane->GetClientSize().x == 200; }));
    EXPECT_FLOAT_EQ(h.pane->GetZoom(), 184.0f / 110.0f);

    // Zoomed, a change of size keeps the zoom; a double click fits the road again.
    h.Wheel(120, wxPoint(50, 50));
    const float zoomed = h.pane->GetZoom();
    EXPECT_FALSE(h.pane->IsFitted());
    h.frame->SetClientSize(h.frame->GetClientSize() + wxSize(200, 0));
    ASSERT_TRUE(RunUntil([&h] { return h.pane->GetClientSize().x == 400; }));
    EXPECT_EQ(h.pane->GetZoom(), zoomed);
    wxMouseEvent twice = Mouse(h.pane, wxEVT_LEFT_DCLICK, 20, 20);
    Send(h.pane, twice);
    EXPECT_FLOAT_EQ(h.pane->GetZoom(), fit);
    EXPECT_TRUE(h.pane->IsFitted());
    EXPECT_NEAR(h.pane->GetView().ToWindow(-5.0, 105.0).y, 8, 1);

    // Without a track path the laps' lines are fitted: two laps spanning x 500 to 600 and y -2
    // to 30, 100 by 32 m, fitted by the width, 384 / 100 pixels a metre (both 100 m long, as laps
    // of one layout must be). They lie far off the
    // square, whose path the manager would otherwise take from the folder it remembers.
    cCircuit bare("fitbare");
    cMgr::GetMgr()->Clear();
    h.pane->UpdatePane();
    bare.AddLap(LapThrough({{500, -2}, {600, -2}}), "b");
    bare.AddLap(LapThrough({{500, 30}, {600, 30}}), "c");
    ASSERT_EQ(cMgr::GetMgr()->GetTrackPath(), nullptr);
    h.pane->UpdatePane();
    EXPECT_FLOAT_EQ(h.pane->GetZoom(), 384.0f / 100.0f);
}

// The world point under the pointer stays under it, whichever gesture zooms: worked out by hand
// from one pixel a metre about (0, 0), where pixel column c shows x from c - 200 to c - 199 and
// row r shows y from 150 - r down to 149 - r.
TEST(DrivingLine, ZoomingKeepsThePointUnderThePointerStill)
{
    cCircuit circuit("pointer");
    circuit.AddLap(LapThrough({{0, 0}, {100, 0}}), "a");
    cPaneHarness h;
    h.pane->UpdatePane();
    const struct
    {
        const char* name;
        wxEventType type;
        bool control;
        int rotation;
        float factor;
    } gestures[] = {
        {"wheel up", wxEVT_MOUSEWHEEL, false, 120, 1.25f},
        {"wheel down", wxEVT_MOUSEWHEEL, false, -120, 0.8f},
        {"Ctrl+click", wxEVT_LEFT_DOWN, true, 0, 1.5f},
        {"Ctrl+right click", wxEVT_RIGHT_DOWN, true, 0, 2.0f / 3.0f},
    };
    for (const auto& g : gestures)
        for (const wxPoint& at : {wxPoint(300, 100), wxPoint(12, 287), wxPoint(200, 150)})
        {
            SCOPED_TRACE(wxString::Format("%s at %d,%d", g.name, at.x, at.y));
            h.OnePixelAMetre();
            const double x = at.x - 200 + 0.5;
            const double y = 150 - at.y - 0.5;
            wxMouseEvent e = Mouse(h.pane, g.type, at.x, at.y, false, false, g.control);
            e.m_wheelRotation = g.rotation;
            e.m_wheelDelta = 120;
            Send(h.pane, e);
            EXPECT_FLOAT_EQ(h.pane->GetZoom(), g.factor);
            EXPECT_EQ(h.pane->GetView().ToWindow(x, y), at);
            if (g.type == wxEVT_LEFT_DOWN)
            {
                wxMouseEvent up = Mouse(h.pane, wxEVT_LEFT_UP, at.x, at.y, false, false, true);
                Send(h.pane, up);
            }
        }
    // Drawn afresh at every zoom: what the window shows is what a drawing from nothing gives.
    EXPECT_TRUE(SamePixels(h.Shown(), h.Fresh()));
}

TEST(DrivingLine, ClickOnALineSetsTheCursorWhileCtrlClickAndDragDoNot)
{
    cMainFrame* frame = OpenMainFrame();
    ASSERT_NE(frame, nullptr);
    {
        cCircuit circuit("click");
        circuit.AddLap(LapThrough({{0, 0}, {100, 0}}), "a");
        cPaneHarness h;
        h.pane->UpdatePane();
        h.OnePixelAMetre();
        const wxSize size = h.pane->GetClientSize();
        const wxPoint on = Expected(size, 60, 0) + wxPoint(0, 5);

        // Ctrl with a left click zooms in and posts nothing.
        h.Click(on.x, on.y, true);
        Flush();
        EXPECT_FLOAT_EQ(h.pane->GetZoom(), 1.5f);
        EXPECT_LT(frame->GetTrackCursorPos(), 0.0f);
        h.OnePixelAMetre();

        // A press followed by motion pans, holds the mouse meanwhile, and posts nothing.
        wxMouseEvent down = Mouse(h.pane, wxEVT_LEFT_DOWN, on.x, on.y, true);
        Send(h.pane, down);
        for (int step = 1; step <= 3; ++step)
        {
            wxMouseEvent move = Mouse(h.pane, wxEVT_MOTION, on.x + 10 * step, on.y, true);
            Send(h.pane, move);
        }
        EXPECT_TRUE(h.pane->IsPanning());
        EXPECT_TRUE(h.pane->HasCapture());
        wxMouseEvent up = Mouse(h.pane, wxEVT_LEFT_UP, on.x + 30, on.y);
        Send(h.pane, up);
        Flush();
        EXPECT_FALSE(h.pane->IsPanning());
        EXPECT_FALSE(h.pane->HasCapture());
        EXPECT_LT(frame->GetTrackCursorPos(), 0.0f);
        // The first motion only starts the pan: two steps of 10 pixels moved the view.
        EXPECT_EQ(h.pane->GetView().ToWindow(60.0, 0.0), Expected(size, 60, 0) + wxPoint(20, 0));

        // A plain click within 12 pixels of the line sets the cursor, recentring.
        h.Click(on.x + 20, on.y);
        Flush();
        EXPECT_FLOAT_EQ(frame->GetTrackCursorPos(), 60.0f);
    }
    CloseMainFrame();
}

TEST(DrivingLine, FollowsTheCursorIntoTheMiddleThird)
{
    cCircuit circuit("follow");
    // At 250 m the lap is at (-250, 0), 250 pixels left of the centre of a 600-pixel pane.
    circuit.AddLap(LapThrough({{0, 0}, {-250, 0}, {-250, 100}}), "a");
    cPaneHarness h(wxSize(600, 300));
    h.pane->UpdatePane();
    h.OnePixelAMetre();
    ASSERT_EQ(h.pane->GetSize(), wxSize(600, 300));

    // Auto-scroll off: a move from a graph leaves the disc where it was.
    h.pane->SetTrackCursorPos(nullptr, 250.0f, false);
    EXPECT_EQ(h.pane->GetCursorDist(), -1.0f);

    // A recentring move: the disc at column 50 (m = 200) pans the view by +150.
    h.pane->SetTrackCursorPos(nullptr, 250.0f, true);
    EXPECT_EQ(h.pane->GetCursorDist(), 250.0f);
    EXPECT_EQ(h.pane->GetView().ToWindow(-250.0, 0.0), wxPoint(200, 150));

    // Inside the middle third nothing moves.
    h.pane->SetTrackCursorPos(nullptr, 200.0f, true);
    EXPECT_EQ(h.pane->GetView().ToWindow(-250.0, 0.0), wxPoint(200, 150));

    // With auto-scroll on a graph's cursor is followed too: 90 m up the last leg is row 60,
    // which is below the top third (m = 100) by 40.
    wxCommandEvent toggle(wxEVT_MENU, cDrivingLine::ID_AUTOSCROLL);
    Send(h.pane, toggle);
    h.pane->SetTrackCursorPos(nullptr, 340.0f, false);
    EXPECT_EQ(h.pane->GetCursorDist(), 340.0f);
    EXPECT_EQ(h.pane->GetView().ToWindow(-250.0, 90.0), wxPoint(200, 100));
}

// A zoom kept from another session, about a centre not kept, hid the road again: the pane opens
// fitted whatever the file holds, and only auto-scroll is kept.
TEST(DrivingLine, AutoScrollIsRememberedAndAnyZoomInTheSettingsLeavesTheRoadFitted)
{
    WriteConfigFile("[panes/drivingline]\nautoscroll=1\nzoom=2.5\n");
    cMainFrame* frame = OpenMainFrame();
    ASSERT_NE(frame, nullptr);
    cDrivingLine* pane = nullptr;
    for (cPane* p : frame->GetPanes())
        if (auto* line = dynamic_cast<cDrivingLine*>(p))
            pane = line;
    ASSERT_NE(pane, nullptr);
    EXPECT_TRUE(pane->IsFitted());
    EXPECT_TRUE(pane->IsAutoScroll());
    pane->SetZoom(1.5f);
    wxCommandEvent toggle(wxEVT_MENU, cDrivingLine::ID_AUTOSCROLL);
    Send(pane, toggle);
    CloseMainFrame();
    wxFileConfig written(wxEmptyString, wxEmptyString, cTestHome::GetPath() + "/.Trackscope");
    // Not written: the file keeps what it held.
    EXPECT_EQ(written.Read("/panes/drivingline/zoom", ""), "2.5");
    bool autoScroll = true;
    EXPECT_TRUE(written.Read("/panes/drivingline/autoscroll", &autoScroll));
    EXPECT_FALSE(autoScroll);
    RemoveConfigFile();

    const char* const zooms[] = {"1e30", "0", "-4", "nan", "1e300", "0.5"};
    cCircuit circuit("settings");
    circuit.WritePath(SquarePath(100.0f, 5.0f));
    circuit.AddLap(LapThrough({{0, 0}, {100, 0}}), "a");
    cPaneHarness h;
    h.pane->UpdatePane();
    const float fitted = h.pane->GetZoom();
    for (const char* zoom : zooms)
    {
        wxStringInputStream text(wxString::Format("[panes/drivingline]\nzoom=%s\n", zoom));
        wxFileConfig config(text);
        h.pane->ReadSettings(&config, "/panes/drivingline");
        EXPECT_EQ(h.pane->GetZoom(), fitted) << zoom;
        EXPECT_TRUE(h.pane->IsFitted()) << zoom;
        // Absent keys leave the pane as it is.
        EXPECT_FALSE(h.pane->IsAutoScroll()) << zoom;
    }
}
