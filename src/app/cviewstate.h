#pragma once

#include <functional>

class cGraphView;
class cPane;

// The view state the whole window shares: the track cursor (a distance in the lap; negative
// means none) and the track selection (a range of distances, 0 to 1 while no lap is loaded).
// Every change goes to every view, graph views first in their stacking order, then the docked
// panes; the views are reached through the visitor given at construction, so that the state and
// its arithmetic need no window.
class cViewState
{
public:
    using tView = std::function<void(cPane&)>;
    // Calls the function for every view, in order.
    using tVisitor = std::function<void(const tView&)>;
    using tTrackLength = std::function<float()>;

    cViewState(tVisitor visitor, tTrackLength trackLength);

    float GetTrackCursorPos() const { return m_TrackCursorPos; }
    float GetSelStart() const { return m_SelStart; }
    float GetSelEnd() const { return m_SelEnd; }

    // source: the graph view under the mouse, or null. With recentre, a cursor outside the
    // selection first slides the selection so that the cursor is in its middle.
    void SetTrackCursorPos(cGraphView* source, float distance, bool recentre);
    // A cursor left outside the new selection moves to its middle.
    void SetTrackSelection(float start, float end);
    void ForEachView(const tView& view) const { m_Visitor(view); }

    // How far the selection [start, end] slides to centre on the cursor, stopping at 0 and at
    // the track's length.
    static float RecentreShift(float cursor, float start, float end, float length);

private:
    tVisitor m_Visitor;
    tTrackLength m_TrackLength;
    float m_TrackCursorPos = -1.0f;
    float m_SelStart = 0.0f;
    float m_SelEnd = 1.0f;
};
