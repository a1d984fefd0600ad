/*
 * Checks how stepping a world turns real frame lengths into scaled game time and fixed physics
 * steps. A Clockwatcher component records what Time reports from inside FixedUpdate and Update,
 * and the tests compare those records with the world clock after a number of steps. The later
 * tests push the clock with overlong and negative frames and with bad settings.
 */
#include "tests/engine/core/WorldFixture.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace
{
    // Counts physics steps and adds up the time each step and frame reports.
    class Clockwatcher : public Component
    {
    public:
        int FixedSteps = 0;
        double FixedSeconds = 0.0;
        double FrameSeconds = 0.0;
        float LastDelta = 0.0f;
        float LastUnscaledDelta = 0.0f;
        bool SawFixedFlag = false;

        void FixedUpdate() override
        {
            const Time& time = GetWorld().GetTime();
            ++FixedSteps;
            FixedSeconds += time.DeltaTime();
            // Stays true once one step has seen the flag, so it can be checked after the run.
            SawFixedFlag = SawFixedFlag || time.InFixedStep();
        }
        void Update() override
        {
            const Time& time = GetWorld().GetTime();
            FrameSeconds += time.DeltaTime();
            LastDelta = time.DeltaTime();
            LastUnscaledDelta = time.UnscaledDeltaTime();
            EXPECT_FALSE(time.InFixedStep());
        }
    };

    class TimeTest : public WorldFixture
    {
    protected:
        TimeTest() { watcher = world.CreateGameObject("Clock")->AddComponent<Clockwatcher>(); }
        Clockwatcher* watcher;
    };
}

TEST(TimeScale, DrivesFrameTimeAndPhysicsSteps)
{
    struct Case
    {
        float TimeScale;
        int StepsPerSecond;
    };
    // A step takes 0.02 s of scaled time, so a scale of 0.5 gives 0.5 / 0.02 = 25 steps in a real
    // second.
    const Case cases[] = {{1.0f, 50}, {0.5f, 25}, {2.0f, 100}, {0.0f, 0}};
    constexpr float frame = 1.0f / 60.0f;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.TimeScale);
        World world(1);
        auto* watcher = world.CreateGameObject("Clock")->AddComponent<Clockwatcher>();
        world.GetTime().SetTimeScale(c.TimeScale);

        for (int i = 0; i < 600; ++i)  // ten seconds of real frames
            world.Step(frame);
        const Time& time = world.GetTime();
        EXPECT_EQ(time.FrameCount(), 600);
        // One step of slack, because the last part of a step may still be waiting for its time to
        // fill up.
        EXPECT_NEAR(watcher->FixedSteps, 10 * c.StepsPerSecond, 1);
        EXPECT_NEAR(time.UnscaledTimeSinceStart(), 10.0, 1e-3);
        EXPECT_NEAR(time.TimeSinceStart(), 10.0 * c.TimeScale, 1e-3);
        EXPECT_FLOAT_EQ(watcher->LastDelta, frame * c.TimeScale);
        EXPECT_FLOAT_EQ(watcher->LastUnscaledDelta, frame);
        EXPECT_NEAR(time.FixedTime(), watcher->FixedSteps * time.FixedDeltaTime(), 1e-4);
        // Physics and frames must agree on how much game time went by.
        EXPECT_NEAR(watcher->FixedSeconds, time.TimeSinceStart(), time.FixedDeltaTime() + 1e-4);
        EXPECT_NEAR(watcher->FrameSeconds, time.TimeSinceStart(), 1e-3);
        // At scale 0 no FixedUpdate runs, so the flag must still be false.
        EXPECT_EQ(watcher->SawFixedFlag, c.StepsPerSecond > 0);
    }
}

TEST_F(TimeTest, FiftyStepsInEverySecond)
{
    // The 0.02 s step against 1/60 s frames must not drift: each second holds 50 steps (+-1).
    int before = 0;
    for (int second = 1; second <= 30; ++second)
    {
        Step(60);
        EXPECT_NEAR(watcher->FixedSteps - before, 50, 1) << "second " << second;
        before = watcher->FixedSteps;
    }
    EXPECT_NEAR(watcher->FixedSteps, 1500, 1);
}

TEST_F(TimeTest, LongFrameIsClampedAndCannotSnowball)
{
    Step();
    int before = watcher->FixedSteps;
    world.Step(5.0f);
    const Time& time = world.GetTime();
    EXPECT_FLOAT_EQ(time.UnscaledDeltaTime(), Time::MaximumDeltaTime);
    EXPECT_LE(watcher->FixedSteps - before, 8);
    // A normal frame after the long one may run one step at most, so the unspent part of the five
    // seconds must not be carried over.
    before = watcher->FixedSteps;
    Step();
    EXPECT_LE(watcher->FixedSteps - before, 1);

    // A negative frame counts as zero length and must not turn the clock back.
    world.Step(-1.0f);
    EXPECT_FLOAT_EQ(time.UnscaledDeltaTime(), 0.0f);
}

TEST_F(TimeTest, SettersRefuseNonsense)
{
    Time& time = world.GetTime();
    time.SetFixedDeltaTime(0.0f);
    EXPECT_GT(time.FixedDeltaTime(), 0.0f);
    Step(2);  // a tiny step still runs at most 8 times a frame
    // Two frames at the cap of 8 give 16. Reaching the cap needs a step no longer than (1/60) / 8,
    // about 0.002 s, so the value kept in place of zero must be that small.
    EXPECT_EQ(watcher->FixedSteps, 16);

    time.SetTimeScale(-3.0f);
    EXPECT_EQ(time.TimeScale(), 0.0f);
}
