/*
 * Splits laps into timed pieces in two ways, by their own splits and by equal lengths of track,
 * and keeps the best of every piece. Compute first settles which split count is compared and sizes
 * the best vectors, then builds one row per lap and folds it into the bests, and finally derives
 * the theoretical best. The getters read those stored rows and bests, so they describe the laps of
 * the last Compute. A missing time is a marker value that has to be tested before any arithmetic.
 */
#include "csectortimes.h"

#include "lapdata/ccarstate.h"
#include "lapdata/clap.h"
#include "lapdata/craffields.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

namespace
{
// The smaller of two times where kNoTime is no time at all.
int BestOf(int best, int time)
{
    // The marker is tested by equality on both sides, so it is never weighed against a real time.
    // A running best can therefore start out as kNoTime.
    if (time == cSectorTimes::kNoTime)
        return best;
    return best == cSectorTimes::kNoTime ? time : std::min(best, time);
}
} // namespace

void cSectorTimes::Compute(const std::vector<const cLap*>& laps, float trackLength, int miniCount)
{
    miniCount = std::clamp(miniCount, kMinMiniSectors, kMaxMiniSectors);
    m_TrackLength = trackLength;
    m_Laps.clear();
    const int sectorCount = ComparedSplitCount(laps);
    m_BestSectors.assign(static_cast<std::size_t>(sectorCount), kNoTime);
    // The size of this vector is what GetMiniCount returns, so it has to be set before
    // ComputeMinis asks for the stretch limits. Without laps there are no stretches.
    m_BestMinis.assign(static_cast<std::size_t>(laps.empty() ? 0 : miniCount), kNoMiniTime);
    m_BestLapTime = kNoTime;

    for (const cLap* lap : laps)
    {
        sLap row;
        row.m_Lap = lap;
        // Set before ComputeSectors, which reads it to decide whether the row gets sector times.
        row.m_Compared = sectorCount > 0 && lap->GetSplitCount() == sectorCount;
        row.m_Sectors.assign(static_cast<std::size_t>(sectorCount), kNoTime);
        ComputeSectors(row, *lap);
        if (row.m_Compared)
        {
            m_BestLapTime = BestOf(m_BestLapTime, row.m_LapTime);
            for (std::size_t s = 0; s < row.m_Sectors.size(); ++s)
                m_BestSectors[s] = BestOf(m_BestSectors[s], row.m_Sectors[s]);
        }
        ComputeMinis(row, *lap);
        for (std::size_t m = 0; m < row.m_MiniSectors.size(); ++m)
        {
            const double time = row.m_MiniSectors[m];
            double& best = m_BestMinis[m];
            if (time != kNoMiniTime && (best == kNoMiniTime || time < best))
                best = time;
        }
        m_Laps.push_back(std::move(row));
    }

    // One sector without a best voids the sum, since kNoTime would otherwise be added as if it
    // were a time.
    const bool allSectors = sectorCount > 0 && std::find(m_BestSectors.begin(), m_BestSectors.end(),
                                                         kNoTime) == m_BestSectors.end();
    // The bests may come from different laps; summed as wider ints all the same.
    const long long sum =
        std::accumulate(m_BestSectors.begin(), m_BestSectors.end(), static_cast<long long>(0));
    m_TheoreticalBest =
        allSectors && sum <= std::numeric_limits<int>::max() ? static_cast<int>(sum) : kNoTime;
    // With best sectors of 30000, 31000 and 29500 the sum is 90500; a compared lap of 90200 with a
    // damaged split brings the result down to 90200.
    if (m_TheoreticalBest != kNoTime && m_BestLapTime != kNoTime)
        m_TheoreticalBest = std::min(m_TheoreticalBest, m_BestLapTime);
}

int cSectorTimes::ComparedSplitCount(const std::vector<const cLap*>& laps)
{
    int lapsWith[cRafFields::kMaxSplits + 1] = {};
    for (const cLap* lap : laps)
        if (cRafFields::IsValidSplitCount(lap->GetSplitCount()))
            ++lapsWith[lap->GetSplitCount()];
    // 0 when no lap has splits; lapsWith[0] stays 0.
    int compared = 0;
    // Going upwards with >= lets the larger count win a tie: two laps with 3 splits and two with 4
    // give 4. The test for > 0 keeps a count that no lap has from matching the empty entry 0.
    for (int count = 1; count <= cRafFields::kMaxSplits; ++count)
        if (lapsWith[count] > 0 && lapsWith[count] >= lapsWith[compared])
            compared = count;
    return compared;
}

std::vector<const cLap*> cSectorTimes::GetLeftOut() const
{
    std::vector<const cLap*> out;
    for (const sLap& row : m_Laps)
        if (!row.m_Compared)
            out.push_back(row.m_Lap);
    return out;
}

void cSectorTimes::ComputeSectors(sLap& row, const cLap& lap) const
{
    const int splits = lap.GetSplitCount();
    if (splits < 1)
        return;
    // A lap that has splits but another number of them still gets its lap time here; just its
    // sectors stay at kNoTime.
    row.m_LapTime = lap.GetClockLapTime();
    if (!row.m_Compared)
        return;
    row.m_Sectors = Sectors(lap);
}

// Reads the lap's clock once per boundary and shares the reading between the two stretches that
// meet there, so the stretches leave no gap or overlap in time. A stretch with too few samples
// still moves the boundary on.
void cSectorTimes::ComputeMinis(sLap& row, const cLap& lap) const
{
    const std::vector<int> samples = CountSamples(lap);
    double previous = lap.TimeAt(GetMiniStart(0));
    for (int m = 0; m < GetMiniCount(); ++m)
    {
        const double end = lap.TimeAt(GetMiniEnd(m));
        const bool recorded = samples[Index(m)] >= kMinSamplesInStretch;
        row.m_MiniSectors.push_back(recorded ? end - previous : kNoMiniTime);
        previous = end;
    }
}

