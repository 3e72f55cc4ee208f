// What the track map and the legend cost where the user feels it: a cursor move handled by the
// main frame with 20 long laps and both panes shown (the legend's dashboard on, reading every lap
// and the graph under the mouse), and a mouse motion over the track map, whose hit test looks at
// every sample of the first lap. Both must stay well within a frame of the screen. Needs a
// display (xvfb-run); benchmain.cpp starts the application.

#include "app/capp.h"
#include "app/cmainframe.h"
#include "cbenchlaps.h"
#include "cbenchsize.h"
#include "crafwriter.h"
#include "graphs/cgraphcontainer.h"
#include "graphs/cgraphview.h"
#include "lapdata/clap.h"
#include "model/cmgr.h"
#include "panes/clegend.h"
#include "panes/ctrackmap.h"

#include <benchmark/benchmark.h>
#include <wx/dcmemory.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/utils.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace
{
constexpr int kSamples = 180000;
constexpr float kLoopLength = benchlaps::kTrackLength;
const wxSize kFrameSize(1600, 1000);
const wxSize kMapSize(400, 400);

// A lap of the given number of samples round a closed loop, so that the map has a shape and its
// hit test has points in every direction. Written once into the benchmark's home folder.
wxString LoopLapFile(int samples)
{
    const wxString path = wxString::Format("%s/loop%d.raf", wxGetHomeDir(), samples);
    if (wxFileName::FileExists(path))
        return path;
    cRafWriter w;
    w.trackLength = kLoopLength;
    const double radius = kLoopLength / (2.0 * M_PI);
    for (int m = 0; m < samples; ++m)
    {
        sRafSample s;
        s.distance = kLoopLength * static_cast<float>(m) / static_cast<float>(samples);
        const double angle = 2.0 * M_PI * s.distance / kLoopLength;
        // An oval with a kink, rather than a plain circle.
        s.x = static_cast<float>(1.5 * radius * std::cos(angle));
        s.y = static_cast<float>(radius * std::sin(angle) + 40.0 * std::sin(3.0 * angle));
        s.speed = static_cast<float>(40.0 + 15.0 * std::sin(s.distance / 150.0));
        s.throttle = 0.6f;
        s.brake = 0.1f;
        s.steer = static_cast<float>(0.1 * std::sin(angle));
        s.gear = 4;
        w.samples.push_back(s);
    }
    w.splits[0] = samples * 10;
    w.Write(path);
    return path;
}

// Loop laps in the lap manager, all shown; the manager owns them.
void AddLoopLaps(int samples, int count)
{
    const wxString path = LoopLapFile(samples);
    for (int n = 0; n < count; ++n)
    {
        auto lap = std::make_unique<cLap>(wxString::Format("loop %02d", n));
        lap->Load(path);
        if (!lap->IsLoaded())
        {
            std::fprintf(stderr, "%s\n", static_cast<const char*>(lap->GetLoadError().utf8_str()));
            std::abort();
        }
        lap->SetVisible(true);
        cMgr::GetMgr()->AddLap(std::move(lap));
    }
}

template <class tPane> tPane* FindPane(cMainFrame* frame)
{
    for (cPane* pane : frame->GetPanes())
        if (auto* found = dynamic_cast<tPane*>(pane))
            return found;
    return nullptr;
}

void Command(wxWindow* window, int id)
{
    wxCommandEvent event(wxEVT_MENU, id);
    event.SetEventObject(window);
    window->GetEventHandler()->ProcessEvent(event);
}

void Settle()
{
    for (int n = 0; n < 20; ++n)
        wxYield();
}

// One cursor move from the mouse over a distance graph, handed by the main frame to the graph
// (its crosshair), the legend (the dashboard of every lap, with the graph's value) and the track
// map (its disc).
void MoveCursorWithPanes(benchmark::State& state)
{
    wxGetApp().StartInstance(wxString());
    cMainFrame* frame = wxGetApp().GetMainFrame();
    benchsize::FitFrame(frame, kFrameSize);
    AddLoopLaps(kSamples, benchlaps::kLaps);
    cGraphView* view = frame->GetGraphs()->GetView(0);
    for (std::size_t n = 0; n < cMgr::GetMgr()->GetLapCount(); ++n)
        view->AddLap(cMgr::GetMgr()->GetLap(n));
    frame->SetCrosshair(true);
    frame->SetTrackSelection(0.0f, kLoopLength);
    cLegend* legend = FindPane<cLegend>(frame);
    // The option is kept across runs, and so across repetitions.
    if (!legend->IsDashboardShown())
        Command(legend, cLegend::ID_DASHBOARD);
    frame->UpdateAll();
    Settle();
    benchsize::Expect(state, "the main frame", frame->GetSize(), kFrameSize);
    float distance = 10.0f;
    for (auto _ : state)
    {
        frame->SetTrackCursorPos(state.range(0) ? view : nullptr, distance, false);
        frame->Update();
        distance = distance > kLoopLength - 20.0f ? 10.0f : distance + 7.0f;
    }
    cTrackMap* map = FindPane<cTrackMap>(frame);
    state.counters["laps"] = static_cast<double>(cMgr::GetMgr()->GetLapCount());
    state.counters["map_shown"] = map->IsShownOnScreen() ? 1 : 0;
    state.counters["legend_shown"] = legend->IsShownOnScreen() ? 1 : 0;
    state.counters["dashboard"] = legend->IsDashboardShown() ? 1 : 0;
    frame->CloseAll();
    frame->Close(true);
    for (int n = 0; n < 10 && wxGetApp().GetMainFrame() != nullptr; ++n)
        wxTheApp->ProcessIdle();
}
// graph_under_mouse:1 is a move from a distance graph, whose value the dashboard shows for every
// lap; 0 a move from elsewhere (the track map, the selection).
BENCHMARK(MoveCursorWithPanes)
    ->ArgName("graph_under_mouse")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond);

