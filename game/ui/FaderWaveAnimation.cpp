/*
 * Covers the screen with stacked horizontal bands that fill from alternating sides. Awake creates
 * the bands once, and Show and Hide then animate the fill of those same bands through Fill, each
 * band starting slightly after the one before. The immediate variants set the fill directly. Bands
 * are held as Refs, so one destroyed later is skipped.
 */
#include "game/ui/FaderWaveAnimation.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/scene/SceneManager.h"

#include <algorithm>

namespace Morvane::SceneFaders
{
    void FaderWaveAnimation::Awake()
    {
        Engine::World& world = GetWorld();
        auto* scenes = world.GetService<Engine::SceneManager>();
        // Without a waveParrent the bands become children of this object.
        Engine::Transform* parent = waveParrent ? &waveParrent->GetTransform() : &GetTransform();
        // At least one band is made, which also keeps the anchor divisions below from dividing by
        // zero.
        int count = std::max(1, waveCount);
        for (int i = 0; i < count; ++i)
        {
            Engine::GameObject* wave = nullptr;
            // Prefabs repeat in turn: with 3 prefabs, band 4 uses entry 1.
            if (!wavePrefabs.empty() && scenes != nullptr)
                wave = scenes->Instantiate(wavePrefabs[static_cast<size_t>(i) % wavePrefabs.size()], parent);
            // Reached with no prefab list, no scene manager or a failed instantiate; a plain dark
            // band takes the place, so the count stays complete.
            if (wave == nullptr)
            {
                wave = world.CreateGameObject("Wave");
                wave->GetTransform().SetParent(parent, false);
                wave->AddComponent<Engine::RectTransform>();
                wave->AddComponent<Engine::Image>()->SetColor(Engine::Color(0.12f, 0.12f, 0.18f, 1.0f));
            }
            auto* rect = wave->GetComponent<Engine::RectTransform>();
            // A prefab may lack the rect or the image, so both are added when absent.
            if (rect == nullptr)
                rect = wave->AddComponent<Engine::RectTransform>();
            // Each band takes an equal slice of the parent's height from the bottom up: with 8
            // bands, band 3 spans 0.375 to 0.5.
            rect->AnchorMin = {0.0f, static_cast<float>(i) / static_cast<float>(count)};
            rect->AnchorMax = {1.0f, static_cast<float>(i + 1) / static_cast<float>(count)};
            rect->AnchoredPosition = glm::vec2(0.0f);
            // Adds 2 units to the anchored height, so neighbouring bands overlap instead of
            // showing a seam.
            rect->SizeDelta = glm::vec2(0.0f, 2.0f);
            Engine::Image* image = wave->GetComponent<Engine::Image>();
            if (image == nullptr)
                image = wave->AddComponent<Engine::Image>();
            // Overrides whatever the prefab had, since Fill works only through the fill amount.
            image->Type = Engine::ImageType::Filled;
            image->Method = Engine::FillMethod::Horizontal;
            image->FillOrigin = i % 2;  // alternate sides make the wave
            // Starts empty, so the bands hide nothing until a Show.
            image->SetFillAmount(0.0f);
            waves.push_back(image);
        }
    }

    // Moves every live band to target, 1 for covered and 0 for open.
    void FaderWaveAnimation::Fill(float target, std::function<void()> callback)
    {
        auto sequence = Engine::Tweens::CreateSequence();
        sequence->SetTarget(this);
        // Half the time goes to each band's sweep and half is shared out as start delays. With 0.6
        // and 8 bands the step is 0.0375, so the last band starts at 0.2625 and ends at 0.5625,
        // within animationTime.
        float stagger = waves.empty() ? 0.0f : animationTime * 0.5f / static_cast<float>(waves.size());
        for (size_t i = 0; i < waves.size(); ++i)
        {
            Engine::Image* image = waves[i].Get();
            if (image == nullptr)
                continue;
            Engine::Ref<Engine::Image> wave(image);
            // Stops an earlier sweep of this band, so a reversed fade continues from the current
            // fill with a single writer.
            Engine::Tweens::Kill(image);
            auto tween = Engine::Tweens::To([wave] { return wave ? wave->GetFillAmount() : 0.0f; },
                                            [wave](float value)
                                            {
                                                if (auto* live = wave.Get())
                                                    live->SetFillAmount(value);
                                            },
                                            target, animationTime * 0.5f);
            tween->SetTarget(image).SetEase(Engine::Ease::InOutSine);
            // The delay follows the band's index, so a missing band leaves its gap and the others
            // keep their timing.
            sequence->Insert(stagger * static_cast<float>(i), tween);
        }
        // The caption fades from the very start, along with the first band, towards the same
        // target.
        if (Engine::Text* caption = loadingText.Get())
            sequence->Insert(0.0f, FadeText(caption, target, animationTime * 0.5f));
        if (callback)
            sequence->OnComplete(std::move(callback));
    }

    void FaderWaveAnimation::Show(std::function<void()> callback) { Fill(1.0f, std::move(callback)); }
    void FaderWaveAnimation::Hide(std::function<void()> callback) { Fill(0.0f, std::move(callback)); }

    void FaderWaveAnimation::ShowImmediately()
    {
        GetGameObject().SetActive(true);
        for (const auto& wave : waves)
            if (auto* image = wave.Get())
                image->SetFillAmount(1.0f);
    }

    void FaderWaveAnimation::HideImmediately()
    {
        for (const auto& wave : waves)
            if (auto* image = wave.Get())
                image->SetFillAmount(0.0f);
    }
}
