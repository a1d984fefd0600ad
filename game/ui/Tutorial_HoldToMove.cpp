#include "game/ui/Tutorial_HoldToMove.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"

namespace Morvane::UI
{
    namespace
    {
        std::shared_ptr<Engine::Tweener> PivotX(Engine::RectTransform* rect, float from, float to, float duration)
        {
            Engine::Ref<Engine::RectTransform> target(rect);
            auto tween = Engine::Tweens::Value(from, to, duration,
                                               [target](float x)
                                               {
                                                   if (auto* live = target.Get())
                                                       live->Pivot.x = x;
                                               });
            tween->SetEase(Engine::Ease::InOutCubic);
            return tween;
        }
    }

    void Tutorial_HoldToMove::Play()
    {
        TutorialItem::Play();
        Engine::RectTransform* rect = hand.Get();
        if (rect == nullptr)
            return;
        Engine::Sequence& cycle = loop.Restart(*rect);
        Engine::Transform& transform = rect->GetTransform();
        const glm::vec3 rest = loop.RestScale();
        rect->Pivot.x = 0.5f;
        cycle.Append(Engine::Tweens::Scale(transform, rest * 0.8f, pressTime));
        cycle.Append(PivotX(rect, 0.5f, 0.0f, moveTime * 0.5f));
        cycle.Append(PivotX(rect, 0.0f, 1.0f, moveTime));
        cycle.Append(PivotX(rect, 1.0f, 0.5f, moveTime * 0.5f));
        cycle.Append(Engine::Tweens::Scale(transform, rest, pressTime));
        cycle.AppendInterval(interval);
        cycle.SetLoops(-1, Engine::LoopType::Restart);
    }

    void Tutorial_HoldToMove::Stop()
    {
        Engine::RectTransform* rect = hand.Get();
        loop.Stop(rect);
        if (rect != nullptr)
            rect->Pivot.x = 0.5f;
        TutorialItem::Stop();
    }
}
