#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "game/core/types/Zone.h"

#include <glm/glm.hpp>

// The character as the hunted side and the thrown nets see it: where it is, bites, hiding in
// grass and zone changes. The player implements it; zombies and hunting reach it through the
// level hub without depending on the player library.
class IPlayerUnit
{
public:
    virtual ~IPlayerUnit() = default;

    // The component that implements this face; hold a Ref to it to know the player is alive.
    virtual Engine::Component& UnitComponent() = 0;
    virtual void TakeDamage(int dmg) = 0;
    virtual bool IsHiddenInGrass() const = 0;
    // Raised with true when the character enters grass, false when it leaves.
    virtual Engine::Event<bool>* GrassEvent() = 0;
    virtual Engine::Event<Zone>& ZoneChangedEvent() = 0;

    // A weak handle: the interface while its component lives, none after.
    class Handle
    {
    public:
        Handle() = default;
        explicit Handle(IPlayerUnit* unit) : owner(unit != nullptr ? &unit->UnitComponent() : nullptr), unit(unit) {}
        IPlayerUnit* Get() const { return owner.Get() != nullptr ? unit : nullptr; }
        Engine::Transform* Transform() const
        {
            Engine::Component* live = owner.Get();
            return live != nullptr ? &live->GetTransform() : nullptr;
        }

    private:
        Engine::Ref<Engine::Component> owner;
        IPlayerUnit* unit = nullptr;
    };
};
