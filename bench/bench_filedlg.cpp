// How long the lap browser takes to list a folder again: 2000 lap files of a few hundred KB in
// subfolders, a mix of cars and tracks, must refill in well under half a second with the files in
// the page cache. Also 20000 files, and the folder read alone (the headers, without the table).
// Needs a display (xvfb-run).

#include "crafwriter.h"
#include "filedlg/cfiledlg.h"
#include "filedlg/cfiledlglist.h"
#include "filedlg/craffolder.h"
#include "cbenchlaps.h"

#include <benchmark/benchmark.h>
#include <wx/filename.h>
#include <wx/frame.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <vector>

namespace
{
constexpr int kSubfolders = 20;

// One lap per car and track pairing, built once; the files differ in name, folder and player.
std::vector<char> LapBytes(int index, int samples)
{
    static const char* const cars[] = {"XF GTI", "XR GT Turbo", "FXO Turbo", "Formula XR",
                                       "RB4 GT", "LX6",         "FZ50 GTR"};
    static const struct
    {
        const char* track;
        const char* config;
    } tracks[] = {{"Blackwood", "GP Track"},
                  {"Aston", "Cadet"},
                  {"South City", "Classic"},
                  {"Kyoto", "Oval"},
                  {"Fern Bay", "Club_REV"}};
    cRafWriter w;
    w.car = cars[index % std::size(cars)];
    w.track = tracks[(index / 3) % std::size(tracks)].track;
    w.config = tracks[(index / 3) % std::size(tracks)].config;
    w.player = "Driver " + std::to_string(index % 13);
    w.splits[0] = 60000 + index * 37 % 30000;
    for (int m = 0; m < samples; ++m)
    {
        sRafSample s;
        s.speed = 30.0f;
        s.distance = 1.0f + 0.3f * m;
        s.y = s.distance;
        w.samples.push_back(s);
    }
    return w.Build();
}

// A folder of count lap files spread over the subfolders, written once per run.
wxString LapFolder(int count, int samples)
{
    static std::map<int, wxString> made;
    if (const auto it = made.find(count); it != made.end())
        return it->second;
    const wxString folder = wxString::Format("%s/laps%d", benchlaps::GetFolder(), count);
    for (int i = 0; i < count; ++i)
    {
        const wxString sub = wxString::Format("%s/driver%02d", folder, i % kSubfolders);
        wxFileName::Mkdir(sub, 0700, wxPATH_MKDIR_FULL);
        const std::vector<char> bytes = LapBytes(i, samples);
        const wxString path = wxString::Format("%s/lap%05d.raf", sub, i);
        std::FILE* f = std::fopen(path.fn_str(), "wb");
        if (f == nullptr || std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size() ||
            std::fclose(f) != 0)
        {
            std::perror("bench_filedlg: cannot write a lap");
            std::abort();
        }
    }
    made[count] = folder;
    return folder;
}

// 2000 files of 1500 samples (about 290 KB each); 20000 files of 100 samples (about 20 KB each),
// which would otherwise fill several GB of disk. The browser reads only the header either way.
int SamplesFor(int count)
{
    return count <= 2000 ? 1500 : 100;
}

void Refill(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    const wxString folder = LapFolder(count, SamplesFor(count));
    auto* frame = new wxFrame(nullptr, wxID_ANY, "bench");
    auto* dialog = new cFileDlg(frame);
    dialog->Prepare("Open RAF file(s)", folder, false); // also warms the page cache
    for (auto _ : state)
        dialog->Refill();
    state.counters["rows"] = dialog->GetList()->GetItemCount();
    dialog->Destroy();
    frame->Destroy();
}
BENCHMARK(Refill)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond)->UseRealTime();

void ReadFolder(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    const wxString folder = LapFolder(count, SamplesFor(count));
    std::size_t files = cRafFolder::Read(folder).size();
    for (auto _ : state)
        files = cRafFolder::Read(folder).size();
    state.counters["files"] = static_cast<double>(files);
}
BENCHMARK(ReadFolder)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond)->UseRealTime();
} // namespace
