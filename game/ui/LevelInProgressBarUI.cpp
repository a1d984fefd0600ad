#include "game/ui/LevelInProgressBarUI.h"

#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"

namespace Morvane::UI
{
    void LevelInProgressBarUI::Awake()
    {
        if (Engine::Image* image = icon.Get())
            startScale = image->GetTransform().LocalScale();
    }

    void LevelInProgressBarUI::SetCompleted()
    {
        PulseStop();
        if (Engine::Image* image = icon.Get())
            image->Sprite = completedSprite;
    }

    void LevelInProgressBarUI::SetActive()
    {
        if (Engine::Image* image = icon.Get())
            image->Sprite = activeSprite;
        PulseStart();
    }

    void LevelInProgressBarUI::SetInactive()
    {
        PulseStop();
        if (Engine::Image* image = icon.Get())
            image->Sprite = inactiveSprite;
    }

    void LevelInProgressBarUI::PulseStart()
    {
        PulseStop();
        Engine::Image* image = icon.Get();
        if (image == nullptr)
            return;
        SetIconAlpha(maxPulseAlpha);
        Engine::Ref<LevelInProgressBarUI> self(this);
        pulseTween = Engine::Tweens::Value(maxPulseAlpha, minPulseAlpha, pulseDuration,
                                           [self](float value)
                                           {
                                               if (LevelInProgressBarUI* live = self.Get())
                                                   live->SetIconAlpha(value);
                                           });
        pulseTween->SetEase(pulseEase).SetLoops(-1, Engine::LoopType::Yoyo).SetTarget(this);
        image->GetTransform().SetLocalScale(glm::vec3(minPulseScale));
        scaleTween = Engine::Tweens::Scale(image->GetTransform(), maxPulseScale, pulseDuration);
        scaleTween->SetEase(pulseEase).SetLoops(-1, Engine::LoopType::Yoyo);
    }

    void LevelInProgressBarUI::PulseStop()
    {
        if (pulseTween != nullptr)
            pulseTween->Kill(false);
        if (scaleTween != nullptr)
            scaleTween->Kill(false);
        pulseTween = nullptr;
        scaleTween = nullptr;
        SetIconAlpha(1.0f);
        if (Engine::Image* image = icon.Get())
            image->GetTransform().SetLocalScale(startScale);
    }

    void LevelInProgressBarUI::SetIconAlpha(float value)
    {
        if (Engine::Image* image = icon.Get())
        {
            Engine::Color color = image->Color();
            color.a = value;
            image->SetColor(color);
        }
    }

    float LevelInProgressBarUI::GetIconAlpha() const
    {
        Engine::Image* image = icon.Get();
        return image != nullptr ? image->Color().a : 0.0f;
    }
}
