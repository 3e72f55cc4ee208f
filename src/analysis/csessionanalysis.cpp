/*
 * Turns a list of laps into a session's figures: gaps, spread and trend, groups by car setup,
 * corner statistics, an ideal lap and coaching sentences. Compute runs the steps in a fixed order,
 * as each reads what the earlier ones left in the members: the laps' counted flags feed the
 * summary and groups, and these laps and the chosen reference feed the corner report. A lap is
 * known by its index in m_Laps and, once measured, also by its column in the report. The query
 * methods combine these stored results and measure nothing anew. The laps are held by pointer and
 * must outlive the analysis.
 */
#include "csessionanalysis.h"

#include "csectortimes.h"
#include "fastestlap.h"
#include "seriesstats.h"
#include "lapdata/ccarstate.h"
#include "lapdata/clap.h"
#include "lapdata/clapclock.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace
{
// Whole milliseconds make ties and differences exact: 12.3456 s becomes 12346, and two times that
// display alike also compare alike.
long long Millis(double seconds)
{
    return std::llround(seconds * 1000.0);
}

double Seconds(long long ms)
{
    return static_cast<double>(ms) / 1000.0;
}

// "10–24", or "12" where the two are one.
wxString Range(double low, double high)
{
    // Equality is a fair test here because CoachLine rounds the amounts before they arrive.
    if (low == high)
        return wxString::Format("%.0f", low);
    return wxString::Format("%.0f", low) + wxString::FromUTF8("\xe2\x80\x93") +
           wxString::Format("%.0f", high);
}

// The mean of the best count of the times (or of as many as there are), in seconds.
bool BestMean(std::vector<int> times, std::size_t count, double& mean, std::size_t& used)
{
    // The vector is taken by value, so sorting leaves the caller's lap order alone. Times of
    // 90100, 90400 and 90250 with a count of 2 give 90.175 s. With no times the result is false
    // and the mean is not to be used.
    std::sort(times.begin(), times.end());
    used = std::min(count, times.size());
    std::vector<double> best;
    for (std::size_t i = 0; i < used; ++i)
        best.push_back(times[i] / 1000.0);
    mean = MeanOf(best);
    return used > 0;
}

// The segment's time of a report's column: corner c, or the finish for c == corners.
double SegmentTime(const cCornerReport& report, std::size_t segment, std::size_t column)
{
    return segment < report.GetCornerCount() ? report.Get(segment, column).m_Time
                                             : report.GetFinish(column).m_Time;
}
} // namespace

// Returns false when keepGoing asks to stop. It is asked twice, before and after the corner work,
// so a false result can leave laps, summary and groups filled without corners, or everything
// filled. An empty keepGoing means run to the end.
bool cSessionAnalysis::Compute(const std::vector<const cLap*>& laps, const sOptions& options,
                               const std::function<bool()>& keepGoing)
{
    const auto goOn = [&keepGoing] { return !keepGoing || keepGoing(); };
    *this = cSessionAnalysis();
    m_Mph = options.m_Mph;
    ComputeLaps(laps, options.m_LegalOnly);
    ComputeSummary();
    ComputeGroups();
    if (!goOn())
        return false;
    if (m_Laps.empty())
        m_Status = "No laps loaded.";
    else if (m_Summary.m_CountedCount == 0)
        m_Status =
            options.m_LegalOnly && std::any_of(m_Laps.begin(), m_Laps.end(),
                                               [](const sLap& lap) { return lap.m_LapTime > 0; })
                ? "No legal lap: switch \"Legal laps only\" off to count the others."
                : "No lap has a lap time: there is nothing to compare.";
    // The status does not end the work: a reference can still be found among laps that do not
    // count, and ComputeCorners passes the status on as its own reason.
    m_Reference = ChooseReference(options.m_Reference);
    ComputeCorners();
    return goOn();
}

