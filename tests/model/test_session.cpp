/*
 * Runs a session analysis over synthetic laps and compares its figures with values worked out here
 * or taken from the fixture course. Most tests go the same way: Session() writes and loads the six
 * fixture laps, Analyse() computes over them with or without the illegal lap, and the test reads
 * tables, groups, corners, coach lines, ideal lap or CSV from the result. Lap times in
 * milliseconds are kept beside the laps, so expectations in seconds divide by 1000. Indexes count
 * from 0 while lap numbers count from 1, so index 2 is lap 3, the illegal one. The later tests
 * feed bad input and a cancelled run.
 */
#include "lapfixture.h"
#include "loadedlaps.h"
#include "sessionfixture.h"
#include "analysis/csessionanalysis.h"
#include "analysis/csetupgroups.h"
#include "lapdata/ccar.h"
#include "lapdata/clap.h"
#include "model/lapformats.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace
{
using sessionfixture::Laps;
using sessionfixture::sSessionLap;

// googletest builds a new fixture for each test, so lapTimes starts empty and no lap is carried
// over from another test. The tests handle laps as plain pointers and compare them by address, as
// with the owners of ideal segments.
struct SessionTest : testing::Test
{
    const cLap* Load(const cRafWriter& w, const wxString& name) { return laps.Load(w, name); }
    // The fixture's session in the order driven; lapTimes the fixture's own, in ms.
    std::vector<const cLap*> Session()
    {
        std::vector<const cLap*> session;
        for (const sSessionLap& lap : Laps())
        {
            const cRafWriter w = sessionfixture::Write(lap);
            // Appended in step with session, so lapTimes[i] belongs to session[i]. A second call
            // in one test would append another six entries behind the first.
            lapTimes.push_back(w.splits[0]);
            session.push_back(Load(w, lap.m_Name));
        }
        return session;
    }
    // The check is EXPECT_TRUE because the ASSERT macros return without a value and so compile
    // only in functions returning void. A failed Compute is therefore reported, and the test still
    // goes on with the analysis it left.
    cSessionAnalysis Analyse(const std::vector<const cLap*>& session, bool legalOnly)
    {
        cSessionAnalysis analysis;
        cSessionAnalysis::sOptions options;
        options.m_LegalOnly = legalOnly;
        EXPECT_TRUE(analysis.Compute(session, options));
        return analysis;
    }
    // Runs a CSV writer that wants a FILE* against memory instead of a file on disk. The writer
    // comes in as a function pointer, so the session and ideal forms share this one path.
    static std::string Csv(void (*write)(const cSessionAnalysis&, std::FILE*),
                           const cSessionAnalysis& analysis)
    {
        char* text = nullptr;
        std::size_t size = 0;
        std::FILE* out = open_memstream(&text, &size);
        write(analysis, out);
        // The stream sets text and size for certain only once it is flushed or closed, so the
        // close must come before the string is built. The buffer then belongs to the caller, hence
        // the free after the copy.
        std::fclose(out);
        std::string csv(text, size);
        std::free(text);
        return csv;
    }

    cLoadedLaps laps;
    std::vector<int> lapTimes;
};

// No figure may show a number that is not one.
void ExpectNoBadNumber(const std::string& text)
{
    // A plain substring search, so a lap name or label holding one of these letter runs would fail
    // it too. An unusable value has to appear as "invalid", which contains none of them.
    for (const char* bad : {"nan", "inf", "NaN", "Inf"})
        EXPECT_EQ(text.find(bad), std::string::npos) << text;
}

// Standard deviation dividing by n, not n - 1. For two values it is half their difference: 80 and
// 82 give a mean of 81, squares summing to 2, and the root of 2 / 2 = 1. The list must not be
// empty, since both steps divide by its size.
double PopulationSpread(const std::vector<double>& v)
{
    double mean = 0.0;
    for (double x : v)
        mean += x / v.size();
    double squares = 0.0;
    for (double x : v)
        squares += (x - mean) * (x - mean);
    return std::sqrt(squares / v.size());
}

TEST_F(SessionTest, TheLapTableAndSummaryFollowTheLapTimes)
{
    const std::vector<const cLap*> session = Session();
    // The fastest lap is the fifth: a clean T2 and the quickest finish but the sixth's, which
    // loses in T2 what it gains.
    ASSERT_LT(lapTimes[4], lapTimes[5]);
    // The same laps are analysed both ways; the third lap stays in the table either way, and only
    // its part in the figures changes.
    for (bool legalOnly : {false, true})
    {
        SCOPED_TRACE(legalOnly);
        const cSessionAnalysis a = Analyse(session, legalOnly);
        EXPECT_TRUE(a.GetStatus().empty());
        ASSERT_EQ(a.GetLaps().size(), 6u);
        const cSessionAnalysis::sSummary& s = a.GetSummary();
        EXPECT_EQ(s.m_LapCount, 6u);
        EXPECT_EQ(s.m_LegalCount, 5u);
        EXPECT_EQ(s.m_CountedCount, legalOnly ? 5u : 6u);
        EXPECT_EQ(s.m_Fastest, 4);
        // Times in seconds and their lap numbers, paired by position. Skipping the illegal lap
        // leaves a hole in the numbers (1, 2, 4, 5, 6) rather than renumbering, and the trend
        // depends on that.
        std::vector<double> counted, numbers;
        for (std::size_t i = 0; i < 6; ++i)
        {
            const cSessionAnalysis::sLap& row = a.GetLaps()[i];
            EXPECT_EQ(row.m_Number, static_cast<int>(i) + 1);
            EXPECT_EQ(row.m_LapTime, lapTimes[i]);
            EXPECT_EQ(row.m_Validity, i == 2 ? VALIDITY_ILLEGAL : VALIDITY_LEGAL);
            EXPECT_EQ(row.m_Counted, !(legalOnly && i == 2));
            EXPECT_EQ(row.m_HasGap, row.m_Counted);
            if (row.m_HasGap)
            {
                // Measured from lap 5, the fastest in both passes, so its own gap is 0. The gap is
                // a difference of whole milliseconds, which allows the tight tolerance.
                EXPECT_NEAR(row.m_Gap, (lapTimes[i] - lapTimes[4]) / 1000.0, 1e-9);
            }
            EXPECT_EQ(row.m_Group, i < 3 ? 0u : 1u);
            if (row.m_Counted)
            {
                counted.push_back(lapTimes[i] / 1000.0);
                numbers.push_back(static_cast<double>(i + 1));
            }
        }
        // By hand: the best five of the counted laps, their spread, and the least-squares slope.
        std::vector<double> sorted = counted;
        std::sort(sorted.begin(), sorted.end());
        // With legal laps only there are exactly five, so this is the mean of them all; with six
        // counted, sorting drops the slowest.
        double bestFive = 0.0;
        for (std::size_t i = 0; i < 5; ++i)
            bestFive += sorted[i] / 5.0;
        EXPECT_NEAR(s.m_BestMean, bestFive, 1e-9);
        EXPECT_EQ(s.m_BestMeanCount, 5u);
        EXPECT_NEAR(s.m_Spread, PopulationSpread(counted), 1e-9);
        double mx = 0.0, my = 0.0;
        for (std::size_t i = 0; i < counted.size(); ++i)
            mx += numbers[i] / counted.size(), my += counted[i] / counted.size();
        // The slope is the sum of products over the sum of squared lap-number offsets. For laps 1,
        // 2, 4, 5 and 6 the mean number is 3.6 and sxx is 17.2; for all six laps they are 3.5 and
        // 17.5.
        double sxy = 0.0, sxx = 0.0;
        for (std::size_t i = 0; i < counted.size(); ++i)
            sxy += (numbers[i] - mx) * (counted[i] - my),
                sxx += (numbers[i] - mx) * (numbers[i] - mx);
        EXPECT_NEAR(s.m_Trend, sxy / sxx, 1e-9);
        // The finish gets quicker lap by lap: getting faster.
        EXPECT_LT(s.m_Trend, 0.0);
        // A least-squares line passes through the point of the means, which ties the intercept to
        // the slope already checked.
        EXPECT_NEAR(s.m_TrendIntercept + s.m_Trend * mx, my, 1e-9);
    }
}

TEST_F(SessionTest, TheRollingMeanIsOfTheLastFiveCountedLaps)
{
    const cSessionAnalysis a = Analyse(Session(), true);
    double mean = 0.0;
    EXPECT_FALSE(a.GetRollingMean(2, mean)) << "the illegal lap has none";
    // Only two laps have been counted by lap 2, so the mean is of those two instead of being
    // withheld until there are five. Dividing by 2000 takes the mean and turns milliseconds into
    // seconds at once.
    ASSERT_TRUE(a.GetRollingMean(1, mean));
    EXPECT_NEAR(mean, (lapTimes[0] + lapTimes[1]) / 2000.0, 1e-9);
    // Lap 6: laps 1, 2, 4, 5 and 6, the illegal third passed over.
    ASSERT_TRUE(a.GetRollingMean(5, mean));
    EXPECT_NEAR(
        mean, (lapTimes[0] + lapTimes[1] + lapTimes[3] + lapTimes[4] + lapTimes[5]) / 5000.0, 1e-9);
}

TEST_F(SessionTest, SetupsFormTwoGroupsThatDifferInTheSpringsAndTheFinalDrive)
{
    const cSessionAnalysis a = Analyse(Session(), true);
    ASSERT_EQ(a.GetGroups().size(), 2u);
    const cSessionAnalysis::sGroup& groupA = a.GetGroups()[0];
    const cSessionAnalysis::sGroup& groupB = a.GetGroups()[1];
    EXPECT_EQ(groupA.m_Name, "A");
    EXPECT_EQ(groupB.m_Name, "B");
    EXPECT_EQ(groupA.m_Laps, (std::vector<std::size_t>{0, 1, 2}));
    EXPECT_EQ(groupB.m_Laps, (std::vector<std::size_t>{3, 4, 5}));
    // Legal laps only: the illegal third is in A but not in its figures.
    EXPECT_EQ(groupA.m_Fastest, 0);
    EXPECT_EQ(groupB.m_Fastest, 4);
    // Fewer than five counted laps: the mean is taken over what there is, and the count says how
    // many that was.
    EXPECT_EQ(groupA.m_BestMeanCount, 2u);
    EXPECT_NEAR(groupA.m_BestMean, (lapTimes[0] + lapTimes[1]) / 2000.0, 1e-9);
    // The population spread of two laps is half their difference, hence 2000 and not 1000.
    EXPECT_NEAR(groupA.m_Spread, std::fabs(lapTimes[0] - lapTimes[1]) / 2000.0, 1e-9);
    EXPECT_NEAR(groupB.m_BestMean, (lapTimes[3] + lapTimes[4] + lapTimes[5]) / 3000.0, 1e-9);

    // Neither 9 is a valid group index here, so a call that returned true without setting its
    // outputs would be caught below.
    std::size_t from = 9, to = 9;
    ASSERT_TRUE(a.GetDefaultComparison(from, to));
    EXPECT_EQ(from, 0u);
    EXPECT_EQ(to, 1u);
    const cSessionAnalysis::sComparison c = a.Compare(from, to);
    std::vector<std::string> changes;
    for (const cSetupGroups::sChange& change : c.m_Changes)
        changes.push_back(std::string(change.GetText().utf8_str()));
    // The list is compared whole, so the order of the changes counts, and so does the absence of
    // any other difference.
    EXPECT_EQ(changes, (std::vector<std::string>{"Final drive 4.20 \xe2\x86\x92 4.45",
                                                 "Front spring 62.0 \xe2\x86\x92 66.0"}));
    // Their fastest laps, the first and the fifth, differ only on the finish straight: 45 and
    // 47 m/s after the last trap.
    ASSERT_EQ(c.m_Segments.size(), 4u);
    for (std::size_t s = 0; s < 3; ++s)
        EXPECT_NEAR(c.m_Segments[s].m_Delta, 0.0, 0.0015) << c.m_Segments[s].m_Name;
    EXPECT_EQ(c.m_Segments[3].m_Name, "Finish");
    // The three segments before it are level, so the whole difference between the two lap times
    // has to turn up in this one.
    EXPECT_NEAR(c.m_Segments[3].m_Delta, (lapTimes[4] - lapTimes[0]) / 1000.0, 0.002);
}

TEST_F(SessionTest, OneWheelChangedAloneIsNamedByItsWheel)
{
    cCar a, b;
    // Gear 2 is index 1, so two gears are needed for the ratio changed below to be one the cars
    // have.
    a.m_GearCount = b.m_GearCount = 2;
    b.m_BrakeStrength[3] = 1200.0f;
    // Both front wheels change alike, so they are reported as one "Front" line, while the single
    // brake at index 3 is named by its own wheel.
    b.m_SuspRefLength[0] = b.m_SuspRefLength[1] = 0.125f;
    b.m_GearRatio[1] = std::numeric_limits<float>::quiet_NaN();
    std::vector<std::string> changes;
    for (const cSetupGroups::sChange& change : cSetupGroups::Changes(a, b))
        changes.push_back(std::string(change.GetText().utf8_str()));
    EXPECT_EQ(changes, (std::vector<std::string>{"Gear 2 0.00 \xe2\x86\x92 invalid",
                                                 "Front ride height 0.000 \xe2\x86\x92 0.125",
                                                 "Rear right brake strength 0 \xe2\x86\x92 1200"}));
    EXPECT_FALSE(cSetupGroups::IsSameSetup(a, b));
    // A value that is not a number is the same set-up as itself.
    cCar c = b;
    // NaN compares unequal to itself, so a plain == on the values would put two laps with the same
    // damaged set-up into different groups.
    EXPECT_TRUE(cSetupGroups::IsSameSetup(b, c));
    const std::vector<bool> parts = cSetupGroups::DifferingParts(a, b);
    EXPECT_TRUE(parts[cSetupGroups::SETUPPART_GEARS]);
    EXPECT_TRUE(parts[cSetupGroups::SETUPPART_RIDEHEIGHT]);
    EXPECT_TRUE(parts[cSetupGroups::SETUPPART_BRAKES]);
    EXPECT_FALSE(parts[cSetupGroups::SETUPPART_SPRINGS]);
    EXPECT_EQ(cSetupGroups::GroupName(0), "A");
    EXPECT_EQ(cSetupGroups::GroupName(25), "Z");
    // After Z the names go on with two letters, so a session with more than 26 set-ups still gets
    // distinct names.
    EXPECT_EQ(cSetupGroups::GroupName(26), "AA");
}

TEST_F(SessionTest, ConsistencyAndTheCoachFindTheEarlyBrakingInT2)
{
    const cSessionAnalysis a = Analyse(Session(), true);
    ASSERT_EQ(a.GetCorners().size(), 3u) << a.GetCornerStatus();
    const cSessionAnalysis::sCorner& t2 = a.GetCorners()[1];
    EXPECT_EQ(t2.m_Name, "T2");
    EXPECT_EQ(t2.m_Laps, 5u);
    // The clean laps drive T2 alike; the first of them owns it.
    EXPECT_EQ(t2.m_BestLap, 0u);
    // The slow laps lose through T2's segment (from T1's end to T2's) what the course's speeds
    // say.
    const float start = a.GetReport().GetCorners()[0].m_End;
    const float end = a.GetReport().GetCorners()[1].m_End;
    const double loss = sessionfixture::TimeTo(sessionfixture::Course(true, 45.0), start, end) -
                        sessionfixture::TimeTo(sessionfixture::Course(false, 45.0), start, end);
    // Keeps the checks below meaningful: with a loss near the tolerances of a few milliseconds
    // they would pass whatever the analysis did.
    ASSERT_GT(loss, 0.1);
    // The mean is over all five counted laps, the three clean ones adding nothing: two laps losing
    // the same time give 0.4 of that loss.
    EXPECT_NEAR(t2.m_MeanLoss, 2.0 * loss / 5.0, 0.003);
    EXPECT_NEAR(t2.m_Mean - t2.m_Best, t2.m_MeanLoss, 1e-9);
    // Two of five laps brake 20 m early: a spread of 20 * sqrt(2/5 * 3/5).
    ASSERT_TRUE(t2.m_HasBrakeSpread);
    // When a share p of the laps differs by d from the rest, the population spread is d * sqrt(p *
    // (1 - p)). With p = 0.4 that is 0.49 * d: about 9.8 m for the 20 m here, and about 0.98 m/s
    // for the apex speed below.
    EXPECT_NEAR(t2.m_BrakeSpread, 20.0 * std::sqrt(0.4 * 0.6), 0.3);
    // And are 2 m/s slower at the apex.
    EXPECT_NEAR(t2.m_MinSpeedSpread, 2.0 * std::sqrt(0.4 * 0.6), 0.05);
    EXPECT_NEAR(t2.m_Spread, loss * std::sqrt(0.4 * 0.6), 0.003);

    const std::vector<wxString> coach = a.GetCoach();
    ASSERT_FALSE(coach.empty());
    // The coach counts differently from the table: the best lap is not set against itself, so it
    // says 2 of 4 and not 2 of 5, and the average loss is over the two early laps alone, not
    // spread over the others.
    const wxString expected = "T2: in 2 of 4 laps you braked 20 m earlier than in your best T2 "
                              "(lap 1), losing " +
                              wxString::Format("%.2f", loss) + " s on average";
    EXPECT_EQ(coach.front(), expected);
    // T2 loses most, and T1, which every lap drives alike, is not named.
    for (const wxString& line : coach)
        EXPECT_FALSE(line.StartsWith("T1:")) << line;
}

TEST_F(SessionTest, TheIdealLapIsTheBestOfEachSegmentAndFollowsItsOwners)
{
    const std::vector<const cLap*> session = Session();
    const cSessionAnalysis a = Analyse(session, true);
    const cIdealLap& ideal = a.GetIdeal();
    ASSERT_FALSE(ideal.IsEmpty());
    // The lap that drives every segment best: T2 clean and the sixth lap's finish.
    const cRafWriter best = sessionfixture::Course(false, 47.5).Drive();
    const cLap* bestLap = Load(best, "best");
    EXPECT_NEAR(ideal.GetTime(), best.splits[0] / 1000.0, 0.002);
    const cSessionAnalysis::sSummary& s = a.GetSummary();
    ASSERT_TRUE(s.m_HasIdeal);
    EXPECT_NEAR(s.m_IdealGap, (best.splits[0] - lapTimes[4]) / 1000.0, 0.002);
    // The gap is ideal minus fastest lap, so it is negative when the best segments come from
    // different laps.
    EXPECT_LT(s.m_IdealGap, 0.0);
    const std::vector<cIdealLap::sSegment>& segments = ideal.GetSegments();
    ASSERT_EQ(segments.size(), 4u);
    EXPECT_EQ(segments[1].m_Owner, session[0]);
    EXPECT_EQ(segments[3].m_Name, "Finish");
    EXPECT_EQ(segments[3].m_Owner, session[5]);
    // Its time along the lap is that lap's, and continuous where one owner hands over to the
    // next.
    for (float d = 0.0f; d < 2170.0f; d += 37.0f)
        EXPECT_NEAR(ideal.TimeAt(d), bestLap->TimeAt(d), 0.003) << d;
    double sum = 0.0;
    for (const cIdealLap::sSegment& segment : segments)
    {
        sum += segment.m_Time;
        EXPECT_NEAR(ideal.TimeAt(segment.m_End), sum, 1e-9) << segment.m_Name;
        // One float step to either side of a join, where the owner changes. A time taken from the
        // new owner without carrying over the sum so far would jump here. The second argument of
        // nextafter only gives the direction.
        EXPECT_NEAR(ideal.TimeAt(std::nextafter(segment.m_End, 0.0f)), sum, 0.001);
        EXPECT_NEAR(ideal.TimeAt(std::nextafter(segment.m_End, 1e9f)), sum, 0.001);
    }
    // Lap minus ideal, so a slower lap has a positive delta. Near the end of the track it is close
    // to the whole difference in lap time.
    EXPECT_NEAR(ideal.DeltaAt(*session[0], 2170.0f), (lapTimes[0] - best.splits[0]) / 1000.0,
                0.003);
    EXPECT_TRUE(std::isfinite(ideal.TimeAt(-50.0f)));
    EXPECT_TRUE(std::isfinite(ideal.TimeAt(1e9f)));
    // NaN has no place on the track and fails every ordered comparison, so it has a fixed answer
    // of 0 and does not spread into the result.
    EXPECT_EQ(ideal.TimeAt(std::numeric_limits<float>::quiet_NaN()), 0.0);
}

TEST_F(SessionTest, WithIllegalLapsCountedTheIllegalFastestOwnsTheFigures)
{
    // The illegal lap made the fastest: counted, it takes the gaps and the ideal lap's finish.
    std::vector<sSessionLap> laps = Laps();
    // Faster than the sixth lap's 47.5 m/s, which otherwise has the best finish. The laps are
    // loaded by hand below because Session() takes the fixture unchanged.
    laps[2].m_FinishSpeed = 49.0;
    std::vector<const cLap*> session;
    for (const sSessionLap& lap : laps)
        session.push_back(Load(sessionfixture::Write(lap), lap.m_Name));
    const cSessionAnalysis all = Analyse(session, false);
    EXPECT_EQ(all.GetSummary().m_Fastest, 2);
    EXPECT_EQ(all.GetIdeal().GetSegments().back().m_Owner, session[2]);
    // Zero is allowed: if the fastest lap owned each segment, the ideal lap would be that lap.
    EXPECT_LE(all.GetSummary().m_IdealGap, 0.0);
    const cSessionAnalysis legal = Analyse(session, true);
    EXPECT_EQ(legal.GetSummary().m_Fastest, 4);
    EXPECT_EQ(legal.GetIdeal().GetSegments().back().m_Owner, session[5]);
    EXPECT_FALSE(legal.GetLaps()[2].m_HasGap);
}

TEST_F(SessionTest, TheCsvFormsGiveEveryRowAndNoBadNumber)
{
    const cSessionAnalysis a = Analyse(Session(), true);
    const std::string laps = Csv(&WriteSessionCsv, a);
    EXPECT_EQ(laps.substr(0, laps.find('\n')),
              "lap,player,lap_time_s,gap_s,validity,setup,s1_s,s2_s,s3_s,s4_s");
    // One sector: the lap itself. The illegal lap has no gap.
    char row[128];
    // The leading line break ties the match to the start of a row. The empty field after the lap
    // time is the missing gap, and the empty ones at the end are sectors 2 to 4, so the columns
    // stay in line with the header.
    std::snprintf(row, sizeof row, "\ns3,Driver,%.3f,,illegal,A,%.3f,,,\n", lapTimes[2] / 1000.0,
                  lapTimes[2] / 1000.0);
    EXPECT_NE(laps.find(row), std::string::npos) << laps;
    std::snprintf(row, sizeof row, "\ns5,Driver,%.3f,0.000,legal,B,", lapTimes[4] / 1000.0);
    EXPECT_NE(laps.find(row), std::string::npos) << laps;
    const std::string ideal = Csv(&WriteIdealCsv, a);
    EXPECT_EQ(ideal.substr(0, ideal.find('\n')), "segment,start_m,end_m,time_s,lap");
    // The closing row covers the whole track and leaves the lap column empty, as its time is put
    // together from several laps.
    std::snprintf(row, sizeof row, "\nideal,0.0,2170.6,%.3f,\n", a.GetIdeal().GetTime());
    EXPECT_NE(ideal.find(row), std::string::npos) << ideal;
    EXPECT_NE(ideal.find("\nFinish,"), std::string::npos);
    EXPECT_NE(ideal.find(",s6\nideal"), std::string::npos) << ideal;
    for (const std::string& csv : {laps, ideal})
        ExpectNoBadNumber(csv);
}

// The session's bad input: a clear status, figures left out rather than made up, and no text
// that shows a number that is not one.
TEST_F(SessionTest, BadSessionsSayWhyAndShowNoBadNumber)
{
    // A lap with no corner to find. 300 samples give a track length of 300 * 0.2 + 5 = 65 m. Of
    // the hlvc values used below, only 1 counts as legal; 0 and 2 are both left out when legal
    // laps alone count.
    const auto straight = [](int samples, unsigned char hlvc, int lapTime)
    {
        cRafWriter w = lapfixture::Straight(samples);
        w.trackLength = samples * 0.2f + 5.0f;
        w.hlvc = hlvc;
        w.splits[0] = lapTime;
        return w;
    };
    std::vector<cRafWriter> many;
    // Every ninth lap from the first is not legal: n = 0, 9, ... 198, which makes 23 and leaves
    // 177 counted. The last lap, n = 199, is legal and at 2801 ms the quickest.
    for (int n = 0; n < 200; ++n)
        many.push_back(straight(300, n % 9 == 0 ? 2 : 1, 3000 - n));
    // Three kinds of bad set-up value: not a number, finite but near the top of a float, and
    // infinite. The lap time is sound, so the lap still counts and its set-up gets compared.
    cRafWriter hostile = straight(300, 1, 3000);
    hostile.frontAntiRoll = std::numeric_limits<float>::quiet_NaN();
    hostile.finalDrive = 3e38f;
    hostile.wheelHeaders[0].springStiffness = -std::numeric_limits<float>::infinity();
    struct sCase
    {
        const char* name;
        std::vector<cRafWriter> laps;
        bool legalOnly;
        const char* status;
        const char* cornerStatus; // the start of it
    };
    const sCase cases[] = {
        {"none", {}, false, "No laps loaded.", "No laps loaded."},
        {"untimed",
         {straight(300, 1, 0), straight(300, 1, -5)},
         false,
         "No lap has a lap time: there is nothing to compare.",
         "No lap has a lap time"},
        {"no legal",
         {straight(300, 2, 3000), straight(300, 0, 3100)},
         true,
         "No legal lap: switch \"Legal laps only\" off to count the others.",
         "No legal lap"},
        {"no corners",
         {straight(300, 1, 3000), straight(300, 1, 2900)},
         false,
         "",
         "No corners found"},
        {"one lap", {straight(300, 1, 3000)}, false, "", "No corners found"},
        {"hostile set-up", {hostile, straight(300, 1, 3100)}, false, "", "No corners found"},
        {"two hundred laps", many, true, "", "No corners found"},
    };
    for (const sCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::vector<const cLap*> session;
        for (std::size_t i = 0; i < c.laps.size(); ++i)
            session.push_back(Load(c.laps[i], wxString::Format("%s%zu", c.name, i)));
        const cSessionAnalysis a = Analyse(session, c.legalOnly);
        EXPECT_EQ(a.GetStatus(), c.status);
        EXPECT_TRUE(a.GetCornerStatus().StartsWith(c.cornerStatus)) << a.GetCornerStatus();
        EXPECT_TRUE(a.GetIdeal().IsEmpty());
        ASSERT_EQ(a.GetCoach().size(), 1u);
        // Without corners there is nothing to coach, so the single line repeats the reason instead
        // of leaving the list empty.
        EXPECT_EQ(a.GetCoach().front(), a.GetCornerStatus());
        std::string all = Csv(&WriteSessionCsv, a) + Csv(&WriteIdealCsv, a);
        for (const cSessionAnalysis::sGroup& g : a.GetGroups())
            all += std::string(g.m_Name.utf8_str());
        // Compare(0, 1) needs both groups to exist. Cases whose laps share one set-up skip this,
        // and the hostile set-up reaches it.
        if (a.GetGroups().size() == 2)
            for (const cSetupGroups::sChange& change : a.Compare(0, 1).m_Changes)
                all += std::string(change.GetText().utf8_str()) + "\n";
        ExpectNoBadNumber(all);
        if (std::string(c.name) == "two hundred laps")
        {
            // One millisecond quicker each lap: a trend of -0.001 s a lap, the last the fastest.
            EXPECT_NEAR(a.GetSummary().m_Trend, -0.001, 1e-9);
            EXPECT_EQ(a.GetSummary().m_Fastest, 199);
            EXPECT_EQ(a.GetSummary().m_CountedCount, 200u - 23u);
        }
        if (std::string(c.name) == "hostile set-up")
        {
            EXPECT_NE(all.find("Front anti-roll invalid"), std::string::npos) << all;
        }
    }
}

TEST_F(SessionTest, ACancelledAnalysisSaysSo)
{
    const std::vector<const cLap*> session = Session();
    cSessionAnalysis a;
    // The callback returns false to stop the run, and Compute reports that by returning false.
    // Compute is called directly because Analyse() expects it to succeed.
    EXPECT_FALSE(a.Compute(session, {}, [] { return false; }));
}
} // namespace