std::vector<int> cSectorTimes::CountSamples(const cLap& lap) const
{
    const int minis = GetMiniCount();
    std::vector<int> counts(Index(minis), 0);
    const double length = m_TrackLength;
    // Written as a negated comparison so that a NaN length is turned away too; all counts then
    // stay 0 and no stretch is timed.
    if (!(length > 0.0) || !std::isfinite(length))
        return counts;
    for (std::size_t i = 0; i < lap.GetStateCount(); ++i)
    {
        const double d = lap.GetState(i)->m_Distance;
        // A sample off the track, or at no distance at all, lies in no stretch.
        if (!(d >= 0.0 && d <= length))
            continue;
        // On a 5000 m track cut in 10, a sample at 1740 m gives 3.48 and lands in stretch 3. One
        // at exactly 5000 m gives 10, which the minimum brings back to stretch 9.
        const int m = std::min(minis - 1, static_cast<int>(d / length * minis));
        ++counts[Index(m)];
    }
    return counts;
}

std::vector<int> cSectorTimes::Sectors(const int* splits, int count)
{
    std::vector<int> sectors(static_cast<std::size_t>(std::max(count, 0)), kNoTime);
    const int lapTime = cLapClock::LapTime(splits, count);
    if (lapTime == kNoTime)
        return sectors;
    // The ends of the sectors: the start, the splits between, the lap time.
    const auto inLap = [lapTime](int split) { return split > 0 && split < lapTime; };
    // Entry s is the start of sector s and entry s + 1 its end. The first and last entries, the
    // start and the lap time, stay sound.
    std::vector<bool> sound(static_cast<std::size_t>(count) + 1, true);
    for (int s = 0; s + 1 < count; ++s)
    {
        // Splits outside the lap are skipped as witnesses, so they condemn no other split. Two
        // splits that are equal or out of order condemn each other, as nothing tells which is
        // wrong. For 30000, 25000, 60000 and a lap time of 90000, the first two fail and just the
        // last sector is timed, at 30000.
        bool ok = inLap(splits[s]);
        for (int other = 0; ok && other + 1 < count; ++other)
            if (other != s && inLap(splits[other]))
                ok = other < s ? splits[other] < splits[s] : splits[other] > splits[s];
        sound[static_cast<std::size_t>(s) + 1] = ok;
    }
    for (int s = 0; s < count; ++s)
    {
        const std::size_t i = static_cast<std::size_t>(s);
        if (!sound[i] || !sound[i + 1])
            continue;
        const int start = s == 0 ? 0 : splits[s - 1];
        const int end = s + 1 == count ? lapTime : splits[s];
        sectors[i] = end - start;
    }
    return sectors;
}

std::vector<int> cSectorTimes::Sectors(const cLap& lap)
{
    int splits[cRafFields::kMaxSplits] = {};
    // An invalid count becomes 0, which keeps the loop within the fixed array.
    const int count = cRafFields::IsValidSplitCount(lap.GetSplitCount()) ? lap.GetSplitCount() : 0;
    for (int s = 0; s < count; ++s)
        splits[s] = lap.GetSplitTime(s);
    return Sectors(splits, count);
}

// The exact comparison works because the marker is stored, not calculated. Neither index is
// checked, so both must be in range.
bool cSectorTimes::HasMiniTime(std::size_t lap, int mini) const
{
    return m_Laps[lap].m_MiniSectors[Index(mini)] != kNoMiniTime;
}

// A result of 0 can mean the best time or no time at all; HasMiniTime tells them apart.
double cSectorTimes::GetMiniLoss(std::size_t lap, int mini) const
{
    // A lap with a time there makes the stretch's best one.
    return HasMiniTime(lap, mini) ? m_Laps[lap].m_MiniSectors[Index(mini)] - GetBestMini(mini)
                                  : 0.0;
}

double cSectorTimes::GetMiniTotal(std::size_t lap) const
{
    double total = 0.0;
    for (int m = 0; m < GetMiniCount(); ++m)
    {
        // A sum that skipped a stretch would look like a quicker lap, so one gap voids the total.
        if (!HasMiniTime(lap, m))
            return kNoMiniTime;
        total += m_Laps[lap].m_MiniSectors[Index(m)];
    }
    return total;
}

double cSectorTimes::GetTotalMiniLoss(std::size_t lap) const
{
    double loss = 0.0;
    for (int m = 0; m < GetMiniCount(); ++m)
    {
        if (!HasMiniTime(lap, m))
            return kNoMiniTime;
        loss += GetMiniLoss(lap, m);
    }
    return loss;
}

double cSectorTimes::GetBestMiniTotal() const
{
    double total = 0.0;
    for (double best : m_BestMinis)
    {
        if (best == kNoMiniTime)
            return kNoMiniTime;
        total += best;
    }
    return total;
}

float cSectorTimes::GetMiniStart(int mini) const
{
    // Worked out in double and narrowed once at the end, so the boundaries do not drift as a
    // repeated float step would.
    return static_cast<float>(static_cast<double>(m_TrackLength) * mini / GetMiniCount());
}

float cSectorTimes::GetMiniEnd(int mini) const
{
    // The last stretch ends exactly at the track's end, whatever the division gives.
    return mini + 1 == GetMiniCount() ? m_TrackLength : GetMiniStart(mini + 1);
}