// A track map of 400 × 400 pixels with one lap, in a frame of its own.
struct sMapHarness
{
    sMapHarness()
    {
        AddLoopLaps(kSamples, 1);
        frame = new wxFrame(nullptr, wxID_ANY, "bench", wxPoint(0, 0), wxSize(500, 500));
        map = new cTrackMap(frame);
        frame->Show();
        benchsize::FitClient(frame, map, kMapSize);
        map->UpdatePane();
        Settle();
    }
    ~sMapHarness()
    {
        delete frame;
        cMgr::GetMgr()->Clear();
    }
    sMapHarness(const sMapHarness&) = delete;
    sMapHarness& operator=(const sMapHarness&) = delete;

    wxFrame* frame;
    cTrackMap* map;
};

// The mouse moving over the map: the hit test over every sample and the pointer's shape, at
// positions spread over the pane, on the line and off it.
void HoverTrackMap(benchmark::State& state)
{
    sMapHarness h;
    const wxSize size = h.map->GetClientSize();
    benchsize::Expect(state, "the track map", size, kMapSize);
    int step = 0;
    for (auto _ : state)
    {
        const int x = 8 + (step * 37) % (size.x - 16);
        const int y = 8 + (step * 53) % (size.y - 16);
        wxMouseEvent motion(wxEVT_MOTION);
        motion.SetEventObject(h.map);
        motion.SetId(h.map->GetId());
        motion.SetPosition(wxPoint(x, y));
        h.map->GetEventHandler()->ProcessEvent(motion);
        ++step;
    }
    state.counters["samples"] = kSamples;
}
BENCHMARK(HoverTrackMap)->Unit(benchmark::kMicrosecond);

// Painting the whole map into a bitmap: about a thousand segments whatever the sample count.
void PaintTrackMap(benchmark::State& state)
{
    sMapHarness h;
    benchsize::Expect(state, "the track map", h.map->GetClientSize(), kMapSize);
    h.map->SetTrackSelection(500.0f, 1500.0f);
    wxBitmap bitmap(h.map->GetClientSize());
    for (auto _ : state)
    {
        wxMemoryDC dc(bitmap);
        h.map->Draw(dc);
    }
}
BENCHMARK(PaintTrackMap)->Unit(benchmark::kMicrosecond);
} // namespace
