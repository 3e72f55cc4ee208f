// What painting a distance graph and moving the track cursor cost. Painting samples about one
// point every two pixels, so 20 laps of 180000 samples should cost about what 20 laps of 6000
// cost; a cursor move through the main frame, with the crosshair on, must stay well within a
// frame of the screen. Needs a display (xvfb-run).

#include "app/capp.h"
#include "app/cmainframe.h"
#include "crafwriter.h"
#include "graphs/cgraph_y.h"
#include "graphs/cgraphcontainer.h"
#include "graphs/cgraphview.h"
#include "lapdata/clap.h"
#include "util/cassertreport.h"

#include <benchmark/benchmark.h>
#include <wx/dcmemory.h>
#include <wx/evtloop.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/init.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace
{
constexpr int kLaps = 20;
constexpr float kTrackLength = 3000.0f;

wxString s_Folder;

// A lap file of the given number of samples, written once and loaded as many laps as needed.
wxString LapFile(int samples)
{
    const wxString path = wxString::Format("%s/lap%d.raf", s_Folder, samples);
    if (wxFileName::FileExists(path))
        return path;
    cRafWriter w;
    w.trackLength = kTrackLength;
    const double step = kTrackLength / samples;
    for (int m = 0; m < samples; ++m)
    {
        sRafSample s;
        s.distance = static_cast<float>(step * m);
        s.speed = static_cast<float>(40.0 + 15.0 * std::sin(s.distance / 150.0));
        s.y = s.distance;
        w.samples.push_back(s);
    }
    w.splits[0] = samples * 10;
    w.Write(path);
    return path;
}

std::vector<std::unique_ptr<cLap>> LoadLaps(int samples)
{
    const wxString path = LapFile(samples);
    std::vector<std::unique_ptr<cLap>> laps;
    for (int n = 0; n < kLaps; ++n)
    {
        auto lap = std::make_unique<cLap>(wxString::Format("lap %d", n));
        lap->Load(path);
        if (!lap->IsLoaded())
        {
            std::fprintf(stderr, "%s\n", static_cast<const char*>(lap->GetLoadError().utf8_str()));
            std::abort();
        }
        lap->SetVisible(true);
        laps.push_back(std::move(lap));
    }
    return laps;
}

// A distance graph of 1600 × 400 pixels with the laps, painted into a bitmap of that size.
void PaintGraph(benchmark::State& state)
{
    const auto laps = LoadLaps(static_cast<int>(state.range(0)));
    auto* frame = new wxFrame(nullptr, wxID_ANY, "bench", wxPoint(0, 0), wxSize(1900, 700));
    auto* view = new cGraphView(frame, GRAPHTYPE_Y);
    cGraph* graph = view->GetGraph();
    frame->Show();
    frame->SetClientSize(frame->GetClientSize() + wxSize(1600, 400) - graph->GetClientSize());
    frame->Layout();
    for (const auto& lap : laps)
        graph->AddLap(lap.get());
    graph->UpdateScales();
    wxBitmap bitmap(graph->GetClientSize());
    for (auto _ : state)
    {
        wxMemoryDC dc(bitmap);
        graph->Draw(dc);
    }
    state.counters["width"] = graph->GetClientSize().x;
    graph->RemoveAllLaps();
    delete frame;
}
BENCHMARK(PaintGraph)->Arg(6000)->Arg(180000)->Unit(benchmark::kMillisecond);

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

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    char pattern[] = "/tmp/tsc-bench-XXXXXX";
    if (mkdtemp(pattern) == nullptr)
        return 2;
    s_Folder = pattern;
    // The program's configuration and instance lock go to a folder of their own.
    setenv("HOME", pattern, 1);
    setenv("XDG_RUNTIME_DIR", pattern, 1);
    wxApp::SetInstance(new cApp);
    if (!wxEntryStart(argc, argv))
        return 2;
    wxTheApp->SetAppName("Trackscope");
    cAssertReport::Install();
    {
        wxGUIEventLoop loop;
        wxEventLoopActivator activate(&loop);
        benchmark::RunSpecifiedBenchmarks();
        wxTheApp->OnExit();
    }
    wxEntryCleanup();
    wxFileName::Rmdir(s_Folder, wxPATH_RMDIR_RECURSIVE);
    benchmark::Shutdown();
    return 0;
}
