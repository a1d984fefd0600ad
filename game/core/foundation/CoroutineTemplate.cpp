/*
 * Builds the timed routines behind the public helpers: single delayed actions, counted or endless
 * repeats, and progress along a curve. Each helper captures its arguments by value in a lambda
 * that makes the routine, so an item can be started again with the same settings. A CoroutineItem
 * made here starts at once, a chain item only as chain head. The lerp and scale helpers all end in
 * ProgressRoutine and differ in the action they give it.
 */
#include "game/core/foundation/CoroutineTemplate.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace
{
    // Parameters are taken by value, so the suspended routine keeps its own copies after the call
    // that made it has returned.
    Engine::Routine WaitAndDo(float time, CoroutineTemplate::Action action)
    {
        co_await Engine::WaitSeconds{time};
        if (action)
            action();
    }

    Engine::Routine WaitAndDoUnscaled(float time, CoroutineTemplate::Action action)
    {
        co_await Engine::WaitRealSeconds{time};
        if (action)
            action();
    }

    Engine::Routine AfterNextFrame(CoroutineTemplate::Action action)
    {
        co_await Engine::WaitFrame{};
        if (action)
            action();
    }

    // With 3 repetitions and an interval of 0.5, action gets 0, 1 and 2 after about 0.5, 1 and 1.5
    // seconds, and endAction follows the last one without a further wait. A count of 0 or less
    // runs endAction alone.
    Engine::Routine RepeatCounted(int repetitions, float interval, std::function<void(int)> action, CoroutineTemplate::Action endAction)
    {
        for (int index = 0; index < repetitions; ++index)
        {
            co_await Engine::WaitSeconds{interval};
            if (action)
                action(index);
        }
        if (endAction)
            endAction();
    }

    Engine::Routine RepeatEndless(float interval, std::function<void(int)> action)
    {
        for (int index = 0;; ++index)
        {
            if (action)
                action(index);
            // The loop gives control back to the engine only here, so this wait has to stay in
            // every pass.
            co_await Engine::WaitSeconds{interval};
        }
    }
}

CoroutineTemplate::Settings::Settings(bool invokeOnce, float delaySeconds, bool pingPongPass, bool repeatRun, float intervalSeconds,
                                      std::optional<Engine::AnimationCurve> designerCurve)
    : invokeOnceBeforeDelay(invokeOnce), delay(delaySeconds), pingPong(pingPongPass), repeat(repeatRun), interval(intervalSeconds),
      curve(designerCurve && !designerCurve->Empty() ? *designerCurve : Engine::AnimationCurve::Linear(0, 0, 1, 1))
{
}

// Calls action once a frame with the curve's value at elapsed / time. With time 2 and frames of
// 0.75 seconds the fractions are 0, 0.375 and 0.75; elapsed then reaches 2.25, the loop ends and
// the final call uses 1. A time of 0 or less skips the loops and their divisions, leaving one
// closing call per pass: at 1, or at 0 with pingPong.
Engine::Routine CoroutineTemplate::ProgressRoutine(float time, std::function<void(float)> action, Action endAction, Settings settings)
{
    // Refers to the routine's own copy of settings, which lives as long as the routine does, so it
    // stays valid across the waits.
    const Engine::AnimationCurve& curve = settings.curve;
    auto act = [&](float fraction)
    {
        if (action)
            action(curve.Evaluate(fraction));
    };
    if (settings.delay > 0.0f)
    {
        // Puts the target on its starting value while the delay runs; otherwise it keeps its old
        // look until the delay is over.
        if (settings.invokeOnceBeforeDelay)
            act(0.0f);
        co_await Engine::WaitSeconds{settings.delay};
    }
    Engine::World* world = Engine::World::Current();
    for (;;)
    {
        float elapsed = 0.0f;
        while (elapsed < time)
        {
            act(elapsed / time);
            co_await Engine::WaitFrame{};
            elapsed += world->GetTime().DeltaTime();
        }
        if (!settings.pingPong)
        {
            // The loop stops short of 1, so this call lands the action on the exact end of the
            // curve.
            act(1.0f);
        }
        else
        {
            // The backward pass starts from the full duration, not the overshooting elapsed time.
            float remaining = time;
            while (remaining > 0.0f)
            {
                // The first step back is at fraction 1, so the turning point is shown although the
                // forward loop stopped before it.
                act(remaining / time);
                co_await Engine::WaitFrame{};
                remaining -= world->GetTime().DeltaTime();
            }
            act(0.0f);
        }
        // Runs after each pass, so more than once when repeat is set; with pingPong, there and
        // back count as one pass.
        if (endAction)
            endAction();
        // This wait also follows a single pass, so the routine still counts as running and a chain
        // successor starts only after the interval.
        co_await Engine::WaitSeconds{settings.interval};
        if (!settings.repeat)
            break;
    }
}

