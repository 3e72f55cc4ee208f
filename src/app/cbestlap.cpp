/*
 * Turns newly arrived laps into one line of text for the callback given at construction. The text
 * sets the last lap's time against the fastest of the other laps the lap manager holds.
 */
#include "cbestlap.h"

#include "analysis/fastestlap.h"
#include "lapdata/clap.h"
#include "model/cmgr.h"
#include "util/global.h"

#include <algorithm>

namespace
{
// Seconds with three decimals, as the lap times show them.
wxString Seconds(int ms)
{
    return wxString::Format("%d.%03d", ms / 1000, ms % 1000);
}
} // namespace

cBestLap::cBestLap(std::function<void(const wxString& line)> line) : m_Line(std::move(line)) {}

void cBestLap::LapsArrived(const std::vector<cLap*>& laps)
{
    // The status line has room for one: the last lap that came.
    if (!laps.empty())
        m_Line(Describe(*laps.back()));
}

wxString cBestLap::Describe(const cLap& lap)
{
    const wxString head = wxString::Format("New lap %s: ", lap.GetName());
    if (!IsTimedLap(lap))
        return head + "no lap time";
    std::vector<const cLap*> others = cMgr::GetMgr()->GetLapsInLoadOrder();
    // The new lap is already in the manager; left in the list, a new best would be compared with
    // itself and never come out faster.
    others.erase(std::remove(others.begin(), others.end(), &lap), others.end());
    const cLap* best = FindFastestLap(others);
    const wxString time = FormatTime(lap.GetLapTime());
    if (best == nullptr)
        return head + time + " (the first timed lap)";
    // Negative when faster: 83456 against 84001 gives -545, shown as "new best by 0.545". An equal
    // time reads "+0.000".
    const int gap = lap.GetLapTime() - best->GetLapTime();
    if (gap < 0)
        return head + time + " (new best by " + Seconds(-gap) + ")";
    return head + time + " (+" + Seconds(gap) + " to the best)";
}
