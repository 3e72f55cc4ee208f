// How long twenty long laps take to be on the screen, measured from outside as a racer sees it:
// the program is started with the first of 20 laps of 180000 samples and the other laps are
// handed to it by further starts, one after the other, as `make run` does; the screen is read
// until every lap's line is drawn. Each lap is flat at a speed of its own (apart from a short dip
// and rise that widen the graph's range beyond the flat lines), so that a distance graph shows
// it as a long horizontal line in the lap's colour, at a row of its own.
//
//     xvfb-run -a -s "-screen 0 1280x1024x24" build/bench/tsc_bench_open build/trackscope [RUNS]
//
// Prints, for every run, the time from the first start to all 20 lines drawn and the time the
// later starts took each, then the medians. Every run starts with a home and a runtime folder of
// its own, so that no settings or session carry over. Needs a display.

#include "crafwriter.h"
#include "util/ccolourlist.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <wx/colour.h>
#include <wx/filename.h>
#include <wx/init.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <spawn.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace
{
constexpr int kLaps = 20;
constexpr int kSamples = 180000;
constexpr float kTrack = 3000.0f;
// A line counts when this many pixels of a row in a row have its colour: far more than a
// legend's swatch, far less than a graph's width.
constexpr int kMinRun = 100;
constexpr double kGiveUpSeconds = 60.0;

using tClock = std::chrono::steady_clock;

double Seconds(tClock::time_point from, tClock::time_point to)
{
    return std::chrono::duration<double>(to - from).count();
}

// Lap k: flat at 30 + 2k m/s, dipping 3 m/s below and rising 3 m/s above within the first
// twentieth of the lap.
bool WriteLaps(const std::string& folder, std::vector<std::string>& paths)
{
    for (int k = 0; k < kLaps; ++k)
    {
        cRafWriter w;
        w.trackLength = kTrack;
        const double step = static_cast<double>(kTrack) / kSamples;
        for (int m = 0; m < kSamples; ++m)
        {
            sRafSample s;
            s.distance = static_cast<float>(step * m);
            const double part = static_cast<double>(m) / kSamples;
            const double swing = part < 0.02 ? -3.0 : part < 0.04 ? 3.0 : 0.0;
            s.speed = static_cast<float>(30.0 + 2.0 * k + swing);
            s.y = s.distance;
            w.samples.push_back(s);
        }
        w.splits[0] = kSamples * 10;
        char name[64];
        std::snprintf(name, sizeof name, "/lap%02d.raf", k);
        paths.push_back(folder + name);
        if (!w.Write(wxString::FromUTF8(paths.back())))
            return false;
    }
    return true;
}

// The colour of every lap, in the order the program hands them out as the laps load.
std::vector<unsigned long> LapColours()
{
    std::vector<unsigned long> colours;
    std::vector<wxColour> taken;
    for (int k = 0; k < kLaps; ++k)
    {
        const wxColour c = cColourList::AllocColour();
        taken.push_back(c);
        colours.push_back((static_cast<unsigned long>(c.Red()) << 16) |
                          (static_cast<unsigned long>(c.Green()) << 8) | c.Blue());
    }
    for (const wxColour& c : taken)
        cColourList::ReleaseColour(c);
    return colours;
}

pid_t Start(const std::string& program, const std::string& lap, const std::string& home)
{
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e)
        if (std::strncmp(*e, "HOME=", 5) != 0 && std::strncmp(*e, "XDG_RUNTIME_DIR=", 16) != 0)
            env.emplace_back(*e);
    env.push_back("HOME=" + home);
    env.push_back("XDG_RUNTIME_DIR=" + home);
    std::vector<char*> envp;
    for (std::string& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string p = program;
    std::string l = lap;
    char* argv[] = {p.data(), l.data(), nullptr};
    pid_t pid = 0;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    const int failed = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    return failed == 0 ? pid : -1;
}

// Whether every lap's line is on the screen: for each colour, as many rows holding a long run
// of it as laps have it (rows next to each other count once).
bool AllDrawn(Display* display, const std::vector<unsigned long>& colours)
{
    Screen* screen = DefaultScreenOfDisplay(display);
    const int width = std::min(WidthOfScreen(screen), 1600);
    const int height = std::min(HeightOfScreen(screen), 1200);
    XImage* image =
        XGetImage(display, RootWindowOfScreen(screen), 0, 0, static_cast<unsigned>(width),
                  static_cast<unsigned>(height), AllPlanes, ZPixmap);
    if (image == nullptr)
        return false;
    std::map<unsigned long, int> wanted;
    for (unsigned long c : colours)
        ++wanted[c];
    std::map<unsigned long, int> lines;
    std::map<unsigned long, int> lastRow;
    for (int y = 0; y < height; ++y)
    {
        int run = 0;
        unsigned long previous = ~0UL;
        std::map<unsigned long, bool> seen;
        for (int x = 0; x < width; ++x)
        {
            const unsigned long pixel = XGetPixel(image, x, y) & 0xFFFFFF;
            run = pixel == previous ? run + 1 : 1;
            previous = pixel;
            if (run == kMinRun && wanted.count(pixel) != 0)
                seen[pixel] = true;
        }
        for (const auto& found : seen)
        {
            const auto last = lastRow.find(found.first);
            if (last == lastRow.end() || last->second != y - 1)
                ++lines[found.first];
            lastRow[found.first] = y;
        }
    }
    XDestroyImage(image);
    for (const auto& w : wanted)
        if (lines[w.first] < w.second)
            return false;
    return true;
}

struct sRun
{
    double drawn = -1.0;       // first start to every line on the screen
    double handOverEach = 0.0; // the later starts, each on average
};

sRun RunOnce(Display* display, const std::string& program, const std::vector<std::string>& laps,
             const std::vector<unsigned long>& colours)
{
    sRun result;
    char pattern[] = "/tmp/tsc-open-home-XXXXXX";
    if (mkdtemp(pattern) == nullptr)
        return result;
    const std::string home = pattern;
    const std::string socket = home + "/trackscope/handover";
    const tClock::time_point start = tClock::now();
    const pid_t first = Start(program, laps[0], home);
    if (first < 0)
        return result;
    std::atomic<bool> stop{false};
    std::atomic<double> handOvers{0.0};
    // The later starts, as `make run` makes them: once the socket is there, one after the other.
    std::thread later(
        [&]
        {
            struct stat st
            {
            };
            while (!stop && stat(socket.c_str(), &st) != 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            const tClock::time_point from = tClock::now();
            for (std::size_t k = 1; k < laps.size() && !stop; ++k)
            {
                const pid_t pid = Start(program, laps[k], home);
                int status = 0;
                if (pid > 0)
                    waitpid(pid, &status, 0);
            }
            handOvers = Seconds(from, tClock::now()) / static_cast<double>(laps.size() - 1);
        });
    while (Seconds(start, tClock::now()) < kGiveUpSeconds)
    {
        if (AllDrawn(display, colours))
        {
            result.drawn = Seconds(start, tClock::now());
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    stop = true;
    later.join();
    result.handOverEach = handOvers;
    kill(first, SIGTERM);
    int status = 0;
    waitpid(first, &status, 0);
    wxFileName::Rmdir(wxString::FromUTF8(home), wxPATH_RMDIR_RECURSIVE);
    return result;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
}
} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
    {
        std::fprintf(stderr, "usage: tsc_bench_open PROGRAM [RUNS]\n");
        return 2;
    }
    const wxInitializer library;
    const std::string program = argv[1];
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
    {
        std::fprintf(stderr, "tsc_bench_open: no display\n");
        return 2;
    }
    char pattern[] = "/tmp/tsc-open-laps-XXXXXX";
    if (mkdtemp(pattern) == nullptr)
        return 2;
    std::vector<std::string> laps;
    if (!WriteLaps(pattern, laps))
    {
        std::fprintf(stderr, "tsc_bench_open: could not write the laps\n");
        return 2;
    }
    const std::vector<unsigned long> colours = LapColours();
    std::vector<double> drawn;
    std::vector<double> handOver;
    bool failed = false;
    for (int r = 0; r < runs; ++r)
    {
        const sRun run = RunOnce(display, program, laps, colours);
        std::printf("run %d: all %d drawn after %.3f s; each later start %.1f ms\n", r + 1, kLaps,
                    run.drawn, run.handOverEach * 1e3);
        std::fflush(stdout);
        failed = failed || run.drawn < 0.0;
        drawn.push_back(run.drawn);
        handOver.push_back(run.handOverEach);
    }
    std::printf("median: all %d drawn after %.3f s; each later start %.1f ms\n", kLaps,
                Median(drawn), Median(handOver) * 1e3);
    XCloseDisplay(display);
    wxFileName::Rmdir(pattern, wxPATH_RMDIR_RECURSIVE);
    return failed ? 1 : 0;
}
