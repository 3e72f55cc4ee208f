// What the driving line costs with 20 laps of 180000 samples on a circuit of about 3 km with its
// track path, in a pane of 1200 × 900 pixels: a full repaint at the default zoom and zoomed in
// on one corner, the strip a pan of 20 pixels uncovers, that pan through a real paint of the
// window, and a click's hit test. Needs a display (xvfb-run); benchmain.cpp starts the
// application.

#include "cbenchlaps.h"
#include "cbenchsize.h"
#include "crafwriter.h"
#include "ctrackpathwriter.h"
#include "lapdata/clap.h"
#include "model/cmgr.h"
#include "panes/cdrivingline.h"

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
constexpr int kNodes = 600;
const wxSize kPane(1200, 900);

// A closed circuit around the origin: a wobbly circle of about 450 m radius, a little under
// 3 km round. `lane` moves a lap sideways across the road.
double Radius(double angle)
{
    return 450.0 + 80.0 * std::sin(3.0 * angle) + 40.0 * std::cos(5.0 * angle);
}

void Position(double angle, double lane, float& x, float& y)
{
    const double r = Radius(angle) + lane;
    x = static_cast<float>(r * std::cos(angle));
    y = static_cast<float>(r * std::sin(angle));
}

wxString Folder()
{
    // benchmain.cpp gives the benchmarks a home folder of their own.
    return wxString(std::getenv("HOME")) + "/drivingline";
}

// The lap file and the track path beside it, written once.
wxString CircuitLap()
{
    const wxString lapPath = Folder() + "/raf/loop.raf";
    if (wxFileName::FileExists(lapPath))
        return lapPath;
    wxFileName::Mkdir(Folder() + "/raf", 0700, wxPATH_MKDIR_FULL);
    wxFileName::Mkdir(Folder() + "/smx", 0700, wxPATH_MKDIR_FULL);

    cTrackPathWriter path;
    for (int i = 0; i < kNodes; ++i)
    {
        const double angle = 2.0 * M_PI * i / kNodes;
        sPathNode n;
        Position(angle, 0.0, n.x, n.y);
        float ax = 0.0f, ay = 0.0f;
        Position(angle + 1e-4, 0.0, ax, ay);
        const double len = std::hypot(ax - n.x, ay - n.y);
        n.dirX = static_cast<float>((ax - n.x) / len);
        n.dirY = static_cast<float>((ay - n.y) / len);
        path.nodes.push_back(n);
    }
    path.Write(Folder() + "/smx/BL1.pth");

    cRafWriter w;
    double distance = 0.0;
    float px = 0.0f, py = 0.0f;
    for (int m = 0; m < kSamples; ++m)
    {
        const double angle = 2.0 * M_PI * m / kSamples;
        sRafSample s;
        // The line swings across the road, as a driver's does from bend to bend.
        Position(angle, 3.0 * std::sin(7.0 * angle), s.x, s.y);
        if (m > 0)
            distance += std::hypot(s.x - px, s.y - py);
        px = s.x;
        py = s.y;
        s.distance = static_cast<float>(distance);
        s.speed = 40.0f;
        w.samples.push_back(s);
    }
    w.trackLength = static_cast<float>(distance + 1.0);
    w.splits[0] = kSamples * 10;
    w.Write(lapPath);
    return lapPath;
}

// Twenty laps in the lap manager and a shown driving line pane of 1200 × 900 pixels.
class cBenchPane
{
public:
    cBenchPane()
    {
        const wxString path = CircuitLap();
        for (int n = 0; n < benchlaps::kLaps; ++n)
        {
            auto lap = std::make_unique<cLap>(wxString::Format("lap %02d", n));
            lap->Load(path);
            if (!lap->IsLoaded())
            {
                std::fprintf(stderr, "%s\n",
                             static_cast<const char*>(lap->GetLoadError().utf8_str()));
                std::abort();
            }
            cMgr::GetMgr()->AddLap(std::move(lap));
        }
        frame = new wxFrame(nullptr, wxID_ANY, "bench", wxPoint(0, 0), kPane);
        pane = new cDrivingLine(frame);
        frame->Show();
        benchsize::FitClient(frame, pane, kPane);
        pane->UpdatePane();
        pane->Update();
        if (cMgr::GetMgr()->GetTrackPath() == nullptr)
            std::abort();
    }
    ~cBenchPane()
    {
        delete frame;
        cMgr::GetMgr()->Clear();
    }
    cBenchPane(const cBenchPane&) = delete;
    cBenchPane& operator=(const cBenchPane&) = delete;

