#include "ctempdir.h"
#include "lapfixture.h"
#include "lapdata/cblockpool.h"
#include "lapdata/ccar.h"
#include "lapdata/ccarstate.h"
#include "lapdata/ccarstatearray.h"
#include "lapdata/clap.h"
#include "util/cassertreport.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstdint>
#include <cstring>
#include <memory>
#include <set>
#include <stdexcept>
#include <vector>

#ifdef __linux__
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace
{
constexpr double kPi = 3.14159265358979323846;

struct CarStateTest : testing::Test
{
    CarStateTest()
    {
        for (int w = 0; w < 4; ++w)
        {
            car.m_WheelLatPos[w] = (w % 2) ? 0.75f : -0.75f;
            car.m_TyreRadius[w] = 0.3f;
            car.m_SuspRefLength[w] = 0.2f;
        }
    }
    ~CarStateTest() override { cCarState::s_SpeedInMph = false; }

    // A sample at (x, y) heading along (hx, hy) at the given time and speed. The heading and its
    // right, the heading turned clockwise, are unit vectors in a file's units of 1/32767.
    cCarState At(float x, float y, float hx, float hy, float time, float speed) const
    {
        cCarState s(&car);
        s.m_Position = cVector(x, y, 0);
        const double length = std::hypot(hx, hy);
        const auto unit = [&](double c)
        { return static_cast<std::int16_t>(std::lround(c / length * 32767)); };
        s.m_Fwd = cFileDirection(unit(hx), unit(hy), 0);
        s.m_Right = cFileDirection(unit(hy), unit(-hx), 0);
        s.m_TimeInLap = time;
        s.m_Speed = speed;
        return s;
    }

    cCar car;
};
} // namespace

TEST_F(CarStateTest, ConvertsEveryChannelToItsDisplayUnit)
{
    cCarState s(&car);
    s.m_Speed = 100.0f / 3.6f;
    s.m_TimeInLap = 12.5f;
    s.m_EngineSpeed = static_cast<float>(2 * kPi * 100); // 6000 rpm
    s.m_Steer = static_cast<float>(kPi / 2);
    s.m_Throttle = 0.25f;
    s.m_Brake = 0.5f;
    s.m_Clutch = 1.0f;
    s.m_LongAccel = 9.80665f;
    s.m_LatAccel = 0.0f;
    s.m_SlipAngle = static_cast<float>(-kPi / 4);
    for (int w = 0; w < 4; ++w)
    {
        s.m_Camber[w] = static_cast<float>(kPi / 180 * (w + 1));
        s.m_SuspDeflection[w] = 0.05f;
        s.m_TyreLoad[w] = 1000.0f * (w + 1);
        s.m_VertSpeed[w] = 0.002f;
    }

    EXPECT_NEAR(s.GetValue(LOGTYPE_SPEED, 0), 100.0f, 1e-4);
    EXPECT_FLOAT_EQ(s.GetValue(LOGTYPE_TIME, 0), 12.5f);
    EXPECT_NEAR(s.GetValue(LOGTYPE_RPM, 0), 6000.0f, 1e-2);
    EXPECT_NEAR(s.GetValue(LOGTYPE_STEER, 0), 90.0f, 1e-4);
    EXPECT_FLOAT_EQ(s.GetValue(LOGTYPE_THROTTLE, 0), 25.0f);
    EXPECT_FLOAT_EQ(s.GetValue(LOGTYPE_BRAKE, 0), 50.0f);
    EXPECT_FLOAT_EQ(s.GetValue(LOGTYPE_CLUTCH, 0), 100.0f);
    EXPECT_NEAR(s.GetValue(LOGTYPE_LONGG, 0), 1.0f, 1e-6);
    EXPECT_NEAR(s.GetValue(LOGTYPE_TOTALG, 0), 1.0f, 1e-6);
    EXPECT_NEAR(s.GetValue(LOGTYPE_SLIPANGLE, 0), -45.0f, 1e-4);
    EXPECT_NEAR(s.GetValue(LOGTYPE_CAMBER, WHEELTYPE_RR), 4.0f, 1e-5);
    EXPECT_NEAR(s.GetValue(LOGTYPE_SUSPTRAVEL, WHEELTYPE_FL), 150.0f, 1e-3);
    EXPECT_NEAR(s.GetValue(LOGTYPE_VERTSPEED, WHEELTYPE_FR), 2.0f, 1e-5);

    cCarState::s_SpeedInMph = true;
    EXPECT_NEAR(s.GetValue(LOGTYPE_SPEED, 0), 100.0f * 0.6215040397762585f, 1e-4);
}

