// What derived state is keyed on: every lap it read, by a stamp that changes with what can be read
// of the lap and tells it from any other lap, and the units.

#include "ctempdir.h"
#include "lapfixture.h"
#include "lapdata/ccarstate.h"
#include "lapdata/clap.h"
#include "lapdata/creadkey.h"

#include <gtest/gtest.h>

#include <memory>
#include <new>

namespace
{
struct ReadKeyTest : testing::Test
{
    void SetUp() override { ASSERT_TRUE(lapfixture::Straight(20).Write(dir.File("lap.raf"))); }
    void TearDown() override { cCarState::s_SpeedInMph = false; }
    wxString Path() const { return dir.File("lap.raf"); }

    cTempDir dir;
};
} // namespace

TEST_F(ReadKeyTest, AKeyChangesWithTheUnitsAndWithEveryLapItNamesTheReferenceIncluded)
{
    cLap lap("lap");
    cLap reference("reference");
    lap.Load(Path());
    reference.Load(Path());
    const cReadKey made({&lap, &reference});
    EXPECT_EQ(cReadKey({&lap, &reference}), made);

    // Another lap, the laps the other way round, no reference: other inputs.
    EXPECT_NE(cReadKey({&lap, &lap}), made);
    EXPECT_NE(cReadKey({&reference, &lap}), made);
    EXPECT_NE(cReadKey({&lap, nullptr}), made);
    EXPECT_NE(cReadKey({&lap}), made);

    cCarState::s_SpeedInMph = true;
    EXPECT_NE(cReadKey({&lap, &reference}), made);
    cCarState::s_SpeedInMph = false;

    // New values in the reference alone, or its file renamed, are new inputs too.
    reference.SetMathValues({std::vector<float>(20, 1.0f)});
    const cReadKey computed({&lap, &reference});
    EXPECT_NE(computed, made);
    reference.Rename(dir.File("renamed.raf"));
    EXPECT_NE(cReadKey({&lap, &reference}), computed);
    // No values given to a lap that holds none is no change.
    const cReadKey now({&lap, &reference});
    lap.SetMathValues({});
    EXPECT_EQ(cReadKey({&lap, &reference}), now);
}

// The key of a closed lap is never that of a lap opened later at its address: a report keyed on
// the address alone went on showing the closed lap's figures.
TEST_F(ReadKeyTest, ALapAtTheAddressOfAClosedOneIsAnotherInput)
{
    alignas(cLap) unsigned char storage[sizeof(cLap)];
    cLap* first = new (storage) cLap("lap");
    first->Load(Path());
    const cReadKey closed({first});
    first->~cLap();
    cLap* second = new (storage) cLap("lap");
    second->Load(Path());
    ASSERT_EQ(static_cast<void*>(second), static_cast<void*>(first));
    EXPECT_NE(cReadKey({second}), closed);
    second->~cLap();
}
