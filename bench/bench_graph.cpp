// What painting a distance graph, giving a graph its laps and moving the track cursor cost.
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
#include "graphs/cminmaxarray.h"
#include "lapdata/ccarstate.h"
#include "lapdata/clap.h"

#include <benchmark/benchmark.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>

#include <algorithm>
#include <cstdint>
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

// The floor of a distance graph's paint: each column's lowest and highest speed of each of the
// 20 laps, found through the extremes of the values' blocks as a graph keeps them, written as a
// span of the lap's colour straight into a picture of 1600 × 400 words, with nothing else: no
// smoothing, no join between columns, no grid, no copy to the screen. PaintGraph/180000 holds
// itself against this.
void FloorSpans(benchmark::State& state)
{
    const auto laps = LoadLaps(180000);
    const int width = kGraphSize.x;
    const int height = kGraphSize.y;
    std::vector<cMinMaxArray> values(laps.size());
    float lowest = 1e30f;
    float highest = -1e30f;
    for (std::size_t n = 0; n < laps.size(); ++n)
    {
        const std::size_t count = laps[n]->GetStateCount();
        values[n].ReadAll(count, [&](float* v)
                          { laps[n]->GetSampleValues(0, count, LOGTYPE_SPEED, 0, v); });
        float low = 0.0f;
        float high = 0.0f;
        values[n].Find(0, count, low, high);
        lowest = std::min(lowest, low);
        highest = std::max(highest, high);
    }
    const double pixelsX = width / static_cast<double>(kTrackLength);
    const double pixelsY = (height - 1) / static_cast<double>(highest - lowest);
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height);
    for (auto _ : state)
    {
        std::fill(pixels.begin(), pixels.end(), 0xFFFFFFu);
        for (std::size_t n = 0; n < laps.size(); ++n)
        {
            const std::uint32_t colour = 0x102030u * static_cast<std::uint32_t>(n + 1);
            const std::vector<float>& distances = laps[n]->GetDistances();
            const std::size_t count = distances.size();
            std::size_t i = 0;
            std::size_t guess = 1;
            for (int x = 0; x < width && i < count; ++x)
            {
                // The first sample beyond the column: evenly spread samples put it about as
                // many samples on as the column before held.
                const float edge = static_cast<float>((x + 1) / pixelsX);
                std::size_t next = std::min(i + guess, count);
                while (next < count && distances[next] <= edge)
                    ++next;
                while (next > i + 1 && distances[next - 1] > edge)
                    --next;
                if (next == i)
                    continue;
                float low = 0.0f;
                float high = 0.0f;
                values[n].Find(i, next, low, high);
                const int top = static_cast<int>(pixelsY * (highest - high));
                const int bottom = static_cast<int>(pixelsY * (highest - low));
                for (int y = top; y <= bottom; ++y)
                    pixels[static_cast<std::size_t>(y) * width + x] = colour;
                guess = next - i;
                i = next;
            }
        }
        benchmark::DoNotOptimize(pixels.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(FloorSpans)->Unit(benchmark::kMillisecond);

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

// One cursor move handed by the main frame to every view, with the crosshair on: each distance
// graph takes its old crosshair away and draws the new one.
void MoveCursor(benchmark::State& state)
{
    const auto laps = LoadLaps(180000);
    wxGetApp().StartInstance(wxString());
    cMainFrame* frame = wxGetApp().GetMainFrame();
    frame->AddGraph(GRAPHTYPE_Y, 10000, false);
    frame->AddGraph(GRAPHTYPE_Y, 10000, true);
    cGraphContainer* graphs = frame->GetGraphs();
    for (int i = 0; i < graphs->GetViewCount(); ++i)
        for (const auto& lap : laps)
            graphs->GetView(i)->AddLap(lap.get());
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
    for (int i = 0; i < graphs->GetViewCount(); ++i)
        graphs->GetView(i)->RemoveAllLaps();
    frame->Close(true);
    for (int n = 0; n < 10 && wxGetApp().GetMainFrame() != nullptr; ++n)
        wxTheApp->ProcessIdle();
}
BENCHMARK(MoveCursor)->Unit(benchmark::kMicrosecond);
} // namespace
