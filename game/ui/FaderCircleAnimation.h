/*
 * Interface of the circle cover. Every ring is described by one data row, and the single sequence
 * member stands for whichever show or hide is in progress.
 */
#pragma once

#include "engine/tween/Sequence.h"
#include "game/ui/BaseSceneFaderAnimation.h"
#include "game/ui/FaderCircleAnimationData.h"

#include <memory>
#include <vector>

namespace Morvane::SceneFaders
{
    // Rings that grow over the screen (all at once) and shrink away again.
    class FaderCircleAnimation : public BaseSceneFaderAnimation
    {
    public:
        void Show(std::function<void()> callback) override;
        void Hide(std::function<void()> callback) override;
        void ShowImmediately() override;
        void HideImmediately() override;

        // Returns the live list, so edits take effect at the next show or hide.
        std::vector<FaderCircleAnimationData>& AnimationItems() { return animationItems; }
        static void Reflect(Engine::TypeBuilder<FaderCircleAnimation>& type);

    private:
        void KillSequence();

        std::vector<FaderCircleAnimationData> animationItems;
        Engine::Ref<Engine::Image> logo;
        // Empty until the first animated Show or Hide.
        std::shared_ptr<Engine::Sequence> animationSequence;
    };
}
