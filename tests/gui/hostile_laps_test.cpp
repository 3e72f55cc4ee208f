// Laps the reader accepts although their values are out of any physical range (infinities, NaN,
// 1e38, a track length of 0.001 or of infinity, a car that never moves, 180000 samples) in every
// view at once: they keep the other laps readable and the labels numbers, and nothing they do
// to the views is undefined (the sanitizer build runs this too).

#include "graph_fixture.h"

#include "graphs/cgraph_h.h"
#include "graphs/cgraph_xy.h"

#include "app/clog.h"
#include "graphs/cgraphcontainer.h"
#include "graphs/cplotmath.h"
#include "graphs/cruler.h"
#include "lapdata/ccarstate.h"
#include "ui/creportgrid.h"
#include "panes/clapfacts.h"
#include "panes/cproperties.h"
#include "panes/csectors.h"

#include <wx/aui/aui.h>
#include <wx/listctrl.h>
#include <wx/tokenzr.h>

#include <functional>
#include <limits>

using namespace graphtest;

namespace
{
constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr int kSamples = 2000;
constexpr float kLength = 1000.0f;
// The sample the reproduction damages.
constexpr int kBadSample = 500;

using tEdit = std::function<void(cRafWriter&)>;

// Every float the reader takes from one sample, and the car's floats from the header.
tEdit EveryFloat(float v)
{
    return [v](cRafWriter& w)
    {
        sRafSample& s = w.samples[kBadSample];
        s.throttle = s.brake = s.steer = s.clutch = s.speed = s.engineSpeed = s.distance = v;
        for (sRafWheelSample& wheel : s.wheels)
            wheel.suspDeflection = wheel.wheelAngle = wheel.latForce = wheel.longForce =
                wheel.load = wheel.angularSpeed = wheel.camber = v;
        w.rearAntiRoll = w.frontAntiRoll = w.finalDrive = v;
        for (float& ratio : w.gearRatio)
            ratio = v;
        for (sRafWheelHeader& h : w.wheelHeaders)
            h.tyreRadius = h.suspRefLength = h.springStiffness = h.bumpDamping = h.reboundDamping =
                h.brakeStrength = v;
    };
}

tEdit SampleSpeed(float v)
{
    return [v](cRafWriter& w) { w.samples[kBadSample].speed = v; };
}

tEdit TrackLength(float v)
{
    return [v](cRafWriter& w) { w.trackLength = v; };
}

struct sHostile
{
    const char* name;
    tEdit edit;
    bool warned; // holds values out of any physical range
    // What the properties pane shows as the lap's sector times, where the case is about them.
    const char* sectors = nullptr;
};

const sHostile kHostile[] = {
    {"speed_inf", SampleSpeed(kInf), true},
    {"speed_3e38", SampleSpeed(3e38f), true},
    {"speed_minus_3e38", SampleSpeed(-3e38f), true},
    {"every_float_inf", EveryFloat(kInf), true},
    {"every_float_minus_inf", EveryFloat(-kInf), true},
    {"every_float_nan", EveryFloat(std::nanf("")), true},
    {"every_float_1e38", EveryFloat(1e38f), true},
    {"every_float_minus_1e38", EveryFloat(-1e38f), true},
    {"track_inf", TrackLength(kInf), true},
    {"track_3e38", TrackLength(3e38f), true},
    {"track_0.001", TrackLength(0.001f), false},
    {"standing",
     [](cRafWriter& w)
     {
         for (sRafSample& s : w.samples)
             s.x = s.y = s.z = 7.0f;
     },
     false},
    {"creeping",
     [](cRafWriter& w)
     {
         for (std::size_t m = 0; m < w.samples.size(); ++m)
             w.samples[m].distance = 1e-7f * static_cast<float>(m + 1);
     },
     false},
    {"long", [](cRafWriter& w) { w = WaveLap(180000, kLength, 70.0f); }, false},
    // The first sample's distance over its speed: 1.6e29 s, which the clock does not start at.
    {"first_speed_1e-30",
     [](cRafWriter& w)
     {
         w.samples[0].distance = 0.16f;
         w.samples[0].speed = 1e-30f;
     },
     true},
    // Splits whose difference is past an int, and a lap time past a day: no sector at all.
    {"splits_minus_5_2e9",
     [](cRafWriter& w)
     {
         w.splitCount = 2;
         w.splits[0] = -5;
         w.splits[1] = 2000000000;
     },
     false, "\xe2\x80\x94, \xe2\x80\x94"},
};

// Hostile laps swing around another speed than the good one, so that their curves never hide it.
wxString WriteLap(const wxString& name, float baseSpeed, const tEdit& edit)
{
    cRafWriter w = WaveLap(kSamples, kLength, baseSpeed);
    edit(w);
    const wxString path = cTestHome::GetPath() + "/" + name + ".raf";
    EXPECT_TRUE(w.Write(path));
    return path;
}

// The tick steps a graph made are numbers a ruler can label.
void ExpectSaneTicks(const cGraph* graph)
{
    for (const float step : {graph->GetTickStepX(), graph->GetTickStepY()})
    {
        EXPECT_TRUE(std::isfinite(step) && step > 0.0f) << step;
        EXPECT_EQ(cRuler::LabelFormat(step).find('-'), wxString::npos) << step;
    }
}

wxImage RenderRuler(cRuler* ruler)
{
    wxBitmap bitmap(ruler->GetClientSize());
    {
        wxMemoryDC memory(bitmap);
        ruler->Draw(memory);
    }
    return bitmap.ConvertToImage();
}
} // namespace

