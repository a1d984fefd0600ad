/*
 * Helpers shared by the cover animations. Each fade forwards to the engine's UI tweens and hands
 * the tweener back, so the caller can still set an ease, attach a completion callback or join it
 * to a sequence. SetAlpha writes its value at once, without a tween.
 */
#include "game/ui/BaseSceneFaderAnimation.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"

namespace Morvane::SceneFaders
{
    std::shared_ptr<Engine::Tweener> BaseSceneFaderAnimation::FadeImage(Engine::Image* image, float alpha, float duration)
    {
        return Engine::UiTweens::Fade(image, alpha, duration);
    }

    std::shared_ptr<Engine::Tweener> BaseSceneFaderAnimation::FadeGroup(Engine::CanvasGroup* group, float alpha, float duration)
    {
        return Engine::UiTweens::Fade(group, alpha, duration);
    }

    std::shared_ptr<Engine::Tweener> BaseSceneFaderAnimation::FadeText(Engine::Text* text, float alpha, float duration)
    {
        return Engine::UiTweens::Fade(text, alpha, duration);
    }

    void BaseSceneFaderAnimation::SetAlpha(Engine::Image* image, float alpha)
    {
        if (image == nullptr)
            return;
        // Only alpha is replaced, so the image keeps its tint.
        Engine::Color colour = image->Color();
        colour.a = alpha;
        image->SetColor(colour);
    }
}
