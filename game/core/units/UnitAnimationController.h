/*
 * Holds the animator link and the tuning range that unit controllers share. SetWalkAnim passes a
 * squared speed through SpeedMultiplierFor and writes the result to the animator; the multiplier
 * can also be asked for on its own.
 */
#pragma once

#include "engine/animation/Animator.h"
#include "engine/core/Component.h"
#include "engine/scene/ComponentRegistry.h"

// Base of every unit's animation controller: maps the unit's speed onto "IsMoving" and "SpeedMultiplier".
class UnitAnimationController : public Engine::Component
{
public:
    static constexpr float DefaultAnimSpeed = 1.0f;

    void Start() override;
    void SetWalkAnim(float sqrSpeed);
    // The multiplier a squared speed plays at (1 when standing).
    float SpeedMultiplierFor(float sqrSpeed) const;
    Engine::Animator* UnitAnimator() const { return unitAnimator.Get(); }

    // Lets a derived controller register these protected fields under its own type.
    template <class T>
    static void ReflectUnitAnimation(Engine::TypeBuilder<T>& type)
    {
        type.Field("unitAnimator", &UnitAnimationController::unitAnimator)
            .Field("minRunSpeed", &UnitAnimationController::minRunSpeed)
            .Field("maxRunSpeed", &UnitAnimationController::maxRunSpeed)
            .Field("minAnimSpeed", &UnitAnimationController::minAnimSpeed)
            .Field("maxAnimSpeed", &UnitAnimationController::maxAnimSpeed);
    }
    static void Reflect(Engine::TypeBuilder<UnitAnimationController>& type) { ReflectUnitAnimation(type); }

protected:
    Engine::Ref<Engine::Animator> unitAnimator;
    // Both run limits are on the squared scale: 0.1 and 10 stand for speeds of about 0.32 and
    // 3.16.
    float minRunSpeed = 0.1f;
    float maxRunSpeed = 10.0f;
    // Reached just above minRunSpeed; at or below that limit DefaultAnimSpeed applies, so with
    // these defaults the multiplier drops from 1 to about 0.1 as the unit sets off.
    float minAnimSpeed = 0.1f;
    float maxAnimSpeed = 1.0f;
    int movementId = 0;
    int speedMultiplierId = 0;
};
