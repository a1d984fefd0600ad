#include "game/ui/Tutorial_Swipe.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"

namespace Morvane::UI
{
    namespace
    {
        void SetAlpha(Engine::Image& image, float alpha)
        {
            Engine::Color colour = image.Color();
            colour.a = alpha;
            image.SetColor(colour);
        }
    }

    void Tutorial_Swipe::Play()
    {
        TutorialItem::Play();
        Engine::Image* image = hand.Get();
        Engine::RectTransform* rect = image != nullptr ? image->GetGameObject().GetComponent<Engine::RectTransform>() : nullptr;
        if (rect == nullptr)
            return;
        if (cycle)
            cycle->Kill();
        Engine::Ref<Engine::Image> target(image);
        Engine::Ref<Engine::RectTransform> pivot(rect);
        // Each half runs from the middle and full alpha: t is how far out the hand has gone.
        auto half = [&](float direction)
        {
            auto tween = Engine::Tweens::Value(0.0f, 1.0f, moveTime * 0.5f,
                                               [target, pivot, direction](float t)
                                               {
                                                   if (auto* live = pivot.Get())
                                                       live->Pivot.x = 0.5f + 0.5f * direction * t;
                                                   if (auto* live = target.Get())
                                                       SetAlpha(*live, 1.0f - t);
                                               });
            tween->SetEase(Engine::Ease::InOutCubic);
            return tween;
        };
        cycle = Engine::Tweens::CreateSequence();
        cycle->SetTarget(image);
        cycle->Append(half(-1.0f)).Append(half(1.0f));
        cycle->SetLoops(-1, Engine::LoopType::Restart);
    }

    void Tutorial_Swipe::Stop()
    {
        if (cycle)
            cycle->Kill();
        cycle.reset();
        if (Engine::Image* image = hand.Get())
        {
            SetAlpha(*image, 1.0f);
            if (auto* rect = image->GetGameObject().GetComponent<Engine::RectTransform>())
                rect->Pivot.x = 0.5f;
        }
        TutorialItem::Stop();
    }
}
