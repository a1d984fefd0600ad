#pragma once

#include "engine/core/World.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tweener.h"

#include <memory>
#include <vector>

namespace Engine
{
    // Updates every playing tween once per frame, after the components' Update.
    class TweenManager : public IFrameHook
    {
    public:
        TweenManager() { active.reserve(256); }

        // Starts updating the tween from the next frame on.
        void Add(const std::shared_ptr<Tween>& tween);
        // Every tween whose target is this object; with complete they jump to their end first.
        int Kill(const Object* target, bool complete = false);
        void KillAll(bool complete = false);
        int ActiveCount() const;
        bool IsTweening(const Object* target) const;

        void AfterUpdate(World& world) override;

    private:
        std::vector<std::shared_ptr<Tween>> active;
    };
}
