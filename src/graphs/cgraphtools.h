#pragma once

#include "util/cobjchecker.h"

#include <wx/arrstr.h>
#include <wx/window.h>

class cGraph;
class cLap;
class wxBoxSizer;
class wxButton;
class wxChoice;

// The row of controls above a graph: the kind's own choices at the front, then "Fit" and
// "Close". The base builds the row, the channel, wheel and lap choices, and decides when "Fit"
// and "Close" are offered.
class cGraphTools : public wxWindow
{
public:
    cGraphTools(wxWindow* view, cGraph* graph);

    // Enable the kind's controls according to their values.
    virtual void EnableControls() = 0;
    // Show the graph's state in the controls, then UpdateEnabling and lay the row out.
    virtual void UpdateFromGraph() = 0;

    // "Fit" only while a curve is shown, then the kind's controls.
    void UpdateEnabling();
    // The only graph view cannot be closed: its "Close" shows, disabled.
    void SetFirstLast(bool first, bool last);

    // Lays the row out at the tool bar's width: the kind's controls from the left, on as many
    // rows as the width asks for, "Fit" and "Close" at the right end of the last one. No
    // control is ever squeezed below its own size or placed beyond the right edge while the
    // width holds the widest of them.
    bool Layout() override;
    // The view tells the width before it gives the height; the height follows from it.
    bool InformFirstDirection(int direction, int size, int availableOtherDir) override;

    wxChoice* CreateChannelChoice(int id);
    wxChoice* CreateWheelChoice(int id);
    // The built-in channels in groups, then the math channels.
    static wxArrayString ChannelNames();
    // Selects the channel, filling the choice again first if the channels have changed.
    static void SelectChannel(wxChoice* choice, int type);
    static void SelectWheel(wxChoice* choice, int wheel);
    // The channel or wheel whose name is selected; -1 for a separator or nothing.
    static int GetSelectedChannel(const wxChoice* choice);
    static int GetSelectedWheel(const wxChoice* choice);
    // The channel or wheel the choice asks for. A separator line, or nothing selected, asks for
    // nothing: the choice goes back to current, which is returned.
    static int ReadChannel(wxChoice* choice, int current);
    static int ReadWheel(wxChoice* choice, int current);
    // The names of the manager's laps; selects the given lap, else the first. The lap's index,
    // -1 when it is not among them.
    static int FillLapChoice(wxChoice* choice, const cLap* lap);

    wxButton* GetFitButton() const { return m_FitButton; }
    wxButton* GetCloseButton() const { return m_CloseButton; }

    // Window ids of the two buttons.
    enum
    {
        ID_FIT = 0,
        ID_CLOSE = 5001
    };

protected:
    // As narrow as the widest control (or the two buttons), as high as the rows at the width
    // last told.
    wxSize DoGetBestSize() const override;

    wxWindow* m_View;
    wxButton* m_FitButton;
    wxButton* m_CloseButton;
    cGraph* m_Graph;
    wxBoxSizer* m_Sizer;

public:
    cObjChecker m_PtrChecker;

private:
    // Places the items for the width, or only measures them; the height of the rows.
    int FlowRow(int width, bool place) const;

    // The width the view told, -1 before it did.
    int m_LayoutWidth = -1;

    void OnClose(wxCommandEvent& event);
    void OnFit(wxCommandEvent& event);
    void OnSize(wxSizeEvent& event);
};
