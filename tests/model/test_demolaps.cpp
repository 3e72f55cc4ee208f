// The demo laps as a racer meets them: trackscope-lapgen run as a process into a folder of its
// own, its laps read by the program's reader and judged by the values the program shows.

#include "ctempdir.h"
#include "lapdata/ccarstate.h"
#include "lapdata/clap.h"
#include "model/cmgr.h"

#include <gtest/gtest.h>
#include <wx/dir.h>
#include <wx/filename.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace
{
constexpr int kSamplesPerSecond = 100;

// One lap's values of a channel, in the units the graphs show.
std::vector<float> Channel(const cLap& lap, int type)
{
    std::vector<float> values;
    for (std::size_t i = 0; i < lap.GetStateCount(); ++i)
        values.push_back(lap.GetState(i)->GetValue(type, 0, false));
    return values;
}

// The turns of a trace, ignoring wiggles smaller than the floor: the samples at which it has come
// back by more than the floor from its last highest or lowest value.
std::vector<std::size_t> Turns(const std::vector<float>& values, double floor)
{
    std::vector<std::size_t> turns;
    int direction = 0; // rising, falling, or not yet moved by more than the floor
    double extreme = values.empty() ? 0.0 : values[0];
    for (std::size_t i = 0; i < values.size(); ++i)
    {
        const double v = values[i];
        if ((direction > 0 && v > extreme) || (direction < 0 && v < extreme))
            extreme = v;
        else if (direction >= 0 && extreme - v > floor)
        {
            if (direction > 0)
                turns.push_back(i);
            direction = -1;
            extreme = v;
        }
        else if (direction <= 0 && v - extreme > floor)
        {
            if (direction < 0)
                turns.push_back(i);
            direction = 1;
            extreme = v;
        }
    }
    return turns;
}

// The most turns within any one second.
std::size_t MostTurnsInASecond(const std::vector<std::size_t>& turns)
{
    std::size_t most = 0;
    for (std::size_t first = 0; first < turns.size(); ++first)
    {
        std::size_t last = first;
        while (last < turns.size() && turns[last] < turns[first] + kSamplesPerSecond)
            ++last;
        most = std::max(most, last - first);
    }
    return most;
}

// The slowest sample of each corner: the least speed within three seconds either side, at least
// 15 km/h below the most there, the first of equal ones.
std::vector<std::size_t> CornerMinima(const std::vector<float>& speed)
{
    constexpr std::size_t kReach = 3 * kSamplesPerSecond;
    std::vector<std::size_t> minima;
    for (std::size_t i = kReach; i + kReach < speed.size(); ++i)
    {
        const auto from = speed.begin() + static_cast<long>(i - kReach);
        const auto to = speed.begin() + static_cast<long>(i + kReach + 1);
        if (std::min_element(from, to) == speed.begin() + static_cast<long>(i) &&
            *std::max_element(from, to) - speed[i] > 15.0f)
            minima.push_back(i);
    }
    return minima;
}

// How many samples in a row around sample i stay within tolerance of its speed.
std::size_t StretchNear(const std::vector<float>& speed, std::size_t i, float tolerance)
{
    std::size_t first = i, last = i;
    while (first > 0 && speed[first - 1] < speed[i] + tolerance)
        --first;
    while (last + 1 < speed.size() && speed[last + 1] < speed[i] + tolerance)
        ++last;
    return last - first + 1;
}

// The set-up a lap's header holds, field by field; a per-wheel field is one field.
std::map<std::string, std::vector<float>> SetupFields(const cCar& car)
{
    std::map<std::string, std::vector<float>> fields;
    fields["front anti-roll"] = {car.m_FrontAntiRoll};
    fields["rear anti-roll"] = {car.m_RearAntiRoll};
    fields["final drive"] = {car.m_FinalDrive};
    fields["gears"] = {static_cast<float>(car.m_GearCount)};
    fields["gears"].insert(fields["gears"].end(), std::begin(car.m_GearRatio),
                           std::end(car.m_GearRatio));
    for (int w = 0; w < 4; ++w)
    {
        fields["tyres"].push_back(car.m_TyreType[w]);
        fields["springs"].push_back(car.m_SpringStiffness[w]);
        fields["bump"].push_back(car.m_BumpDamping[w]);
        fields["rebound"].push_back(car.m_ReboundDamping[w]);
        fields["brakes"].push_back(car.m_BrakeStrength[w]);
        fields["ride height"].push_back(car.m_SuspRefLength[w]);
    }
    return fields;
}

// Where the driver began braking for the slowest corner of the lap, metres from the line.
float HairpinBrakingPoint(const cLap& lap)
{
    const std::vector<float> speed = Channel(lap, LOGTYPE_SPEED);
    const std::vector<float> brake = Channel(lap, LOGTYPE_BRAKE);
    std::size_t i =
        static_cast<std::size_t>(std::min_element(speed.begin(), speed.end()) - speed.begin());
    while (i > 0 && brake[i] < 5.0f)
        --i;
    while (i > 0 && brake[i - 1] >= 5.0f)
        --i;
    return lap.GetState(i)->GetDistance();
}

// The generator's whole output, written and read once for all the tests here.
class DemoLaps : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_Dir = std::make_unique<cTempDir>();
        const wxString command =
            wxString::Format("\"%s\" \"%s\" > /dev/null", TSC_LAPGEN, s_Dir->Path());
        ASSERT_EQ(std::system(command.utf8_str()), 0) << command;
        wxArrayString files;
        wxDir::GetAllFiles(s_Dir->Path() + "/raf", &files, "*.raf");
        files.Sort();
        for (const wxString& file : files)
        {
            auto lap = std::make_unique<cLap>(wxFileName(file).GetName());
            lap->Load(file);
            ASSERT_TRUE(lap->IsLoaded()) << file << ": " << lap->GetLoadError();
            s_Laps.push_back(std::move(lap));
        }
    }
    static void TearDownTestSuite()
    {
        s_Laps.clear();
        s_Dir.reset();
    }

    // The driver's name and the lap's number from a name such as "ruiz_lap3".
    static std::pair<wxString, long> DriverAndLap(const cLap& lap)
    {
        long number = 0;
        lap.GetName().AfterLast('p').ToLong(&number);
        return {lap.GetName().BeforeFirst('_'), number};
    }

    static std::unique_ptr<cTempDir> s_Dir;
    static std::vector<std::unique_ptr<cLap>> s_Laps;
};