// Makes one row per lap in the order given, including laps that do not count, so that an index in
// m_Laps matches the caller's list and the displayed number is that index plus 1. Later steps test
// m_Counted instead of dropping rows.
void cSessionAnalysis::ComputeLaps(const std::vector<const cLap*>& laps, bool legalOnly)
{
    for (std::size_t i = 0; i < laps.size(); ++i)
    {
        const cLap& lap = *laps[i];
        sLap row;
        row.m_Lap = &lap;
        row.m_Number = static_cast<int>(i) + 1;
        row.m_LapTime = lap.GetClockLapTime();
        row.m_Sectors = cSectorTimes::Sectors(lap);
        row.m_Validity = ValidityOf(lap.GetHlvcStatus());
        // A lap time the splits belie (longer than a day, or before a split) is no time.
        row.m_Counted = IsTimedLap(lap) && row.m_LapTime != cLapClock::kNoTime &&
                        (!legalOnly || row.m_Validity == VALIDITY_LEGAL);
        m_Laps.push_back(row);
    }
}

void cSessionAnalysis::ComputeSummary()
{
    sSummary& s = m_Summary;
    s.m_LapCount = m_Laps.size();
    std::vector<const cLap*> counted;
    std::vector<int> times;
    // Holds the laps' own numbers, so a lap that does not count leaves a gap on the trend's axis
    // instead of pulling later laps closer.
    std::vector<double> numbers, seconds;
    for (const sLap& row : m_Laps)
    {
        if (row.m_Validity == VALIDITY_LEGAL)
            ++s.m_LegalCount;
        if (!row.m_Counted)
            continue;
        counted.push_back(row.m_Lap);
        times.push_back(row.m_LapTime);
        numbers.push_back(row.m_Number);
        seconds.push_back(row.m_LapTime / 1000.0);
    }
    s.m_CountedCount = counted.size();
    if (const cLap* fastest = FindFastestLap(counted))
    {
        // Turns the pointer back into a row index; the test for a negative value keeps the first
        // row if the same lap is listed twice. The lookup below relies on the fastest lap being
        // one of the counted ones.
        for (std::size_t i = 0; i < m_Laps.size(); ++i)
            if (m_Laps[i].m_Lap == fastest && m_Laps[i].m_Counted && s.m_Fastest < 0)
                s.m_Fastest = static_cast<int>(i);
        const int best = m_Laps[static_cast<std::size_t>(s.m_Fastest)].m_LapTime;
        for (sLap& row : m_Laps)
            if (row.m_Counted)
            {
                row.m_HasGap = true;
                row.m_Gap = Seconds(static_cast<long long>(row.m_LapTime) - best);
            }
    }
    s.m_HasBestMean = BestMean(times, kBestOfSession, s.m_BestMean, s.m_BestMeanCount);
    // The spread is stored whatever the number of laps; the flag says whether there were enough
    // for it to mean something. The groups and corners follow the same pattern.
    s.m_HasSpread = seconds.size() >= kMinForSpread;
    s.m_Spread = SpreadOf(seconds);
    s.m_HasTrend = seconds.size() >= 2;
    s.m_Trend = SlopeOf(numbers, seconds);
    // Places the trend line through the point of the two means. Laps 1, 3 and 5 at 92, 91 and 90 s
    // have a slope of -0.5 and means of 3 and 91, so the intercept is 92.5.
    s.m_TrendIntercept = MeanOf(seconds) - s.m_Trend * MeanOf(numbers);
}

// Groups the laps by car setup, then finds each group's fastest lap, best mean and spread from its
// counted laps. A group whose laps all fail to count stays listed with a negative m_Fastest, which
// Compare and GetDefaultComparison test for.
void cSessionAnalysis::ComputeGroups()
{
    std::vector<const cCar*> cars;
    // One car per row in the same order, uncounted rows included, so that group i of the result
    // belongs to lap i.
    for (const sLap& row : m_Laps)
        cars.push_back(&row.m_Lap->GetCar());
    cSetupGroups groups;
    groups.Compute(cars);
    m_Groups.resize(groups.GetGroupCount());
    for (std::size_t g = 0; g < m_Groups.size(); ++g)
        m_Groups[g].m_Name = cSetupGroups::GroupName(g);
    for (std::size_t i = 0; i < m_Laps.size(); ++i)
    {
        m_Laps[i].m_Group = groups.GetGroup(i);
        m_Groups[m_Laps[i].m_Group].m_Laps.push_back(i);
    }
    for (sGroup& group : m_Groups)
    {
        std::vector<int> times;
        std::vector<double> seconds;
        for (std::size_t i : group.m_Laps)
        {
            const sLap& row = m_Laps[i];
            if (!row.m_Counted)
                continue;
            // The first of equal times, as the fastest lap's rule has it.
            if (group.m_Fastest < 0 ||
                row.m_LapTime < m_Laps[static_cast<std::size_t>(group.m_Fastest)].m_LapTime)
                group.m_Fastest = static_cast<int>(i);
            times.push_back(row.m_LapTime);
            seconds.push_back(row.m_LapTime / 1000.0);
        }
        group.m_HasBestMean =
            BestMean(times, kBestOfGroup, group.m_BestMean, group.m_BestMeanCount);
        group.m_HasSpread = seconds.size() >= kMinForSpread;
        group.m_Spread = SpreadOf(seconds);
    }
}

