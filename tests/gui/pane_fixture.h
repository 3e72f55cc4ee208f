#pragma once

// Panes in frames of their own at an exact size, laps written with the project's writer, and a
// record of what the panes post to the main frame. The events are held, not handled, so that a
// test sees exactly what one gesture posts.

#include "model/creferencelap.h"
#include "ui/event.h"
#include "graph_fixture.h"

#include <wx/eventfilter.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

namespace panetest
{
// One event a pane posted, with its payload.
struct sPosted
{
    std::string what;
    float a = 0.0f;
    float b = 0.0f;
    bool flag = false;
    const void* lap = nullptr;

    bool operator==(const sPosted& o) const
    {
        return what == o.what && a == o.a && b == o.b && flag == o.flag && lap == o.lap;
    }
};

inline void PrintTo(const sPosted& p, std::ostream* os)
{
    *os << p.what << "(" << p.a << ", " << p.b << ", " << p.flag << ", " << p.lap << ")";
}

inline sPosted Cursor(float distance, bool recentre)
{
    return {"cursor", distance, 0.0f, recentre, nullptr};
}
inline sPosted Selection(float start, float end)
{
    return {"selection", start, end, false, nullptr};
}
inline sPosted ShowLap(const cLap* lap, bool shown)
{
    return {"showlap", 0.0f, 0.0f, shown, lap};
}
inline sPosted DeleteLap(const cLap* lap)
{
    return {"deletelap", 0.0f, 0.0f, false, lap};
}
// A pane picking one lap as the reference.
inline sPosted PickReference(const cLap* lap)
{
    return {"setreference" + std::to_string(REFERENCE_LAP), 0.0f, 0.0f, false, lap};
}
inline sPosted UpdateLayout()
{
    return {"updatelayout", 0.0f, 0.0f, false, nullptr};
}

// Holds every event a pane posts to the main frame while it lives.
class cPostedEvents : public wxEventFilter
{
public:
    cPostedEvents() { wxEvtHandler::AddFilter(this); }
    ~cPostedEvents() override { wxEvtHandler::RemoveFilter(this); }
    cPostedEvents(const cPostedEvents&) = delete;
    cPostedEvents& operator=(const cPostedEvents&) = delete;

    int FilterEvent(wxEvent& event) override
    {
        const wxEventType type = event.GetEventType();
        auto& command = static_cast<wxCommandEvent&>(event);
        sPosted p;
        if (type == EVT_TSC_SETTRACKCURSORPOS)
        {
            p.what = "cursor";
            GetSetTrackCursorPos(command, p.a, p.flag);
        }
        else if (type == EVT_TSC_SETTRACKSELECTION)
        {
            p.what = "selection";
            GetSetTrackSelection(command, p.a, p.b);
        }
        else if (type == EVT_TSC_SHOWLAP)
        {
            cObjRef<cLap> ref;
            GetShowLap(command, ref, p.flag);
            p.what = "showlap";
            p.lap = ref.GetAddress();
        }
        else if (type == EVT_TSC_DELETELAP)
        {
            cObjRef<cLap> ref;
            GetDeleteLap(command, ref);
            p.what = "deletelap";
            p.lap = ref.GetAddress();
        }
        else if (type == EVT_TSC_SETREFERENCE)
        {
            // Only a picked lap is posted by the panes; the kind travels in the name.
            cObjRef<cLap> ref;
            int kind = 0;
            GetSetReference(command, kind, ref);
            p.what = "setreference" + std::to_string(kind);
            p.lap = ref.GetAddress();
        }
        else if (type == EVT_TSC_UPDATELAYOUT)
            p.what = "updatelayout";
        else
            return Event_Skip;
        m_Events.push_back(p);
        return Event_Processed;
    }

    // What was posted since the last call, once the queue has been handled.
    std::vector<sPosted> Take()
    {
        Flush();
        std::vector<sPosted> events;
        events.swap(m_Events);
        return events;
    }

private:
    std::vector<sPosted> m_Events;
};

// A lap round a circle, anticlockwise from the east, one sample every `spacing` metres of
// distance from 0 to just short of the length.
struct sCircle
{
    float length = 1020.0f;
    float spacing = 10.0f;

