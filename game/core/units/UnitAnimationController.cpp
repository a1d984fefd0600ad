/*
 * Turns a squared speed into two animator parameters, a moving flag and a playback multiplier.
 * Start must run before SetWalkAnim, because it hashes the parameter names into the ids used
 * there.
 */
#include "game/core/units/UnitAnimationController.h"

#include <algorithm>

void UnitAnimationController::Start()
{
    movementId = Engine::Animator::StringToHash("IsMoving");
    speedMultiplierId = Engine::Animator::StringToHash("SpeedMultiplier");
}

float UnitAnimationController::SpeedMultiplierFor(float s) const
{
    if (s <= minRunSpeed)
        return DefaultAnimSpeed;
    float span = maxRunSpeed - minRunSpeed;
    // Equal limits would divide by zero, so they give t = 0. With the default fields, 5.05 gives t
    // = 4.95 / 9.9 = 0.5 and a multiplier of 0.1 + 0.5 * 0.9 = 0.55.
    float t = span == 0.0f ? 0.0f : std::clamp((s - minRunSpeed) / span, 0.0f, 1.0f);
    return minAnimSpeed + t * (maxAnimSpeed - minAnimSpeed);
}

void UnitAnimationController::SetWalkAnim(float sqrSpeed)
{
    Engine::Animator* animator = unitAnimator.Get();
    if (animator == nullptr)
        return;
    animator->SetBool(movementId, sqrSpeed > minRunSpeed);
    animator->SetFloat(speedMultiplierId, SpeedMultiplierFor(sqrSpeed));
}