// Picks the lap the corner report is laid out against. The lap asked for wins if it is in the list
// and has samples, even if it does not count; then come the fastest counted lap, the fastest of
// any with samples, and the first with samples. Laps without samples are left out from the start,
// and null means there were none.
const cLap* cSessionAnalysis::ChooseReference(const cLap* asked) const
{
    std::vector<const cLap*> sampled, counted;
    for (const sLap& row : m_Laps)
        if (row.m_Lap->GetStateCount() > 0)
        {
            sampled.push_back(row.m_Lap);
            if (row.m_Counted)
                counted.push_back(row.m_Lap);
        }
    if (asked != nullptr && std::find(sampled.begin(), sampled.end(), asked) != sampled.end())
        return asked;
    if (const cLap* fastest = FindFastestLap(counted))
        return fastest;
    if (const cLap* fastest = FindFastestLap(sampled))
        return fastest;
    return sampled.empty() ? nullptr : sampled.front();
}

// Measures the counted laps corner by corner, ties the report's columns to the rows, and fills
// m_Corners, the ideal lap and its gap. On each early return m_CornerStatus holds the reason and
// m_Corners stays empty, which is what GetCoach looks at.
void cSessionAnalysis::ComputeCorners()
{
    std::vector<const cLap*> measured;
    for (const sLap& row : m_Laps)
        if (row.m_Counted && row.m_Lap->GetStateCount() > 0)
            measured.push_back(row.m_Lap);
    if (m_Reference == nullptr || measured.empty())
    {
        m_CornerStatus =
            m_Status.empty() ? wxString("No lap that counts has samples to measure.") : m_Status;
        return;
    }
    m_Report.Compute(*m_Reference, measured);
    if (m_Report.IsEmpty())
    {
        m_CornerStatus = m_Report.GetStatus();
        return;
    }
    // Each counted lap's column; a lap the report passed over (a copy of another's file, damaged
    // samples) has none.
    std::vector<std::size_t> columns;
    for (sLap& row : m_Laps)
    {
        if (!row.m_Counted)
            continue;
        const auto& laps = m_Report.GetLaps();
        // The report may hold fewer laps than it was given, so positions do not carry over and the
        // lap is looked up by pointer. Gathering the columns in row order also lets the earlier
        // lap win a tied segment in the ideal lap.
        const auto it = std::find(laps.begin(), laps.end(), row.m_Lap);
        if (it == laps.end())
            continue;
        row.m_Column = static_cast<int>(it - laps.begin());
        columns.push_back(static_cast<std::size_t>(row.m_Column));
    }
    if (columns.empty())
    {
        m_CornerStatus = "No lap that counts could be measured corner by corner.";
        return;
    }
    // One entry is added per report corner without skipping any, so an index into m_Corners is
    // also the report's corner index. CoachLine depends on that.
    for (std::size_t c = 0; c < m_Report.GetCornerCount(); ++c)
    {
        sCorner corner;
        corner.m_Name = m_Report.GetCorners()[c].m_Name;
        std::vector<double> times, brakes, speeds;
        long long bestMs = 0;
        for (std::size_t i = 0; i < m_Laps.size(); ++i)
        {
            const sLap& row = m_Laps[i];
            if (row.m_Column < 0)
                continue;
            const cCornerReport::sCornerLap& cell =
                m_Report.Get(c, static_cast<std::size_t>(row.m_Column));
            const long long ms = Millis(cell.m_Time);
            // An empty list marks the first measured lap, whose time replaces the initial 0. The
            // strict comparison leaves a tied best with the earlier lap.
            if (times.empty() || ms < bestMs)
            {
                bestMs = ms;
                corner.m_BestLap = i;
            }
            times.push_back(Seconds(ms));
            // Laps without a braking point are left out, so this list can be shorter than the
            // other two and its spread has its own count to pass.
            if (cell.m_HasBrake)
                brakes.push_back(cell.m_Brake);
            speeds.push_back(cell.m_MinSpeed);
        }
        corner.m_Laps = times.size();
        corner.m_Best = Seconds(bestMs);
        corner.m_Mean = MeanOf(times);
        corner.m_HasSpread = times.size() >= kMinForSpread;
        corner.m_Spread = SpreadOf(times);
        // Times of 12.1, 12.3 and 12.5 s give a mean of 12.3 and a loss of 0.2. The lower limit
        // catches a mean of equal times that floating-point rounding puts just below the best.
        corner.m_MeanLoss = std::max(0.0, corner.m_Mean - corner.m_Best);
        corner.m_HasBrakeSpread = brakes.size() >= kMinForSpread;
        corner.m_BrakeSpread = SpreadOf(brakes);
        corner.m_HasMinSpeedSpread = speeds.size() >= kMinForSpread;
        corner.m_MinSpeedSpread = SpreadOf(speeds);
        m_Corners.push_back(corner);
    }
    m_Ideal.Compute(m_Report, columns);
    m_Summary.m_HasIdeal = !m_Ideal.IsEmpty();
    m_Summary.m_IdealTime = m_Ideal.GetTime();
    // Against the fastest lap as the report timed it, whose segments the ideal lap could take:
    // the gap is never above 0. A fastest lap the report could not measure is replaced by the
    // quickest it did.
    long long fastestMs = 0;
    const int fastest = m_Summary.m_Fastest;
    if (fastest >= 0 && m_Laps[static_cast<std::size_t>(fastest)].m_Column >= 0)
        fastestMs = Millis(m_Report.GetLapTime(
            static_cast<std::size_t>(m_Laps[static_cast<std::size_t>(fastest)].m_Column)));
    else
        for (std::size_t k = 0; k < columns.size(); ++k)
            if (k == 0 || Millis(m_Report.GetLapTime(columns[k])) < fastestMs)
                fastestMs = Millis(m_Report.GetLapTime(columns[k]));
    // An ideal lap of 88.900 s against 89.350 s gives -0.450, subtracted in whole milliseconds.
    m_Summary.m_IdealGap = Seconds(Millis(m_Summary.m_IdealTime) - fastestMs);
}

