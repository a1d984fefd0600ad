/*
 * Checks how coroutines started on a component are resumed, nested, stopped and cleaned up by the
 * world's scheduler. The small coroutines at the top report through pointers into the test's own
 * variables, so a routine has to end before the variables it points at go away. Tests start them
 * through the host, advance frames with Step or StepUntil, then compare tick counts, flags and the
 * number of running routines. StartRoutine runs a body up to its first wait before it returns, and
 * the expected frame numbers build on that.
 */
#include "tests/engine/core/WorldFixture.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using namespace Engine;
using Journal = std::vector<std::string>;

namespace
{
    class Host : public Component
    {
    };

    // Sets a flag when the routine's frame is destroyed, however the routine ended.
    struct Guard
    {
        bool* Released;
        ~Guard() { *Released = true; }
    };

    // With frames at 0 the loop never waits, so the routine finishes inside StartRoutine with
    // *done already set.
    Routine CountFrames(int frames, int* ticks, bool* done)
    {
        for (int i = 0; i < frames; ++i)
        {
            co_await WaitFrame{};
            ++*ticks;
        }
        *done = true;
    }

    Routine Forever(int* ticks, bool* released)
    {
        // Lives in the coroutine frame, so its destructor also runs when the suspended routine is
        // destroyed, which is the only way out of the loop below. The bool it points at must still
        // exist at that moment.
        Guard guard{released};
        for (;;)
        {
            co_await WaitFrame{};
            ++*ticks;
        }
    }

    Routine WaitScaled(float seconds, bool* done)
    {
        co_await WaitSeconds{seconds};
        *done = true;
    }

    Routine WaitReal(float seconds, bool* done)
    {
        co_await WaitRealSeconds{seconds};
        *done = true;
    }

    // Stores the frame number of the resumption, so a test can pin down the exact frame and not
    // just that it happened.
    Routine WaitFlag(const bool* flag, const World* world, int64_t* resumedAt)
    {
        co_await WaitUntil{[flag] { return *flag; }};
        *resumedAt = world->GetTime().FrameCount();
    }

    Routine WaitOther(RoutineHandle other, bool* done)
    {
        co_await WaitRoutine{other};
        *done = true;
    }

    Routine Inner(Journal* journal, int frames)
    {
        journal->push_back("inner begins");
        for (int i = 0; i < frames; ++i)
            co_await WaitFrame{};
        journal->push_back("inner ends");
    }

    Routine Outer(Journal* journal, int innerFrames)
    {
        journal->push_back("outer begins");
        co_await Inner(journal, innerFrames);
        journal->push_back("outer resumes");
        co_await Inner(journal, innerFrames);
        journal->push_back("outer ends");
    }

    Routine Throwing(int* reached, bool* after)
    {
        ++*reached;
        co_await WaitFrame{};
        ++*reached;
        // Holds for a caller whose count starts at 0, since it is 2 by now; *after then stays
        // false.
        if (*reached > 0)
            throw std::runtime_error("boom in a routine");
        *after = true;
    }

    Routine ThrowingAtOnce()
    {
        throw std::runtime_error("boom at once");
        // Never reached, but its presence makes this function a coroutine. Without it the call
        // would be a plain function call that throws straight into the test before StartRoutine is
        // entered.
        co_return;
    }

    Routine OuterOfThrowing(Journal* journal)
    {
        // These locals sit in this routine's own frame, which stays alive while it waits, so the
        // nested routine can write through their addresses.
        int reached = 0;
        bool after = false;
        co_await Throwing(&reached, &after);
        journal->push_back("outer goes on");
    }

    Routine StartsAnother(Component* host, int* ticks, bool* done)
    {
        co_await WaitFrame{};
        // Started but not awaited, so the new routine runs beside this one and this one goes on to
        // the next line at once.
        host->StartRoutine(CountFrames(1, ticks, done));
        ++*ticks;
    }

    class SelfStopper : public Component
    {
    public:
        RoutineHandle Handle;
        bool ReachedStop = false;
        bool RunningAfterStop = true;
        bool PastTheNextWait = false;
        void Begin() { Handle = StartRoutine(Body()); }

    private:
        Routine Body()
        {
            // StartRoutine returns the handle only after the body has reached its first wait.
            // Waiting here first lets Begin store Handle before StopRoutine reads it.
            co_await WaitFrame{};
            StopRoutine(Handle);
            RunningAfterStop = GetWorld().Routines().IsRunning(Handle);
            ReachedStop = true;
            co_await WaitFrame{};
            PastTheNextWait = true;
        }
    };

    class RoutineTest : public WorldFixture
    {
    protected:
        RoutineTest()
        {
            object = world.CreateGameObject("Host");
            host = object->AddComponent<Host>();
        }

