/*
 * Checks easing curves and tweens by stepping a World at a fixed 60 frames a second and comparing
 * positions, callback counts and tween state with values worked out by hand. The fixture registers
 * one TweenManager with its world; a test builds tweens through Tweens, chains their settings and
 * then moves time on with Run. Waiter covers the coroutine side by awaiting a tween from inside a
 * component. Callbacks capture test locals by reference, so those locals must outlive every step
 * that can still fire them.
 */
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/tween/Tweens.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Engine;

namespace
{
    constexpr float frame = 1.0f / 60.0f;

    class TweenFixture : public ::testing::Test
    {
    protected:
        // The body runs after all members are initialised, so manager already points to a
        // TweenManager although it is declared further down.
        TweenFixture() { world.AddService(manager); }

        void Run(float seconds)
        {
            // Rounds to the nearest whole frame. 0.5 s divided by the float frame length could
            // land just under 30, and plain truncation would then lose a frame.
            int frames = static_cast<int>(seconds / frame + 0.5f);
            for (int i = 0; i < frames; ++i)
                world.Step(frame);
        }

        GameObject* Make(const char* name) { return world.CreateGameObject(name); }

        World world{7};
        std::shared_ptr<TweenManager> manager = std::make_shared<TweenManager>();
    };

    // Each component builds its own routine; used to wait for tweens.
    class Waiter : public Component
    {
    public:
        // Must be set before the routine runs, since its first statement dereferences it. The
        // tests assign it right after AddComponent, before the next Run.
        std::shared_ptr<Tween> Target;
        bool Done = false;
        void Start() override { StartRoutine(Wait()); }

    private:
        Routine Wait()
        {
            co_await Target->WaitForCompletion();
            // Reached only once the await resumes, so Done stays false for as long as the tween is
            // pending.
            Done = true;
        }
    };
}