std::unique_ptr<cTempDir> DemoLaps::s_Dir;
std::vector<std::unique_ptr<cLap>> DemoLaps::s_Laps;
} // namespace

// A session of five laps by each of two drivers on a circuit of its own, which the program takes
// together with its track path; one set-up change per driver, one illegal lap, one driver who
// brakes early for the hairpin in some laps, lap times tenths apart.
TEST_F(DemoLaps, AreASessionOfTwoDriversWithASetupChangeAndAnIllegalLap)
{
    std::vector<wxString> names;
    for (const auto& lap : s_Laps)
        names.push_back(lap->GetName());
    EXPECT_EQ(names, (std::vector<wxString>{"berg_lap1", "berg_lap2", "berg_lap3", "berg_lap4",
                                            "berg_lap5", "ruiz_lap1", "ruiz_lap2", "ruiz_lap3",
                                            "ruiz_lap4", "ruiz_lap5"}));
    ASSERT_EQ(s_Laps.size(), 10u);

    cMgr& mgr = *cMgr::GetMgr();
    for (const auto& lap : s_Laps)
    {
        EXPECT_EQ(lap->GetTrackCode(), "DE1");
        EXPECT_EQ(lap->GetTrackName(), "Demo Circuit");
        auto copy = std::make_unique<cLap>(lap->GetName());
        copy->Load(lap->GetFileName());
        EXPECT_NO_THROW(mgr.AddLap(std::move(copy)));
    }
    EXPECT_EQ(mgr.GetLapCount(), 10u);
    EXPECT_TRUE(wxFileExists(s_Dir->Path() + "/smx/DE1.pth"));
    EXPECT_NE(mgr.GetTrackPath(), nullptr) << "the track path beside the laps was not taken";
    cMgr::DeleteMgr();

    // Each driver's laps in the order driven: the first set-up, then the second, never back.
    std::vector<std::map<std::string, std::vector<float>>> setups;
    std::map<wxString, std::vector<std::size_t>> setupByLap;
    std::map<wxString, std::vector<float>> brakingPoints;
    std::map<wxString, std::vector<int>> lapTimes;
    int illegal = 0;
    for (const auto& lap : s_Laps)
    {
        const auto fields = SetupFields(lap->GetCar());
        auto found = std::find(setups.begin(), setups.end(), fields);
        if (found == setups.end())
            found = setups.insert(setups.end(), fields);
        const wxString driver = DriverAndLap(*lap).first;
        setupByLap[driver].push_back(static_cast<std::size_t>(found - setups.begin()));
        brakingPoints[driver].push_back(HairpinBrakingPoint(*lap));
        lapTimes[driver].push_back(lap->GetLapTime());
        EXPECT_TRUE(lap->GetHlvcStatus() == 1 || lap->GetHlvcStatus() == 2) << lap->GetName();
        illegal += lap->GetHlvcStatus() == 2 ? 1 : 0;
    }
    EXPECT_EQ(illegal, 1) << "laps marked illegal";
    ASSERT_EQ(setups.size(), 2u);
    std::set<std::string> differing;
    for (const auto& [field, values] : setups[0])
        if (setups[1].at(field) != values)
            differing.insert(field);
    EXPECT_GE(differing.size(), 2u);
    EXPECT_LE(differing.size(), 3u);
    for (const auto& [driver, order] : setupByLap)
    {
        SCOPED_TRACE(driver.ToStdString());
        EXPECT_TRUE(std::is_sorted(order.begin(), order.end()));
        EXPECT_NE(order.front(), order.back()) << "no set-up change";
    }

    // Lap times tenths apart, not seconds; no two the same.
    std::set<int> times;
    for (const auto& [driver, ms] : lapTimes)
        times.insert(ms.begin(), ms.end());
    EXPECT_EQ(times.size(), s_Laps.size());
    EXPECT_LT(*times.rbegin() - *times.begin(), 2500);

    // One driver brakes for the hairpin where he always does, the other now and then well before.
    std::vector<float> spreads;
    for (const auto& [driver, points] : brakingPoints)
        spreads.push_back(*std::max_element(points.begin(), points.end()) -
                          *std::min_element(points.begin(), points.end()));
    std::sort(spreads.begin(), spreads.end());
    EXPECT_LT(spreads.front(), 8.0f);
    EXPECT_GT(spreads.back(), 15.0f);
}

