#pragma once

#include "engine/animation/Animator.h"
#include "engine/core/Event.h"
#include "game/core/Trigger.h"

// Tall grass hides the character: it crouches, and zombies that sense it do not start a chase.
class StealthController : public Engine::Component
{
public:
    Engine::Event<bool> OnGrass;

    void Init();
    void OnDestroy() override;
    bool IsHidden() const { return isHidden; }

    static void Reflect(Engine::TypeBuilder<StealthController>& type)
    {
        type.Field("grassTrigger", &StealthController::grassTrigger).Field("playerAnimator", &StealthController::playerAnimator);
    }

private:
    void SetHidden(bool hidden);

    Engine::Ref<Trigger> grassTrigger;
    // Crouching is the animator's "IsCrouching" until the player's own animation controller arrives.
    Engine::Ref<Engine::Animator> playerAnimator;
    bool isHidden = false;
    int grassInside = 0;
    Engine::SubscriptionId enterSubscription = 0;
    Engine::SubscriptionId exitSubscription = 0;
};
