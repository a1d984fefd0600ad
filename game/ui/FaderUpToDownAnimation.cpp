/*
 * Slides two panels between their open and covering positions. Awake records where the panels
 * start, and Show and Hide both go through Move, which tweens the two panels side by side in one
 * sequence. The immediate variants write the same end positions without a tween. A missing panel
 * is skipped, so the cover also works with one.
 */
#include "game/ui/FaderUpToDownAnimation.h"

#include "engine/core/GameObject.h"

namespace Morvane::SceneFaders
{
    void FaderUpToDownAnimation::Awake()
    {
        // The positions found here count as open. They must be read before anything moves the
        // panels, because Hide and HideImmediately return to them.
        if (auto* up = upImage.Get())
            upStart = up->AnchoredPosition;
        if (auto* down = downImage.Get())
            downStart = down->AnchoredPosition;
    }

    // Runs both directions: cover picks the target positions, otherwise the recorded start ones.
    void FaderUpToDownAnimation::Move(bool cover, std::function<void()> callback)
    {
        auto sequence = Engine::Tweens::CreateSequence();
        sequence->SetTarget(this);
        struct Leg
        {
            Engine::RectTransform* Rect;
            glm::vec2 To;
        };
        for (Leg leg : {Leg{upImage.Get(), cover ? upTarget : upStart}, Leg{downImage.Get(), cover ? downTarget : downStart}})
        {
            if (leg.Rect == nullptr)
                continue;
            // The tween outlives this call, so its lambdas hold a Ref and check it on each step
            // instead of keeping the raw pointer.
            Engine::Ref<Engine::RectTransform> target(leg.Rect);
            // Ends a tween still tagged with this panel, so a Hide during a Show does not leave
            // two tweens writing one position. The new tween reads its start from the current
            // position and carries on from there.
            Engine::Tweens::Kill(leg.Rect);
            auto tween = Engine::Tweens::To([target] { return target ? target->AnchoredPosition : glm::vec2(0.0f); },
                                            [target](glm::vec2 value)
                                            {
                                                if (auto* live = target.Get())
                                                    live->AnchoredPosition = value;
                                            },
                                            leg.To, animationTime);
            tween->SetTarget(leg.Rect).SetEase(cover ? Engine::Ease::OutCubic : Engine::Ease::InCubic);
            // Joined rather than appended, so both panels move at the same time and the sequence
            // lasts one animationTime.
            sequence->Join(tween);
        }
        if (callback)
            sequence->OnComplete(std::move(callback));
    }

    void FaderUpToDownAnimation::Show(std::function<void()> callback) { Move(true, std::move(callback)); }
    void FaderUpToDownAnimation::Hide(std::function<void()> callback) { Move(false, std::move(callback)); }

    void FaderUpToDownAnimation::ShowImmediately()
    {
        // Unlike Move, this also activates the object, so the cover appears even if it was
        // switched off.
        GetGameObject().SetActive(true);
        if (auto* up = upImage.Get())
            up->AnchoredPosition = upTarget;
        if (auto* down = downImage.Get())
            down->AnchoredPosition = downTarget;
    }

    void FaderUpToDownAnimation::HideImmediately()
    {
        if (auto* up = upImage.Get())
            up->AnchoredPosition = upStart;
        if (auto* down = downImage.Get())
            down->AnchoredPosition = downStart;
    }
}