TEST(Easing, EndsAndMiddle)
{
    struct Case
    {
        Ease Kind;
        // Expected output at half time: InQuad gives 0.5 * 0.5 = 0.25 and OutQuad mirrors it as 1
        // - 0.25 = 0.75. Back and elastic curves leave the 0 to 1 range on purpose.
        float Half;
    };
    // Reference values of the standard curves at t = 0.5.
    const Case cases[] = {
        {Ease::Linear, 0.5f},        {Ease::InSine, 0.29289f},   {Ease::OutSine, 0.70711f},     {Ease::InOutSine, 0.5f},
        {Ease::InQuad, 0.25f},       {Ease::OutQuad, 0.75f},     {Ease::InOutQuad, 0.5f},       {Ease::InCubic, 0.125f},
        {Ease::OutCubic, 0.875f},    {Ease::InOutCubic, 0.5f},   {Ease::InQuart, 0.0625f},      {Ease::OutQuart, 0.9375f},
        {Ease::InQuint, 0.03125f},   {Ease::OutQuint, 0.96875f}, {Ease::InExpo, 0.03125f},      {Ease::OutExpo, 0.96875f},
        {Ease::InOutExpo, 0.5f},     {Ease::InCirc, 0.13397f},   {Ease::OutCirc, 0.86603f},     {Ease::InOutCirc, 0.5f},
        {Ease::InBack, -0.08770f},   {Ease::OutBack, 1.08770f},  {Ease::InOutBack, 0.5f},       {Ease::OutBounce, 0.765625f},
        {Ease::InBounce, 0.234375f}, {Ease::InOutBounce, 0.5f},  {Ease::InElastic, -0.015625f}, {Ease::OutElastic, 1.015625f},
        {Ease::InOutElastic, 0.5f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(Easing::Name(c.Kind));
        // The ends have to be exact so that a tween starts and lands on its values. A bare
        // exponential curve would give 2^-10, about 0.001, at t = 0 and fail here.
        EXPECT_FLOAT_EQ(Easing::Evaluate(c.Kind, 0.0f), 0.0f);
        EXPECT_FLOAT_EQ(Easing::Evaluate(c.Kind, 1.0f), 1.0f);
        // The table is rounded to about five decimals, hence a tolerance wider than float
        // precision.
        EXPECT_NEAR(Easing::Evaluate(c.Kind, 0.5f), c.Half, 2e-4f);
        // The round trip breaks if two kinds share a name or a name is not recognised on the way
        // back.
        EXPECT_EQ(Easing::FromName(Easing::Name(c.Kind)), c.Kind);
    }
}

TEST_F(TweenFixture, MoveReachesTargetOnTimeAndCompletesOnce)
{
    GameObject* box = Make("box");
    int completions = 0;
    auto tween = Tweens::Move(box->GetTransform(), {10, 0, 0}, 1.0f);
    // Linear is needed for the half-way check: 10 units in 60 frames is about 0.17 a frame, so the
    // 0.25 tolerance allows roughly one frame of drift.
    tween->SetEase(Ease::Linear).OnComplete([&] { ++completions; });
    Run(0.5f);
    EXPECT_NEAR(box->GetTransform().Position().x, 5.0f, 0.25f);
    // Brings the total to 1.1 s, a few frames past the end, so a second completion would show up
    // in the counter.
    Run(0.6f);
    EXPECT_FLOAT_EQ(box->GetTransform().Position().x, 10.0f);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(tween->IsActive());
    EXPECT_EQ(manager->ActiveCount(), 0);
}

TEST_F(TweenFixture, KillWithAndWithoutCompleting)
{
    struct Case
    {
        bool Complete;
        // A negative value means "wherever the box was when killed", about x = 1 after 0.5 s of a
        // 2 s move to 4.
        float ExpectedX;
        int Completions;
    };
    for (const Case& c : {Case{false, -1.0f, 0}, Case{true, 4.0f, 1}})
    {
        SCOPED_TRACE(c.Complete ? "complete" : "plain kill");
        GameObject* box = Make("box");
        // Captured by reference and gone at the end of the iteration; the kill below ends the
        // tween before that happens.
        int completions = 0;
        int kills = 0;
        auto tween = Tweens::Move(box->GetTransform(), {4, 0, 0}, 2.0f);
        tween->SetEase(Ease::Linear).OnComplete([&] { ++completions; }).OnKill([&] { ++kills; });
        Run(0.5f);
        float reached = box->GetTransform().Position().x;
        // Returns how many tweens were stopped. Each pass uses a new box with a single tween, so
        // the answer is 1.
        EXPECT_EQ(Tweens::Kill(box, c.Complete), 1);
        Run(0.5f);
        float expected = c.ExpectedX < 0 ? reached : c.ExpectedX;
        EXPECT_FLOAT_EQ(box->GetTransform().Position().x, expected);
        EXPECT_EQ(completions, c.Completions);
        // OnKill fires once in both cases, also when the kill completes the tween first.
        EXPECT_EQ(kills, 1);
        EXPECT_FALSE(manager->IsTweening(box));
    }
}

TEST_F(TweenFixture, TweenOfADestroyedObjectEndsQuietly)
{
    GameObject* box = Make("box");
    int callbacks = 0;
    auto tween = Tweens::Scale(box->GetTransform(), 3.0f, 1.0f);
    tween->OnComplete([&] { ++callbacks; }).OnUpdate([&] { ++callbacks; });
    Run(0.2f);
    // Updates up to this point are legitimate, so the later check compares against this count. The
    // following 1.5 s outlast the 1 s tween, which would expose a late OnComplete as well.
    int before = callbacks;
    world.Destroy(box);
    Run(1.5f);
    EXPECT_EQ(callbacks, before);
    EXPECT_FALSE(tween->IsActive());
}

TEST_F(TweenFixture, DelayScaledAndUnscaledTime)
{
    GameObject* scaled = Make("scaled");
    GameObject* unscaled = Make("unscaled");
    Tweens::LocalMove(scaled->GetTransform(), {1, 0, 0}, 0.5f)->SetDelay(0.5f);
    // SetUpdate(true) puts the tween on unscaled time, so a time scale of 0 does not hold it back.
    Tweens::LocalMove(unscaled->GetTransform(), {1, 0, 0}, 0.5f)->SetDelay(0.5f).SetUpdate(true);
    world.GetTime().SetTimeScale(0.0f);
    Run(1.2f);
    // The delay runs on scaled time too: after 1.2 s of real steps the scaled tween has not used
    // up any of it.
    EXPECT_FLOAT_EQ(scaled->GetTransform().LocalPosition().x, 0.0f);
    EXPECT_FLOAT_EQ(unscaled->GetTransform().LocalPosition().x, 1.0f);
    world.GetTime().SetTimeScale(1.0f);
    // Only now does the 0.5 s delay count down: 0.4 s is still inside it, and 1.1 s in total
    // covers delay and movement.
    Run(0.4f);
    EXPECT_FLOAT_EQ(scaled->GetTransform().LocalPosition().x, 0.0f);  // still in its delay
    Run(0.7f);
    EXPECT_FLOAT_EQ(scaled->GetTransform().LocalPosition().x, 1.0f);
}

TEST_F(TweenFixture, YoyoAndRestartLoops)
{
    std::vector<float> values;
    auto yoyo = Tweens::Value(0.0f, 1.0f, 1.0f, [&](float v) { values.push_back(v); });
    yoyo->SetEase(Ease::Linear).SetLoops(2, LoopType::Yoyo);
    int steps = 0;
    // Fires at the end of each pass, the last one included, so two loops give two steps.
    yoyo->OnStepComplete([&] { ++steps; });
    Run(0.5f);
    EXPECT_NEAR(values.back(), 0.5f, 0.05f);
    // The turning point at 1.0 s may fall on either side of this frame; the tolerance of three
    // frames' movement accepts both.
    Run(0.5f);
    EXPECT_NEAR(values.back(), 1.0f, 0.05f);
    Run(0.5f);
    EXPECT_NEAR(values.back(), 0.5f, 0.05f);  // on its way back
    Run(0.6f);
    EXPECT_FLOAT_EQ(values.back(), 0.0f);  // an even yoyo count ends where it began
    EXPECT_EQ(steps, 2);
    EXPECT_FALSE(yoyo->IsActive());

    float last = -1.0f;
    auto restart = Tweens::Value(0.0f, 1.0f, 1.0f, [&](float v) { last = v; });
    restart->SetEase(Ease::Linear).SetLoops(-1, LoopType::Restart);
    // A quarter into the second pass. Restart jumps back to 0 and gives 0.25 where Yoyo would give
    // 0.75.
    Run(1.25f);
    EXPECT_NEAR(last, 0.25f, 0.05f);
    Run(10.0f);
    EXPECT_TRUE(restart->IsActive());  // endless until killed
    restart->Kill();
    EXPECT_FALSE(restart->IsActive());
}

TEST_F(TweenFixture, SequenceAppendJoinInsertIntervalAndCallbacks)
{
    GameObject* a = Make("a");
    GameObject* b = Make("b");
    std::vector<std::string> events;
    auto sequence = Tweens::CreateSequence();
    // The timeline this builds: a moves from 0 to 1 s, b from 0 to 0.5 s beside it, the interval
    // lasts until 1.5 s, the callback fires there, and the last move ends at 2.5 s. Join adds no
    // length because it shares the start of the tween appended before it.
    sequence->Append(Tweens::LocalMove(a->GetTransform(), {1, 0, 0}, 1.0f));
    sequence->Join(Tweens::LocalMove(b->GetTransform(), {0, 2, 0}, 0.5f));
    sequence->AppendInterval(0.5f);
    sequence->AppendCallback([&] { events.push_back("after-interval"); });
    sequence->Append(Tweens::LocalMove(a->GetTransform(), {1, 0, 3}, 1.0f));
    // Takes a time from the start of the sequence, so it may be added after later items and still
    // fires first.
    sequence->InsertCallback(0.25f, [&] { events.push_back("quarter"); });
    sequence->OnComplete([&] { events.push_back("complete"); });

    EXPECT_FLOAT_EQ(sequence->Duration(), 2.5f);
    Run(0.55f);
    EXPECT_FLOAT_EQ(b->GetTransform().LocalPosition().y, 2.0f);  // joined tween ran alongside
    EXPECT_LT(a->GetTransform().LocalPosition().x, 1.0f);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0], "quarter");
    Run(0.5f);
    EXPECT_FLOAT_EQ(a->GetTransform().LocalPosition().x, 1.0f);
    EXPECT_EQ(events.size(), 1u);  // the interval still runs
    // Now at 1.55 s, just past the callback at 1.5 s and 0.05 s into the last move.
    Run(0.5f);
    EXPECT_EQ(events.back(), "after-interval");
    EXPECT_LT(a->GetTransform().LocalPosition().z, 0.5f);  // the last move has only just begun
    Run(1.1f);
    EXPECT_FLOAT_EQ(a->GetTransform().LocalPosition().z, 3.0f);
    EXPECT_EQ(events.back(), "complete");
    EXPECT_EQ(events.size(), 3u);
}

