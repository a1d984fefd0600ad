/*
 * Interface of the cloud cover. The scene supplies the clouds in their uncovered places, and the
 * covered places are derived from those by a horizontal shift, so only one layout has to be
 * authored.
 */
#pragma once

#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ui/BaseSceneFaderAnimation.h"

#include <vector>

namespace Morvane::SceneFaders
{
    // Clouds slide in from both sides over a background and slide back out.
    class FaderCloudAnimation : public BaseSceneFaderAnimation
    {
    public:
        void Awake() override;
        void Show(std::function<void()> callback) override;
        void Hide(std::function<void()> callback) override;
        void ShowImmediately() override;
        void HideImmediately() override;

        static void Reflect(Engine::TypeBuilder<FaderCloudAnimation>& type)
        {
            type.Field("leftParts", &FaderCloudAnimation::leftParts)
                .Field("rightParts", &FaderCloudAnimation::rightParts)
                .Field("bgImage", &FaderCloudAnimation::bgImage)
                .Field("loadingText", &FaderCloudAnimation::loadingText)
                .Field("minMaxMoveTime", &FaderCloudAnimation::minMaxMoveTime)
                .Field("coverDistance", &FaderCloudAnimation::coverDistance);
        }

    private:
        // Shared body of Show and Hide; cover selects the covered positions and full alpha, or the
        // starts and zero alpha.
        void Slide(bool cover, std::function<void()> callback);
        glm::vec2 CoveredPosition(size_t index, bool left) const;

        std::vector<Engine::Ref<Engine::RectTransform>> leftParts;
        std::vector<Engine::Ref<Engine::RectTransform>> rightParts;
        Engine::Ref<Engine::Image> bgImage;
        Engine::Ref<Engine::Text> loadingText;
        // Range for the random slide time of each cloud, in x and y; x also times the background
        // and caption fades.
        glm::vec2 minMaxMoveTime{0.4f, 0.7f};
        // How far each cloud travels inwards from its start to cover the screen (canvas units).
        float coverDistance = 1080.0f;
        // Filled in Awake and matched to the parts by index, so changing the number or order of
        // parts afterwards would break the pairing.
        std::vector<glm::vec2> leftStarts;
        std::vector<glm::vec2> rightStarts;
    };
}
