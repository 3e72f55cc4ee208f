#pragma once

#include <functional>

class wxIdleEvent;
class wxWindow;

// What a pane shows, made again at the next idle time once it is asked for, and only while the
// pane is on the screen: asked for any number of times before then, it is made once, and a hidden
// pane does no work until it is shown again. It is also due whenever the pane's stale check (what
// it showed was made of other inputs than it would be made of now) says so at an idle time, so
// that a change nobody told the pane about still reaches it.
class cIdleRecompute
{
public:
    // recompute makes what the pane shows; stale, when given, tells whether its inputs changed.
    // The pane owns this object, which lives no longer than the pane.
    cIdleRecompute(wxWindow* pane, std::function<void()> recompute,
                   std::function<bool()> stale = {});
    ~cIdleRecompute();
    cIdleRecompute(const cIdleRecompute&) = delete;
    cIdleRecompute& operator=(const cIdleRecompute&) = delete;

    void Ask();
    // Asked for, or stale: the next idle time at which the pane is shown makes it.
    bool IsDue() const;

private:
    void OnIdle(wxIdleEvent& event);

    wxWindow* m_Pane;
    std::function<void()> m_Recompute;
    std::function<bool()> m_Stale;
    bool m_Asked = false;
};