TEST_F(CarStateTest, GearByteShowsOneLower)
{
    cCarState s(&car);
    const struct
    {
        signed char byte;
        float shown;
    } cases[] = {{0, -1.0f}, {1, 0.0f}, {2, 1.0f}, {7, 6.0f}};
    for (const auto& c : cases)
    {
        s.m_Gear = c.byte;
        EXPECT_EQ(s.GetValue(LOGTYPE_GEAR, 0), c.shown);
    }
}

TEST_F(CarStateTest, CombinesWheelsAsTheSelectorSays)
{
    cCarState s(&car);
    const float load[4] = {1000, 3000, 2000, 6000};
    for (int w = 0; w < 4; ++w)
        s.m_TyreLoad[w] = load[w];
    const struct
    {
        int selector;
        float value;
    } cases[] = {
        {WHEELTYPE_FL, 1000},  {WHEELTYPE_FR, 3000},  {WHEELTYPE_RL, 2000},  {WHEELTYPE_RR, 6000},
        {WHEELTYPE_AV, 3000},  {WHEELTYPE_AVF, 2000}, {WHEELTYPE_AVR, 4000}, {WHEELTYPE_MIN, 1000},
        {WHEELTYPE_MIF, 1000}, {WHEELTYPE_MIR, 2000}, {WHEELTYPE_MAX, 6000}, {WHEELTYPE_MAF, 3000},
        {WHEELTYPE_MAR, 6000},
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(s.GetValue(LOGTYPE_TYRELOAD, c.selector), c.value) << c.selector;

    // A channel that is not per wheel is the same under every selector.
    s.m_Throttle = 0.4f;
    EXPECT_FLOAT_EQ(s.GetValue(LOGTYPE_THROTTLE, WHEELTYPE_MIF), 40.0f);
}

// Many samples of one channel read at once are what GetValue gives sample by sample, bit for bit:
// every channel at every wheel and combination of wheels, in either speed unit, on a lap whose
// channels all change from sample to sample.
TEST(CarStateSeries, ReadingManySamplesGivesWhatGetValueGivesForEveryChannelAndWheel)
{
    cTempDir dir;
    const wxString path = dir.File("varied.raf");
    ASSERT_TRUE(lapfixture::Varied(300).Write(path));
    cLap lap("varied");
    lap.Load(path);
    ASSERT_TRUE(lap.IsLoaded()) << lap.GetLoadError();
    std::vector<const cCarState*> samples;
    for (std::size_t i = 0; i < lap.GetStateCount(); ++i)
        samples.push_back(lap.GetState(i));
    std::vector<double> values(samples.size());
    for (const bool mph : {false, true})
    {
        cCarState::s_SpeedInMph = mph;
        for (int type = LOGTYPE_FIRST; type < LOGTYPE_LAST; ++type)
            for (int wheel = 0; wheel < WHEELTYPE_LAST; ++wheel)
            {
                cCarState::GetValues(type, wheel, mph, samples.data(), samples.size(),
                                     values.data());
                std::set<float> distinct;
                for (std::size_t i = 0; i < samples.size(); ++i)
                {
                    const float one = samples[i]->GetValue(type, wheel);
                    const float many = static_cast<float>(values[i]);
                    ASSERT_EQ(std::memcmp(&one, &many, sizeof one), 0)
                        << cCarState::GetLogCode(type) << "_" << cCarState::GetWheelCode(wheel)
                        << (mph ? " mph" : " km/h") << " sample " << i << ": " << one
                        << " one at a time, " << many << " at once";
                    EXPECT_EQ(samples[i]->GetValue(type, wheel, mph), one);
                    distinct.insert(one);
                }
                // A channel that stayed the same would prove nothing.
                EXPECT_GT(distinct.size(), 2u) << cCarState::GetLogCode(type);
            }
    }
    cCarState::s_SpeedInMph = false;
}

TEST_F(CarStateTest, OutOfRangeChannelOrSelectorAssertsAndGivesZero)
{
    cCarState s(&car);
    cAssertReport::cCapture capture;
    EXPECT_EQ(s.GetValue(LOGTYPE_LAST, 0), 0.0f);
    EXPECT_TRUE(capture.Fired("wxAssertFailure"));
    capture.Clear();
    EXPECT_EQ(s.GetValue(LOGTYPE_SPEED, WHEELTYPE_LAST), 0.0f);
    EXPECT_TRUE(capture.Fired("wxAssertFailure"));
    capture.Clear();
    const cCarState* const samples[] = {&s, &s};
    double values[] = {1.0, 1.0};
    cCarState::GetValues(LOGTYPE_LAST, 0, false, samples, 2, values);
    EXPECT_EQ(values[0], 0.0);
    EXPECT_EQ(values[1], 0.0);
    EXPECT_TRUE(capture.Fired("wxAssertFailure"));
    capture.Clear();
    EXPECT_EQ(cCarState::GetLogName(LOGTYPE_LAST), "");
    EXPECT_TRUE(capture.Fired("type < LOGTYPE_LAST"));
}

TEST_F(CarStateTest, NamesCodesAndPredicates)
{
    EXPECT_EQ(cCarState::GetLogName(LOGTYPE_SUSPTRAVEL), "Suspension travel remaining");
    EXPECT_EQ(cCarState::GetLogCode(LOGTYPE_VERTSPEED), "vws");
    EXPECT_EQ(cCarState::GetWheelName(WHEELTYPE_MIF), "Min Front");
    EXPECT_EQ(cCarState::GetWheelCode(WHEELTYPE_MAR), "mar");
    EXPECT_EQ(cCarState::FindLogCode("SPD"), LOGTYPE_SPEED);
    EXPECT_EQ(cCarState::FindLogCode("xyz"), -1);
    EXPECT_EQ(cCarState::FindLogName("lateral g"), LOGTYPE_LATG);
    EXPECT_EQ(cCarState::FindWheelCode("AVR"), WHEELTYPE_AVR);
    EXPECT_EQ(cCarState::FindWheelName("rear right"), WHEELTYPE_RR);

    int perWheel = 0, zeroLine = 0;
    for (int t = LOGTYPE_FIRST; t < LOGTYPE_LAST; ++t)
    {
        perWheel += cCarState::IsPerWheel(t);
        zeroLine += cCarState::HasZeroLine(t);
        EXPECT_EQ(cCarState::IsStepped(t), t == LOGTYPE_GEAR);
    }
    EXPECT_EQ(perWheel, 8);
    EXPECT_EQ(zeroLine, 11);
    EXPECT_TRUE(cCarState::IsPerWheel(LOGTYPE_SLIPRATIO));
    EXPECT_FALSE(cCarState::HasZeroLine(LOGTYPE_TOTALG));
}

TEST_F(CarStateTest, StraightHasNoRadiusAndOnlyTangentialAcceleration)
{
    // Speeding up from 10 to 12 m/s over 0.1 s while driving straight along +y.
    const cCarState prev = At(0, 0, 0, 1, 1.0f, 10.0f);
    cCarState self = At(0, 1.1f, 0, 1, 1.05f, 11.0f);
    const cCarState next = At(0, 2.2f, 0, 1, 1.1f, 12.0f);
    for (int w = 0; w < 4; ++w)
        self.m_AngularSpeed[w] = 11.0f / 0.3f * 1.1f;
    self.ComputeDerived(prev, next);
    EXPECT_EQ(self.m_Radius, 0.0f);
    EXPECT_NEAR(self.m_LongAccel, 20.0f, 1e-3);
    EXPECT_NEAR(self.m_LatAccel, 0.0f, 1e-4);
    EXPECT_NEAR(self.m_SlipAngle, 0.0f, 1e-6);
    // With no radius the slip ratio comes from the car's own speed.
    for (int w = 0; w < 4; ++w)
        EXPECT_NEAR(self.GetValue(LOGTYPE_SLIPRATIO, w), 0.1f, 1e-5);
}

TEST_F(CarStateTest, RadiusIsNegativeInALeftBendAndPositiveInARightBend)
{
    const float r = 50.0f;
    for (const bool left : {true, false})
    {
        const double sign = left ? 1.0 : -1.0;
        auto on = [&](double a, float time)
        {
            return At(static_cast<float>(r * std::cos(a)), static_cast<float>(r * std::sin(a)),
                      static_cast<float>(-std::sin(a) * sign),
                      static_cast<float>(std::cos(a) * sign), time, 20.0f);
        };
        const cCarState prev = on(-sign * 0.1, 0.0f);
        cCarState self = on(0.0, 0.25f);
        const cCarState next = on(sign * 0.1, 0.5f);
        self.ComputeDerived(prev, next);
        EXPECT_NEAR(self.m_Radius, left ? -r : r, 0.05f) << left;
        // 20 m/s on a 50 m circle: 8 m/s² towards the centre, which is on the left in a left bend.
        EXPECT_NEAR(self.m_LatAccel, left ? -8.0f : 8.0f, 0.05f) << left;
        EXPECT_NEAR(self.m_LongAccel, 0.0f, 0.05f) << left;
        // The inner wheels cover less ground: at equal wheel speeds they show more slip.
        for (int w = 0; w < 4; ++w)
            self.m_AngularSpeed[w] = 20.0f / 0.3f;
        const float fl = self.GetValue(LOGTYPE_SLIPRATIO, WHEELTYPE_FL);
        const float fr = self.GetValue(LOGTYPE_SLIPRATIO, WHEELTYPE_FR);
        EXPECT_GT(left ? fl : fr, left ? fr : fl) << left;
    }
}

TEST_F(CarStateTest, SlipAngleWrapsOnceIntoTheHalfOpenRange)
{
    // Travelling along angle t while heading along angle h.
    const struct
    {
        double travel, heading, slip;
    } cases[] = {
        {3.0, -0.5, 3.5 - 2 * kPi},
        {-3.0, 0.5, -3.5 + 2 * kPi},
        {0.3, 0.0, 0.3},
        {0.0, 0.2, -0.2},
    };
    for (const auto& c : cases)
    {
        const float dx = static_cast<float>(std::cos(c.travel)),
                    dy = static_cast<float>(std::sin(c.travel));
        const cCarState prev = At(0, 0, 1, 0, 0.0f, 10.0f);
        cCarState self = At(dx, dy, static_cast<float>(std::cos(c.heading)),
                            static_cast<float>(std::sin(c.heading)), 0.05f, 10.0f);
        const cCarState next = At(2 * dx, 2 * dy, 1, 0, 0.1f, 10.0f);
        self.ComputeDerived(prev, next);
        EXPECT_NEAR(self.m_SlipAngle, c.slip, 1e-4) << c.travel << " " << c.heading;
        EXPECT_GT(self.m_SlipAngle, -kPi);
        EXPECT_LE(self.m_SlipAngle, kPi);
    }
}

TEST_F(CarStateTest, StoppedCarHasNoSlipRatio)
{
    cCarState s = At(0, 0, 0, 1, 0.0f, 0.0f);
    for (int w = 0; w < 4; ++w)
        s.m_AngularSpeed[w] = 5.0f;
    for (int w = 0; w < WHEELTYPE_LAST; ++w)
        EXPECT_EQ(s.GetValue(LOGTYPE_SLIPRATIO, w), 0.0f);
}

TEST_F(CarStateTest, NeighboursAtTheSameTimeLeaveTheDerivedValuesZero)
{
    const cCarState prev = At(0, 0, 0, 1, 1.0f, 10.0f);
    cCarState self = At(1, 1, 0, 1, 1.0f, 11.0f);
    cCarState next = At(0, 2, 0, 1, 1.0f, 12.0f);
    next.m_SuspDeflection[0] = 0.1f;
    cAssertReport::cCapture capture;
    self.ComputeDerived(prev, next);
    EXPECT_TRUE(capture.Fired("next.m_TimeInLap - prev.m_TimeInLap > 2.0e-6"));
    for (const float v :
         {self.m_Radius, self.m_LongAccel, self.m_LatAccel, self.m_SlipAngle, self.m_VertSpeed[0]})
        EXPECT_EQ(v, 0.0f);
}

TEST_F(CarStateTest, VerticalWheelSpeedIsTheRateOfDeflection)
{
    cCarState prev = At(0, 0, 0, 1, 0.0f, 10.0f);
    cCarState self = At(0, 1, 0, 1, 0.05f, 10.0f);
    cCarState next = At(0, 2, 0, 1, 0.1f, 10.0f);
    prev.m_SuspDeflection[2] = 0.010f;
    next.m_SuspDeflection[2] = 0.012f;
    self.ComputeDerived(prev, next);
    EXPECT_NEAR(self.m_VertSpeed[2], 0.02f, 1e-5);
    EXPECT_NEAR(self.GetValue(LOGTYPE_VERTSPEED, WHEELTYPE_RL), 20.0f, 1e-2);
}

// A sample finds its car through the car's number: each car its own, a copy a new one, and the
// number of a car that has ended is no longer that car's.
TEST(Car, SamplesFindTheirOwnCarThroughItsNumber)
{
    cCar first;
    first.m_TyreRadius[0] = 0.3f;
    first.m_SuspRefLength[0] = 0.2f;
    auto second = std::make_unique<cCar>(first);
    second->m_TyreRadius[0] = 0.25f;
    second->m_SuspRefLength[0] = 0.1f;
    EXPECT_NE(first.GetSlot(), second->GetSlot());
    const std::uint16_t firstSlot = first.GetSlot();
    first = *second; // the set-up is copied, the number stays
    EXPECT_EQ(first.GetSlot(), firstSlot);
    first.m_TyreRadius[0] = 0.3f;
    first.m_SuspRefLength[0] = 0.2f;

    cCarState a(&first), b(second.get());
    for (cCarState* s : {&a, &b})
    {
        s->m_Speed = 10.0f;
        s->m_AngularSpeed[0] = 40.0f;
        s->m_SuspDeflection[0] = 0.05f;
    }
    EXPECT_EQ(a.GetCar(), &first);
    EXPECT_EQ(b.GetCar(), second.get());
    // Slip ratio and suspension travel read the car's tyre radius and reference length.
    EXPECT_NEAR(a.GetValue(LOGTYPE_SLIPRATIO, 0), 40.0f * 0.3f / 10.0f - 1.0f, 1e-5);
    EXPECT_NEAR(b.GetValue(LOGTYPE_SLIPRATIO, 0), 40.0f * 0.25f / 10.0f - 1.0f, 1e-5);
    EXPECT_NE(a.GetValue(LOGTYPE_SUSPTRAVEL, 0), b.GetValue(LOGTYPE_SUSPTRAVEL, 0));
    const std::uint16_t secondSlot = second->GetSlot();
    second.reset();
    EXPECT_EQ(cCar::FromSlot(secondSlot), nullptr);
    EXPECT_EQ(cCar::FromSlot(firstSlot), &first);
    // Every sample of every lap pays for each byte here: 20 laps of 180000 samples, 3.6 MB a byte.
    EXPECT_LE(sizeof(cCarState), 204u);
}

TEST(CarStateArray, ReservedArrayHoldsItsSamplesInPlaceAndRefusesMore)
{
    // More than two blocks' worth, so that the last block is a short one.
    constexpr std::size_t kCount = 20000;
    cCar car;
    cCarStateArray states;
    states.Reserve(kCount);
    std::vector<const cCarState*> where;
    for (std::size_t i = 0; i < kCount; ++i)
    {
        cCarState* s = states.Append(&car);
        s->m_Distance = static_cast<float>(i);
        where.push_back(s);
    }
    EXPECT_THROW(states.Append(&car), std::length_error);
    ASSERT_EQ(states.GetCount(), kCount);
    for (std::size_t i = 0; i < kCount; ++i)
    {
        ASSERT_EQ(states.Item(i), where[i]) << i; // no sample moved
        ASSERT_EQ(states.Item(i)->m_Distance, static_cast<float>(i)) << i;
        ASSERT_EQ(states.Item(i)->GetCar(), &car);
    }
    // Cleared, the array grows without a limit again.
    states.Clear();
    EXPECT_TRUE(states.IsEmpty());
    for (std::size_t i = 0; i < kCount + 1; ++i)
        states.Append(&car)->m_Distance = static_cast<float>(i);
    EXPECT_EQ(states.Item(kCount)->m_Distance, static_cast<float>(kCount));
}

TEST(BlockPool, KeepsGivenBlocksUpToItsLimitAndHandsThemOutAgain)
{
    constexpr std::size_t kBytes = 64 * 1024;
    cBlockPool pool(kBytes, 2);
    void* a = pool.Take();
    void* b = pool.Take();
    void* c = pool.Take();
    for (void* block : {a, b, c})
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % kBytes, 0u);
    EXPECT_EQ(pool.GetKept(), 0u);
    pool.Give(a);
    pool.Give(b);
    pool.Give(c); // over the limit: freed, not kept
    EXPECT_EQ(pool.GetKept(), 2u);
    std::set<void*> again{pool.Take(), pool.Take()};
    EXPECT_EQ(again, (std::set<void*>{a, b}));
    EXPECT_EQ(pool.GetKept(), 0u);
    for (void* block : again)
        pool.Give(block); // the pool frees what it keeps when it ends
}

