/*
 * Covers the screen by tweening one image's alpha to 1 and uncovers it by tweening back to 0.
 * While the Show fade runs, each tween update also rewrites the caption's dots. The image is what
 * paces the callback: when it is missing, the callback runs at once, so a caller waiting on it is
 * not left hanging.
 */
#include "game/ui/FaderBlackScreenAnimation.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

#include <cmath>

namespace Morvane::SceneFaders
{
    void FaderBlackScreenAnimation::LoadingText()
    {
        Engine::Text* text = loadingText.Get();
        if (text == nullptr)
            return;
        // The cycle picks the number of dots: at 2.5 seconds with speed 1 it is 2.5, which floors
        // to two dots, and at 4.5 it has wrapped to 0.5, which gives none. A negative speed makes
        // fmod negative, so 4 is added: -0.5 becomes 3.5, three dots.
        double cycle = std::fmod(GetWorld().GetTime().TimeSinceStart() * dotsSpeed, 4.0);
        int dots = static_cast<int>(std::floor(cycle < 0.0 ? cycle + 4.0 : cycle));
        text->SetText(loadingTextStr + std::string(static_cast<size_t>(dots), '.'));
    }

    void FaderBlackScreenAnimation::Show(std::function<void()> callback)
    {
        if (Engine::CanvasGroup* caption = loadingTextCanvas.Get())
            caption->Alpha = 1.0f;
        Engine::Image* image = fadeImage.Get();
        if (image == nullptr)
        {
            if (callback)
                callback();
            return;
        }
        // An earlier fade on the same image would otherwise keep writing alpha against the new
        // one.
        Engine::Tweens::Kill(image);
        // The tween belongs to the image, not to this component, so the update goes through a
        // reference that is checked each time.
        Engine::Ref<FaderBlackScreenAnimation> self(this);
        auto tween = FadeImage(image, 1.0f, fadeTime);
        tween->SetEase(fadeEase).OnUpdate(
            [self]
            {
                if (auto* live = self.Get())
                    live->LoadingText();
            });
        if (callback)
            tween->OnComplete(std::move(callback));
    }

    void FaderBlackScreenAnimation::Hide(std::function<void()> callback)
    {
        if (Engine::CanvasGroup* caption = loadingTextCanvas.Get())
        {
            Engine::Tweens::Kill(caption);
            FadeGroup(caption, 0.0f, fadeTime);
        }
        Engine::Image* image = fadeImage.Get();
        if (image == nullptr)
        {
            if (callback)
                callback();
            return;
        }
        Engine::Tweens::Kill(image);
        auto tween = FadeImage(image, 0.0f, fadeTime);
        tween->SetEase(fadeEase);
        if (callback)
            tween->OnComplete(std::move(callback));
    }

    void FaderBlackScreenAnimation::ShowImmediately()
    {
        GetGameObject().SetActive(true);
        SetAlpha(fadeImage.Get(), 1.0f);
        if (Engine::CanvasGroup* caption = loadingTextCanvas.Get())
            caption->Alpha = 1.0f;
    }

    void FaderBlackScreenAnimation::HideImmediately()
    {
        SetAlpha(fadeImage.Get(), 0.0f);
        if (Engine::CanvasGroup* caption = loadingTextCanvas.Get())
            caption->Alpha = 0.0f;
    }
}
