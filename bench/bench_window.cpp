// What painting the whole main window costs with every kind of view open: three distance graphs,
// an XY plot, a histogram, the track map, the driving line, the legend with its dashboard and
// the sectors, in a frame of 1600 × 1000 with 20 laps. A full repaint, after which every graph
// draws its curves again, should follow the pixels and not the samples: 20 laps of 180000
// samples may cost at most 1.3 times what 20 laps of 6000 cost. A cursor move draws no curve
// again and paints only what it changes, as it would on the user's screen: the frame is not
// repainted for it. It must fit in a frame of a 240 Hz screen (4 ms): the mouse gliding over the
// first distance graph moves the crosshairs, the track map's disc and the legend's dashboard
// (which shows that graph's values); a click there also moves the XY plot's markers and the
// driving line's discs. Needs a display (xvfb-run); benchmain.cpp starts the application.

#include "app/capp.h"
#include "app/cmainframe.h"
#include "cbenchlaps.h"
#include "cbenchsize.h"
#include "graphs/cgraph.h"
#include "graphs/cgraph_xy.h"
#include "graphs/cgraphcontainer.h"
#include "graphs/cgraphview.h"
#include "lapdata/ccarstate.h"
#include "lapdata/clap.h"
#include "model/cmgr.h"
#include "panes/cdrivingline.h"
#include "panes/clegend.h"
#include "panes/csectors.h"
#include "panes/ctrackmap.h"
#include "ui/cpane.h"
#include "ui/menuids.h"

#include <benchmark/benchmark.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/stopwatch.h>

#include <fstream>
#include <sstream>
#include <string>

namespace
{
const wxSize kFrameSize(1600, 1000);

template <class tPane> tPane* FindPane(cMainFrame* frame)
{
    for (cPane* pane : frame->GetPanes())
        if (auto* found = dynamic_cast<tPane*>(pane))
            return found;
    return nullptr;
}

void Command(wxEvtHandler* handler, int id)
{
    wxCommandEvent event(wxEVT_MENU, id);
    handler->ProcessEvent(event);
}

// Shows the pane through the command that toggles it, unless it is shown already.
void Show(cMainFrame* frame, wxWindow* pane, int id)
{
    if (pane != nullptr && !pane->IsShownOnScreen())
        Command(frame, id);
}

void Settle()
{
    for (int n = 0; n < 20; ++n)
        wxYield();
}

// A size the kernel gives in /proc/self/status ("VmRSS", "VmHWM"), in bytes; 0 when it is not
// there.
double ProcessMemory(const std::string& field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.compare(0, field.size() + 1, field + ":") == 0)
        {
            std::istringstream in(line.substr(field.size() + 1));
            double kilobytes = 0.0;
            in >> kilobytes;
            return kilobytes * 1024.0;
        }
    return 0.0;
}

// The graphs the stack shows on the screen, in part or whole: a graph scrolled out of sight is
// painted by no repaint, as on the user's screen.
int GraphsOnScreen(cGraphContainer* graphs)
{
    const wxRect seen = graphs->GetScreenRect();
    int shown = 0;
    for (int i = 0; i < graphs->GetViewCount(); ++i)
        shown += graphs->GetView(i)->GetGraph()->GetScreenRect().Intersects(seen) ? 1 : 0;
    return shown;
}

int LayerDraws(cGraphContainer* graphs)
{
    int draws = 0;
    for (int i = 0; i < graphs->GetViewCount(); ++i)
        draws += graphs->GetView(i)->GetGraph()->GetLayerDrawCount();
    return draws;
}

