#pragma once

#include "engine/core/Component.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"

#include <glm/glm.hpp>

#include <memory>
#include <string>

namespace Morvane::UI
{
    // One slot of the level row: completed, active (pulsing) or not reached yet.
    class LevelInProgressBarUI : public Engine::Component
    {
    public:
        void Awake() override;
        void SetCompleted();
        void SetActive();
        void SetInactive();
        void PulseStart();
        void PulseStop();
        void SetIconAlpha(float value);
        float GetIconAlpha() const;

        Engine::Image* Icon() const { return icon.Get(); }
        bool Pulsing() const { return pulseTween != nullptr && pulseTween->IsActive(); }

        static void Reflect(Engine::TypeBuilder<LevelInProgressBarUI>& type)
        {
            type.Field("icon", &LevelInProgressBarUI::icon)
                .Field("activeSprite", &LevelInProgressBarUI::activeSprite)
                .Field("inactiveSprite", &LevelInProgressBarUI::inactiveSprite)
                .Field("completedSprite", &LevelInProgressBarUI::completedSprite)
                .Field("pulseDuration", &LevelInProgressBarUI::pulseDuration)
                .Field("minPulseAlpha", &LevelInProgressBarUI::minPulseAlpha)
                .Field("maxPulseAlpha", &LevelInProgressBarUI::maxPulseAlpha)
                .Field("minPulseScale", &LevelInProgressBarUI::minPulseScale)
                .Field("maxPulseScale", &LevelInProgressBarUI::maxPulseScale)
                .Field("pulseEase", &LevelInProgressBarUI::pulseEase);
        }

    private:
        Engine::Ref<Engine::Image> icon;
        std::string activeSprite;
        std::string inactiveSprite;
        std::string completedSprite;
        float pulseDuration = 0.0f;
        float minPulseAlpha = 0.0f;
        float maxPulseAlpha = 0.0f;
        float minPulseScale = 0.9f;
        float maxPulseScale = 1.1f;
        Engine::Ease pulseEase = Engine::Ease::InOutCirc;
        std::shared_ptr<Engine::Tween> pulseTween;
        std::shared_ptr<Engine::Tween> scaleTween;
        glm::vec3 startScale{1.0f};
    };
}