    // Zooms in and brings the circuit's rightmost bend to the middle of the pane.
    void ZoomOnCorner(float zoom)
    {
        pane->SetZoom(zoom);
        float x = 0.0f, y = 0.0f;
        Position(0.0, 0.0, x, y);
        const wxPoint corner = pane->GetView().ToWindow(x, y);
        pane->Pan(kPane.x / 2 - corner.x, kPane.y / 2 - corner.y);
    }

    wxFrame* frame;
    cDrivingLine* pane;
};

void Repaint(benchmark::State& state, cBenchPane& bench, const wxRect& area)
{
    wxBitmap bitmap(kPane);
    for (auto _ : state)
    {
        wxMemoryDC dc(bitmap);
        bench.pane->Draw(dc, area);
    }
    state.counters["samples"] = static_cast<double>(benchlaps::kLaps) * kSamples;
}

// Everything the pane keeps drawn afresh, as after a zoom.
void DrivingLineFullRepaint(benchmark::State& state)
{
    cBenchPane bench;
    benchsize::Expect(state, "the driving line", bench.pane->GetClientSize(), kPane);
    if (state.range(0) > 1)
        bench.ZoomOnCorner(static_cast<float>(state.range(0)));
    Repaint(state, bench, wxRect(wxPoint(0, 0), kPane));
}
BENCHMARK(DrivingLineFullRepaint)->ArgName("zoom")->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond);

// The strip of 20 pixels that a pan to the right uncovers.
void DrivingLineStrip(benchmark::State& state)
{
    cBenchPane bench;
    benchsize::Expect(state, "the driving line", bench.pane->GetClientSize(), kPane);
    Repaint(state, bench, wxRect(0, 0, 20, kPane.y));
}
BENCHMARK(DrivingLineStrip)->Unit(benchmark::kMillisecond);

// A pan of 20 pixels and the paint that follows, onto a bitmap that stands for the window: the
// kept pixels move, the uncovered strip is drawn, the whole picture is copied out.
void DrivingLinePan(benchmark::State& state)
{
    cBenchPane bench;
    benchsize::Expect(state, "the driving line", bench.pane->GetClientSize(), kPane);
    wxBitmap screen(kPane);
    const wxRect whole(wxPoint(0, 0), kPane);
    {
        wxMemoryDC dc(screen);
        bench.pane->Paint(dc, whole);
    }
    int dx = 20;
    for (auto _ : state)
    {
        bench.pane->Pan(dx, 0);
        wxMemoryDC dc(screen);
        bench.pane->Paint(dc, whole);
        dx = -dx;
    }
    const std::vector<wxRect>& drawn = bench.pane->GetBuffer().GetLastDrawn();
    if (drawn.size() != 1 || drawn[0].GetSize() != wxSize(20, kPane.y))
        state.SkipWithError("the pan drew more than the strip");
}
BENCHMARK(DrivingLinePan)->Unit(benchmark::kMillisecond);

// A click beside a line: the nearest sample among all 3.6 million.
void DrivingLineHitTest(benchmark::State& state)
{
    cBenchPane bench;
    benchsize::Expect(state, "the driving line", bench.pane->GetClientSize(), kPane);
    float x = 0.0f, y = 0.0f;
    Position(1.0, 0.0, x, y);
    const wxPoint click = bench.pane->GetView().ToWindow(x, y) + wxPoint(4, 0);
    float distance = -1.0f;
    for (auto _ : state)
        benchmark::DoNotOptimize(distance = bench.pane->HitTest(click));
    if (distance < 0.0f)
        state.SkipWithError("the click missed the lines");
}
BENCHMARK(DrivingLineHitTest)->Unit(benchmark::kMillisecond);
} // namespace
