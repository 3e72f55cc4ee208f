/*
 * Compute resets the report to a single lap, the reference, with no corners or cells, and takes
 * its status from the corner finder; GetCoachLine hands that status on. The per-lap getters index
 * m_Finish without a range check, so the lap must be below its size.
 */
#include "ccornerreport.h"

#include "clap.h"
#include "csectortimes.h"

void cCornerReport::Compute(const cLap& reference, const std::vector<const cLap*>& laps)
{
    (void)laps;
    const cCornerFinder finder(reference);
    m_Corners.clear();
    m_Laps.assign(1, &reference);
    m_LeftOut.clear();
    m_Cells.clear();
    m_Finish.assign(1, sFinish());
    m_Status = finder.GetStatus();
}

const cCornerReport::sCornerLap& cCornerReport::Get(std::size_t corner, std::size_t lap) const
{
    // Cells lie corner by corner, one per lap: with 3 laps, corner 2 of lap 1 is cell 2 * 3 + 1 =
    // 7.
    return m_Cells[corner * m_Laps.size() + lap];
}

double cCornerReport::GetLapTime(std::size_t lap) const
{
    return m_Finish[lap].m_Time;
}

double cCornerReport::GetLapDelta(std::size_t lap) const
{
    return m_Finish[lap].m_Delta;
}

bool cCornerReport::GetBrakeSpread(std::size_t, double& spread) const
{
    spread = 0.0;
    return false;
}

bool cCornerReport::GetMinSpeedSpread(std::size_t, double& spread) const
{
    spread = 0.0;
    return false;
}

std::vector<std::size_t> cCornerReport::CornersByLoss(std::size_t) const
{
    return {};
}

wxString cCornerReport::GetReason(std::size_t, std::size_t, bool) const
{
    return {};
}

wxString cCornerReport::GetCoachLine(std::size_t, bool) const
{
    return m_Status;
}

std::size_t cCornerReport::GetSlowestLap() const
{
    return 0;
}

double cCornerReport::DeltaAt(const cLap& lap, const cLap& reference, float distance)
{
    // Positive where the lap reaches the distance later than the reference: 41.5 s against 41.2 s
    // gives 0.3.
    return cSectorTimes::TimeAt(lap, distance) - cSectorTimes::TimeAt(reference, distance);
}

double cCornerReport::ToSpeedUnit(double metresPerSecond, bool mph)
{
    return metresPerSecond * (mph ? 3600.0 / 1609.344 : 3.6);
}
