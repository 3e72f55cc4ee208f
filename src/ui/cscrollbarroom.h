#pragma once

class wxScrollHelper;
class wxWindow;

// The toolkit lays a window's scroll bars out only where each has its least length beside the
// other's thickness; given less, it complains on standard error. A window below that size shows
// no bars, and gets them back once it has the room.
class cScrollBarRoom
{
public:
    // The least width and height at which a window shows both bars.
    static int LeastSide(wxWindow* window);

    // Call whenever the window has been given a size: the toolkit lays the bars out later, at
    // that size.
    void Fit(wxWindow* window, wxScrollHelper* scrolled);
    // Whether the window wants its vertical bar at all: a view whose height follows what it
    // shows has nothing to scroll by hand, and its bar would only take width from it.
    void SetVerticalWanted(wxWindow* window, wxScrollHelper* scrolled, bool wanted);

private:
    void Show(wxScrollHelper* scrolled, bool room);

    int m_LeastSide = 0;
    bool m_VerticalWanted = true;
    // What the toolkit was last told, horizontal and vertical.
    bool m_ShownX = true;
    bool m_ShownY = true;
};
