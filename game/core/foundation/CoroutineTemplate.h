/*
 * Offers static helpers that run an action over time on a component and return a shared handle for
 * stopping or restarting it. Typed interpolations, alpha fades and scale changes are first reduced
 * to a function of one float, the curve's progress. Run starts that function's routine at once;
 * RunChain, used by the overloads with a chainHead argument, builds a link for Then.
 */
#pragma once

#include "engine/core/AnimationCurve.h"
#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "game/core/foundation/CoroutineChainItem.h"
#include "game/core/foundation/CoroutineItem.h"

#include <glm/glm.hpp>

#include <functional>
#include <memory>
#include <optional>

// Timed-routine helpers: each starts its routine on the given component and returns its handle.
class CoroutineTemplate
{
public:
    // Timing of a progress routine; the defaults give one forward pass along a straight line, with
    // no delay.
    struct Settings
    {
        // Matters only when delay is above 0, as the first step of a pass acts at the start of the
        // curve anyway.
        bool invokeOnceBeforeDelay = false;
        float delay = 0.0f;
        // Each direction lasts the full time, so a pass takes about twice as long as without it.
        bool pingPong = false;
        // Runs pass after pass until the item is stopped or its owner ends the routine.
        bool repeat = false;
        // Seconds waited after each pass, the last one included.
        float interval = 0.0f;
        // Turns the fraction of time passed into progress; values outside 0 to 1 reach the action
        // unchanged.
        Engine::AnimationCurve curve = Engine::AnimationCurve::Linear(0, 0, 1, 1);

        Settings() = default;
        // A missing (empty) curve becomes the linear one.
        Settings(bool invokeOnceBeforeDelay, float delay, bool pingPong, bool repeat, float interval,
                 std::optional<Engine::AnimationCurve> curve);
    };

    // ApplyAxis has one case for each value; a new value without a case there would write all
    // three axes.
    enum class Axis : int32_t
    {
        X = 0,
        Y = 1,
        Z = 2,
        XY = 3,
        XZ = 4,
        YZ = 5,
        ALL = 6,
    };

    using Action = std::function<void()>;
    using Item = std::shared_ptr<CoroutineItem>;
    using ChainItem = std::shared_ptr<CoroutineChainItem>;

    static Engine::AnimationCurve LinearCurve() { return Engine::AnimationCurve::Linear(0, 0, 1, 1); }
    static Engine::AnimationCurve EaseInOutCurve() { return Engine::AnimationCurve::EaseInOut(0, 0, 1, 1); }

    static Item WaitAndDoCoroutine(Engine::Component* owner, float time, Action action);
    // Differs from WaitAndDoCoroutine only in waiting with WaitRealSeconds instead of WaitSeconds.
    static Item WaitAndDoCoroutineUnscaled(Engine::Component* owner, float time, Action action);
    static Item DoAfterNextFrameCoroutine(Engine::Component* owner, Action action);
    // For each index: wait interval, then act; finally the end action.
    static Item RepeatCoroutine(Engine::Component* owner, int repetitions, float interval, std::function<void(int)> action,
                                Action endAction = nullptr);
    // Endless: act, then wait interval; runs until stopped.
    static Item RepeatCoroutine(Engine::Component* owner, float interval, std::function<void(int)> action);

    // Progress routine whose action receives the raw curve progress.
    static Item LerpCoroutine(Engine::Component* owner, float time, std::function<void(float)> action, Action endAction = nullptr,
                              std::optional<Settings> settings = std::nullopt);

