#pragma once

#include "engine/core/AnimationCurve.h"
#include "engine/core/InlineFunction.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/tween/Ease.h"

#include <memory>
#include <optional>

namespace Engine
{
    class Sequence;
    class TweenManager;

    enum class LoopType : int32_t
    {
        Restart = 0,
        Yoyo = 1,
    };

    // One animated change over time. Made by the Tweens factory and updated by the TweenManager;
    // a tween whose target object died ends quietly (no callbacks).
    class Tween : public std::enable_shared_from_this<Tween>
    {
    public:
        using Callback = InlineFunction<void()>;
        virtual ~Tween() = default;

        Tween& SetEase(Ease ease, float overshoot = Easing::DefaultOvershoot);
        Tween& SetEase(AnimationCurve curve);
        Tween& SetDelay(float seconds);
        // loops -1 = endless.
        Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
        // True: real time, unaffected by the time scale.
        Tween& SetUpdate(bool ignoreTimeScale);
        Tween& SetTarget(const Object* target);
        Tween& OnStart(Callback callback);
        Tween& OnUpdate(Callback callback);
        Tween& OnStepComplete(Callback callback);
        Tween& OnComplete(Callback callback);
        Tween& OnKill(Callback callback);

        // Ends the tween; with complete, it first jumps to its end state and runs OnComplete.
        void Kill(bool complete = false);
        void Complete();
        void Pause() { paused = true; }
        void Play() { paused = false; }

        bool IsActive() const { return !killed; }
        bool IsPlaying() const { return !killed && !paused; }
        bool IsComplete() const { return completed; }
        float Duration(bool includeLoops = true) const;
        float Elapsed() const { return position; }
        int CompletedLoops() const;
        const Object* Target() const;
        bool IgnoresTimeScale() const { return ignoreTimeScale; }

        // `co_await tween->WaitForCompletion()` in a routine: ends when the tween completes or is killed.
        WaitUntil WaitForCompletion();

        // Moves the tween on by dt seconds; false once it has finished or been killed.
        bool Advance(float dt);

    protected:
        friend class Sequence;
        friend class TweenManager;

        virtual float LoopDuration() const = 0;
        // Called once when the tween first plays (after its delay): read start values here.
        virtual void Begin() {}
        // Shows the state at a time within one loop (0..LoopDuration), already mirrored for yoyo.
        virtual void Render(float loopTime, float previousLoopTime) = 0;

        float Eased(float progress) const;
        // Renders the state at position (time after the delay).
        void Seek(float newPosition);
        bool TargetDied() const;

        Ease ease = Ease::OutQuad;
        float overshoot = Easing::DefaultOvershoot;
        std::optional<AnimationCurve> curve;
        float delay = 0.0f;
        int loops = 1;
        LoopType loopType = LoopType::Restart;
        bool ignoreTimeScale = false;
        std::shared_ptr<LifeToken> target;
        bool hasTarget = false;
        Callback onStart, onUpdate, onStepComplete, onComplete, onKill;
        float delayElapsed = 0.0f;
        float position = 0.0f;
        float lastLoopTime = 0.0f;
        int lastLoop = 0;
        bool begun = false;
        bool killed = false;
        bool completed = false;
        bool paused = false;
        Sequence* owner = nullptr;
    };
}
