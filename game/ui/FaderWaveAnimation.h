/*
 * Declares the band cover: reflected settings describe the bands, Awake turns them into live
 * images, and one private routine animates them both ways. Changing waveCount or wavePrefabs after
 * Awake has no effect on bands already made.
 */
#pragma once

#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ui/BaseSceneFaderAnimation.h"

#include <string>
#include <vector>

namespace Morvane::SceneFaders
{
    // Horizontal bands whose fill sweeps across the screen one after another.
    class FaderWaveAnimation : public BaseSceneFaderAnimation
    {
    public:
        void Awake() override;
        void Show(std::function<void()> callback) override;
        void Hide(std::function<void()> callback) override;
        void ShowImmediately() override;
        void HideImmediately() override;
        // Counts the list entries, including bands that have since been destroyed.
        size_t WaveCount() const { return waves.size(); }

        static void Reflect(Engine::TypeBuilder<FaderWaveAnimation>& type)
        {
            type.Field("wavePrefabs", &FaderWaveAnimation::wavePrefabs)
                .Field("waveParrent", &FaderWaveAnimation::waveParrent)
                .Field("waveCount", &FaderWaveAnimation::waveCount)
                .Field("animationTime", &FaderWaveAnimation::animationTime)
                .Field("loadingText", &FaderWaveAnimation::loadingText);
        }

    private:
        void Fill(float target, std::function<void()> callback);

        // Used in rotation; an empty list gives plain built-in bands.
        std::vector<std::string> wavePrefabs;
        Engine::Ref<Engine::RectTransform> waveParrent;
        // Values below 1 are treated as 1.
        int waveCount = 8;
        // Upper bound for the whole run, split between the sweep and the stagger.
        float animationTime = 0.6f;
        Engine::Ref<Engine::Text> loadingText;
        // Ordered from the bottom of the screen to the top, which is also the order they start in.
        std::vector<Engine::Ref<Engine::Image>> waves;
    };
}
