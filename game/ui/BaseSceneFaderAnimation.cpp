#include "game/ui/BaseSceneFaderAnimation.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Morvane::SceneFaders
{
    std::shared_ptr<Engine::Tweener> BaseSceneFaderAnimation::FadeImage(Engine::Image* image, float alpha, float duration)
    {
        Engine::Ref<Engine::Image> target(image);
        auto tween = Engine::Tweens::Fade([target] { return target ? target->Color() : Engine::Color(); },
                                          [target](Engine::Color c) {
                                              if (Engine::Image* live = target.Get())
                                                  live->SetColor(c);
                                          },
                                          alpha, duration);
        tween->SetTarget(image);
        return tween;
    }

    std::shared_ptr<Engine::Tweener> BaseSceneFaderAnimation::FadeGroup(Engine::CanvasGroup* group, float alpha, float duration)
    {
        Engine::Ref<Engine::CanvasGroup> target(group);
        auto tween = Engine::Tweens::To([target] { return target ? target->Alpha : 0.0f; },
                                        [target](float value) {
                                            if (Engine::CanvasGroup* live = target.Get())
                                                live->Alpha = value;
                                        },
                                        alpha, duration);
        tween->SetTarget(group);
        return tween;
    }

    std::shared_ptr<Engine::Tweener> BaseSceneFaderAnimation::FadeText(Engine::Text* text, float alpha, float duration)
    {
        Engine::Ref<Engine::Text> target(text);
        auto tween = Engine::Tweens::Fade([target] { return target ? target->Color() : Engine::Color(); },
                                          [target](Engine::Color c) {
                                              if (Engine::Text* live = target.Get())
                                                  live->SetColor(c);
                                          },
                                          alpha, duration);
        tween->SetTarget(text);
        return tween;
    }

    void BaseSceneFaderAnimation::SetAlpha(Engine::Image* image, float alpha)
    {
        if (image == nullptr)
            return;
        Engine::Color colour = image->Color();
        colour.a = alpha;
        image->SetColor(colour);
    }
}
