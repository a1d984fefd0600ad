/*
 * Lets other code subscribe to a trigger volume without implementing the listener interface
 * itself. Physics callbacks arrive through ITriggerListener, pass one shared layer check and come
 * out as the matching event.
 */
#pragma once

#include "engine/core/Event.h"
#include "engine/physics/ITriggerListener.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/core/foundation/ImprovedBehaviour.h"

namespace Engine
{
    class Collider;
}

// Reports colliders of the wanted layers entering, staying in and leaving this object's trigger volume.
class Trigger : public ImprovedBehaviour, public Engine::ITriggerListener
{
public:
    Engine::Event<Engine::Collider&> OnTriggerEnterE;
    Engine::Event<Engine::Collider&> OnTriggerExitE;
    Engine::Event<Engine::Collider&> OnTriggerStayE;

    void OnTriggerEnter(Engine::Collider& other) override;
    void OnTriggerExit(Engine::Collider& other) override;
    void OnTriggerStay(Engine::Collider& other) override;

    bool Counts(const Engine::Collider& other) const;
    Engine::LayerMask InteractionMask() const { return interactionMask; }
    // Applies from the next callback on: a collider already inside that the new mask leaves out
    // raises no exit event.
    void SetInteractionMask(Engine::LayerMask mask) { interactionMask = mask; }

    static void Reflect(Engine::TypeBuilder<Trigger>& type) { type.Field("interactionMask", &Trigger::interactionMask); }

private:
    Engine::LayerMask interactionMask;
};
