/*
 * Turns a shock into one impulse on listenerRigidbody, scaled by the preset's falloff at this
 * distance and by the multipliers of both listener and source; without a body it does nothing.
 */
#include "game/motion/shockwave/AddForceSWListener.h"

#include "engine/core/Transform.h"

namespace Veltrix::ShockWave
{
    void AddForceSWListener::ShockImpact(const Shock& shock, float distance)
    {
        if (!listenerRigidbody)
            return;
        float strength = shock.Preset->Falloff(distance);
        glm::vec3 direction = Direction(pushDirection, shock.SourcePosition, GetTransform().Position());
        listenerRigidbody->AddForce(direction * strength * ImpactMultiplier() * shock.Preset->sourceMultiplier, Engine::ForceMode::Impulse);
    }
}
