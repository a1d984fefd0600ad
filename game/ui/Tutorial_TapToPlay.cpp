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
        Engine::Sequence& cycle = loop.Restart(*rect);
        Engine::Transform& transform = rect->GetTransform();
        auto press = Engine::Tweens::Scale(transform, loop.RestScale() * 0.9f, moveTime);
        press->SetEase(Engine::Ease::InOutCubic);
        auto release = Engine::Tweens::Scale(transform, loop.RestScale(), moveTime);
        release->SetEase(Engine::Ease::InOutCubic);
        cycle.Append(press).Append(release).AppendInterval(interval);
        if (Engine::Image* ring = circle.Get())
        {
            ring->SetColor(Engine::Color{1.0f, 1.0f, 1.0f, 0.0f});
            cycle.Insert(0.65f * moveTime, Alpha(ring, 0.0f, 1.0f, 0.35f * moveTime));
            cycle.Insert(moveTime, Alpha(ring, 1.0f, 0.0f, 0.35f * moveTime));
        }
        cycle.SetLoops(-1, Engine::LoopType::Restart);
    }

    void Tutorial_TapToPlay::Stop()
    {
        loop.Stop(hand.Get());
        if (Engine::Image* ring = circle.Get())
            ring->SetColor(Engine::Color{1.0f, 1.0f, 1.0f, 0.0f});
        TutorialItem::Stop();
    }
}
