/*
 * Settings and interface of the black screen cover. The image carries the fade and the completion
 * callback; the caption's canvas group and text are optional extras, and each is skipped when it
 * is not assigned.
 */
#pragma once

#include "engine/tween/EaseField.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/BaseSceneFaderAnimation.h"

#include <string>

namespace Morvane::SceneFaders
{
    // A full-screen image fading in and out, with a "Loading..." caption while it covers.
    class FaderBlackScreenAnimation : public BaseSceneFaderAnimation
    {
    public:
        void Show(std::function<void()> callback) override;
        void Hide(std::function<void()> callback) override;
        void ShowImmediately() override;
        void HideImmediately() override;
        // Rewrites the caption from the world time, so it holds no counter of its own and can be
        // called at any rate.
        void LoadingText();

        static void Reflect(Engine::TypeBuilder<FaderBlackScreenAnimation>& type)
        {
            type.Field("fadeTime", &FaderBlackScreenAnimation::fadeTime)
                .Field("fadeEase", &FaderBlackScreenAnimation::fadeEase)
                .Field("fadeImage", &FaderBlackScreenAnimation::fadeImage)
                .Field("loadingTextCanvas", &FaderBlackScreenAnimation::loadingTextCanvas)
                .Field("loadingText", &FaderBlackScreenAnimation::loadingText)
                .Field("loadingTextStr", &FaderBlackScreenAnimation::loadingTextStr)
                .Field("dotsSpeed", &FaderBlackScreenAnimation::dotsSpeed);
        }

    private:
        // Used for both directions, and for the caption's fade out as well.
        float fadeTime = 0.5f;
        Engine::Ease fadeEase = Engine::Ease::Linear;
        Engine::Ref<Engine::Image> fadeImage;
        Engine::Ref<Engine::CanvasGroup> loadingTextCanvas;
        Engine::Ref<Engine::Text> loadingText;
        std::string loadingTextStr = "Loading";
        // Steps per second of world time: at 1.0 the cycle of none, one, two and three dots takes
        // 4 seconds.
        float dotsSpeed = 1.0f;
    };
}
