/*
 * Declares a two-panel cover whose end positions come from reflected fields and whose open
 * positions are taken from the scene at Awake. The public calls differ only in direction and in
 * whether they animate.
 */
#pragma once

#include "engine/ui/RectTransform.h"
#include "game/ui/BaseSceneFaderAnimation.h"

namespace Morvane::SceneFaders
{
    // Two panels that close over the screen from the top and the bottom, and open again.
    class FaderUpToDownAnimation : public BaseSceneFaderAnimation
    {
    public:
        void Awake() override;
        void Show(std::function<void()> callback) override;
        void Hide(std::function<void()> callback) override;
        void ShowImmediately() override;
        void HideImmediately() override;

        static void Reflect(Engine::TypeBuilder<FaderUpToDownAnimation>& type)
        {
            type.Field("upImage", &FaderUpToDownAnimation::upImage)
                .Field("downImage", &FaderUpToDownAnimation::downImage)
                .Field("upTarget", &FaderUpToDownAnimation::upTarget)
                .Field("downTarget", &FaderUpToDownAnimation::downTarget)
                .Field("animationTime", &FaderUpToDownAnimation::animationTime);
        }

    private:
        // Shared by Show (cover true) and Hide (cover false); an empty callback is allowed.
        void Move(bool cover, std::function<void()> callback);

        Engine::Ref<Engine::RectTransform> upImage;
        Engine::Ref<Engine::RectTransform> downImage;
        // Anchored positions of the panels when the screen is covered.
        glm::vec2 upTarget{0.0f};
        glm::vec2 downTarget{0.0f};
        // Not reflected: filled by Awake from the panels' own positions, and zero until then.
        glm::vec2 upStart{0.0f};
        glm::vec2 downStart{0.0f};
        // Length of one full close or open, used for both panels.
        float animationTime = 0.5f;
    };
}
