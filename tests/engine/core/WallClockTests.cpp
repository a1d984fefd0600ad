#include "engine/core/WallClock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <limits>

TEST(WallClockTest, FollowsTheSystemClockShiftedByItsOffset)
{
    auto system = []
    { return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count(); };
    Engine::WallClock clock(3600);
    int64_t before = system();
    int64_t now = clock.NowSeconds();
    EXPECT_GE(now, before + 3600);
    EXPECT_LE(now, system() + 3600);

    clock.Advance(-7200);
    EXPECT_EQ(clock.Offset(), -3600);
    EXPECT_LE(clock.NowSeconds(), system() - 3600);
}

TEST(WallClockTest, AHeldClockStandsStillAndStillTakesItsOffset)
{
    Engine::WallClock clock;
    clock.Hold(1'800'000'000);
    EXPECT_EQ(clock.NowSeconds(), 1'800'000'000);
    clock.Advance(600);
    EXPECT_EQ(clock.NowSeconds(), 1'800'000'600);
    clock.Release();
    EXPECT_NE(clock.NowSeconds(), 1'800'000'600);
}

TEST(WallClockTest, OffsetsPastACenturyAreClampedSoNothingOverflows)
{
    Engine::WallClock clock(std::numeric_limits<int64_t>::max());
    EXPECT_EQ(clock.Offset(), Engine::WallClock::MaxOffsetSeconds);
    clock.Advance(std::numeric_limits<int64_t>::max());
    EXPECT_EQ(clock.Offset(), Engine::WallClock::MaxOffsetSeconds);
    clock.SetOffset(std::numeric_limits<int64_t>::min());
    EXPECT_EQ(clock.Offset(), -Engine::WallClock::MaxOffsetSeconds);
}
