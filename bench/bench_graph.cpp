// What painting a distance graph, giving a graph its laps, moving the track cursor and changing
// the stretch shown cost.
// Painting samples about one point every two pixels, so 20 laps of 180000 samples should cost
// about what 20 laps of 6000 cost; a cursor move through the main frame, with the crosshair on,
// must stay well within a frame of the screen. Needs a display (xvfb-run); benchmain.cpp starts
// the application.

#include "app/capp.h"
#include "app/cmainframe.h"
#include "cbenchlaps.h"
#include "cbenchsize.h"
#include "graphs/cgraph_xy.h"
#include "graphs/cgraph_y.h"
#include "graphs/cgraphcontainer.h"
#include "graphs/cgraphview.h"
#include "lapdata/ccarstate.h"
#include "lapdata/clap.h"

#include <benchmark/benchmark.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>

#include <memory>
#include <vector>

namespace
{
using namespace benchlaps;

const wxSize kGraphSize(1600, 400);

// A distance graph of 1600 × 400 pixels with the laps, against distance or against time,
// painted into a bitmap of that size.
void Paint(benchmark::State& state, bool time)
{
    const auto laps = LoadLaps(static_cast<int>(state.range(0)));
    auto* frame = new wxFrame(nullptr, wxID_ANY, "bench", wxPoint(0, 0), wxSize(1900, 700));
    auto* view = new cGraphView(frame, GRAPHTYPE_Y);
    auto* graph = static_cast<cGraphY*>(view->GetGraph());
    frame->Show();
    benchsize::FitClient(frame, graph, kGraphSize);
    for (const auto& lap : laps)
        graph->AddLap(lap.get());
    graph->SetTimeAxis(time);
    graph->UpdateScales();
    wxBitmap bitmap(kGraphSize);
    if (benchsize::Expect(state, "the distance graph", graph->GetClientSize(), kGraphSize))
        for (auto _ : state)
        {
            wxMemoryDC dc(bitmap);
            graph->Draw(dc);
        }
    state.counters["width"] = graph->GetClientSize().x;
    graph->RemoveAllLaps();
    delete frame;
}

void PaintGraph(benchmark::State& state)
{
    Paint(state, false);
}
BENCHMARK(PaintGraph)->Arg(6000)->Arg(180000)->Unit(benchmark::kMillisecond);

// The same laps against each lap's own time: the columns are of time, and should cost what
// columns of distance do.
void PaintGraphTimeAxis(benchmark::State& state)
{
    Paint(state, true);
}
BENCHMARK(PaintGraphTimeAxis)->Arg(6000)->Arg(180000)->Unit(benchmark::kMillisecond);

// What giving a graph its laps costs: every sample's values read and kept, for the 20 laps of
// 180000 samples, into a distance graph (range(0) 0) or the XY plot of lateral against
// longitudinal G (1). Taking the laps away again is not counted.
void AddLaps(benchmark::State& state)
{
    const auto laps = LoadLaps(180000);
    const int type = state.range(0) == 0 ? GRAPHTYPE_Y : GRAPHTYPE_XY;
    auto* frame = new wxFrame(nullptr, wxID_ANY, "bench", wxPoint(0, 0), wxSize(1900, 700));
    auto* view = new cGraphView(frame, type);
    cGraph* graph = view->GetGraph();
    if (type == GRAPHTYPE_XY)
        static_cast<cGraphXY*>(graph)->SetChannels(LOGTYPE_LATG, LOGTYPE_LONGG, WHEELTYPE_FL);
    frame->Show();
    for (auto _ : state)
    {
        for (const auto& lap : laps)
            graph->AddLap(lap.get());
        state.PauseTiming();
        graph->RemoveAllLaps();
        state.ResumeTiming();
    }
    state.counters["laps"] = static_cast<double>(laps.size());
    delete frame;
}
BENCHMARK(AddLaps)->ArgName("xy")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The main window with three distance graphs, each showing the laps, the whole lap selected.
cMainFrame* OpenThreeGraphs(const std::vector<std::unique_ptr<cLap>>& laps)
{
    wxGetApp().StartInstance(wxString());
    cMainFrame* frame = wxGetApp().GetMainFrame();
    frame->AddGraph(GRAPHTYPE_Y, 10000, false);
    frame->AddGraph(GRAPHTYPE_Y, 10000, true);
    cGraphContainer* graphs = frame->GetGraphs();
    for (int i = 0; i < graphs->GetViewCount(); ++i)
        for (const auto& lap : laps)
            graphs->GetView(i)->AddLap(lap.get());
    return frame;
}

// Takes the laps out of the window's graphs, and the window away.
void CloseThreeGraphs(cMainFrame* frame)
{
    cGraphContainer* graphs = frame->GetGraphs();
    for (int i = 0; i < graphs->GetViewCount(); ++i)
        graphs->GetView(i)->RemoveAllLaps();
    frame->Close(true);
    for (int n = 0; n < 10 && wxGetApp().GetMainFrame() != nullptr; ++n)
        wxTheApp->ProcessIdle();
}

// One cursor move handed by the main frame to every view, with the crosshair on: each distance
// graph takes its old crosshair away and draws the new one.
void MoveCursor(benchmark::State& state)
{
    const auto laps = LoadLaps(180000);
    cMainFrame* frame = OpenThreeGraphs(laps);
    cGraphContainer* graphs = frame->GetGraphs();
    frame->SetCrosshair(true);
    frame->SetTrackSelection(0.0f, kTrackLength);
    frame->Update();
    benchsize::Expect(state, "the number of distance graphs", graphs->GetViewCount(), 3);
    float distance = 10.0f;
    for (auto _ : state)
    {
        frame->SetTrackCursorPos(nullptr, distance, false);
        frame->Update();
        distance = distance > kTrackLength - 20.0f ? 10.0f : distance + 7.0f;
    }
    state.counters["views"] = graphs->GetViewCount();
    CloseThreeGraphs(frame);
}
BENCHMARK(MoveCursor)->Unit(benchmark::kMicrosecond);

// One change of the stretch shown, handed by the main frame to three distance graphs of 20 laps
// of 180000 samples, with their Y fitted to the stretch (range(0) 1) and without (0): a quarter of
// the lap, then the next quarter, and so on; with the fit, every graph finds the extremes of the
// samples in view.
void SelectStretch(benchmark::State& state)
{
    const auto laps = LoadLaps(180000);
    cMainFrame* frame = OpenThreeGraphs(laps);
    cGraphContainer* graphs = frame->GetGraphs();
    for (int i = 0; i < graphs->GetViewCount(); ++i)
        static_cast<cGraphY*>(graphs->GetView(i)->GetGraph())->SetFitY(state.range(0) != 0);
    frame->SetTrackSelection(0.0f, kTrackLength);
    frame->Update();
    benchsize::Expect(state, "the number of distance graphs", graphs->GetViewCount(), 3);
    const float quarter = kTrackLength / 4.0f;
    int n = 0;
    for (auto _ : state)
    {
        const float start = quarter * static_cast<float>(n++ % 4);
        frame->SetTrackSelection(start, start + quarter);
        frame->Update();
    }
    CloseThreeGraphs(frame);
}
BENCHMARK(SelectStretch)->ArgName("fity")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
} // namespace
