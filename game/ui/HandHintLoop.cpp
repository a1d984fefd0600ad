#include "game/ui/HandHintLoop.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"

namespace Morvane::UI
{
    Engine::Sequence& HandHintLoop::Restart(Engine::RectTransform& hand)
    {
        if (cycle)
            cycle->Kill();
        Engine::Transform& transform = hand.GetTransform();
        if (!restKnown)
        {
            restScale = transform.LocalScale();
            restKnown = true;
        }
        transform.SetLocalScale(restScale);
        cycle = Engine::Tweens::CreateSequence();
        cycle->SetTarget(&hand.GetGameObject());
        return *cycle;
    }

    void HandHintLoop::Stop(Engine::RectTransform* hand)
    {
        if (cycle)
            cycle->Kill();
        cycle.reset();
        if (hand != nullptr && restKnown)
            hand->GetTransform().SetLocalScale(restScale);
    }
}