// Averages the counted laps up to and including this one, at most kRollingLaps of them. Uncounted
// laps are passed over without using up a place, and early in the session the window is simply
// shorter. An index out of range or an uncounted lap returns false and leaves mean untouched.
bool cSessionAnalysis::GetRollingMean(std::size_t lap, double& mean) const
{
    if (lap >= m_Laps.size() || !m_Laps[lap].m_Counted)
        return false;
    std::vector<double> window;
    // The index is tested before it is lowered, so the unsigned countdown reaches lap 0 and stops
    // there.
    for (std::size_t i = lap + 1; i-- > 0 && window.size() < kRollingLaps;)
        if (m_Laps[i].m_Counted)
            window.push_back(m_Laps[i].m_LapTime / 1000.0);
    mean = MeanOf(window);
    return true;
}

// Proposes the two groups with the quickest fastest laps, or returns false and leaves from and to
// alone if fewer than two groups have one.
bool cSessionAnalysis::GetDefaultComparison(std::size_t& from, std::size_t& to) const
{
    std::vector<std::size_t> timed;
    for (std::size_t g = 0; g < m_Groups.size(); ++g)
        if (m_Groups[g].m_Fastest >= 0)
            timed.push_back(g);
    if (timed.size() < 2)
        return false;
    const auto fastestTime = [this](std::size_t g)
    { return m_Laps[static_cast<std::size_t>(m_Groups[g].m_Fastest)].m_LapTime; };
    std::stable_sort(timed.begin(), timed.end(),
                     [&](std::size_t a, std::size_t b) { return fastestTime(a) < fastestTime(b); });
    // The pair is put back in group order, whichever is quicker. With fastest laps of 91.2, 90.8
    // and 90.1 s in groups 0, 1 and 2, the sort yields 2 and 1, and the result runs from 1 to 2.
    from = std::min(timed[0], timed[1]);
    to = std::max(timed[0], timed[1]);
    return true;
}

