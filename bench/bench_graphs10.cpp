// What the XY plot and the histogram cost with 20 laps of 180000 samples (30 minutes each). The XY
// plot draws every selected sample, since its points do not follow the X axis: a paint into 1600 ×
// 900 pixels must stay under 100 ms, and the nearest-sample search of a click under 50 ms. Two
// pairs of channels: lateral against longitudinal G of a winding lap, and speed against rpm, whose
// jitter puts nearly every sample on a pixel of its own. The lateral G of samples 30 cm apart, read
// from positions kilometres from the origin, is mostly the rounding of those positions: on that
// plot the line from one sample to the next is about 20 pixels long on average, against 10 for
// speed against rpm with jitter and 1 without, and the drawing costs what those pixels cost. The
// device context's own polyline, for one lap only, shows what drawing without the plot's own
// picture would cost. Needs a display (xvfb-run); benchmain.cpp starts the application.

#include "cbenchlaps.h"
#include "cbenchsize.h"
#include "crafwriter.h"
#include "graphs/ccurve_xy.h"
#include "graphs/cgraph_h.h"
#include "graphs/cgraph_xy.h"
#include "graphs/cgraphview.h"
#include "lapdata/ccarstate.h"
#include "lapdata/clap.h"
#include "model/cmgr.h"

