/*
 * Interface of the logo tile cover. The order of the item list is the order of the stagger, and it
 * changes only when a scale is set on all tiles at once; an animated show or hide plays the list
 * as it stands.
 */
#pragma once

#include "engine/tween/EaseField.h"
#include "game/ui/BaseSceneFaderAnimation.h"

#include <vector>

namespace Morvane::SceneFaders
{
    // Logo tiles that grow in one after another in a shuffled order, and shrink away the same way.
    class FaderLogosScaleAnimation : public BaseSceneFaderAnimation
    {
    public:
        void Show(std::function<void()> callback) override;
        void Hide(std::function<void()> callback) override;
        void ShowImmediately() override;
        void HideImmediately() override;
        // Stops each tile's tweens before scaling it.
        void SetAllItemsScale(glm::vec3 targetScale);

        std::vector<Engine::Ref<Engine::GameObject>>& Items() { return items; }

        static void Reflect(Engine::TypeBuilder<FaderLogosScaleAnimation>& type)
        {
            type.Field("items", &FaderLogosScaleAnimation::items)
                .Field("itemAppearTime", &FaderLogosScaleAnimation::itemAppearTime)
                .Field("itemHideTime", &FaderLogosScaleAnimation::itemHideTime)
                .Field("itemAnimationDelay", &FaderLogosScaleAnimation::itemAnimationDelay)
                .Field("itemAnimationEase", &FaderLogosScaleAnimation::itemAnimationEase);
        }

    private:
        // Takes its arguments by value because the routine lives on after the call that started
        // it.
        Engine::Routine AnimateAllItemsScale(glm::vec3 targetScale, float time, std::function<void()> callback);

        std::vector<Engine::Ref<Engine::GameObject>> items;
        float itemAppearTime = 1.0f;
        float itemHideTime = 1.0f;
        // Gap before each tile starts, so the total grows with the number of tiles while each
        // tile's own time stays fixed.
        float itemAnimationDelay = 0.1f;
        Engine::Ease itemAnimationEase = Engine::Ease::InOutCubic;
    };
}