// Fills the comparison as far as the data goes. An unknown group gives just the two indices; known
// groups add the setup changes; the segment times need a fastest lap in both groups that the
// report has measured.
cSessionAnalysis::sComparison cSessionAnalysis::Compare(std::size_t from, std::size_t to) const
{
    sComparison comparison;
    comparison.m_From = from;
    comparison.m_To = to;
    if (from >= m_Groups.size() || to >= m_Groups.size())
        return comparison;
    const sGroup& a = m_Groups[from];
    const sGroup& b = m_Groups[to];
    // The first lap stands for its whole group's setup, counted or not, so each group must hold at
    // least one lap.
    comparison.m_Changes = cSetupGroups::Changes(m_Laps[a.m_Laps.front()].m_Lap->GetCar(),
                                                 m_Laps[b.m_Laps.front()].m_Lap->GetCar());
    if (a.m_Fastest < 0 || b.m_Fastest < 0)
        return comparison;
    const int columnA = m_Laps[static_cast<std::size_t>(a.m_Fastest)].m_Column;
    const int columnB = m_Laps[static_cast<std::size_t>(b.m_Fastest)].m_Column;
    if (columnA < 0 || columnB < 0 || m_Ideal.IsEmpty())
        return comparison;
    // The ideal lap's segments are the report's, in order: their names and ends serve here.
    const std::vector<cIdealLap::sSegment>& segments = m_Ideal.GetSegments();
    for (std::size_t s = 0; s < segments.size(); ++s)
    {
        sSegmentDelta delta;
        delta.m_Name = segments[s].m_Name;
        delta.m_Start = segments[s].m_Start;
        delta.m_End = segments[s].m_End;
        const long long msA = Millis(SegmentTime(m_Report, s, static_cast<std::size_t>(columnA)));
        const long long msB = Millis(SegmentTime(m_Report, s, static_cast<std::size_t>(columnB)));
        delta.m_From = Seconds(msA);
        delta.m_To = Seconds(msB);
        // Negative where the second group is quicker: 12.40 s against 12.25 s gives -0.15.
        delta.m_Delta = Seconds(msB - msA);
        comparison.m_Segments.push_back(delta);
    }
    return comparison;
}

