/*
 * Moves two groups of clouds between their starting positions and positions shifted inwards, while
 * a background and a caption fade along. Awake must run first, because it records the starts that
 * every later position is computed from. Show and Hide are the same slide with the direction
 * flipped, and the immediate versions place the clouds without tweens.
 */
#include "game/ui/FaderCloudAnimation.h"

#include "engine/core/GameObject.h"
#include "game/core/foundation/Extensions.h"

namespace Morvane::SceneFaders
{
    void FaderCloudAnimation::Awake()
    {
        // An empty slot still gets an entry, which keeps the starts at the same indices as the
        // parts.
        for (const auto& part : leftParts)
            leftStarts.push_back(part ? part->AnchoredPosition : glm::vec2(0.0f));
        for (const auto& part : rightParts)
            rightStarts.push_back(part ? part->AnchoredPosition : glm::vec2(0.0f));
    }

    // Left clouds move towards positive x and right clouds towards negative x. With a distance of
    // 1080, a left cloud starting at -1080 is covered at 0, and a right one starting at 900 ends
    // at -180. The index must lie within the recorded starts.
    glm::vec2 FaderCloudAnimation::CoveredPosition(size_t index, bool left) const
    {
        glm::vec2 start = left ? leftStarts[index] : rightStarts[index];
        return start + glm::vec2(left ? coverDistance : -coverDistance, 0.0f);
    }

    void FaderCloudAnimation::Slide(bool cover, std::function<void()> callback)
    {
        auto sequence = Engine::Tweens::CreateSequence();
        sequence->SetTarget(this);
        auto add = [&](const std::vector<Engine::Ref<Engine::RectTransform>>& parts, bool left)
        {
            for (size_t i = 0; i < parts.size(); ++i)
            {
                Engine::RectTransform* rect = parts[i].Get();
                if (rect == nullptr)
                    continue;
                // The tween can outlive the cloud, so its getter and setter hold a checked
                // reference instead of the raw pointer.
                Engine::Ref<Engine::RectTransform> target(rect);
                glm::vec2 to = cover ? CoveredPosition(i, left) : (left ? leftStarts[i] : rightStarts[i]);
                // Stops an earlier slide of this cloud, so a reversal continues from where the
                // cloud is now.
                Engine::Tweens::Kill(rect);
                auto tween = Engine::Tweens::To([target] { return target ? target->AnchoredPosition : glm::vec2(0.0f); },
                                                [target](glm::vec2 value)
                                                {
                                                    if (auto* live = target.Get())
                                                        live->AnchoredPosition = value;
                                                },
                                                to, Extensions::GetRandom(minMaxMoveTime));
                // The target is what lets the Kill above find this tween on the next slide. Each
                // cloud draws its own duration, so they do not move in lockstep.
                tween->SetTarget(rect).SetEase(Engine::Ease::InOutSine);
                sequence->Join(tween);
            }
        };
        add(leftParts, true);
        add(rightParts, false);
        // Background and caption use the first value of the time range, not a random one.
        if (Engine::Image* background = bgImage.Get())
            sequence->Join(FadeImage(background, cover ? 1.0f : 0.0f, minMaxMoveTime.x));
        if (Engine::Text* caption = loadingText.Get())
            sequence->Join(FadeText(caption, cover ? 1.0f : 0.0f, minMaxMoveTime.x));
        // Runs once all joined tweens are done, so the slowest cloud decides when.
        if (callback)
            sequence->OnComplete(std::move(callback));
    }

    void FaderCloudAnimation::Show(std::function<void()> callback) { Slide(true, std::move(callback)); }
    void FaderCloudAnimation::Hide(std::function<void()> callback) { Slide(false, std::move(callback)); }

    void FaderCloudAnimation::ShowImmediately()
    {
        GetGameObject().SetActive(true);
        for (size_t i = 0; i < leftParts.size(); ++i)
            if (auto* rect = leftParts[i].Get())
                rect->AnchoredPosition = CoveredPosition(i, true);
        for (size_t i = 0; i < rightParts.size(); ++i)
            if (auto* rect = rightParts[i].Get())
                rect->AnchoredPosition = CoveredPosition(i, false);
        SetAlpha(bgImage.Get(), 1.0f);
    }

    // Returns the clouds to their recorded starts and clears the background; the object itself
    // stays active.
    void FaderCloudAnimation::HideImmediately()
    {
        for (size_t i = 0; i < leftParts.size(); ++i)
            if (auto* rect = leftParts[i].Get())
                rect->AnchoredPosition = leftStarts[i];
        for (size_t i = 0; i < rightParts.size(); ++i)
            if (auto* rect = rightParts[i].Get())
                rect->AnchoredPosition = rightStarts[i];
        SetAlpha(bgImage.Get(), 0.0f);
    }
}
