#pragma once

#include "app/cpane.h"
#include "util/cobjchecker.h"

// Graph kinds.
enum
{
    GRAPHTYPE_Y = 1,
    GRAPHTYPE_XY = 2,
    GRAPHTYPE_H = 3
};

// One entry of the stack of graphs in the centre of the main window. This first version only
// holds its place: it names its kind and takes the frame's notifications, so that the window, the
// graph commands and the layout string work before the graphs themselves are drawn.
class cGraphView : public cPane
{
public:
    cGraphView(wxWindow* parent, int type);
    ~cGraphView() override;

    int GetType() const;

    void AddLap(cLap* lap);
    void RemoveLap(cLap* lap);
    void RemoveAllLaps();

    // The view's own part of the graphs layout string.
    wxString GetSettings() const;
    void SetSettings(const wxString& settings);

    void ShowXRuler(bool show);
    void SetCrossHair(bool on);
    void SetFirstLast(bool first, bool last);
    void ResetZoom();
    void Fit();

    // Let this view's graph follow another view of the same kind.
    virtual void SyncFrom(cGraphView* other);

    cObjChecker m_PtrChecker;

private:
    void OnPaint(wxPaintEvent& event);

    int m_Type;
};

using cGraphViewPtrArray = std::vector<cGraphView*>;
