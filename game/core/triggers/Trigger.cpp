/*
 * Forwards physics trigger callbacks to events, dropping colliders whose object's layer is not in
 * the mask; nothing is remembered between calls, so each callback is judged by the mask at that
 * moment.
 */
#include "game/core/triggers/Trigger.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "game/core/foundation/Extensions.h"

bool Trigger::Counts(const Engine::Collider& other) const
{
    return Extensions::Includes(interactionMask.Value, other.GetGameObject().Layer());
}

void Trigger::OnTriggerEnter(Engine::Collider& other)
{
    if (Counts(other))
        OnTriggerEnterE.Invoke(other);
}

void Trigger::OnTriggerExit(Engine::Collider& other)
{
    if (Counts(other))
        OnTriggerExitE.Invoke(other);
}

void Trigger::OnTriggerStay(Engine::Collider& other)
{
    if (Counts(other))
        OnTriggerStayE.Invoke(other);
}
