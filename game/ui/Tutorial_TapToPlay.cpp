#include "game/ui/Tutorial_TapToPlay.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"

namespace Morvane::UI
{
    namespace
    {
        std::shared_ptr<Engine::Tweener> Alpha(Engine::Image* image, float from, float to, float duration)
        {
            Engine::Ref<Engine::Image> target(image);
            return Engine::Tweens::Value(from, to, duration,
                                         [target](float alpha)
                                         {
                                             if (auto* live = target.Get())
                                             {
                                                 Engine::Color colour = live->Color();
                                                 colour.a = alpha;
                                                 live->SetColor(colour);
                                             }
                                         });
        }
    }

    void Tutorial_TapToPlay::Play()
    {
        TutorialItem::Play();
        Engine::RectTransform* rect = hand.Get();
        if (rect == nullptr)
            return;
        if (cycle)
            cycle->Kill();
        Engine::Transform& transform = rect->GetTransform();
        if (!restKnown)
        {
            restScale = transform.LocalScale();
            restKnown = true;
        }
        transform.SetLocalScale(restScale);
        cycle = Engine::Tweens::CreateSequence();
        cycle->SetTarget(&rect->GetGameObject());
        auto press = Engine::Tweens::Scale(transform, restScale * 0.9f, moveTime);
        press->SetEase(Engine::Ease::InOutCubic);
        auto release = Engine::Tweens::Scale(transform, restScale, moveTime);
        release->SetEase(Engine::Ease::InOutCubic);
        cycle->Append(press).Append(release).AppendInterval(interval);
        if (Engine::Image* ring = circle.Get())
        {
            ring->SetColor(Engine::Color{1.0f, 1.0f, 1.0f, 0.0f});
            cycle->Insert(0.65f * moveTime, Alpha(ring, 0.0f, 1.0f, 0.35f * moveTime));
            cycle->Insert(moveTime, Alpha(ring, 1.0f, 0.0f, 0.35f * moveTime));
        }
        cycle->SetLoops(-1, Engine::LoopType::Restart);
    }

    void Tutorial_TapToPlay::Stop()
    {
        if (cycle)
            cycle->Kill();
        cycle.reset();
        if (Engine::RectTransform* rect = hand.Get(); rect != nullptr && restKnown)
            rect->GetTransform().SetLocalScale(restScale);
        if (Engine::Image* ring = circle.Get())
            ring->SetColor(Engine::Color{1.0f, 1.0f, 1.0f, 0.0f});
        TutorialItem::Stop();
    }
}