// The reproduction: one sample of a lap at infinity or at +-3e38, or a track length of infinity
// or 3e38, used to give NaN tick steps, labels like "%.0-2147483648f" and no curve for any lap.
TEST(HostileLaps, OneOutOfRangeValueCostsNoOtherLapItsScale)
{
    cGraphHarness alone;
    cGraphHarness beside;
    cTestLaps laps;
    cLap* good = laps.Add(WaveLap(kSamples, kLength, 40.0f), "good");
    alone.graph->AddLap(good);
    const float stepX = alone.graph->GetTickStepX();
    const float stepY = alone.graph->GetTickStepY();
    const int goodPixels = CountPixels(Render(alone.graph), good->GetColour());
    ASSERT_GT(goodPixels, 20);

    const struct
    {
        const char* what;
        tEdit edit;
    } cases[] = {{"speed inf", SampleSpeed(kInf)},
                 {"speed 3e38", SampleSpeed(3e38f)},
                 {"speed -3e38", SampleSpeed(-3e38f)},
                 {"track length inf", TrackLength(kInf)},
                 {"track length 3e38", TrackLength(3e38f)}};
    beside.graph->AddLap(good);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        cRafWriter w = WaveLap(kSamples, kLength, 40.0f);
        c.edit(w);
        // Another driver's: the same samples as the good lap's would be the same lap to the lap
        // manager, which takes no lap twice.
        w.player = "other";
        cLap* bad = laps.Add(w, "bad");
        beside.graph->AddLap(bad);
        // The same scales as the good lap alone: the damaged one has the same wave elsewhere,
        // and is drawn over the good one but where it is damaged.
        EXPECT_FLOAT_EQ(beside.graph->GetTickStepX(), stepX);
        EXPECT_FLOAT_EQ(beside.graph->GetTickStepY(), stepY);
        bad->SetVisible(false);
        EXPECT_EQ(CountPixels(Render(beside.graph), good->GetColour()), goodPixels);
        bad->SetVisible(true);
        // Fit keeps them too.
        beside.graph->Fit();
        ExpectSaneTicks(beside.graph);
        beside.graph->ResetZoom(wxBOTH);
        beside.graph->RemoveLap(bad);
        cMgr::GetMgr()->RemoveLap(bad);
    }
}