TEST_F(TweenFixture, SequenceWithYoyoLoopsPlaysBackwards)
{
    GameObject* a = Make("a");
    auto sequence = Tweens::CreateSequence();
    auto move = Tweens::LocalMove(a->GetTransform(), {2, 0, 0}, 1.0f);
    // With a linear move, 1.5 s is half-way through the backward pass, which puts x at 1 of 2.
    move->SetEase(Ease::Linear);
    sequence->Append(move);
    sequence->SetLoops(2, LoopType::Yoyo);
    Run(1.5f);
    EXPECT_NEAR(a->GetTransform().LocalPosition().x, 1.0f, 0.1f);
    Run(0.6f);
    EXPECT_NEAR(a->GetTransform().LocalPosition().x, 0.0f, 1e-4f);
    EXPECT_FALSE(sequence->IsActive());
}

TEST_F(TweenFixture, PunchAndShakeReturnToStart)
{
    GameObject* box = Make("box");
    // Non-zero and different on each axis, so a shake that settled at the origin or mixed up axes
    // would be noticed.
    box->GetTransform().SetLocalPosition({1, 2, 3});
    auto punch = Tweens::PunchScale(box->GetTransform(), {0.5f, 0.5f, 0.5f}, 0.4f, 6, 0.5f);
    bool moved = false;
    // Proves that the punch really happened; without it, a tween that did nothing would pass the
    // return-to-rest checks.
    punch->OnUpdate([&] { moved = moved || box->GetTransform().LocalScale().x > 1.05f; });
    Tweens::ShakePosition(box->GetTransform(), 0.5f, {1, 1, 0}, 20);
    Run(0.7f);
    EXPECT_TRUE(moved);
    EXPECT_FLOAT_EQ(box->GetTransform().LocalScale().x, 1.0f);
    glm::vec3 rest = box->GetTransform().LocalPosition();
    EXPECT_NEAR(rest.x, 1.0f, 1e-5f);
    EXPECT_NEAR(rest.y, 2.0f, 1e-5f);
    EXPECT_NEAR(rest.z, 3.0f, 1e-5f);
}

