/*
 * Adds a vertical bob to the idle base, which decides through isAutonomous whether Start plays it.
 */
#pragma once

#include "engine/tween/EaseField.h"
#include "game/visuals/IdleAnimator.h"

// Bobs up by amplitude and back, forever.
class IdleMover : public IdleAnimator
{
public:
    void PlayIdle() override;

    static void Reflect(Engine::TypeBuilder<IdleMover>& type)
    {
        // Adds the inherited isAutonomous field, which the fields below do not cover.
        ReflectIdle(type);
        type.Field("amplitude", &IdleMover::amplitude).Field("interval", &IdleMover::interval).Field("ease", &IdleMover::ease);
    }

private:
    float amplitude = 1.0f;
    // Duration of one leg, so up and back takes twice this.
    float interval = 1.0f;
    Engine::Ease ease = Engine::Ease::InOutCubic;
};
