/*
 * Steps a small world by hand and compares the values, times and order of the callbacks that the
 * coroutine helpers make. A test starts a routine on a host component, steps the world and reads
 * what the callbacks recorded. A routine without a delay can make its first call inside the
 * starting call, before any step, so the expected lists often begin at time 0. The callbacks write
 * to locals by reference, so a routine must have ended, or the world no longer be stepped, when
 * those locals go out of scope.
 */
#include "engine/core/AnimationCurve.h"
#include "engine/core/Color.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/core/foundation/CoroutineTemplate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace
{
    // Adds nothing to Component; it is there because a routine needs an owner whose state decides
    // whether it goes on.
    class Host : public Engine::Component
    {
    };

    // Any graphic with Color()/SetColor() can be faded.
    class Swatch : public Engine::Component
    {
    public:
        Engine::Color Color() const { return color; }
        void SetColor(Engine::Color value) { color = value; }

    private:
        // The channels differ from each other, so a fade that swapped or rewrote one of them would
        // show.
        Engine::Color color{1.0f, 0.5f, 0.25f, 1.0f};
    };

    using Settings = CoroutineTemplate::Settings;

    // Drops repeats, so a pass of many calls reads as one entry.
    std::vector<std::string> Runs(const std::vector<std::string>& labels)
    {
        std::vector<std::string> runs;
        for (const auto& label : labels)
            if (runs.empty() || runs.back() != label)
                runs.push_back(label);
        return runs;
    }
}

// Frames of 1/64 s: every elapsed time the routines add up is exact, so the expected call
// sequences can be spelled out value by value.
class CoroutineTemplateTest : public ::testing::Test
{
protected:
    static constexpr float Frame = 1.0f / 64.0f;

    void SetUp() override
    {
        hostObject = world.CreateGameObject("Host");
        host = hostObject->AddComponent<Host>();
    }

    void Step(int frames = 1)
    {
        for (int i = 0; i < frames; ++i)
            world.Step(Frame);
    }
    // Adding 0.5 rounds to the nearest frame. For example, 1.6 s is 102.4 frames and becomes 102,
    // which is 1.59375 s.
    void StepSeconds(float seconds) { Step(static_cast<int>(seconds / Frame + 0.5f)); }
    double Now() const { return world.GetTime().TimeSinceStart(); }

    Engine::World world{3};
    // The world owns the object and its component; these pointers hold only as long as neither is
    // destroyed.
    Engine::GameObject* hostObject = nullptr;
    Host* host = nullptr;
};

TEST_F(CoroutineTemplateTest, PingPongRisesTurnsOnCurveOfOneAndFallsBackToCurveOfZero)
{
    Settings settings;
    settings.pingPong = true;
    // With ends of 0.2 and 0.8, a callback that received the raw progress instead of the curve's
    // value would not match.
    settings.curve = Engine::AnimationCurve::Linear(0, 0.2f, 1, 0.8f);
    std::vector<float> values;
    int ends = 0;
    size_t callsAtEnd = 0;
    CoroutineTemplate::LerpCoroutine(
        host, 1.0f, [&](float p) { values.push_back(p); },
        [&]
        {
            ++ends;
            callsAtEnd = values.size();
        },
        settings);
    StepSeconds(3.0f);

    // One second is 64 frames, so 64 rising values, 64 falling ones and the final curve value at 0
    // make 129 calls. The value at 1 appears once, because the forward pass leaves it to the
    // backward pass. Exact comparison works because every k/64 is exact in a float.
    std::vector<float> expected;
    for (int k = 0; k < 64; ++k)
        expected.push_back(settings.curve.Evaluate(k / 64.0f));  // rising, below 1
    for (int k = 64; k >= 1; --k)
        expected.push_back(settings.curve.Evaluate(k / 64.0f));  // the turn is the backward pass's first call
    expected.push_back(settings.curve.Evaluate(0.0f));
    EXPECT_EQ(values, expected);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(callsAtEnd, values.size()) << "the end action comes after the last call";
}

