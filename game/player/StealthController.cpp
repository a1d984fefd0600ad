/*
 * Tracks whether the character stands in grass by counting the volumes entered and left, and
 * passes each change on to listeners and the crouch pose. Without a grass trigger it never reports
 * hiding.
 */
#include "game/player/StealthController.h"

#include "game/player/PlayerAnimationController.h"

void StealthController::Init(PlayerAnimationController* animation)
{
    animationController = Engine::Ref<PlayerAnimationController>(animation);
    Trigger* trigger = grassTrigger.Get();
    if (trigger == nullptr)
        return;
    // Volumes are counted: leaving one patch while still inside another keeps the character hidden.
    enterSubscription = Engine::Subscription(trigger->OnTriggerEnterE,
                                             [this](Engine::Collider&)
                                             {
                                                 // Only the first volume hides: walking from one
                                                 // patch into an overlapping one counts 1, 2, then 1,
                                                 // with no new event.
                                                 if (++grassInside == 1)
                                                     SetHidden(true);
                                             });
    exitSubscription = Engine::Subscription(trigger->OnTriggerExitE,
                                            [this](Engine::Collider&)
                                            {
                                                // The test for a positive count keeps an exit
                                                // without a counted entry from taking it below zero.
                                                if (grassInside > 0 && --grassInside == 0)
                                                    SetHidden(false);
                                            });
}

void StealthController::SetHidden(bool hidden)
{
    // Set before the event, so listeners that query the state get the new value.
    isHidden = hidden;
    OnGrass.Invoke(hidden);
    if (PlayerAnimationController* animation = animationController.Get())
        animation->TurnCrouch(hidden);
}
