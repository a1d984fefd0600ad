#pragma once

#include "engine/core/Event.h"
#include "game/core/triggers/Trigger.h"

class PlayerAnimationController;

// Tall grass hides the character: it crouches, and zombies that sense it do not start a chase.
class StealthController : public Engine::Component
{
public:
    Engine::Event<bool> OnGrass;

    // Crouching plays on the character's animation controller (none: hiding only).
    void Init(PlayerAnimationController* animation = nullptr);
    bool IsHidden() const { return isHidden; }

    static void Reflect(Engine::TypeBuilder<StealthController>& type) { type.Field("grassTrigger", &StealthController::grassTrigger); }

private:
    void SetHidden(bool hidden);

    Engine::Ref<Trigger> grassTrigger;
    Engine::Ref<PlayerAnimationController> animationController;
    bool isHidden = false;
    int grassInside = 0;
    Engine::Subscription enterSubscription;
    Engine::Subscription exitSubscription;
};
