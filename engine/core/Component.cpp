/*
 * Forwards a component's requests to its object and world; routines are started with the component
 * as their owner. The gameObject pointer is not checked, so it must be set before these calls.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace Engine
{
    namespace
    {
        // TypeName returns a reference, so the fallback has to be a lasting object.
        const std::string unknownType = "Component";
    }

    Component::~Component() = default;

    Transform& Component::GetTransform() const { return gameObject->GetTransform(); }
    World& Component::GetWorld() const { return gameObject->GetWorld(); }

    void Component::SetEnabled(bool value)
    {
        // An unchanged value returns early and triggers no refresh.
        if (enabled == value)
            return;
        enabled = value;
        gameObject->GetWorld().RefreshComponent(*this);
    }

    RoutineHandle Component::StartRoutine(Routine routine) { return gameObject->GetWorld().Routines().Start(this, std::move(routine)); }

    void Component::StopRoutine(RoutineHandle handle) { gameObject->GetWorld().Routines().Stop(handle); }
    void Component::StopAllRoutines() { gameObject->GetWorld().Routines().StopAll(this); }

    const std::string& Component::TypeName() const { return typeName != nullptr ? *typeName : unknownType; }
}