TEST_F(CoroutineTemplateTest, BackwardPassRunsForTheDurationNotTheOvershoot)
{
    // 0.3 s is not a whole number of frames: the forward pass ends past it, at 20/64 s.
    Settings settings;
    settings.pingPong = true;
    std::vector<float> values;
    CoroutineTemplate::LerpCoroutine(
        host, 0.3f, [&](float p) { values.push_back(p); }, nullptr, settings);
    StepSeconds(1.0f);
    auto turn = std::find(values.begin(), values.end(), 1.0f);
    ASSERT_NE(turn, values.end());
    // 0.3 s is 19.2 frames. Call 0 is made at the start and calls 0 to 19 stay below 1, so the
    // turn has index 20.
    ASSERT_EQ(turn - values.begin(), 20);
    // Guards the read of the element after the turn below.
    ASSERT_GT(values.end() - turn, 2);
    // One frame takes 0.015625 / 0.3, about 0.0521, off the progress and leaves 0.9479. Had the
    // backward pass run for the 20 frames the forward pass took, the value would be 0.95, far
    // outside the tolerance.
    EXPECT_NEAR(*(turn + 1), 1.0f - (1.0f / 64.0f) / 0.3f, 1e-5f);
    EXPECT_EQ(values.back(), 0.0f);
}

TEST_F(CoroutineTemplateTest, ZeroTimeCallsOnceWithCurveOfOne)
{
    Settings settings;
    settings.curve = Engine::AnimationCurve::Linear(0, 3.0f, 1, 7.0f);
    std::vector<float> values;
    int ends = 0;
    CoroutineTemplate::LerpCoroutine(
        host, 0.0f, [&](float p) { values.push_back(p); }, [&] { ++ends; }, settings);
    // Checked before any step: with no duration, both the value call and the end action happen
    // inside the starting call. The start value 3 is never passed on.
    EXPECT_EQ(values, std::vector<float>{7.0f});
    EXPECT_EQ(ends, 1);
    Step(10);
    EXPECT_EQ(values.size(), 1u);
}

TEST_F(CoroutineTemplateTest, DelayWaitsFirstAndMayCallOnceBeforeIt)
{
    for (bool invokeOnce : {true, false})
    {
        SCOPED_TRACE(invokeOnce ? "invokeOnceBeforeDelay" : "plain delay");
        // The curve starts at 10, so the early call and the first call of the forward pass both
        // deliver 10 and differ only in time.
        Settings settings(invokeOnce, 0.5f, false, false, 0.0f, Engine::AnimationCurve::Linear(0, 10, 1, 20));
        std::vector<std::pair<double, float>> calls;
        // The world's clock runs on from one case to the next, so times are taken relative to this
        // start.
        const double start = Now();
        CoroutineTemplate::LerpCoroutine(
            host, 0.25f, [&](float p) { calls.emplace_back(Now() - start, p); }, nullptr, settings);
        // Stops one frame short of the delay, so the single step below is the one that completes
        // it.
        StepSeconds(0.5f - Frame);
        ASSERT_EQ(calls.size(), invokeOnce ? 1u : 0u);
        if (invokeOnce)
        {
            EXPECT_EQ(calls[0], std::make_pair(0.0, 10.0f));
        }
        Step(1);
        ASSERT_EQ(calls.size(), invokeOnce ? 2u : 1u);
        EXPECT_EQ(calls.back(), std::make_pair(0.5, 10.0f)) << "the forward pass starts when the delay is over";
        // Runs the 0.25 s pass to its end, so no routine still writes to this iteration's vector
        // once it is gone.
        StepSeconds(1.0f);
    }
}

TEST_F(CoroutineTemplateTest, IntervalIsWaitedEvenWithoutRepeat)
{
    Settings settings(false, 0.0f, false, false, 0.5f, std::nullopt);
    double endedAt = -1.0;
    auto item = CoroutineTemplate::LerpCoroutine(
        host, 0.25f, nullptr, [&] { endedAt = Now(); }, settings);
    // The end action fires at 0.25 s, yet the item counts as running until 0.75 s, when the
    // interval has passed too. Code that polls IsRunning therefore sees the end later than code
    // that uses the end action.
    StepSeconds(0.25f);
    EXPECT_EQ(endedAt, 0.25);
    EXPECT_TRUE(item->IsRunning());
    StepSeconds(0.5f - Frame);
    EXPECT_TRUE(item->IsRunning());
    Step(1);
    EXPECT_FALSE(item->IsRunning());
}