TEST_F(TweenFixture, JumpLandsOnTheTargetAfterItsHops)
{
    GameObject* box = Make("box");
    float highest = 0.0f;
    auto jump = Tweens::Jump(box->GetTransform(), {4, 0, 0}, 2.0f, 2, 1.0f);
    // Height is sampled once per update and the peak can fall between two frames, hence the 0.1
    // tolerance below.
    jump->OnUpdate([&] { highest = std::max(highest, box->GetTransform().Position().y); });
    Run(1.1f);
    EXPECT_NEAR(highest, 2.0f, 0.1f);
    EXPECT_FLOAT_EQ(box->GetTransform().Position().x, 4.0f);
    EXPECT_FLOAT_EQ(box->GetTransform().Position().y, 0.0f);
}

TEST_F(TweenFixture, RotationShortestAndEuler)
{
    GameObject* shortest = Make("shortest");
    GameObject* euler = Make("euler");
    Tweens::Rotate(shortest->GetTransform(), glm::vec3(0, 270, 0), 1.0f, RotateMode::Shortest)->SetEase(Ease::Linear);
    std::vector<float> yaw;
    auto spin = Tweens::LocalRotate(euler->GetTransform(), glm::vec3(0, 0, 270), 1.0f, RotateMode::Euler);
    spin->SetEase(Ease::Linear);
    Run(0.5f);
    // Shortest goes -90 (the short way round), Euler goes half of +270.
    glm::vec3 forward = shortest->GetTransform().Forward();
    // Half of -90 is -45 degrees about y, and sin(-45) = -0.7071. The long way round would be at
    // +135 with the opposite sign.
    EXPECT_NEAR(forward.x, -0.7071f, 0.05f);
    glm::vec3 up = euler->GetTransform().Up();
    // Half of 270 is 135 degrees about z, which tips up to x = -sin(135). A shortest path would be
    // at -45 and give a positive x.
    EXPECT_NEAR(up.x, -std::sin(glm::radians(135.0f)), 0.05f);
    Run(0.6f);
    EXPECT_NEAR(shortest->GetTransform().Forward().x, -1.0f, 1e-3f);
}

TEST_F(TweenFixture, RoutineWaitsForATween)
{
    GameObject* holder = Make("holder");
    auto* waiter = holder->AddComponent<Waiter>();
    waiter->Target = Tweens::Value(0, 1, 0.5f, [](float) {});
    Run(0.3f);
    EXPECT_FALSE(waiter->Done);
    Run(0.3f);
    EXPECT_TRUE(waiter->Done);

    auto* second = Make("second")->AddComponent<Waiter>();
    second->Target = Tweens::Value(0, 1, 5.0f, [](float) {});
    Run(0.1f);
    second->Target->Kill();
    // The 5 s tween is far from its end, so only the kill can release the waiter; these frames
    // give the routine time to resume.
    Run(0.05f);
    EXPECT_TRUE(second->Done);  // a killed tween ends the wait too
}

TEST_F(TweenFixture, CustomCurveAndColourFade)
{
    Color colour(1, 0, 0, 1);
    auto fade = Tweens::Fade([&] { return colour; }, [&](Color c) { colour = c; }, 0.0f, 1.0f);
    // The curve maps progress to eased value and is already at 1 from progress 0.5 on, so alpha is
    // down to 0 by 0.55 s of a 1 s fade.
    fade->SetEase(AnimationCurve({Keyframe{0, 0, 0, 0}, Keyframe{0.5f, 1, 0, 0}, Keyframe{1, 1, 0, 0}}));
    Run(0.55f);
    EXPECT_NEAR(colour.a, 0.0f, 0.02f);  // the curve reaches its end at half time
    EXPECT_FLOAT_EQ(colour.r, 1.0f);
}
