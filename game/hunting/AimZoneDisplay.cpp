#include "game/hunting/AimZoneDisplay.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"

#include <glm/glm.hpp>

void AimZoneDisplay::HideInstant()
{
    if (Engine::GameObject* shown = zone.Get())
    {
        shown->GetTransform().SetLocalScale(glm::vec3(0.0f));
        shown->SetActive(false);
    }
}

void AimZoneDisplay::Show()
{
    Engine::GameObject* shown = zone.Get();
    if (shown == nullptr)
        return;
    Engine::Tweens::Kill(shown);
    shown->SetActive(true);
    Engine::Tweens::Scale(shown->GetTransform(), 1.0f, duration)->SetEase(curve);
}

void AimZoneDisplay::Hide()
{
    Engine::GameObject* shown = zone.Get();
    if (shown == nullptr || !shown->ActiveSelf())
        return;
    Engine::Tweens::Kill(shown);
    Engine::Ref<Engine::GameObject> held(shown);
    Engine::Tweens::Scale(shown->GetTransform(), 0.0f, duration)
        ->SetEase(curve)
        .OnComplete(
            [held]
            {
                if (Engine::GameObject* live = held.Get())
                    live->SetActive(false);
            });
}