// Returns at least one line in every case: a reason, a remark that there is nothing to coach, or
// sentences for the costliest corners with the worst first.
std::vector<wxString> cSessionAnalysis::GetCoach() const
{
    if (m_Corners.empty())
        return {m_CornerStatus};
    const std::size_t measured = static_cast<std::size_t>(std::count_if(
        m_Laps.begin(), m_Laps.end(), [](const sLap& row) { return row.m_Column >= 0; }));
    if (measured < 2)
        return {"The coach compares two laps or more: one lap is its own best everywhere."};
    std::vector<std::size_t> order(m_Corners.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    // A stable sort keeps corners of equal loss in the report's order.
    std::stable_sort(order.begin(), order.end(),
                     [this](std::size_t a, std::size_t b)
                     { return m_Corners[a].m_MeanLoss > m_Corners[b].m_MeanLoss; });
    std::vector<wxString> lines;
    for (std::size_t c : order)
    {
        // Since the losses descend, the first corner below the limit ends the search; the ones
        // after it lose no more.
        if (lines.size() == kCoachCorners || m_Corners[c].m_MeanLoss < kMinCoachLoss)
            break;
        lines.push_back(CoachLine(c));
    }
    if (lines.empty())
        return {"No corner loses time on average: every lap drives them as its best does."};
    return lines;
}

// Words the advice for one corner by setting the other measured laps against its best one and
// reporting the difference that most of them share. It needs corners already computed; the best
// lap was chosen among rows with a column, so its cast is sound.
wxString cSessionAnalysis::CoachLine(std::size_t c) const
{
    const sCorner& corner = m_Corners[c];
    const sLap& bestRow = m_Laps[corner.m_BestLap];
    const cCornerReport::sCornerLap& best =
        m_Report.Get(c, static_cast<std::size_t>(bestRow.m_Column));
    // What the other laps did otherwise than the best one, each kind with the laps it covers.
    struct sEvidence
    {
        std::vector<double> m_Amounts;
        std::vector<double> m_Losses;
    };
    // A lap can add to more than one of these, or to none, so their sizes need not add up to the
    // number of other laps.
    sEvidence earlier, apex, exit;
    std::size_t others = 0;
    const auto unit = [this](float speed) { return cCarState::ToSpeedUnit(speed, m_Mph); };
    for (std::size_t i = 0; i < m_Laps.size(); ++i)
    {
        const sLap& row = m_Laps[i];
        if (row.m_Column < 0 || i == corner.m_BestLap)
            continue;
        ++others;
        const cCornerReport::sCornerLap& cell =
            m_Report.Get(c, static_cast<std::size_t>(row.m_Column));
        const double loss = Seconds(Millis(cell.m_Time) - Millis(best.m_Time));
        const auto note = [loss](sEvidence& evidence, double amount)
        {
            evidence.m_Amounts.push_back(amount);
            evidence.m_Losses.push_back(loss);
        };
        if (cell.m_HasBrake && best.m_HasBrake)
        {
            // Negative when this lap braked at a smaller distance: 310 m against 322 m gives -12,
            // noted as 12 m earlier. Rounding comes before the test, so the limit applies to the
            // figure shown. Later braking is not noted.
            const double shift = std::round(static_cast<double>(cell.m_Brake) - best.m_Brake);
            if (shift <= -kMinBrakeShift)
                note(earlier, -shift);
        }
        // Speeds are converted before they are subtracted, so the limit counts in the unit the
        // sentence shows, mph or km/h.
        const double slower = std::round(unit(best.m_MinSpeed) - unit(cell.m_MinSpeed));
        if (slower >= kMinSpeedShift)
            note(apex, slower);
        const double slowerOut = std::round(unit(best.m_ExitSpeed) - unit(cell.m_ExitSpeed));
        if (slowerOut >= kMinSpeedShift)
            note(exit, slowerOut);
    }
    const wxString best3 =
        wxString::Format("your best %s (lap %d)", corner.m_Name, bestRow.m_Number);
    const wxString speedUnit = m_Mph ? "mph" : "km/h";
    struct sKind
    {
        const sEvidence* m_Evidence;
        wxString m_What; // with %s for the range
    };
    const sKind kinds[] = {
        {&earlier, "braked %s m earlier than in "},
        {&apex, "were %s " + speedUnit + " slower at the apex than in "},
        {&exit, "were %s " + speedUnit + " slower out of it than in "},
    };
    // The kind seen in the most laps wins, and the strict comparison settles ties by the order of
    // the table: braking, then apex, then exit.
    const sKind* chosen = nullptr;
    for (const sKind& kind : kinds)
        if (!kind.m_Evidence->m_Amounts.empty() &&
            (chosen == nullptr ||
             kind.m_Evidence->m_Amounts.size() > chosen->m_Evidence->m_Amounts.size()))
            chosen = &kind;
    // With no shared difference to name, the sentence falls back on the corner's mean loss, an
    // average that includes the best lap itself.
    if (chosen == nullptr)
        return wxString::Format("%s: you lost %.2f s on average against %s", corner.m_Name,
                                corner.m_MeanLoss, best3);
    const std::vector<double>& amounts = chosen->m_Evidence->m_Amounts;
    const auto [low, high] = std::minmax_element(amounts.begin(), amounts.end());
    wxString what = chosen->m_What;
    what.Replace("%s", Range(*low, *high));
    // The loss is averaged over just the laps that show the chosen difference. If 2 of 3 others
    // braked 10 and 24 m earlier and lost 0.1 and 0.2 s, the line says 2 of 3 laps, 10–24 m and
    // 0.15 s.
    return wxString::Format("%s: in %zu of %zu laps you ", corner.m_Name, amounts.size(), others) +
           what + best3 +
           wxString::Format(", losing %.2f s on average", MeanOf(chosen->m_Evidence->m_Losses));
}