// Every lap as a real one looks: the steering within about 20 degrees, more only at hairpin
// speeds; lateral and longitudinal G never swinging back and forth faster than about 2 Hz (each
// swing larger than the derived values' own steps on near-straight stretches); at each corner the
// speed bottoms out over a second or more, not at a point.
TEST_F(DemoLaps, EachLapLooksDriven)
{
    ASSERT_FALSE(s_Laps.empty());
    for (const auto& lap : s_Laps)
    {
        SCOPED_TRACE(lap->GetName().ToStdString());
        const std::vector<float> speed = Channel(*lap, LOGTYPE_SPEED);
        const std::vector<float> steer = Channel(*lap, LOGTYPE_STEER);
        float mostSteer = 0.0f, mostSteerAtSpeed = 0.0f;
        for (std::size_t i = 0; i < steer.size(); ++i)
        {
            mostSteer = std::max(mostSteer, std::fabs(steer[i]));
            if (speed[i] > 50.0f)
                mostSteerAtSpeed = std::max(mostSteerAtSpeed, std::fabs(steer[i]));
        }
        EXPECT_LE(mostSteer, 30.0f);
        EXPECT_LE(mostSteerAtSpeed, 20.0f);
        EXPECT_GE(mostSteer, 5.0f) << "the car hardly steers";

        for (const int type : {LOGTYPE_LATG, LOGTYPE_LONGG})
            EXPECT_LE(MostTurnsInASecond(Turns(Channel(*lap, type), 0.08)), 4u)
                << cCarState::GetLogName(type);

        const std::vector<std::size_t> minima = CornerMinima(speed);
        EXPECT_GE(minima.size(), 6u);
        for (const std::size_t i : minima)
            EXPECT_GE(StretchNear(speed, i, 2.0f), std::size_t{kSamplesPerSecond})
                << "the speed bottoms out at a point at " << lap->GetState(i)->GetDistance()
                << " m";
    }
}