        // A nested routine is counted on its own, so an outer one waiting for an inner one gives
        // 2.
        size_t Running() { return world.Routines().RunningCount(); }

        GameObject* object;
        Host* host;
    };
}

TEST_F(RoutineTest, RunsAtOnceToTheFirstWaitThenOncePerFrame)
{
    int ticks = 0;
    bool done = false;
    RoutineHandle handle = host->StartRoutine(CountFrames(3, &ticks, &done));
    EXPECT_TRUE(handle.IsValid());
    EXPECT_TRUE(world.Routines().IsRunning(handle));
    EXPECT_EQ(ticks, 0);
    // Each step resumes the routine once. The third resumption also leaves the loop and runs to
    // the end, so no fourth step is needed for done.
    for (int frame = 1; frame <= 3; ++frame)
    {
        Step();
        EXPECT_EQ(ticks, frame);
    }
    EXPECT_TRUE(done);
    EXPECT_FALSE(world.Routines().IsRunning(handle));
    EXPECT_EQ(Running(), 0u);
}

TEST_F(RoutineTest, TimedWaitsFollowTheirClock)
{
    struct Case
    {
        const char* Name;
        bool Real;
        float TimeScale;
        int Frames;  // 1/60 s frames until the 1 s wait ends; -1: never
    };
    // A scaled wait of 1 s advances by scale/60 s per frame: 60 frames at 1.0, 120 at 0.5, 30 at
    // 2.0, and no progress at 0. Real waits take 60 frames whatever the scale.
    const Case cases[] = {
        {"scaled, normal speed", false, 1.0f, 60}, {"scaled, half speed", false, 0.5f, 120}, {"scaled, double speed", false, 2.0f, 30},
        {"scaled, paused", false, 0.0f, -1},       {"real, paused", true, 0.0f, 60},         {"real, half speed", true, 0.5f, 60},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.Name);
        world.GetTime().SetTimeScale(c.TimeScale);
        Step(7);  // not from time zero
        bool done = false;
        host->StartRoutine(c.Real ? WaitReal(1.0f, &done) : WaitScaled(1.0f, &done));
        // The limit of 600 is far above the longest expected wait of 120 frames, so -1 means the
        // wait was not going to end.
        int frames = StepUntil([&] { return done; }, 600);
        if (c.Frames < 0)
        {
            EXPECT_EQ(frames, -1);
            // The paused wait is still pending and points at this round's done, so it has to be
            // stopped before that variable goes out of scope.
            host->StopAllRoutines();
        }
        else
        {
            // One frame of slack covers rounding when many float time steps are added up.
            EXPECT_NEAR(frames, c.Frames, 1);
        }
        EXPECT_EQ(Running(), 0u);
    }
}

TEST_F(RoutineTest, WaitUntilResumesOnTheFirstLaterFrameTheConditionHolds)
{
    bool flag = true;
    int64_t resumedAt = -1;
    host->StartRoutine(WaitFlag(&flag, &world, &resumedAt));
    EXPECT_EQ(resumedAt, -1);  // already true, but it still waits for the next frame
    Step();
    EXPECT_EQ(resumedAt, 1);

    flag = false;
    host->StartRoutine(WaitFlag(&flag, &world, &resumedAt));
    Step(5);
    EXPECT_EQ(resumedAt, 1);
    flag = true;
    Step();
    // Frame 1 was used above and five steps with the flag down lead to frame 6, so the first frame
    // that sees the flag is 7.
    EXPECT_EQ(resumedAt, 7);
}

TEST_F(RoutineTest, WaitRoutineEndsWithTheAwaitedRoutine)
{
    int ticks = 0;
    bool counted = false;
    bool done = false;
    RoutineHandle counter = host->StartRoutine(CountFrames(3, &ticks, &counted));
    host->StartRoutine(WaitOther(counter, &done));
    int frames = StepUntil([&] { return done; });
    EXPECT_TRUE(counted);
    // The counter needs three frames. The waiter may notice its end in that same frame or in the
    // next one, depending on the order in which they are ticked.
    EXPECT_GE(frames, 3);
    EXPECT_LE(frames, 4);

    // An ended or empty handle does not wait at all.
    bool atOnce = false;
    host->StartRoutine(WaitOther(counter, &atOnce));
    EXPECT_TRUE(atOnce);
    bool none = false;
    host->StartRoutine(WaitOther(RoutineHandle{}, &none));
    EXPECT_TRUE(none);

    // Stopping the awaited routine releases the waiter too.
    bool stoppedDone = false;
    bool released = false;
    RoutineHandle forever = host->StartRoutine(Forever(&ticks, &released));
    host->StartRoutine(WaitOther(forever, &stoppedDone));
    Step(3);
    EXPECT_FALSE(stoppedDone);
    host->StopRoutine(forever);
    EXPECT_LE(StepUntil([&] { return stoppedDone; }, 3), 2);
}