TEST(HostileLaps, TicksAndLabelsStayNumbersForAnyRange)
{
    const struct
    {
        float step;
        int decimals;
    } cases[] = {{1e-30f, cPlotMath::kMaxDecimals},
                 {0.05f, 2},
                 {1.0f, 0},
                 {3e38f, 0},
                 {kInf, 0},
                 {0.0f, 0},
                 {-1.0f, 0},
                 {std::nanf(""), 0}};
    for (const auto& c : cases)
        EXPECT_EQ(cPlotMath::LabelDecimals(c.step), c.decimals) << c.step;
    EXPECT_EQ(cPlotMath::FormatLabel(12.345, 2), "12.35");
    EXPECT_EQ(cPlotMath::FormatLabel(1.0, 99), "1.000000000");
    for (const float range : {0.0f, -5.0f, kInf, std::nanf(""), 1e-38f, 3e38f})
    {
        float step = 0.0f;
        int subTicks = 0;
        cPlotMath::CalcTicks(range, 400, false, step, subTicks);
        EXPECT_TRUE(std::isfinite(step) && step > 0.0f) << range;
        EXPECT_TRUE(subTicks >= 1 && subTicks <= 10) << range;
    }
    // A lap that says it is 0.001 m long but has samples 1000 m on: all of them, never more.
    EXPECT_EQ(cPlotMath::Stride(2000, 0.0, 1000.0, 0.001, 100), 20u);
    EXPECT_EQ(cPlotMath::Stride(2000, 0.0, 500.0, 1000.0, 100), 10u);
    EXPECT_EQ(cPlotMath::Stride(2000, 0.0, 500.0, kInf, 0), 2000u);
    // Ends a float cannot tell apart at their size are widened; equal ends by 1.
    float min = 5.0f, max = 5.0f;
    cPlotMath::WidenRange(min, max);
    EXPECT_EQ(min, 4.0f);
    EXPECT_EQ(max, 6.0f);
    min = 1e6f;
    max = 1e6f + 0.0625f;
    cPlotMath::WidenRange(min, max);
    EXPECT_LE(min, 1e6f - 10.0f);
    EXPECT_GE(max, 1e6f + 10.0f);
    // Room around values: 6 % of 100 either side, or above only; nothing for a range that has
    // no room to grow in a float, is empty or is no number.
    struct
    {
        float min, max;
        bool below;
        float roomyMin, roomyMax;
    } const rooms[] = {{0.0f, 100.0f, true, -6.0f, 106.0f},
                       {0.0f, 100.0f, false, 0.0f, 106.0f},
                       {-3.3e38f, 3.3e38f, true, -3.3e38f, 3.3e38f},
                       {7.0f, 7.0f, true, 7.0f, 7.0f},
                       {kInf, kInf, true, kInf, kInf}};
    for (const auto& c : rooms)
    {
        min = c.min;
        max = c.max;
        cPlotMath::AddHeadroom(min, max, c.below);
        EXPECT_FLOAT_EQ(min, c.roomyMin) << c.min << " " << c.max;
        EXPECT_FLOAT_EQ(max, c.roomyMax) << c.min << " " << c.max;
    }
}

namespace
{
class HostileLapsInEveryView : public cFrameTest
{
protected:
    void SetUp() override
    {
        cFrameTest::SetUp();
        m_Frame->AddGraph(GRAPHTYPE_Y, 10000, true);
        m_Frame->AddGraph(GRAPHTYPE_Y, 10000, true);
        m_Frame->AddGraph(GRAPHTYPE_XY, 10000, true);
        m_Frame->AddGraph(GRAPHTYPE_H, 10000, true);
        m_Frame->SetCrosshair(true);
        wxAuiManager& aui = m_Frame->GetAuiMgr();
        wxAuiPaneInfoArray& panes = aui.GetAllPanes();
        for (std::size_t i = 0; i < panes.GetCount(); ++i)
            panes.Item(i).Show();
        aui.Update();
        m_Frame->SetSize(wxSize(1200, 900));
        Flush();
    }

    cGraph* Graph(int i) const { return m_Frame->GetGraphs()->GetView(i)->GetGraph(); }
    cGraphY* GraphY(int i) const { return static_cast<cGraphY*>(Graph(i)); }
    cGraphXY* GraphXY() const { return static_cast<cGraphXY*>(Graph(kXY)); }
    cGraphH* GraphH() const { return static_cast<cGraphH*>(Graph(kH)); }

    // The views: distance graphs of speed, of every channel in turn and of the difference from
    // the hostile lap, then an XY plot and a histogram.
    static constexpr int kXY = 3;
    static constexpr int kH = 4;

    void PaintEverything()
    {
        m_Frame->Refresh();
        m_Frame->Update();
        for (cPane* pane : m_Frame->GetPanes())
            pane->Update();
        Flush();
    }