TEST_F(CoroutineTemplateTest, RepeatStartsOverAfterTheIntervalWithoutTheDelay)
{
    // The second argument is the delay, the fourth turns repeating on and the fifth is the
    // interval. A period is 0.25 s of pass plus 0.25 s of interval, so passes start at 0.5, 1.0
    // and 1.5; repeating the delay as well would put the second start at 1.5.
    Settings settings(false, 0.5f, false, true, 0.25f, std::nullopt);
    std::vector<double> passStarts;
    std::vector<double> ends;
    auto item = CoroutineTemplate::LerpCoroutine(
        host, 0.25f,
        [&](float p)
        {
            // Progress within a pass only rises from 0, so this value marks the start of a pass.
            if (p == 0.0f)
                passStarts.push_back(Now());
        },
        [&] { ends.push_back(Now()); }, settings);
    // Ends inside the third pass, which began at 1.5 and would finish at 1.75, so there are three
    // starts but two ends. The stop below then cuts off a pass that is under way.
    StepSeconds(1.6f);
    EXPECT_EQ(passStarts, (std::vector<double>{0.5, 1.0, 1.5}));
    EXPECT_EQ(ends, (std::vector<double>{0.75, 1.25}));
    item->Stop();
    StepSeconds(1.0f);
    EXPECT_EQ(passStarts.size(), 3u);
}

