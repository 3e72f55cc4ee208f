#pragma once

// Laps and windows for the graph tests: laps are written with the project's own writer and
// loaded through the lap manager, graphs live in a real frame with a real event loop.

#include "app/cmainframe.h"
#include "crafwriter.h"
#include "graphs/cgraph_y.h"
#include "graphs/cgraphtools.h"
#include "graphs/cgraphview.h"
#include "guitestenv.h"
#include "lapdata/clap.h"
#include "model/cmgr.h"

#include <gtest/gtest.h>
#include <wx/bitmap.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/image.h>

#include <cmath>
#include <memory>

namespace graphtest
{
// A lap of the given length whose speed swings around a base value once per lap, one sample
// every 10 ms. Different bases give laps that differ everywhere.
inline cRafWriter WaveLap(int samples, float length, float baseSpeed)
{
    cRafWriter w;
    w.trackLength = length;
    const double step = length / samples;
    for (int m = 0; m < samples; ++m)
    {
        sRafSample s;
        const double d = step * m;
        s.distance = static_cast<float>(d);
        s.speed =
            static_cast<float>(baseSpeed + 10.0 * std::sin(2.0 * 3.14159265358979 * d / length));
        s.y = s.distance;
        s.throttle = 0.5f;
        s.gear = static_cast<signed char>(2 + (m * 4) / samples);
        for (auto& wheel : s.wheels)
            wheel.angularSpeed = s.speed / 0.3f;
        w.samples.push_back(s);
    }
    w.splits[0] = samples * 10;
    return w;
}

// A lap of length metres with a sample every metre from 0 to length, its y the distance:
// set(sample, m) gives sample m its values.
template <class tSet> cRafWriter MetreLap(int length, tSet set)
{
    cRafWriter w;
    w.trackLength = static_cast<float>(length);
    for (int m = 0; m <= length; ++m)
    {
        sRafSample s;
        s.distance = static_cast<float>(m);
        s.y = s.distance;
        set(s, m);
        w.samples.push_back(s);
    }
    w.splits[0] = length * 10;
    return w;
}

// Laps in the lap manager for the life of a test; the manager is emptied afterwards.
class cTestLaps
{
public:
    cTestLaps() = default;
    ~cTestLaps() { cMgr::GetMgr()->Clear(); }
    cTestLaps(const cTestLaps&) = delete;
    cTestLaps& operator=(const cTestLaps&) = delete;

    cLap* Add(const cRafWriter& writer, const wxString& name)
    {
        const wxString path = cTestHome::GetPath() + "/" + name + ".raf";
        EXPECT_TRUE(writer.Write(path));
        auto lap = std::make_unique<cLap>(name);
        lap->Load(path);
        EXPECT_TRUE(lap->IsLoaded()) << lap->GetLoadError();
        cLap* raw = lap.get();
        cMgr::GetMgr()->AddLap(std::move(lap));
        return raw;
    }
};

// A graph of the given kind with the given client size in a view of its own frame.
template <class tGraph> class cKindHarness
{
public:
    cKindHarness(int type, const wxSize& client)
    {
        frame =
            new wxFrame(nullptr, wxID_ANY, "graph test", wxPoint(0, 0), client + wxSize(200, 200));
        view = new cGraphView(frame, type);
        graph = static_cast<tGraph*>(view->GetGraph());
        // The tool bar's controls would hold the view at their width; the tests want a graph
        // of exactly the given size, and drive the tool bar without seeing it.
        view->GetTools()->Hide();
        frame->Show();
        Flush();
        // Grow or shrink the frame by what the graph lacks or has too much.
        frame->SetClientSize(frame->GetClientSize() + client - graph->GetClientSize());
        frame->Layout();
        Flush();
        graph->UpdateScales();
    }
    ~cKindHarness() { delete frame; }
    cKindHarness(const cKindHarness&) = delete;
    cKindHarness& operator=(const cKindHarness&) = delete;

    wxFrame* frame;
    cGraphView* view;
    tGraph* graph;
};

// A distance graph.
class cGraphHarness : public cKindHarness<cGraphY>
{
public:
    explicit cGraphHarness(const wxSize& client = wxSize(400, 200))
        : cKindHarness(GRAPHTYPE_Y, client)
    {
    }
};

// The window's pixels as they are on the screen now.
inline wxImage Capture(wxWindow* window)
{
    const wxSize size = window->GetClientSize();
    wxBitmap bitmap(size);
    {
        wxMemoryDC memory(bitmap);
        wxClientDC client(window);
        memory.Blit(0, 0, size.x, size.y, &client, 0, 0);
    }
    return bitmap.ConvertToImage();
}

// What a graph draws, rendered off the screen at the graph's own client size.
inline wxImage Render(cGraph* graph)
{
    wxBitmap bitmap(graph->GetClientSize());
    {
        wxMemoryDC memory(bitmap);
        graph->Draw(memory);
    }
    return bitmap.ConvertToImage();
}

inline bool SamePixels(const wxImage& a, const wxImage& b)
{
    return a.GetSize() == b.GetSize() &&
           std::equal(a.GetData(), a.GetData() + a.GetWidth() * a.GetHeight() * 3, b.GetData());
}

inline int CountPixels(const wxImage& image, const wxColour& colour)
{
    int n = 0;
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
            if (image.GetRed(x, y) == colour.Red() && image.GetGreen(x, y) == colour.Green() &&
                image.GetBlue(x, y) == colour.Blue())
                ++n;
    return n;
}

// A mouse event as the window would receive it.
inline wxMouseEvent Mouse(wxWindow* window, wxEventType type, int x, int y, bool left = false,
                          bool shift = false, bool control = false)
{
    wxMouseEvent event(type);
    event.SetEventObject(window);
    event.SetId(window->GetId());
    event.SetPosition(wxPoint(x, y));
    event.m_leftDown = left;
    event.SetShiftDown(shift);
    event.SetControlDown(control);
    return event;
}

inline void Send(wxWindow* window, wxEvent& event)
{
    window->GetEventHandler()->ProcessEvent(event);
}
} // namespace graphtest