    // What a user does to a graph: moves over it, clicks, drags a band, zooms with the wheel,
    // fits, resets with a double click.
    void Handle(cGraph* graph)
    {
        const wxSize size = graph->GetClientSize();
        for (int x : {0, size.x / 3, size.x - 1})
        {
            wxMouseEvent move = Mouse(graph, wxEVT_MOTION, x, size.y / 2);
            Send(graph, move);
        }
        wxMouseEvent down = Mouse(graph, wxEVT_LEFT_DOWN, size.x / 4, 10, true);
        Send(graph, down);
        wxMouseEvent up = Mouse(graph, wxEVT_LEFT_UP, size.x / 4, 10);
        Send(graph, up);
        wxMouseEvent bandDown = Mouse(graph, wxEVT_LEFT_DOWN, 20, 10, true);
        Send(graph, bandDown);
        for (int x : {40, size.x / 2})
        {
            wxMouseEvent drag = Mouse(graph, wxEVT_MOTION, x, size.y - 10, true, true);
            Send(graph, drag);
        }
        wxMouseEvent bandUp = Mouse(graph, wxEVT_LEFT_UP, size.x / 2, size.y - 10);
        Send(graph, bandUp);
        wxMouseEvent wheel =
            Mouse(graph, wxEVT_MOUSEWHEEL, size.x / 2, size.y / 2, false, false, true);
        wheel.m_wheelRotation = 120;
        Send(graph, wheel);
        Flush();
        graph->Fit();
        Flush();
        ExpectSaneTicks(graph);
        wxMouseEvent dclick = Mouse(graph, wxEVT_LEFT_DCLICK, 5, 5);
        Send(graph, dclick);
        Flush();
    }

    wxArrayString LogLines() const
    {
        return wxStringTokenize(m_Frame->GetLog()->GetText(), "\n", wxTOKEN_STRTOK);
    }

    cSectors* Sectors() const
    {
        for (cPane* pane : m_Frame->GetPanes())
            if (auto* sectors = dynamic_cast<cSectors*>(pane))
                return sectors;
        return nullptr;
    }

    cProperties* Properties() const
    {
        for (cPane* pane : m_Frame->GetPanes())
            if (auto* properties = dynamic_cast<cProperties*>(pane))
                return properties;
        return nullptr;
    }

    // The sector pane's tables once it has caught up: every number in them a number a user can
    // read, never "nan", "inf" or forty digits.
    void ExpectReadableSectors()
    {
        cSectors* sectors = Sectors();
        ASSERT_TRUE(RunUntil([sectors] { return sectors->IsUpToDate(); }));
        ExpectReadable(sectors->GetStatsTitle(), 80);
        for (const cReportGrid* grid :
             {sectors->GetSectorGrid(), sectors->GetMiniGrid(), sectors->GetStatsGrid()})
        {
            for (int c = 0; c < grid->GetNumberCols(); ++c)
                ExpectReadable(grid->GetColLabelValue(c), 20);
            // Column 0 names the laps.
            for (int r = 0; r < grid->GetNumberRows(); ++r)
                for (int c = 1; c < grid->GetNumberCols(); ++c)
                    ExpectReadable(grid->GetCellValue(r, c), 20);
        }
    }

    static void ExpectReadable(const wxString& text, std::size_t maxLength)
    {
        const wxString lower = text.Lower();
        EXPECT_EQ(lower.find("nan"), wxString::npos) << text;
        EXPECT_EQ(lower.find("inf"), wxString::npos) << text;
        EXPECT_LE(text.length(), maxLength) << text;
        // No run of digits longer than a physical quantity in its unit needs.
        int run = 0;
        for (const wxUniChar ch : text)
        {
            run = wxIsdigit(ch) ? run + 1 : 0;
            EXPECT_LE(run, 10) << text;
        }
    }

    // A click on every mini-sector selects a stretch of the track.
    void ClickEveryMiniSector()
    {
        cSectors* sectors = Sectors();
        cReportGrid* grid = sectors->GetMiniGrid();
        const float length = cMgr::GetMgr()->GetTrackLength();
        for (int col = 1; col <= sectors->GetMiniCount(); ++col)
        {
            wxGridEvent click(grid->GetId(), wxEVT_GRID_CELL_LEFT_CLICK, grid, 0, col);
            grid->GetEventHandler()->ProcessEvent(click);
            Flush();
            const float start = m_Frame->GetSelStart();
            const float end = m_Frame->GetSelEnd();
            EXPECT_TRUE(start >= 0.0f && start < end && end <= length)
                << col << ": " << start << " to " << end << " of " << length;
        }
        ExpectReadableSectors();
    }
};
} // namespace