// For current (1, 2, 3) and value (9, 9, 9), Axis::X gives (9, 2, 3) and Axis::YZ gives (1, 9, 9).
glm::vec3 CoroutineTemplate::ApplyAxis(glm::vec3 current, glm::vec3 value, Axis axis)
{
    switch (axis)
    {
    case Axis::X:
        return {value.x, current.y, current.z};
    case Axis::Y:
        return {current.x, value.y, current.z};
    case Axis::Z:
        return {current.x, current.y, value.z};
    case Axis::XY:
        return {value.x, value.y, current.z};
    case Axis::XZ:
        return {value.x, current.y, value.z};
    case Axis::YZ:
        return {current.x, value.y, value.z};
    case Axis::ALL:
        return value;
    }
    // Reached only when axis holds a number outside the named values; it then acts like ALL.
    return value;
}

CoroutineTemplate::Item CoroutineTemplate::Run(Engine::Component* owner, float time, std::function<void(float)> action, Action endAction,
                                               const std::optional<Settings>& settings)
{
    // The factory can be called again long after the caller's settings are gone, so it captures
    // this copy.
    Settings used = settings ? *settings : Settings();
    return std::make_shared<CoroutineItem>(
        owner, [time, action, endAction, used] { return ProgressRoutine(time, action, endAction, used); }, true);
}

CoroutineTemplate::ChainItem CoroutineTemplate::RunChain(Engine::Component* owner, bool chainHead, float time,
                                                         std::function<void(float)> action, Action endAction,
                                                         std::optional<Settings> settings)
{
    Settings used = settings ? *settings : Settings();
    // A link that is not the head stays idle until it is passed to Then, which runs a copy of it
    // after the link before it.
    return CoroutineChainItem::Create(
        owner, [time, action, endAction, used] { return ProgressRoutine(time, action, endAction, used); }, chainHead);
}

CoroutineTemplate::Item CoroutineTemplate::WaitAndDoCoroutine(Engine::Component* owner, float time, Action action)
{
    return std::make_shared<CoroutineItem>(
        owner, [time, action] { return WaitAndDo(time, action); }, true);
}

CoroutineTemplate::Item CoroutineTemplate::WaitAndDoCoroutineUnscaled(Engine::Component* owner, float time, Action action)
{
    return std::make_shared<CoroutineItem>(
        owner, [time, action] { return WaitAndDoUnscaled(time, action); }, true);
}

CoroutineTemplate::Item CoroutineTemplate::DoAfterNextFrameCoroutine(Engine::Component* owner, Action action)
{
    return std::make_shared<CoroutineItem>(
        owner, [action] { return AfterNextFrame(action); }, true);
}

CoroutineTemplate::Item CoroutineTemplate::RepeatCoroutine(Engine::Component* owner, int repetitions, float interval,
                                                           std::function<void(int)> action, Action endAction)
{
    return std::make_shared<CoroutineItem>(
        owner, [=] { return RepeatCounted(repetitions, interval, action, endAction); }, true);
}

CoroutineTemplate::Item CoroutineTemplate::RepeatCoroutine(Engine::Component* owner, float interval, std::function<void(int)> action)
{
    return std::make_shared<CoroutineItem>(
        owner, [=] { return RepeatEndless(interval, action); }, true);
}

CoroutineTemplate::Item CoroutineTemplate::LerpCoroutine(Engine::Component* owner, float time, std::function<void(float)> action,
                                                         Action endAction, std::optional<Settings> settings)
{
    return Run(owner, time, std::move(action), std::move(endAction), std::move(settings));
}

namespace
{
    std::function<void(float)> ScaleAction(Engine::Transform* transform, glm::vec3 target, CoroutineTemplate::Axis axis)
    {
        // ProgressRoutine accepts an empty action, so without a transform the time still passes
        // and endAction still runs.
        if (transform == nullptr)
            return nullptr;
        // The start is read now, when the helper is called (for chains: when the chain is built).
        glm::vec3 from = transform->LocalScale();
        // Keeps a Ref to the object rather than the transform pointer, so steps after the object
        // is destroyed do nothing.
        Engine::Ref<Engine::GameObject> object(&transform->GetGameObject());
        return [object, from, target, axis](float p)
        {
            if (Engine::GameObject* live = object.Get())
            {
                Engine::Transform& t = live->GetTransform();
                // The current scale is read again at each step, so axes outside the mask keep
                // changes made elsewhere meanwhile. From (1, 1, 1) to (3, 3, 3) on Axis::X, p 0.5
                // sets x to 2 and leaves y and z alone.
                t.SetLocalScale(CoroutineTemplate::ApplyAxis(t.LocalScale(), from + (target - from) * p, axis));
            }
        };
    }
}

CoroutineTemplate::Item CoroutineTemplate::ScaleTo(Engine::Component* owner, Engine::Transform* transform, glm::vec3 target, float time,
                                                   Axis axis, Action endAction, std::optional<Settings> settings)
{
    return Run(owner, time, ScaleAction(transform, target, axis), std::move(endAction), std::move(settings));
}

CoroutineTemplate::ChainItem CoroutineTemplate::ScaleTo(Engine::Component* owner, bool chainHead, Engine::Transform* transform,
                                                        glm::vec3 target, float time, Axis axis, Action endAction,
                                                        std::optional<Settings> settings)
{
    return RunChain(owner, chainHead, time, ScaleAction(transform, target, axis), std::move(endAction), std::move(settings));
}
