/*
 * Keeps the list of tweens that play by themselves and advances them each frame. Killing only
 * marks a tween; AfterUpdate takes it off the list at the end of its pass. Tweens with an owner
 * are passed over throughout, since a sequence drives them.
 */
#include "engine/tween/TweenManager.h"

namespace Engine
{
    void TweenManager::Add(const std::shared_ptr<Tween>& tween)
    {
        if (tween)
            active.push_back(tween);
    }

    int TweenManager::Kill(const Object* target, bool complete)
    {
        int count = 0;
        for (size_t i = 0; i < active.size(); ++i)
        {
            // The copy keeps the tween alive, and the index stays good, if a callback run by Kill
            // adds tweens and the vector reallocates.
            auto tween = active[i];
            // Target is null for tweens without one, so a null argument must match nothing.
            if (tween->owner == nullptr && tween->IsActive() && target != nullptr && tween->Target() == target)
            {
                tween->Kill(complete);
                ++count;
            }
        }
        return count;
    }

    void TweenManager::KillAll(bool complete)
    {
        for (size_t i = 0; i < active.size(); ++i)
        {
            auto tween = active[i];
            if (tween->owner == nullptr)
                tween->Kill(complete);
        }
    }

    int TweenManager::ActiveCount() const
    {
        int count = 0;
        for (const auto& tween : active)
            count += tween->owner == nullptr && tween->IsActive() ? 1 : 0;
        return count;
    }

    bool TweenManager::IsTweening(const Object* target) const
    {
        for (const auto& tween : active)
            if (tween->owner == nullptr && tween->IsActive() && tween->Target() == target)
                return true;
        return false;
    }

    void TweenManager::AfterUpdate(World& world)
    {
        const Time& time = world.GetTime();
        // Taken before the loop, so tweens added by callbacks wait for the next frame.
        const size_t count = active.size();
        for (size_t i = 0; i < count; ++i)
        {
            // Hold it: a callback may add tweens and move the list.
            Tween* tween = active[i].get();
            if (tween->owner != nullptr || !tween->IsActive())
                continue;
            tween->Advance(tween->IgnoresTimeScale() ? time.UnscaledDeltaTime() : time.DeltaTime());
        }
        // Drop finished and adopted tweens in place (no allocation).
        size_t write = 0;
        // With A live, B killed and C live, C moves into slot 1 and the list is cut to two, order
        // kept.
        for (size_t read = 0; read < active.size(); ++read)
        {
            if (active[read]->IsActive() && active[read]->owner == nullptr)
            {
                if (write != read)
                    active[write] = std::move(active[read]);
                ++write;
            }
        }
        active.resize(write);
    }
}
