/*
 * Stores the cursor and the selection and sends changes to the views, keeping the two consistent:
 * each setter may call the other. The cycle ends because SetTrackSelection moves the cursor with
 * recentre false.
 */
#include "cviewstate.h"

#include "ui/cpane.h"

#include <cmath>

namespace
{
// Shifts smaller than this leave the selection where it is: the selection event refuses ranges
// that differ by less.
constexpr float kMinShift = 2e-6f;
} // namespace

cViewState::cViewState(tVisitor visitor, tTrackLength trackLength)
    : m_Visitor(std::move(visitor)), m_TrackLength(std::move(trackLength))
{
}

float cViewState::RecentreShift(float cursor, float start, float end, float length)
{
    if (cursor < 0.0f || (cursor >= start && cursor <= end))
        return 0.0f;
    // With cursor 500, selection 100 to 300 and length 550, the shift is first 300; the end would
    // reach 600, so it becomes 250 and the selection slides to 350 to 550.
    float shift = cursor - (start + end) / 2.0f;
    if (start + shift < 0.0f)
        shift = -start;
    if (length < end + shift)
        shift = length - end;
    return shift;
}

void cViewState::SetTrackCursorPos(cGraphView* source, float distance, bool recentre)
{
    // Stored before the selection moves: SetTrackSelection tests this cursor and would otherwise
    // judge the old one.
    m_TrackCursorPos = distance;
    if (recentre)
    {
        const float shift = RecentreShift(distance, m_SelStart, m_SelEnd, m_TrackLength());
        if (std::abs(shift) > kMinShift)
            SetTrackSelection(m_SelStart + shift, m_SelEnd + shift);
    }
    ForEachView([&](cPane& view) { view.SetTrackCursorPos(source, distance, recentre); });
}

void cViewState::SetTrackSelection(float start, float end)
{
    if (start == m_SelStart && end == m_SelEnd)
        return;
    m_SelStart = start;
    m_SelEnd = end;
    ForEachView([&](cPane& view) { view.SetTrackSelection(start, end); });
    if (m_TrackCursorPos >= 0.0f && (m_TrackCursorPos < start || m_TrackCursorPos > end))
        SetTrackCursorPos(nullptr, (start + end) / 2.0f, false);
}