#include <benchmark/benchmark.h>
#include <wx/dcmemory.h>
#include <wx/filename.h>
#include <wx/frame.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace
{
constexpr int kSamples = 180000;
const wxSize kPlotSize(1600, 900);

// A lap sampled every 10 ms as the simulator records it: 30 minutes of driving, about 58 km of
// corners down to a radius of 100 m at 20 to 44 m/s; jitter adds to every sample's speed a
// noise of up to that many m/s, and to its rpm 400 times as much. Written once per jitter into
// the benchmarks' home.
wxString WindingLapFile(double jitterSize)
{
    const wxString path =
        wxString::Format("%s/winding%g.raf", wxFileName::GetHomeDir(), jitterSize);
    if (wxFileName::FileExists(path))
        return path;
    cRafWriter w;
    unsigned noise = 12345u;
    const auto jitter = [&noise]
    {
        noise = noise * 1103515245u + 12345u;
        return static_cast<double>((noise >> 16) & 0x7fff) / 32767.0 - 0.5;
    };
    double distance = 0.0;
    double heading = 0.0;
    double x = 0.0;
    double y = 0.0;
    for (int m = 0; m < kSamples; ++m)
    {
        const double speed = 32.0 + 12.0 * std::sin(2.0 * 3.14159265358979 * distance / 900.0);
        sRafSample s;
        s.distance = static_cast<float>(distance);
        s.x = static_cast<float>(x);
        s.y = static_cast<float>(y);
        s.fwd[0] = static_cast<float>(std::cos(heading));
        s.fwd[1] = static_cast<float>(std::sin(heading));
        s.right[0] = static_cast<float>(std::sin(heading));
        s.right[1] = static_cast<float>(-std::cos(heading));
        s.speed = static_cast<float>(speed + jitterSize * jitter());
        s.engineSpeed = static_cast<float>(speed * 25.0 + 400.0 * jitterSize * jitter());
        s.throttle = static_cast<float>(0.5 + 0.5 * std::sin(distance / 150.0));
        w.samples.push_back(s);
        const double step = speed * 0.01;
        distance += step;
        heading += step * std::sin(2.0 * 3.14159265358979 * distance / 700.0) / 100.0;
        x += step * std::cos(heading);
        y += step * std::sin(heading);
    }
    w.trackLength = static_cast<float>(distance);
    w.splits[0] = kSamples * 10;
    w.Write(path);
    return path;
}

// kLaps laps of the winding lap in the lap manager, every one in a colour of its own.
class cLoadedLaps
{
public:
    explicit cLoadedLaps(double jitter = 0.0)
    {
        const wxString path = WindingLapFile(jitter);
        for (int n = 0; n < benchlaps::kLaps; ++n)
        {
            auto lap = std::make_unique<cLap>(wxString::Format("lap %d", n));
            lap->Load(path);
            if (!lap->IsLoaded())
            {
                std::fprintf(stderr, "%s\n",
                             static_cast<const char*>(lap->GetLoadError().utf8_str()));
                std::abort();
            }
            lap->SetVisible(true);
            cMgr::GetMgr()->AddLap(std::move(lap));
        }
    }
    ~cLoadedLaps() { cMgr::GetMgr()->Clear(); }
    cLoadedLaps(const cLoadedLaps&) = delete;
    cLoadedLaps& operator=(const cLoadedLaps&) = delete;
};

// A graph view of the kind in a frame of its own, its graph at the given size, holding every
// lap of the manager.
class cBenchView
{
public:
    cBenchView(int type, const wxSize& size)
    {
        m_Frame = new wxFrame(nullptr, wxID_ANY, "bench", wxPoint(0, 0), size + wxSize(300, 300));
        m_View = new cGraphView(m_Frame, type);
        m_Frame->Show();
        benchsize::FitClient(m_Frame, m_View->GetGraph(), size);
        m_Size = size;
        m_View->GetGraph()->UpdateScales();
        m_View->GetGraph()->SetTrackSelection(0.0f, cMgr::GetMgr()->GetTrackLength());
    }
    ~cBenchView()
    {
        m_View->RemoveAllLaps();
        delete m_Frame;
    }
    cBenchView(const cBenchView&) = delete;
    cBenchView& operator=(const cBenchView&) = delete;

    cGraph* GetGraph() const { return m_View->GetGraph(); }
    // Whether the graph has the size the benchmark meant; the benchmark fails otherwise.
    bool Check(benchmark::State& state) const
    {
        return benchsize::Expect(state, "the graph", GetGraph()->GetClientSize(), m_Size);
    }

private:
    wxSize m_Size;
    wxFrame* m_Frame;
    cGraphView* m_View;
};

// The two pairs of channels.
void SetPair(cGraphXY* graph, int pair)
{
    if (pair == 0)
        graph->SetChannels(LOGTYPE_LATG, LOGTYPE_LONGG, WHEELTYPE_FL);
    else
        graph->SetChannels(LOGTYPE_SPEED, LOGTYPE_RPM, WHEELTYPE_FL);
}

// A speed jitter of 5 cm/s, a tenth of a km/h, makes the longitudinal G of neighbouring samples
// differ by up to 0.25 G, and the rpm of neighbouring samples by up to 20.
constexpr double kJitter = 0.05;

const char* Label(const benchmark::State& state)
{
    static const char* const labels[2][2] = {
        {"lateral vs longitudinal G", "lateral vs longitudinal G, speed jitter"},
        {"speed vs rpm", "speed vs rpm, jitter"}};
    return labels[state.range(0)][state.range(1)];
}

// One paint of the XY plot of every sample of every lap into a bitmap of 1600 × 900, at the
// scale of the paint before: each lap's pixels were kept.
void PaintXY(benchmark::State& state)
{
    cLoadedLaps laps(state.range(1) != 0 ? kJitter : 0.0);
    cBenchView view(GRAPHTYPE_XY, kPlotSize);
    auto* graph = static_cast<cGraphXY*>(view.GetGraph());
    SetPair(graph, static_cast<int>(state.range(0)));
    wxBitmap bitmap(kPlotSize);
    if (view.Check(state))
        for (auto _ : state)
        {
            wxMemoryDC dc(bitmap);
            graph->Draw(dc);
        }
    state.counters["points"] = static_cast<double>(benchlaps::kLaps) * kSamples;
    state.SetLabel(Label(state));
}
BENCHMARK(PaintXY)->ArgsProduct({{0, 1}, {0, 1}})->Unit(benchmark::kMillisecond);

// One paint after a change of scale, so that every point of every lap is drawn again: the
// plot's horizontal zoom goes from 1 to 1.25 and back between paints.
void PaintXYAfterZoom(benchmark::State& state)
{
    cLoadedLaps laps(state.range(1) != 0 ? kJitter : 0.0);
    cBenchView view(GRAPHTYPE_XY, kPlotSize);
    auto* graph = static_cast<cGraphXY*>(view.GetGraph());
    SetPair(graph, static_cast<int>(state.range(0)));
    wxBitmap bitmap(kPlotSize);
    bool zoomed = false;
    if (view.Check(state))
        for (auto _ : state)
        {
            zoomed = !zoomed;
            graph->SetZoomX(zoomed ? 1.25f : 1.0f);
            graph->UpdateScales();
            wxMemoryDC dc(bitmap);
            graph->Draw(dc);
        }
    state.counters["points"] = static_cast<double>(benchlaps::kLaps) * kSamples;
    state.SetLabel(Label(state));
}
BENCHMARK(PaintXYAfterZoom)->ArgsProduct({{0, 1}, {0, 1}})->Unit(benchmark::kMillisecond);

// The nearest sample of any lap to a click in the middle of the plot.
void ClickXY(benchmark::State& state)
{
    cLoadedLaps laps(state.range(1) != 0 ? kJitter : 0.0);
    cBenchView view(GRAPHTYPE_XY, kPlotSize);
    auto* graph = static_cast<cGraphXY*>(view.GetGraph());
    SetPair(graph, static_cast<int>(state.range(0)));
    const wxSize size = graph->GetClientSize();
    float found = -1.0f;
    if (view.Check(state))
        for (auto _ : state)
            benchmark::DoNotOptimize(found = graph->NearestSampleDistance(size.x / 2, size.y / 2));
    state.counters["found"] = found >= 0.0f ? 1 : 0;
    state.SetLabel(Label(state));
}
BENCHMARK(ClickXY)->ArgsProduct({{0, 1}, {0, 1}})->Unit(benchmark::kMillisecond);

// The straightforward drawing: every point of the curve converted to its pixel and handed to the
// device context's polyline in one call.
void DrawThroughDeviceContext(wxDC& dc, cCurve& curve, const cPixelMap& map, float start, float end)
{
    dc.SetPen(curve.GetPen());
    curve.Begin(start, end, dc.GetSize().x / 2);
    std::vector<wxPoint> points;
    float x = 0.0f;
    float y = 0.0f;
    while (curve.Next(x, y))
        points.emplace_back(map.X(x), map.Y(y));
    if (points.size() > 1)
        dc.DrawLines(static_cast<int>(points.size()), points.data());
}

// One lap drawn through the device context's own polyline, smoothed, as the straightforward
// drawing would: what the plot's own picture saves.
void PaintXYThroughDeviceContext(benchmark::State& state)
{
    cLoadedLaps laps(kJitter);
    cBenchView view(GRAPHTYPE_XY, kPlotSize);
    auto* graph = static_cast<cGraphXY*>(view.GetGraph());
    SetPair(graph, 1);
    wxBitmap bitmap(kPlotSize);
    if (view.Check(state))
        for (auto _ : state)
        {
            wxMemoryDC dc(bitmap);
            DrawThroughDeviceContext(dc, *graph->GetCurve(0), graph->GetPixelMap(), 0.0f,
                                     cMgr::GetMgr()->GetTrackLength());
        }
    state.counters["points"] = kSamples;
}
BENCHMARK(PaintXYThroughDeviceContext)->Iterations(2)->Unit(benchmark::kMillisecond);

// One paint of a speed histogram of a lap of 180000 samples: every sample counted, the bars
// drawn.
void PaintHistogram(benchmark::State& state)
{
    cLoadedLaps laps;
    cBenchView view(GRAPHTYPE_H, kPlotSize);
    cGraph* graph = view.GetGraph();
    wxBitmap bitmap(kPlotSize);
    if (view.Check(state))
        for (auto _ : state)
        {
            wxMemoryDC dc(bitmap);
            graph->Draw(dc);
        }
    state.counters["bins"] = static_cast<cGraphH*>(graph)->GetBinCount();
}
BENCHMARK(PaintHistogram)->Unit(benchmark::kMillisecond);
} // namespace