TEST_F(CoroutineTemplateTest, ScaleToWritesOnlyTheNamedAxes)
{
    using Axis = CoroutineTemplate::Axis;
    struct Case
    {
        Axis axis;
        glm::vec3 expected;
    };
    // Another writer moves the scale to (10, 20, 30) after the start; unnamed axes keep that.
    const Case cases[] = {
        {Axis::X, {4, 20, 30}}, {Axis::Y, {10, 5, 30}}, {Axis::Z, {10, 20, 6}}, {Axis::XY, {4, 5, 30}},
        {Axis::XZ, {4, 20, 6}}, {Axis::YZ, {10, 5, 6}}, {Axis::ALL, {4, 5, 6}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(static_cast<int>(c.axis));
        Engine::Transform& target = world.CreateGameObject("Target")->GetTransform();
        // Start, goal and the other writer's values differ on every axis, so a wrong result shows
        // which of them was written.
        target.SetLocalScale({1, 2, 3});
        int ends = 0;
        CoroutineTemplate::ScaleTo(host, &target, {4, 5, 6}, 0.25f, c.axis, [&] { ++ends; });
        target.SetLocalScale({10, 20, 30});
        // Twice the duration, so the scaling has finished before the result is read.
        StepSeconds(0.5f);
        EXPECT_EQ(target.LocalScale(), c.expected);
        EXPECT_EQ(ends, 1);
    }
}

TEST_F(CoroutineTemplateTest, ScaleToInAChainStartsFromTheScaleWhenTheChainWasBuilt)
{
    Engine::Transform& target = world.CreateGameObject("Target")->GetTransform();
    target.SetLocalScale({1, 1, 1});
    // The second argument says whether the item is the head of a chain. A head runs without being
    // linked, while an item made with false waits until Then links it behind another.
    auto head = CoroutineTemplate::LerpCoroutine<float>(host, true, 0.25f, 0.0f, 1.0f, [](float) {});
    auto scale = CoroutineTemplate::ScaleTo(host, false, &target, {3, 3, 3}, 0.25f, CoroutineTemplate::Axis::ALL);
    head->Then(scale);
    target.SetLocalScale({2, 2, 2});
    // The scale item's first step writes the start it read when the chain was built.
    int frames = 0;
    // Stops at the first write to the scale. The limit of 100 frames, about 1.56 s, ends the loop
    // if the chain never reaches the scale item.
    while (target.LocalScale() == glm::vec3(2, 2, 2) && frames++ < 100)
        Step(1);
    EXPECT_EQ(target.LocalScale(), glm::vec3(1, 1, 1));
    EXPECT_GE(Now(), 0.25) << "it starts only after the head";
    StepSeconds(0.5f);
    EXPECT_EQ(target.LocalScale(), glm::vec3(3, 3, 3));
}

TEST_F(CoroutineTemplateTest, LerpIsUnclampedSoACurveAboveOneOvershoots)
{
    Settings settings;
    // Each key gives its time first and its value second, so the curve peaks at 1.5 at half time
    // before it settles at 1.
    settings.curve = Engine::AnimationCurve({{0.0f, 0.0f, 0.0f, 0.0f}, {0.5f, 1.5f, 0.0f, 0.0f}, {1.0f, 1.0f, 0.0f, 0.0f}});
    std::vector<float> values;
    CoroutineTemplate::LerpCoroutine<float>(
        host, 1.0f, 10.0f, 20.0f, [&](float v) { values.push_back(v); }, nullptr, settings);
    StepSeconds(1.5f);
    // One call at the start and one for each of the 64 frames make 65, which puts half time at
    // index 32. The value there is 10 + 1.5 * (20 - 10) = 25.
    ASSERT_EQ(values.size(), 65u);
    EXPECT_FLOAT_EQ(values[32], 25.0f) << "curve 1.5 at half time";
    EXPECT_FLOAT_EQ(values.back(), 20.0f);

    std::vector<glm::vec3> vectors;
    CoroutineTemplate::LerpCoroutine<glm::vec3>(
        host, 1.0f, glm::vec3(0, 2, -2), glm::vec3(2, 2, 2), [&](glm::vec3 v) { vectors.push_back(v); }, nullptr, settings);
    StepSeconds(1.5f);
    ASSERT_EQ(vectors.size(), 65u);
    // The same factor of 1.5 applies to each component: 0 + 1.5 * 2 = 3, 2 stays 2 because both
    // ends are equal, and -2 + 1.5 * 4 = 4.
    EXPECT_EQ(vectors[32], glm::vec3(3, 2, 4));
}

TEST_F(CoroutineTemplateTest, ChangeAlphaFadesOnlyTheAlpha)
{
    Swatch* swatch = world.CreateGameObject("Swatch")->AddComponent<Swatch>();
    std::vector<Engine::Color> seen;
    CoroutineTemplate::ChangeAlpha(host, 0.25f, swatch, 0.0f, [&] { seen.push_back(swatch->Color()); });
    // 0.25 s is 16 frames, so after 8 of them the alpha is halfway from 1 to 0.
    Step(8);
    EXPECT_EQ(swatch->Color().r, 1.0f);
    EXPECT_EQ(swatch->Color().g, 0.5f);
    EXPECT_FLOAT_EQ(swatch->Color().a, 0.5f);
    StepSeconds(0.5f);
    // A single entry shows that the action runs once, at the end, and that the final alpha is
    // already set by then.
    EXPECT_EQ(seen, std::vector<Engine::Color>{Engine::Color(1.0f, 0.5f, 0.25f, 0.0f)});
}

TEST_F(CoroutineTemplateTest, CountedRepeatWaitsThenActsAndEndsWithTheEndAction)
{
    struct Case
    {
        int repetitions;
        std::vector<std::string> expected;
    };
    // Each repetition waits first, so three of them act at 0.25, 0.5 and 0.75, and the end action
    // shares the time of the last. With zero repetitions nothing is waited for and the end action
    // comes at once.
    const Case cases[] = {
        {3, {"0@0.25", "1@0.5", "2@0.75", "end@0.75"}},
        {0, {"end@0"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.repetitions);
        std::vector<std::string> calls;
        const double start = Now();
        // to_string writes six decimals, so trailing zeros are cut: 0.250000 becomes 0.25. For
        // 0.000000 the cut leaves "0.", and the bare point is removed next.
        auto stamp = [&]
        {
            std::string seconds = std::to_string(Now() - start);
            seconds.erase(seconds.find_last_not_of('0') + 1);
            if (seconds.back() == '.')
                seconds.pop_back();
            return seconds;
        };
        CoroutineTemplate::RepeatCoroutine(
            host, c.repetitions, 0.25f, [&](int i) { calls.push_back(std::to_string(i) + "@" + stamp()); },
            [&] { calls.push_back("end@" + stamp()); });
        StepSeconds(1.5f);
        EXPECT_EQ(calls, c.expected);
    }
}

TEST_F(CoroutineTemplateTest, EndlessRepeatActsFirstThenWaitsUntilStopped)
{
    std::vector<std::pair<int, double>> calls;
    auto item = CoroutineTemplate::RepeatCoroutine(host, 0.25f, [&](int i) { calls.emplace_back(i, Now()); });
    // Checked before any step: without a count, the first action happens inside the starting call,
    // unlike in the counted form, which waits first.
    EXPECT_EQ(calls, (std::vector<std::pair<int, double>>{{0, 0.0}}));
    StepSeconds(0.75f);
    EXPECT_EQ(calls, (std::vector<std::pair<int, double>>{{0, 0.0}, {1, 0.25}, {2, 0.5}, {3, 0.75}}));
    item->Stop();
    StepSeconds(1.0f);
    EXPECT_EQ(calls.size(), 4u);
}

TEST_F(CoroutineTemplateTest, WaitAndDoCountsScaledTimeAndTheUnscaledVariantRealTime)
{
    // Scaled time stands still from before either wait starts, so only the unscaled one can
    // finish.
    world.GetTime().SetTimeScale(0.0f);
    int scaled = 0;
    int unscaled = 0;
    CoroutineTemplate::WaitAndDoCoroutine(host, 0.5f, [&] { ++scaled; });
    CoroutineTemplate::WaitAndDoCoroutineUnscaled(host, 0.5f, [&] { ++unscaled; });
    StepSeconds(1.0f);
    EXPECT_EQ(scaled, 0);
    EXPECT_EQ(unscaled, 1);
    world.GetTime().SetTimeScale(1.0f);
    // None of the scaled wait had elapsed while time stood still, so it needs its full 0.5 s now.
    StepSeconds(0.5f);
    EXPECT_EQ(scaled, 1);
}

TEST_F(CoroutineTemplateTest, ChainRunsEachLinkAfterThePreviousEnded)
{
    std::vector<std::string> labels;
    auto link = [&](const std::string& name, bool head)
    {
        // The name is captured by value because the callbacks run long after link has returned,
        // when its parameter no longer exists. The labels vector belongs to the test and can be
        // held by reference.
        return CoroutineTemplate::LerpCoroutine<float>(
            host, head, 0.25f, 0.0f, 1.0f, [&labels, name](float) { labels.push_back(name); },
            [&labels, name] { labels.push_back(name + " end"); });
    };
    auto head = link("a", true);
    // b was started on its own; linking it stops that run and starts a copy after a.
    auto b = CoroutineTemplate::LerpCoroutine<float>(
        host, 0.25f, 0.0f, 1.0f, [&](float) { labels.push_back("b"); }, [&] { labels.push_back("b end"); });
    // The second Then is called on what the first one returns, which puts c behind b and not
    // directly behind a.
    head->Then(b)->Then(link("c", false));
    StepSeconds(2.0f);
    // The first a and b come from the starting calls. Linking cuts b's own run short, so a goes on
    // alone and "b end" appears only once, after the linked run.
    EXPECT_EQ(Runs(labels), (std::vector<std::string>{"a", "b", "a", "a end", "b", "b end", "c", "c end"}));
    EXPECT_FALSE(b->IsRunning());
}

TEST_F(CoroutineTemplateTest, StoppingTheHeadEndsTheChainWithoutItsSuccessor)
{
    std::vector<std::string> labels;
    auto head = CoroutineTemplate::LerpCoroutine<float>(
        host, true, 0.5f, 0.0f, 1.0f, [&](float) { labels.push_back("a"); }, [&] { labels.push_back("a end"); });
    auto next = CoroutineTemplate::LerpCoroutine<float>(host, false, 0.25f, 0.0f, 1.0f, [&](float) { labels.push_back("b"); });
    head->Then(next);
    // Halfway through the head's 0.5 s, so the stop hits a running link: neither its end action
    // nor the next link may follow.
    StepSeconds(0.25f);
    head->Stop();
    StepSeconds(2.0f);
    EXPECT_EQ(Runs(labels), std::vector<std::string>{"a"});
}

TEST_F(CoroutineTemplateTest, RoutinesEndSilentlyWhenTheirOwnerStops)
{
    struct Case
    {
        const char* name;
        std::function<void(Engine::GameObject&, Host&)> stop;
    };
    const Case cases[] = {
        {"object deactivated", [](Engine::GameObject& object, Host&) { object.SetActive(false); }},
        {"component disabled", [](Engine::GameObject&, Host& owner) { owner.SetEnabled(false); }},
        {"component destroyed", [this](Engine::GameObject&, Host& owner) { world.Destroy(&owner); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Engine::GameObject* object = world.CreateGameObject("Owner");
        Host* owner = object->AddComponent<Host>();
        int calls = 0;
        int ends = 0;
        std::vector<CoroutineTemplate::Item> items = {
            CoroutineTemplate::LerpCoroutine(
                owner, 1.0f, [&](float) { ++calls; }, [&] { ++ends; }),
            CoroutineTemplate::WaitAndDoCoroutine(owner, 0.5f, [&] { ++calls; }),
            CoroutineTemplate::RepeatCoroutine(
                owner, 3, 0.25f, [&](int) { ++calls; }, [&] { ++ends; }),
        };
        // Four frames are 1/16 s, before the 0.5 s wait and the first 0.25 s repetition are due.
        // All three routines are still under way, and only the lerp has called so far.
        Step(4);
        const int callsBefore = calls;
        c.stop(*object, *owner);
        // Longer than any of the three would still need, so a routine that survived the stop would
        // change one of the counters.
        StepSeconds(2.0f);
        EXPECT_EQ(calls, callsBefore);
        EXPECT_EQ(ends, 0);
        for (const auto& item : items)
        {
            EXPECT_FALSE(item->IsRunning());
            item->Stop();  // harmless once the owner is gone
        }
        object->SetActive(true);
        StepSeconds(1.0f);
        EXPECT_EQ(calls, callsBefore) << "a stopped routine does not come back with its owner";
    }
}