// range(0): samples a lap; range(1): 1 for a cursor move, 0 for a full repaint; range(2): 1 for
// a cursor move by a click, 0 for one by the mouse gliding.
void WholeWindow(benchmark::State& state)
{
    const int samples = static_cast<int>(state.range(0));
    const bool cursorOnly = state.range(1) != 0;
    const bool click = state.range(2) != 0;
    auto laps = benchlaps::LoadLaps(samples);
    wxGetApp().StartInstance(wxString());
    cMainFrame* frame = wxGetApp().GetMainFrame();
    benchsize::FitFrame(frame, kFrameSize);
    for (auto& lap : laps)
        cMgr::GetMgr()->AddLap(std::move(lap));
    cGraphContainer* graphs = frame->GetGraphs();
    while (graphs->GetViewCount() < 3)
        frame->AddGraph(GRAPHTYPE_Y, 10000, false);
    frame->AddGraph(GRAPHTYPE_XY, 10000, false);
    frame->AddGraph(GRAPHTYPE_H, 10000, false);
    // Views made after the laps came hold them already; only the first one, made before, is
    // given them here: a lap added twice would be drawn and kept twice.
    for (int i = 0; i < graphs->GetViewCount(); ++i)
        if (graphs->GetView(i)->GetGraph()->GetCurveCount() == 0)
            for (std::size_t n = 0; n < cMgr::GetMgr()->GetLapCount(); ++n)
                graphs->GetView(i)->AddLap(cMgr::GetMgr()->GetLap(n));
    // The G-G diagram, the XY plot's most common use.
    static_cast<cGraphXY*>(graphs->GetView(3)->GetGraph())
        ->SetChannels(LOGTYPE_LATG, LOGTYPE_LONGG, WHEELTYPE_FL);
    cLegend* legend = FindPane<cLegend>(frame);
    Show(frame, legend, ID_LEGEND);
    if (legend != nullptr && !legend->IsDashboardShown())
    {
        wxCommandEvent event(wxEVT_MENU, cLegend::ID_DASHBOARD);
        event.SetEventObject(legend);
        legend->GetEventHandler()->ProcessEvent(event);
    }
    Show(frame, FindPane<cTrackMap>(frame), ID_TRACKMAP);
    Show(frame, FindPane<cDrivingLine>(frame), ID_DRIVINGLINE);
    Show(frame, FindPane<cSectors>(frame), ID_SECTORS);
    frame->SetCrosshair(true);
    frame->SetTrackSelection(0.0f, benchlaps::kTrackLength);
    // The first full paint, which a repaint after a cursor move is held against: every view
    // drawn for the first time, with whatever it works out for its picture. Measured once, so
    // it varies more between runs than the repeated figures.
    const wxStopWatch firstPaint;
    frame->UpdateAll();
    // The frame takes its first size when it is shown, which may come after the first fit.
    benchsize::FitFrame(frame, kFrameSize);
    frame->Update();
    Settle();
    state.counters["first_paint_ms"] =
        static_cast<double>(firstPaint.TimeInMicro().ToDouble()) / 1e3;

    benchsize::Expect(state, "the main frame", frame->GetSize(), kFrameSize);
    benchsize::Expect(state, "the number of graphs", graphs->GetViewCount(), 5);
    for (int i = 0; i < graphs->GetViewCount(); ++i)
        benchsize::Expect(state, "the curves of a graph",
                          graphs->GetView(i)->GetGraph()->GetCurveCount(), benchlaps::kLaps);
    int shown = 0;
    for (cPane* pane : frame->GetPanes())
        shown +=
            (dynamic_cast<cLegend*>(pane) != nullptr || dynamic_cast<cTrackMap*>(pane) != nullptr ||
             dynamic_cast<cDrivingLine*>(pane) != nullptr ||
             dynamic_cast<cSectors*>(pane) != nullptr) &&
                    dynamic_cast<wxWindow*>(pane)->IsShownOnScreen()
                ? 1
                : 0;
    benchsize::Expect(state, "the number of panes shown", shown, 4);

    const int drawsBefore = LayerDraws(graphs);
    float distance = 10.0f;
    long iterations = 0;
    for (auto _ : state)
    {
        if (cursorOnly)
        {
            // From the first distance graph, as its mouse or its click posts it.
            frame->SetTrackCursorPos(graphs->GetView(0), distance, click);
            distance = distance > benchlaps::kTrackLength - 20.0f ? 10.0f : distance + 7.0f;
        }
        else
        {
            for (int i = 0; i < graphs->GetViewCount(); ++i)
                graphs->GetView(i)->GetGraph()->Refresh();
            frame->Refresh();
        }
        // Whatever the step left to paint is painted now.
        frame->Update();
        ++iterations;
    }
    // Each full repaint drew the curves of every graph on the screen again, and no repaint after
    // a cursor move drew any: otherwise the figure is not what its name says. The stack scrolls
    // rather than squash a graph below a readable height, so at this size not every one of the
    // five is in sight.
    const int onScreen = GraphsOnScreen(graphs);
    benchsize::Expect(state, "the graphs drawn again", LayerDraws(graphs) - drawsBefore,
                      cursorOnly ? 0 : iterations * onScreen);
    state.counters["graphs"] = graphs->GetViewCount();
    state.counters["graphs_on_screen"] = onScreen;
    // What the program holds with every view open, against what the laps take on disk. The
    // peak is the process's own: run this benchmark alone for the figure of this one.
    const double files = static_cast<double>(benchlaps::kLaps) *
                         wxFileName::GetSize(benchlaps::LapFile(samples)).ToDouble();
    state.counters["rss_MB"] = ProcessMemory("VmRSS") / 1e6;
    state.counters["peak_MB"] = ProcessMemory("VmHWM") / 1e6;
    state.counters["files_MB"] = files / 1e6;
    // The laps' samples alone, as the program holds them: the rest of the resident size is the
    // views', the libraries' and the allocator's.
    double sampleBytes = 0.0;
    for (std::size_t n = 0; n < cMgr::GetMgr()->GetLapCount(); ++n)
        sampleBytes += static_cast<double>(cMgr::GetMgr()->GetLap(n)->GetSampleBytes());
    state.counters["samples_MB"] = sampleBytes / 1e6;
    state.counters["rss_per_file"] = ProcessMemory("VmRSS") / files;
    frame->CloseAll();
    frame->Close(true);
    for (int n = 0; n < 10 && wxGetApp().GetMainFrame() != nullptr; ++n)
        wxTheApp->ProcessIdle();
}
BENCHMARK(WholeWindow)
    ->ArgNames({"samples", "cursor_only", "click"})
    ->Args({6000, 0, 0})
    ->Args({180000, 0, 0})
    ->Args({6000, 1, 0})
    ->Args({180000, 1, 0})
    ->Args({180000, 1, 1})
    ->Unit(benchmark::kMillisecond);
} // namespace