    // Unclamped interpolation from -> to over the curve's progress (float, vec2, vec3, colour).
    template <class T>
    static Item LerpCoroutine(Engine::Component* owner, float time, T from, T to, std::function<void(T)> action, Action endAction = nullptr,
                              std::optional<Settings> settings = std::nullopt)
    {
        return Run(owner, time, Interpolate<T>(from, to, std::move(action)), std::move(endAction), settings);
    }
    // The chained form. T is also deduced from action, so a lambda can be passed only when T is
    // written out, as in LerpCoroutine<float>(...); the same goes for the form above.
    template <class T>
    static ChainItem LerpCoroutine(Engine::Component* owner, bool chainHead, float time, T from, T to, std::function<void(T)> action,
                                   Action endAction = nullptr, std::optional<Settings> settings = std::nullopt)
    {
        return RunChain(owner, chainHead, time, Interpolate<T>(from, to, std::move(action)), std::move(endAction), settings);
    }

    static Item ScaleTo(Engine::Component* owner, Engine::Transform* transform, glm::vec3 target, float time, Axis axis,
                        Action endAction = nullptr, std::optional<Settings> settings = std::nullopt);
    static ChainItem ScaleTo(Engine::Component* owner, bool chainHead, Engine::Transform* transform, glm::vec3 target, float time,
                             Axis axis, Action endAction = nullptr, std::optional<Settings> settings = std::nullopt);

    // Fades any graphic with Color()/SetColor() to its own colour with the target alpha.
    template <class Graphic>
    static Item ChangeAlpha(Engine::Component* owner, float time, Graphic* graphic, float alpha, Action endAction = nullptr,
                            std::optional<Settings> settings = std::nullopt)
    {
        // With no graphic there is nothing to colour, but the time still runs and endAction still
        // comes, so code waiting for it carries on.
        if (graphic == nullptr)
            return Run(owner, time, nullptr, std::move(endAction), settings);
        // The colour is read once, when the helper is called; each step writes all four
        // components, so a colour set elsewhere during the fade is overwritten.
        Engine::Color from = graphic->Color();
        Engine::Color to = from;
        to.a = alpha;
        Engine::Ref<Graphic> target(graphic);
        return Run(
            owner, time,
            [target, from, to](float p)
            {
                // A graphic destroyed during the fade is skipped. Fading alpha from 1 to 0.2, p
                // 0.5 gives 0.6.
                if (Graphic* live = target.Get())
                    live->SetColor(Mix(from, to, p));
            },
            std::move(endAction), settings);
    }

    // The progress routine shared by every lerp-style helper.
    static Engine::Routine ProgressRoutine(float time, std::function<void(float)> action, Action endAction, Settings settings);

    // Writes the masked axes of value into current.
    static glm::vec3 ApplyAxis(glm::vec3 current, glm::vec3 value, Axis axis);

private:
    static Item Run(Engine::Component* owner, float time, std::function<void(float)> action, Action endAction,
                    const std::optional<Settings>& settings);
    static ChainItem RunChain(Engine::Component* owner, bool chainHead, float time, std::function<void(float)> action, Action endAction,
                              std::optional<Settings> settings);

    // Mixing 2 and 10 gives 4 at p 0.25 and 14 at p 1.5, as p is not limited. Interpolate picks
    // the overload by T, so a new value type needs its own Mix.
    static float Mix(float a, float b, float p) { return a + (b - a) * p; }
    static glm::vec2 Mix(glm::vec2 a, glm::vec2 b, float p) { return a + (b - a) * p; }
    static glm::vec3 Mix(glm::vec3 a, glm::vec3 b, float p) { return a + (b - a) * p; }
    static Engine::Color Mix(Engine::Color a, Engine::Color b, float p)
    {
        return {a.r + (b.r - a.r) * p, a.g + (b.g - a.g) * p, a.b + (b.b - a.b) * p, a.a + (b.a - a.a) * p};
    }

    template <class T>
    static std::function<void(float)> Interpolate(T from, T to, std::function<void(T)> action)
    {
        // An empty action has to stay empty: wrapped in the lambda it would pass ProgressRoutine's
        // check and throw std::bad_function_call at the first step.
        if (!action)
            return nullptr;
        return [from, to, action = std::move(action)](float p) { action(Mix(from, to, p)); };
    }
};