TEST_F(HostileLapsInEveryView, EachHostileLapBesideAGoodOneBreaksNoViewAndNoOtherCurve)
{
    const wxString goodPath = WriteLap("a_good", 40.0f, [](cRafWriter&) {});
    for (const sHostile& h : kHostile)
    {
        SCOPED_TRACE(h.name);
        m_Frame->CloseAll();
        m_Frame->GetLog()->Clear();
        m_Frame->QueueFile(goodPath);
        m_Frame->QueueFile(WriteLap(wxString("b_") + h.name, 70.0f, h.edit));
        ASSERT_TRUE(WaitForLoads());
        ASSERT_EQ(cMgr::GetMgr()->GetLapCount(), 2u) << m_Frame->GetLog()->GetText();
        cLap* good = cMgr::GetMgr()->GetLap(0);
        cLap* bad = cMgr::GetMgr()->GetLap(1);

        // One line tells the user, and only about a lap with values out of any physical range.
        const wxArrayString lines = LogLines();
        ASSERT_EQ(lines.GetCount(), h.warned ? 1u : 0u) << m_Frame->GetLog()->GetText();
        if (h.warned)
        {
            EXPECT_TRUE(lines[0].StartsWith(
                wxString::Format("Warning loading \"b_%s\": the lap holds ", h.name)))
                << lines[0];
        }

        GraphY(2)->SetDeltaLap(bad);
        GraphH()->SetLap(bad);
        PaintEverything();
        if (h.sectors)
        {
            // The hostile lap is the second column of laps, after the good one.
            const wxListView* properties = Properties()->GetList();
            ASSERT_EQ(properties->GetColumnCount(), 3);
            EXPECT_EQ(properties->GetItemText(cLapFacts::ROW_SECTORS, 2),
                      wxString::FromUTF8(h.sectors));
        }
        // A quarter of the channels for each lap, in turn, so that every channel meets hostile
        // values (the views fuzz target pairs every channel with every lap), with a wheel
        // selector that turns, in the graphs that choose one.
        const int row = static_cast<int>(&h - kHostile);
        for (int log = LOGTYPE_FIRST + row % 4; log < LOGTYPE_LAST; log += 4)
        {
            const int wheel = log % WHEELTYPE_LAST;
            GraphY(1)->SetChannel(log, wheel);
            // The sector pane's statistics follow the graph the mouse was last over.
            m_Frame->SetTrackCursorPos(m_Frame->GetGraphs()->GetView(1), 250.0f, false);
            ExpectReadableSectors();
            GraphXY()->SetChannels(log, (log + 1) % LOGTYPE_LAST, wheel);
            GraphH()->SetChannel(log, wheel);
            for (const int i : {1, kXY, kH})
            {
                Render(Graph(i));
                RenderRuler(m_Frame->GetGraphs()->GetView(i)->GetRulerX());
                RenderRuler(m_Frame->GetGraphs()->GetView(i)->GetRulerY());
                ExpectSaneTicks(Graph(i));
            }
        }
        for (const float d : {0.0f, 250.0f, kLength - 1.0f, 5000.0f, kInf, -1.0f})
        {
            m_Frame->SetTrackCursorPos(nullptr, d, true);
            PaintEverything();
        }
        for (const auto& sel : {std::make_pair(100.0f, 300.0f), std::make_pair(0.0f, 1e-6f),
                                std::make_pair(0.0f, kInf), std::make_pair(0.0f, kLength)})
        {
            m_Frame->SetTrackSelection(sel.first, sel.second);
            PaintEverything();
            ExpectReadableSectors();
        }
        ClickEveryMiniSector();
        for (int i = 0; i < m_Frame->GetGraphs()->GetViewCount(); ++i)
            Handle(Graph(i));
        PaintEverything();

        // The good lap's speed curve is still there, unzoomed.
        Graph(0)->ResetZoom(wxBOTH);
        ExpectSaneTicks(Graph(0));
        EXPECT_GT(CountPixels(Render(Graph(0)), good->GetColour()), 100);
    }
}