TEST_F(RoutineTest, NestedRoutinesRunInsideTheOuterOne)
{
    Journal journal;
    // Starting the outer routine also runs the inner one to its first wait, so both first entries
    // are there before any step.
    RoutineHandle outer = host->StartRoutine(Outer(&journal, 2));
    EXPECT_EQ(journal, (Journal{"outer begins", "inner begins"}));
    EXPECT_EQ(Running(), 2u);
    int frames = StepUntil([&] { return !world.Routines().IsRunning(outer); }, 20);
    EXPECT_EQ(journal,
              (Journal{"outer begins", "inner begins", "inner ends", "outer resumes", "inner begins", "inner ends", "outer ends"}));
    // Two inner runs of two waits each make 4 frames; the upper limit allows one more frame each
    // time control goes back to the outer routine.
    EXPECT_GE(frames, 4);
    EXPECT_LE(frames, 6);
    EXPECT_EQ(Running(), 0u);

    // A nested routine that never waits lets the outer one go straight on.
    journal.clear();
    host->StartRoutine(Outer(&journal, 0));
    EXPECT_EQ(journal,
              (Journal{"outer begins", "inner begins", "inner ends", "outer resumes", "inner begins", "inner ends", "outer ends"}));
    EXPECT_EQ(Running(), 0u);
}

TEST_F(RoutineTest, StoppingTheOuterRoutineEndsTheNestedOne)
{
    Journal journal;
    RoutineHandle outer = host->StartRoutine(Outer(&journal, 100));
    Step(3);
    ASSERT_EQ(Running(), 2u);
    host->StopRoutine(outer);
    EXPECT_EQ(Running(), 0u);
    // More than the 100 frames the inner routine had asked for, so a survivor would have written
    // its closing entry by now.
    Step(200);
    EXPECT_EQ(journal, (Journal{"outer begins", "inner begins"}));
}

TEST_F(RoutineTest, StopByHandleEndsSilentlyAndReleasesTheFrame)
{
    int ticks = 0;
    bool released = false;
    int otherTicks = 0;
    bool otherReleased = false;
    RoutineHandle handle = host->StartRoutine(Forever(&ticks, &released));
    host->StartRoutine(Forever(&otherTicks, &otherReleased));
    Step(2);
    host->StopRoutine(handle);
    EXPECT_TRUE(released);
    EXPECT_FALSE(world.Routines().IsRunning(handle));
    host->StopRoutine(handle);  // a second stop does nothing
    Step(3);
    EXPECT_EQ(ticks, 2);
    // Two frames before the stop plus three after it: the other routine is not disturbed.
    EXPECT_EQ(otherTicks, 5);
    EXPECT_EQ(Running(), 1u);
    // The guard writes to otherReleased when its routine is destroyed, so this must happen while
    // the variable still exists.
    host->StopAllRoutines();
    EXPECT_TRUE(otherReleased);
}

TEST_F(RoutineTest, RoutineStoppingItselfRunsOnlyToItsNextWait)
{
    auto* stopper = object->AddComponent<SelfStopper>();
    stopper->Begin();
    Step(5);
    EXPECT_TRUE(stopper->ReachedStop);
    EXPECT_FALSE(stopper->RunningAfterStop);
    EXPECT_FALSE(stopper->PastTheNextWait);
    EXPECT_EQ(Running(), 0u);
}

TEST_F(RoutineTest, RoutinesEndWithTheirOwner)
{
    struct Case
    {
        const char* Name;
        std::function<void()> End;
    };
    // The lambdas capture this and not the pointers, so each reads the object and host created for
    // its own round in the loop below.
    const Case cases[] = {
        {"object deactivated", [this] { object->SetActive(false); }},
        {"component disabled", [this] { host->SetEnabled(false); }},
        {"object destroyed", [this] { world.Destroy(object); }},
        {"component destroyed", [this] { world.Destroy(host); }},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.Name);
        world.DestroyAll();
        object = world.CreateGameObject("Host");
        host = object->AddComponent<Host>();
        int ticks = 0;
        bool released = false;
        bool waited = false;
        Journal journal;
        host->StartRoutine(Forever(&ticks, &released));
        host->StartRoutine(WaitScaled(0.1f, &waited));
        host->StartRoutine(Outer(&journal, 30));
        Step(2);
        // Forever, the timed wait, the outer routine and its nested inner one. Two frames are too
        // few for the 0.1 s wait, which takes about six.
        ASSERT_EQ(Running(), 4u);

        c.End();
        // Checked without a step in between: the routines must be gone as soon as the owner is
        // switched off or destroyed.
        EXPECT_EQ(Running(), 0u);
        EXPECT_TRUE(released);
        // Long enough for the timed wait and the 30 frames of the inner routine to have ended, had
        // they survived.
        Step(60);
        EXPECT_EQ(ticks, 2);
        EXPECT_FALSE(waited);
        EXPECT_EQ(journal.size(), 2u);
    }
}

