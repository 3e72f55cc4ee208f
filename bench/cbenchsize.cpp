#include "cbenchsize.h"

#include <wx/app.h>
#include <wx/toplevel.h>
#include <wx/utils.h>
#include <wx/window.h>

namespace
{
bool s_Failed = false;
// A window manager answers a resize within a few round trips; this many waits of 10 ms is far
// more than it takes.
constexpr int kWaits = 50;

// Yields until done() holds or the waits run out, asking again with ask() before each wait.
template <class tAsk, class tDone> bool Settle(tAsk ask, tDone done)
{
    for (int n = 0; n < kWaits; ++n)
    {
        if (done())
            return true;
        ask();
        wxYield();
        if (done())
            return true;
        wxMilliSleep(10);
    }
    return done();
}

bool Fail(benchmark::State& state, const std::string& message)
{
    s_Failed = true;
    state.SkipWithError(message.c_str());
    return false;
}
} // namespace

namespace benchsize
{
bool FitClient(wxTopLevelWindow* frame, wxWindow* window, const wxSize& size)
{
    return Settle(
        [&]
        {
            frame->SetClientSize(frame->GetClientSize() + size - window->GetClientSize());
            frame->Layout();
        },
        [&] { return window->GetClientSize() == size; });
}

bool FitFrame(wxTopLevelWindow* frame, const wxSize& size)
{
    return Settle(
        [&]
        {
            frame->SetSize(size);
            frame->Layout();
        },
        [&] { return frame->GetSize() == size; });
}

bool Expect(benchmark::State& state, const std::string& what, const wxSize& got,
            const wxSize& wanted)
{
    if (got == wanted)
        return true;
    return Fail(state, what + " is " + std::to_string(got.x) + " x " + std::to_string(got.y) +
                           " pixels, not " + std::to_string(wanted.x) + " x " +
                           std::to_string(wanted.y));
}

bool Expect(benchmark::State& state, const std::string& what, long got, long wanted)
{
    if (got == wanted)
        return true;
    return Fail(state, what + " is " + std::to_string(got) + ", not " + std::to_string(wanted));
}

bool AnyFailed()
{
    return s_Failed;
}
} // namespace benchsize