    double Radius() const { return length / (2.0 * M_PI); }
    float X(float distance) const
    {
        return static_cast<float>(Radius() * std::cos(2.0 * M_PI * distance / length));
    }
    float Y(float distance) const
    {
        return static_cast<float>(Radius() * std::sin(2.0 * M_PI * distance / length));
    }
    cRafWriter Writer() const
    {
        cRafWriter w;
        w.trackLength = length;
        const int samples = static_cast<int>(length / spacing);
        for (int m = 0; m < samples; ++m)
        {
            sRafSample s;
            s.distance = static_cast<float>(m) * spacing;
            s.x = X(s.distance);
            s.y = Y(s.distance);
            s.speed = 30.0f;
            s.throttle = 0.5f;
            s.gear = 3;
            w.samples.push_back(s);
        }
        w.splits[0] = samples * 10;
        return w;
    }
};

// A pane alone in a frame, with exactly the given client size, shown and painted once.
template <class tPane> class cPaneHarness
{
public:
    explicit cPaneHarness(const wxSize& client)
    {
        frame = new wxFrame(nullptr, wxID_ANY, "pane test", wxPoint(0, 0), client + wxSize(50, 50));
        pane = new tPane(frame);
        frame->Show();
        Flush();
        frame->SetClientSize(frame->GetClientSize() + client - pane->GetClientSize());
        frame->Layout();
        Flush();
        Repaint();
    }
    ~cPaneHarness() { delete frame; }
    cPaneHarness(const cPaneHarness&) = delete;
    cPaneHarness& operator=(const cPaneHarness&) = delete;

    // Brings the pane's frame above the main window, which the tests open after it: the screen
    // is read back, and a covered window has no pixels to give.
    void Raise()
    {
        frame->Raise();
        Flush();
        Repaint();
    }

    // Paints the pane (or a part of it) now, through the event loop as the screen would.
    void Repaint(const wxRect* part = nullptr)
    {
        int paints = 0;
        auto count = [&paints](wxPaintEvent& event)
        {
            ++paints;
            event.Skip();
        };
        pane->Bind(wxEVT_PAINT, count);
        pane->Refresh(true, part);
        EXPECT_TRUE(RunUntil([&paints] { return paints > 0; }));
        pane->Unbind(wxEVT_PAINT, count);
    }

    // What the pane's Draw gives on a white bitmap of the pane's client size.
    wxImage Render()
    {
        wxBitmap bitmap(pane->GetClientSize());
        {
            wxMemoryDC dc(bitmap);
            dc.SetBackground(*wxWHITE_BRUSH);
            dc.Clear();
            pane->Draw(dc);
        }
        return bitmap.ConvertToImage();
    }

    void Mouse(wxEventType type, const wxPoint& at, bool left = false, bool shift = false)
    {
        wxMouseEvent event = graphtest::Mouse(pane, type, at.x, at.y, left, shift);
        graphtest::Send(pane, event);
    }

    void Wheel(const wxPoint& at, int rotation)
    {
        wxMouseEvent event = graphtest::Mouse(pane, wxEVT_MOUSEWHEEL, at.x, at.y);
        event.m_wheelRotation = rotation;
        event.m_wheelDelta = 120;
        event.m_wheelAxis = wxMOUSE_WHEEL_VERTICAL;
        // Not the pane's own id, so no redirection sends it elsewhere.
        event.SetId(wxID_ANY);
        graphtest::Send(pane, event);
    }

    void Command(int id)
    {
        wxCommandEvent event(wxEVT_MENU, id);
        event.SetEventObject(pane);
        graphtest::Send(pane, event);
    }

    wxFrame* frame;
    tPane* pane;
};

inline wxColour At(const wxImage& image, const wxPoint& p)
{
    return wxColour(image.GetRed(p.x, p.y), image.GetGreen(p.x, p.y), image.GetBlue(p.x, p.y));
}

inline wxColour Inverse(const wxColour& c)
{
    return wxColour(255 - c.Red(), 255 - c.Green(), 255 - c.Blue());
}

inline bool IsBlank(const wxImage& image, const wxRect& rect)
{
    for (int y = rect.GetTop(); y <= rect.GetBottom(); ++y)
        for (int x = rect.GetLeft(); x <= rect.GetRight(); ++x)
            if (At(image, wxPoint(x, y)) != *wxWHITE)
                return false;
    return true;
}
// The main window's pane of the kind, or null.
template <class tPane> tPane* FramePane(cMainFrame* frame)
{
    for (cPane* pane : frame->GetPanes())
        if (auto* found = dynamic_cast<tPane*>(pane))
            return found;
    return nullptr;
}

// What a window draws through its Draw onto a white bitmap of the size.
template <class tWindow> wxImage RenderOnWhite(tWindow* window, const wxSize& size)
{
    wxBitmap bitmap(size);
    {
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        window->Draw(dc);
    }
    return bitmap.ConvertToImage();
}
} // namespace panetest
