#include "cbestlap.h"

#include "lapdata/clap.h"
#include "model/cmgr.h"
#include "util/global.h"

namespace
{
// Seconds with three decimals, as the lap times show them.
wxString Seconds(int ms)
{
    return wxString::Format("%d.%03d", ms / 1000, ms % 1000);
}

bool IsTimed(const cLap& lap)
{
    return lap.GetLapTime() > 0;
}
} // namespace

cBestLap::cBestLap(std::function<void(cLap* best)> setReference,
                   std::function<void(const wxString& line)> line)
    : m_SetReference(std::move(setReference)), m_Line(std::move(line))
{
}

void cBestLap::LapsArrived(const std::vector<cLap*>& laps)
{
    if (!m_On || laps.empty())
        return;
    if (cLap* best = FindBest())
        m_SetReference(best);
    // The status line has room for one: the last lap that came.
    m_Line(Describe(*laps.back()));
}

cLap* cBestLap::FindBest()
{
    const cMgr* mgr = cMgr::GetMgr();
    cLap* best = nullptr;
    for (std::size_t n = 0; n < mgr->GetLapCount(); ++n)
    {
        cLap* lap = mgr->GetLap(n);
        if (IsTimed(*lap) && (best == nullptr || lap->GetLapTime() < best->GetLapTime()))
            best = lap;
    }
    return best;
}

wxString cBestLap::Describe(const cLap& lap)
{
    const wxString head = wxString::Format("New lap %s: ", lap.GetName());
    if (!IsTimed(lap))
        return head + "no lap time";
    const cMgr* mgr = cMgr::GetMgr();
    const cLap* best = nullptr;
    for (std::size_t n = 0; n < mgr->GetLapCount(); ++n)
    {
        const cLap* other = mgr->GetLap(n);
        if (other != &lap && IsTimed(*other) &&
            (best == nullptr || other->GetLapTime() < best->GetLapTime()))
            best = other;
    }
    const wxString time = FormatTime(lap.GetLapTime());
    if (best == nullptr)
        return head + time + " (the first timed lap)";
    const int gap = lap.GetLapTime() - best->GetLapTime();
    if (gap < 0)
        return head + time + " (new best by " + Seconds(-gap) + ")";
    return head + time + " (+" + Seconds(gap) + " to the best)";
}
