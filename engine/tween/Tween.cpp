/*
 * Moves a tween through its delay, loops and end, running the user's callbacks on the way. Advance
 * adds frame time and passes the new position to Seek, which splits it into a loop index and a
 * time within that loop and calls the subclass's Render. Begin runs on the first Seek, so start
 * values are not read while a delay is still running. Callbacks can set killed in the middle of a
 * step, so both methods look at it again.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Engine
{
    Tween& Tween::SetEase(Ease value, float overshootAmount)
    {
        ease = value;
        overshoot = overshootAmount;
        // Eased prefers a curve when one is set, so an earlier one must go for this ease to take
        // effect.
        curve.reset();
        return *this;
    }

    Tween& Tween::SetEase(AnimationCurve value)
    {
        curve = std::move(value);
        return *this;
    }

    Tween& Tween::SetDelay(float seconds)
    {
        delay = std::max(0.0f, seconds);
        return *this;
    }

    Tween& Tween::SetLoops(int count, LoopType type)
    {
        // The stored count is never 0: 0 becomes 1, and -5 becomes -1, so a negative value can
        // stand for endless elsewhere.
        loops = count == 0 ? 1 : (count < 0 ? -1 : count);
        loopType = type;
        return *this;
    }

    Tween& Tween::SetUpdate(bool value)
    {
        ignoreTimeScale = value;
        return *this;
    }

    Tween& Tween::SetTarget(const Object* value)
    {
        // Kept apart from the token so that a tween given no target is not taken for one whose
        // target has died.
        hasTarget = value != nullptr;
        target = value != nullptr ? value->Token() : nullptr;
        return *this;
    }

    Tween& Tween::OnStart(Callback callback) { return onStart = std::move(callback), *this; }
    Tween& Tween::OnUpdate(Callback callback) { return onUpdate = std::move(callback), *this; }
    Tween& Tween::OnStepComplete(Callback callback) { return onStepComplete = std::move(callback), *this; }
    Tween& Tween::OnComplete(Callback callback) { return onComplete = std::move(callback), *this; }
    Tween& Tween::OnKill(Callback callback) { return onKill = std::move(callback), *this; }

    const Object* Tween::Target() const { return target ? target->Target : nullptr; }

    bool Tween::TargetDied() const { return hasTarget && (!target || target->Target == nullptr || target->Target->IsDestroyed()); }

    float Tween::Duration(bool includeLoops) const
    {
        if (!includeLoops)
            return LoopDuration();
        // Infinity keeps Seek from clamping the position or reaching its end branch.
        if (loops < 0)
            return std::numeric_limits<float>::infinity();
        return LoopDuration() * static_cast<float>(loops);
    }

    int Tween::CompletedLoops() const
    {
        float loop = LoopDuration();
        if (loop <= 0.0f)
            return completed ? std::max(loops, 1) : 0;
        // The small term makes up for rounding: a quotient of 2.9999998 counts as 3 loops, not 2.
        return static_cast<int>(std::floor(position / loop + 1e-6f));
    }

    float Tween::Eased(float progress) const
    {
        if (curve)
            return curve->Evaluate(progress);
        return Easing::Evaluate(ease, progress, overshoot);
    }

    void Tween::Seek(float newPosition)
    {
        const float loop = LoopDuration();
        const float total = Duration(true);
        newPosition = std::min(newPosition, total);
        if (!begun)
        {
            begun = true;
            Begin();
            if (onStart)
                onStart();
            if (killed)
                return;
        }
        int loopIndex = 0;
        float loopTime = 0.0f;
        if (loop <= 0.0f)
        {
            loopIndex = 0;
            loopTime = 0.0f;
        }
        else if (newPosition >= total)
        {
            // The end state: the last loop's end (its start for an odd yoyo count).
            loopIndex = loops - 1;
            loopTime = loop;
        }
        else
        {
            loopIndex = static_cast<int>(std::floor(newPosition / loop));
            loopTime = newPosition - static_cast<float>(loopIndex) * loop;
        }
        // Yoyo plays odd loop indices backwards: with 2 s loops, position 2.5 is 0.5 s into loop 1
        // and shows the state at 1.5 s.
        bool mirrored = loopType == LoopType::Yoyo && (loopIndex % 2) == 1;
        float shown = mirrored ? loop - loopTime : loopTime;
        // Loops that ended since the last step report once each.
        for (int finished = lastLoop; finished < loopIndex && !killed; ++finished)
            if (onStepComplete)
                onStepComplete();
        // A new loop starts from its own edge, so Render gets a previous time that belongs to the
        // same loop.
        if (loopIndex != lastLoop)
            lastLoopTime = mirrored ? loop : 0.0f;
        Render(shown, lastLoopTime);
        lastLoopTime = shown;
        lastLoop = loopIndex;
        position = newPosition;
        if (onUpdate && !killed)
            onUpdate();
    }

    bool Tween::Advance(float dt)
    {
        if (killed)
            return false;
        if (TargetDied())
        {
            killed = true;  // quietly: the thing it animated is gone
            return false;
        }
        if (paused)
            return true;
        if (delayElapsed < delay)
        {
            delayElapsed += dt;
            if (delayElapsed < delay)
                return true;
            // Only time past the delay counts: with delay 0.5, 0.4 elapsed and dt 0.2, the tween
            // moves by 0.1.
            dt = delayElapsed - delay;
        }
        Seek(position + dt);
        if (killed)
            return false;
        // Seek clamps to the total, so the end compares equal. It does not report the last loop's
        // end, which is done here.
        if (loops >= 0 && position >= Duration(true))
        {
            completed = true;
            if (onStepComplete && LoopDuration() > 0.0f)
                onStepComplete();
            if (onComplete)
                onComplete();
            killed = true;
            if (onKill)
                onKill();
            return false;
        }
        return true;
    }

    void Tween::Complete()
    {
        if (killed || loops < 0)
            return;
        // Goes straight to the end, past any delay still running, and begins the tween first if it
        // has not played.
        Seek(Duration(true));
        completed = true;
        if (onComplete)
            onComplete();
        killed = true;
        if (onKill)
            onKill();
    }

    void Tween::Kill(bool complete)
    {
        if (killed)
            return;
        if (complete && !TargetDied())
        {
            Complete();
            return;
        }
        killed = true;
        if (onKill)
            onKill();
    }

    WaitUntil Tween::WaitForCompletion()
    {
        // A weak pointer lets the tween be freed while a routine waits; a freed tween also ends
        // the wait.
        std::weak_ptr<Tween> self = weak_from_this();
        return WaitUntil{[self]
                         {
                             auto live = self.lock();
                             return !live || !live->IsActive();
                         }};
    }
}