TEST_F(RoutineTest, InactiveOwnerCannotStartRoutines)
{
    int ticks = 0;
    bool done = false;
    host->SetEnabled(false);
    EXPECT_FALSE(host->StartRoutine(CountFrames(1, &ticks, &done)).IsValid());
    // Enabled again so that the next refusal can come only from the inactive object.
    host->SetEnabled(true);
    object->SetActive(false);
    EXPECT_FALSE(host->StartRoutine(CountFrames(1, &ticks, &done)).IsValid());
    EXPECT_FALSE(host->StartRoutine(Routine{}).IsValid());
    EXPECT_EQ(Running(), 0u);
}

TEST_F(RoutineTest, ExceptionIsLoggedAndEndsOnlyThatRoutine)
{
    Log::SetEcho(false);
    // The checks below expect exactly one matching entry, so anything logged earlier has to go
    // first.
    Log::ClearEntries();
    int reached = 0;
    bool after = false;
    int ticks = 0;
    bool released = false;
    RoutineHandle failing = host->StartRoutine(Throwing(&reached, &after));
    host->StartRoutine(Forever(&ticks, &released));
    Step(3);
    // One count before the wait and one after it, just ahead of the throw.
    EXPECT_EQ(reached, 2);
    EXPECT_FALSE(after);
    EXPECT_FALSE(world.Routines().IsRunning(failing));
    EXPECT_EQ(Log::CountContaining("boom in a routine"), 1);
    EXPECT_EQ(ticks, 3);

    // Thrown before the first wait: never counted as running.
    RoutineHandle atOnce = host->StartRoutine(ThrowingAtOnce());
    EXPECT_FALSE(world.Routines().IsRunning(atOnce));
    EXPECT_EQ(Log::CountContaining("boom at once"), 1);

    // A nested routine that throws ends; the outer one carries on.
    Journal journal;
    host->StartRoutine(OuterOfThrowing(&journal));
    Step(3);
    EXPECT_EQ(journal, (Journal{"outer goes on"}));
    // Only Forever is left. It is stopped next because its guard still points at this test's
    // variables.
    EXPECT_EQ(Running(), 1u);
    host->StopAllRoutines();
    Log::SetEcho(true);
}

TEST_F(RoutineTest, RoutineStartedDuringTheTickWaitsForTheNextFrame)
{
    int ticks = 0;
    bool done = false;
    // Both routines add to the same counter. If the new one were resumed in the tick that started
    // it, ticks would already be 2 after the first step.
    host->StartRoutine(StartsAnother(host, &ticks, &done));
    Step();
    EXPECT_EQ(ticks, 1);  // the spawner's own tick; the new routine waits
    EXPECT_FALSE(done);
    Step();
    EXPECT_EQ(ticks, 2);
    EXPECT_TRUE(done);
}

TEST_F(RoutineTest, TenThousandRoutinesLeaveTheSchedulerClean)
{
    constexpr int count = 10000;
    for (int round = 0; round < 2; ++round)
    {
        SCOPED_TRACE(round);
        // The routines keep pointers to single elements, so neither array may be resized while
        // they run. The flags are a plain bool array because std::vector<bool> packs its bits and
        // has no bool to point at.
        std::vector<int> ticks(count, 0);
        auto done = std::make_unique<bool[]>(count);
        std::vector<RoutineHandle> handles;
        handles.reserve(count);
        for (int i = 0; i < count; ++i)
            handles.push_back(host->StartRoutine(CountFrames(i % 5, &ticks[static_cast<size_t>(i)], &done[static_cast<size_t>(i)])));
        // Every fifth one ends at once; stop a few more by hand.
        for (int i = 1; i < count; i += 7)
            host->StopRoutine(handles[static_cast<size_t>(i)]);
        // The longest routine waits 4 frames, so six steps finish them all.
        Step(6);
        EXPECT_EQ(Running(), 0u);
        for (int i = 0; i < count; ++i)
        {
            const size_t at = static_cast<size_t>(i);
            ASSERT_FALSE(world.Routines().IsRunning(handles[at])) << i;
            // Leaves out the ones stopped by hand (1, 8, 15 and so on). Number 8, for example,
            // would have ticked 8 % 5 = 3 times but was stopped at 0.
            if (i % 7 != 1)
            {
                ASSERT_EQ(ticks[at], i % 5) << i;
            }
        }
    }
}