#ifdef __linux__
// A lap closed while the pool is full must give its memory back, not leave it with the heap.
TEST(BlockPool, ABlockFreedOverTheLimitIsNoLongerTheProcesss)
{
    const std::size_t kBytes = cCarStateArray::kBlockBytes;
    const long page = sysconf(_SC_PAGESIZE);
    std::vector<unsigned char> resident(kBytes / static_cast<std::size_t>(page));
    // Once a large buffer has been freed, the heap serves allocations of up to its size from its
    // own pages instead of mapping them apart, as it does in the program after a lap's load.
    void* const buffer = std::malloc(8 * kBytes);
    ASSERT_NE(buffer, nullptr);
    static_cast<volatile char*>(buffer)[0] = 1;
    std::free(buffer);
    cBlockPool pool(kBytes, 0);
    void* const block = pool.Take();
    std::memset(block, 1, kBytes);
    ASSERT_EQ(mincore(block, kBytes, resident.data()), 0);
    pool.Give(block);
    // mincore fails with ENOMEM on a range that is not mapped.
    errno = 0;
    EXPECT_EQ(mincore(block, kBytes, resident.data()), -1);
    EXPECT_EQ(errno, ENOMEM);
}
#endif

TEST(CarStateArray, ClearedArrayLeavesItsFullBlocksToTheNextLap)
{
    cCar car;
    std::set<const cCarState*> blocks;
    {
        cCarStateArray first;
        for (std::size_t i = 0; i < 2 * cCarStateArray::kBlock; ++i)
            first.Append(&car);
        blocks = {first.Item(0), first.Item(cCarStateArray::kBlock)};
        EXPECT_EQ(first.GetBytes(), 2 * cCarStateArray::kBlockBytes);
    }
    cCarStateArray next;
    next.Append(&car);
    EXPECT_EQ(blocks.count(next.Item(0)), 1u);
    // A lap of known size ends in a block no larger than its samples need.
    cCarStateArray small;
    small.Reserve(100);
    small.Append(&car);
    EXPECT_EQ(small.GetBytes(), 100 * sizeof(cCarState));
}
