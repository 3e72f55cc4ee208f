#pragma once

#include "ceventredirector.h"
#include "cscrollbarroom.h"
#include "util/cobjchecker.h"

#include <wx/scrolwin.h>

#include <vector>

class cGraphView;
class cLap;
class wxConfigBase;

// Base of every window the main frame docks or stacks. The frame hands the shared view state and
// the settings to all of them through these operations; each pane overrides what concerns it.
// Escape in a pane asks the frame to close it.
class cPane : public wxScrolledWindow, public cEventRedirector
{
public:
    explicit cPane(wxWindow* parent);
    ~cPane() override;

    // Laps came or went, a drawing option changed, or a full refresh is due.
    virtual void UpdatePane() {}
    // A null lap means every lap.
    virtual void LapVisibilityChanged(cLap* lap, bool shown);
    // The lap (null: every lap) is about to be closed: work that reads it away from the window's
    // thread lets go of it first.
    virtual void LapClosing(const cLap* /*lap*/) {}
    // source: the graph view under the mouse, or null; a negative distance means no cursor.
    virtual void SetTrackCursorPos(cGraphView* source, float distance, bool recentre);
    virtual void SetTrackSelection(float start, float end);
    // Keys are the prefix followed by the pane's own suffix.
    virtual void ReadSettings(wxConfigBase* config, const wxString& prefix);
    virtual void WriteSettings(wxConfigBase* config, const wxString& prefix);

    // Whether the pane shows its vertical scroll bar when it has the room (by default it does).
    void SetVerticalScrollBarWanted(bool wanted);

    // Events name a pane by its address and this checker's serial.
    cObjChecker m_PtrChecker;

protected:
    // A crowded window squeezes a pane below the room its scroll bars need.
    void DoSetSize(int x, int y, int width, int height, int sizeFlags) override;

private:
    void OnKeyDown(wxKeyEvent& event);

    cScrollBarRoom m_BarRoom;
};

// The frame's panes; the window hierarchy owns them.
using cPanePtrArray = std::vector<cPane*>;
